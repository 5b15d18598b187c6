#include "editor/modelbmps.h"

#include <gtest/gtest.h>

#include <QColor>

#include <string>
#include <vector>

#include "editor/datamod.h"
#include "platform/picture.h"

namespace {

// A block list of the given names, freed with its pictures at the end of the scope.
struct Blocks {
  explicit Blocks(const std::vector<std::string>& names) {
    uint16_t id = 1;
    for (const std::string& n : names) {
      auto* m = new ModelStruct;
      m->info.ID = id++;
      SetFieldText(m->info.ModelName, n);
      AppendRecord(layout.hModelFirst, layout.hModelLast, m);
    }
  }
  ~Blocks() {
    FREEMODELBMPS(layout.hModelFirst);
    FREELAYOUT(layout);
  }
  ModelStruct* at(int i) const {
    ModelStruct* m = layout.hModelFirst;
    while (m && i-- > 0) m = m->hNext;
    return m;
  }
  Layout layout;
};

}  // namespace

TEST(ModelPictures, BlocksOfOneNameShareOnePictureReleasedOnce) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    int pictures;                     // distinct pictures after loading
    std::vector<std::string> shown;   // resource name of each block's picture
    std::vector<int> sameAsBlock;     // index of the block whose picture each one shares
  } cases[] = {
      {"two AND blocks", {"AND", "AND"}, 1, {"AND", "AND"}, {0, 0}},
      {"names differing in case", {"and", "AND", "And"}, 1, {"AND", "AND", "AND"}, {0, 0, 0}},
      {"interleaved names", {"PT1", "SUB", "PT1", "SUB", "PT1"}, 2, {"PT1", "SUB", "PT1", "SUB", "PT1"},
       {0, 1, 0, 1, 0}},
      {"unknown name", {"KEINBILD"}, 1, {"DEFMODEL"}, {0}},
      {"two unknown names get a default picture each", {"XA", "XB", "XA"}, 2, {"DEFMODEL", "DEFMODEL", "DEFMODEL"},
       {0, 1, 0}},
      {"empty name", {""}, 1, {"DEFMODEL"}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int before = platform::LivePictureCount();
    {
      Blocks b(c.names);
      READMODELBMPS(b.layout.hModelFirst);
      EXPECT_EQ(platform::LivePictureCount() - before, c.pictures) << c.what;
      for (size_t i = 0; i < c.names.size(); ++i) {
        ModelStruct* m = b.at(static_cast<int>(i));
        ASSERT_TRUE(m->hBmp) << c.what << " block " << i;
        EXPECT_EQ(m->hBmp->name(), c.shown[i]) << c.what << " block " << i;
        EXPECT_EQ(m->hBmp, b.at(c.sameAsBlock[i])->hBmp) << c.what << " block " << i;
      }
      FREEMODELBMPS(b.layout.hModelFirst);
      EXPECT_EQ(platform::LivePictureCount(), before) << c.what;
      for (ModelStruct* m = b.layout.hModelFirst; m; m = m->hNext) EXPECT_EQ(m->hBmp, nullptr) << c.what;
    }
    EXPECT_EQ(platform::LivePictureCount(), before) << c.what;
  }
}

// A block that already shows a picture keeps it, and later blocks of its name share it.
TEST(ModelPictures, PicturesAlreadyGivenAreKeptAndShared) {
  Blocks b({"ADD", "ADD", "SIN"});
  platform::Picture* own = LoadModelPicture("ADD");
  ASSERT_TRUE(own);
  b.at(0)->hBmp = own;
  int before = platform::LivePictureCount();
  READMODELBMPS(b.layout.hModelFirst);
  EXPECT_EQ(b.at(0)->hBmp, own);
  EXPECT_EQ(b.at(1)->hBmp, own);
  EXPECT_EQ(platform::LivePictureCount() - before, 1);  // only SIN was loaded
}

// The picture goes with its last holder, even when the holders are not next to each other and
// one block of the name was given a picture of its own.
TEST(ModelPictures, FreeingDestroysEachPictureOnce) {
  int before = platform::LivePictureCount();
  {
    Blocks b({"OR", "NOT", "OR", "OR"});
    READMODELBMPS(b.layout.hModelFirst);
    platform::Picture* separate = LoadModelPicture("OR");
    b.at(3)->hBmp = separate;  // a later block of the same name holds a picture of its own
    EXPECT_EQ(platform::LivePictureCount() - before, 3);
    FREEMODELBMPS(b.layout.hModelFirst);
    EXPECT_EQ(platform::LivePictureCount(), before);
  }
}

TEST(ModelPictures, BuiltInPicturesAreRegisteredWithTheirSize) {
  RegisterBlankModelPictures();
  for (const char* name : kModelPictureNames) {
    platform::Picture* p = platform::LoadPicture(name);
    ASSERT_TRUE(p) << name;
    EXPECT_EQ(p->width(), MODEL_PICTURE_WIDTH) << name;
    EXPECT_EQ(p->height(), MODEL_PICTURE_HEIGHT) << name;
    platform::DestroyPicture(p);
  }
  platform::Picture* lower = LoadModelPicture("wurzel");
  ASSERT_TRUE(lower);
  EXPECT_EQ(lower->name(), "WURZEL");
  platform::DestroyPicture(lower);
}

// Pictures that another module registered first are not replaced by the blank ones.
TEST(ModelPictures, RegisteredPicturesAreNotReplaced) {
  platform::RegisterPictureResource("IMPULS", [] {
    QImage image(MODEL_PICTURE_WIDTH, MODEL_PICTURE_HEIGHT, QImage::Format_RGB32);
    image.fill(QColor(Qt::black));
    return image;
  });
  RegisterBlankModelPictures();
  platform::Picture* p = LoadModelPicture("IMPULS");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->image().pixelColor(0, 0), QColor(Qt::black));
  platform::DestroyPicture(p);
}
