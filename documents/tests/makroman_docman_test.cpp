// The usage registries as document management keeps them: saves, saves under a new name and
// deletes of a layout with macro objects, on real files, the registry bytes read after each.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "documents/docman.h"
#include "documents/makroman.h"
#include "editor/datamod.h"
#include "editor/editmod.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/progdir.h"
#include "platform/testsupport/scripted_responder.h"
#include "platform/testsupport/temp_dir.h"
#include "translator/workfiles.h"

namespace {

platform::WindowHandle const kMain = reinterpret_cast<platform::WindowHandle>(0x2000);

std::string Registry(int layouts, const std::string& keys) {
  return "[ZEDRIX - Makrobenutzung]\r\nLAYCOUNTER=" + std::to_string(layouts) + "\r\n" + keys;
}

class MakroUseThroughDocumentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetProgramDirectory(tmp.dir());
    INIT_DATAMOD();
    INIT_EDITMOD();
    WorkFileHooks wf;
    FillDocManWorkFileHooks(wf, kMain);
    wf.isUsedMakro = [](const std::string& p) { return ISUSEDMAKRO(p) != 0; };
    SetWorkFileHooks(wf);
    INIT_FILENEW();
    DocManHooks hooks;
    hooks.getFilePath = [this](platform::WindowHandle, std::string& result, const std::string& start, int,
                               const std::string&) {
      if (answers_.empty()) {
        result = start;
        return 0;
      }
      result = answers_.front();
      answers_.pop_front();
      return platform::FileExists(result) ? 1 : 2;
    };
    hooks.isUsedMakro = [](const std::string& p) { return ISUSEDMAKRO(p) != 0; };
    hooks.registerMacroUse = RegisterMacroUse;
    hooks.withdrawMacroUse = WithdrawMacroUse;
    SetDocManHooks(hooks);
    INIT_FILEMAN(kMain);
    INIT_MAKROMAN(kMain);
  }
  void TearDown() override {
    Layout l;
    GETONLYLAYOUTDAT(l);
    FREELAYOUT(l);
    SETLAYOUTSTRUCTEMPTY(l);
    SETLAYOUT(l);
    SetDocManHooks(DocManHooks{});
    SetWorkFileHooks(WorkFileHooks{});
    platform::SetProgramDirectory("");
  }

  // Places an object of a macro, as the editor leaves it: inserted since the last save.
  void AddMakro(uint16_t id, const char* name = "M") {
    Layout l;
    GETONLYLAYOUTDAT(l);
    auto* m = new MakroStruct{};
    m->info.ID = id;
    m->info.place = Rect16{17, 17, 60, 60};
    SetFieldText(m->info.MakroName, name);
    SetFieldText(m->info.MakroFileDir, tmp.dir());
    m->SaveState = SAVE_INSERTED;
    AppendRecord(l.hMakroFirst, l.hMakroLast, m);
    SETLAYOUT(l);
    EditMod().modified = true;
  }
  // Deletes the object with `id` as the editor does with a saved object: it is marked.
  void DeleteMakro(uint16_t id) {
    Layout l;
    GETONLYLAYOUTDAT(l);
    for (MakroStruct* m = l.hMakroFirst; m; m = m->hNext)
      if (m->info.ID == id) m->SaveState = SAVE_REMOVED;
    EditMod().modified = true;
  }
  std::optional<std::string> MID() const { return platform::ReadWholeFile(tmp.dir() + "M.MID"); }

  platform::TempDir tmp{"makrouse"};
  platform::ScriptedResponder boxes;
  std::deque<std::string> answers_;
};

TEST_F(MakroUseThroughDocumentsTest, SavesAndDeletesKeepTheRegistry) {
  const std::string A = tmp.dir() + "A.LAY", B = tmp.dir() + "B.LAY";
  AddMakro(1);
  AddMakro(2);
  AddMakro(3, "N");  // stays, so the drawing never becomes empty
  answers_.push_back(A);
  ASSERT_EQ(FILESAVE(kMain, 0), 0);
  EXPECT_EQ(MID(), Registry(1, A + "=2\r\n")) << "two objects saved to a new file";

  DeleteMakro(1);
  ASSERT_EQ(FILESAVE(kMain, 0), 0);
  EXPECT_EQ(MID(), Registry(1, A + "=1\r\n")) << "one deleted, saved onto the same file";

  answers_.push_back(B);
  ASSERT_EQ(FILESAVE(kMain, 1), 0);
  EXPECT_EQ(MID(), Registry(2, A + "=1\r\n" + B + "=1\r\n")) << "saved under a new name";

  DeleteMakro(2);
  ASSERT_EQ(FILESAVE(kMain, 0), 0);
  EXPECT_EQ(MID(), Registry(1, A + "=1\r\n")) << "the last deleted, saved onto the new file";

  // Deleting A withdraws what its file holds: the registry goes.
  answers_.push_back(A);
  boxes.answer(platform::BUTTON_YES);
  ASSERT_EQ(FILEDEL(kMain), 0);
  EXPECT_FALSE(MID());
  EXPECT_EQ(platform::ReadWholeFile(tmp.dir() + "N.MID"), Registry(1, B + "=1\r\n"));
  EXPECT_EQ(boxes.boxes.size(), 1u);  // the question only
}

}  // namespace
