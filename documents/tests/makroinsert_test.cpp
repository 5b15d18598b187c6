// Placing macros and showing what they are: the interface read from macro files written byte by
// byte here, the pin layout of a macro object, the insert command with its file dialog and
// messages, duplicating a macro object, and dialog 451 for objects and files.
#include "documents/makroinsert.h"

#include <QImage>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "documents/filedlg.h"
#include "documents/makroinfo.h"
#include "documents/makroman.h"
#include "documents/modelman.h"
#include "editor/bmpman.h"
#include "editor/datamod.h"
#include "editor/tests/layfile_fixtures.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/drawcontext.h"
#include "platform/testsupport/gui_app.h"
#include "platform/testsupport/scripted_responder.h"
#include "platform/testsupport/temp_dir.h"
#include "resources/commands.h"

using namespace std::string_literals;

namespace {

// Macro files are put together as bytes from a list of symbols, where type 0 stands for an input
// and type 1 for an output, and are written to a temporary directory. The tests then read, build,
// insert, duplicate or describe a macro and compare the result with values worked out by hand. The
// fixture stands in for the user and the main window: scripted answers drive the dialogs, message
// boxes are recorded, and a hook collects posted commands. A prepared object waits in the global
// macro state until it is taken, so the fixture resets that state around each test and frees what
// was taken.
struct Sym {
  int type, nr;
};

// A macro file: one pin and one symbol per entry (symbol k has identifier 100 + k and pin k + 1),
// and `makros` macro objects without pins before them.
fx::Bytes MakroFile(const std::vector<Sym>& symbols, int makros = 0) {
  const int n = static_cast<int>(symbols.size());
  // Each table starts where the one before it ends, at 19 bytes a pin, 86 a macro object and 14 a
  // symbol. One symbol without macros gives models, macros and symbols at 80 and the end at 94;
  // with one macro object the symbols move to 166 and the end to 180.
  const uint32_t pins = 61, models = pins + 19 * static_cast<uint32_t>(n), makroAt = models;
  const uint32_t symAt = makroAt + 86 * static_cast<uint32_t>(makros), end = symAt + 14 * static_cast<uint32_t>(n);
  fx::Bytes b = fx::Signature() + fx::Directory({{n, pins}, {0, models}, {makros, makroAt}, {n, symAt}, {0, end}, {0, end}});
  // The records must be appended in the order of the offsets above, pins, then macro objects, then
  // symbols, or the directory would point into the wrong table.
  for (int k = 0; k < n; ++k) b += fx::Pin(k + 1, 100, 20 * k, 117, 20 * k + 9, symbols[static_cast<size_t>(k)].type == 0 ? 0x69 : 0x60, 100 + k, 0);
  for (int k = 0; k < makros; ++k) b += fx::Makro(90 + k, 10, 10, 88, 55, fx::Field("N", 9), fx::Field("/x/", 66), 0);
  for (int k = 0; k < n; ++k)
    b += fx::Symbol(100 + k, 80, 20 * k, 103, 20 * k + 23, symbols[static_cast<size_t>(k)].type, symbols[static_cast<size_t>(k)].nr, k + 1);
  return b;
}

// Numbers run from 1 to n without a gap. Despite the name, type 1 makes outputs: Inputs(2, 1)
// gives {1, 1} and {1, 2}.
std::vector<Sym> Inputs(int n, int type = 0) {
  std::vector<Sym> s;
  for (int i = 1; i <= n; ++i) s.push_back({type, i});
  return s;
}
std::vector<Sym> Join(std::vector<Sym> a, const std::vector<Sym>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class MakroInsertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    INIT_MAKROMAN();
    INIT_DATAMOD();
    // The insert dialog starts in this directory, so the tests can type bare file names.
    MakroMan().makroDir = tmp.dir();
    MakroInsertHooks hooks;
    hooks.postCommand = [this](platform::WindowHandle, int command) { posted.push_back(command); };
    SetMakroInsertHooks(hooks);
  }
  void TearDown() override {
    // An object that a test prepared but did not take is still owned by the macro state and is
    // freed here.
    FreePendingMakroInsert();
    // The installed hook holds a pointer to this fixture and must not outlive it.
    SetMakroInsertHooks({});
    // The records are freed before the state is initialised again, while the layout still points
    // to them.
    FREELAYOUT(DataMod().layout);
    INIT_DATAMOD();
  }
  std::string path(const std::string& name) const { return tmp.dir() + name; }
  void Write(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(platform::WriteFileAtomically(path(name), bytes));
  }
  // The next file dialog gets `typed` in its name field and OK (empty: Cancel).
  void Choose(const std::string& typed) {
    // The text is captured by value, because the dialog runs only after this function has
    // returned.
    boxes.onDialog([typed](platform::ModalDialog& d) {
      if (typed.empty()) {
        d.command(platform::BUTTON_CANCEL);
        return;
      }
      d.typeText(ID_FILENAME, typed);
      d.command(platform::BUTTON_OK);
    });
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    // Keeps what follows the last space of the caption, which is the message number. A caption
    // without a space is kept whole, since npos + 1 is 0.
    for (const platform::MessageBoxRequest& b : boxes.boxes) out.push_back(b.caption.substr(b.caption.rfind(' ') + 1));
    return out;
  }
  // Takes the pending insertion (null when there is none) and frees it at the end of the test.
  MakroStruct* Take() {
    MakroStruct* m = nullptr;
    PinStruct *first = nullptr, *last = nullptr;
    // Taking hands the object and its pins over to the caller and empties the pending place, so a
    // second call yields null.
    GETINSERTMAKRO(m, first, last);
    if (m) taken.push_back({m, first});
    return m;
  }
  ~MakroInsertTest() override {
    // Taken objects belong to no layout, so FREELAYOUT does not reach them. Freeing them only here
    // keeps the returned pointers valid for the whole test body.
    for (auto& [m, first] : taken) FreeMacroObject(m, first);
  }

  platform::TempDir tmp{"makroinsert"};
  platform::ScriptedResponder boxes;
  std::vector<int> posted;
  std::vector<std::pair<MakroStruct*, PinStruct*>> taken;
};

// ---- the interface of a macro file -------------------------------------------------------------

TEST_F(MakroInsertTest, ReadsTheInterfaceAndRefusesWhatNoMacroObjectCanStandFor) {
  struct Case {
    const char* name;
    fx::Bytes bytes;
    // A fileError of 0 means that the file error is not looked at, because a refusal for content
    // is no file error.
    int rc, inputs, outputs, fileError;
  } cases[] = {
      {"one input", MakroFile({{0, 1}}), 0, 1, 0, 0},
      {"five inputs, two outputs", MakroFile(Join(Inputs(5), Inputs(2, 1))), 0, 5, 2, 0},
      {"nine of each", MakroFile(Join(Inputs(9), Inputs(9, 1))), 0, 9, 9, 0},
      {"one number in both kinds", MakroFile({{1, 1}, {0, 1}}), 0, 1, 1, 0},
      {"no symbol", MakroFile({}), MAKRO_NOT_A_MAKRO, 0, 0, 0},
      {"nineteen symbols", MakroFile(Join(Join(Inputs(9), Inputs(9, 1)), {{0, 1}})), MAKRO_NOT_A_MAKRO, 0, 0, 0},
      {"ten inputs", MakroFile(Join(Inputs(9), {{0, 9}})), MAKRO_NOT_A_MAKRO, 0, 0, 0},
      {"kind 2", MakroFile({{0, 1}, {2, 1}}), MAKRO_NOT_A_MAKRO, 0, 0, 0},
      {"a number twice", MakroFile({{0, 1}, {1, 1}, {0, 1}}), MAKRO_NOT_A_MAKRO, 0, 0, 0},
      {"number 0", MakroFile({{0, 0}}), MAKRO_NOT_A_MAKRO, 0, 0, 0},
      {"number 10", MakroFile({{1, 10}}), MAKRO_NOT_A_MAKRO, 0, 0, 0},
      {"a macro inside", MakroFile({{0, 1}}, 1), MAKRO_NOT_A_MAKRO, 0, 0, 0},
      {"symbols cut short", MakroFile({{0, 1}, {1, 1}}).substr(0, 61 + 38 + 20), MAKRO_READ_FAILED, 0, 0, 13},
      {"another signature", "LAYOUT EDITOR FILX"s + MakroFile({{0, 1}}).substr(18), MAKRO_READ_FAILED, 0, 0, 13},
      {"only a signature", fx::Signature(), MAKRO_READ_FAILED, 0, 0, 13},
  };
  // The case with symbols cut short keeps 61 + 38 + 20 bytes: both pins are whole, but only 20 of
  // the 28 symbol bytes remain, so the file ends inside the second symbol.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("M.MAK", c.bytes);
    int in = -1, out = -1;
    EXPECT_EQ(ReadMacroInterface(path("M.MAK"), in, out), c.rc);
    // The counts are compared only on success; what a refused file leaves in them is not fixed
    // here.
    if (c.rc == 0) {
      EXPECT_EQ(in, c.inputs);
      EXPECT_EQ(out, c.outputs);
    }
    if (c.fileError) {
      EXPECT_EQ(platform::FileError(), c.fileError);
    }
  }
  int in, out;
  EXPECT_EQ(ReadMacroInterface(path("NONE.MAK"), in, out), MAKRO_READ_FAILED);
  EXPECT_EQ(platform::FileError(), platform::SYSERR_FILE_NOT_FOUND);
}

// ---- the macro object ----------------------------------------------------------------------------

// Five inputs and two outputs: inputs 1-3 on the left in slots 1, 2, 3 and inputs 4-5 at the
// bottom in slots 3, 4; outputs 1-2 on the right in slots 1 and 3. Every place is worked out
// from the 74 x 37 macro picture at the nominal corner (17, 17).
TEST_F(MakroInsertTest, FiveInputsAndTwoOutputsSitInTheSlotsOfTheTable) {
  MakroStruct* m = nullptr;
  PinStruct *first = nullptr, *last = nullptr;
  // No REGLER.MAK exists in the directory: the object is built from the path and the two counts
  // alone.
  ASSERT_EQ(BuildMacroObject(path("REGLER.MAK"), 5, 2, m, first, last), 0);
  // Registered at once, so the object is freed even if a later assertion ends the test early.
  taken.push_back({m, first});
  // The picture has a margin of 2 pixels left and right and 4 above and below: 17 + 74 + 4 = 95
  // and 17 + 37 + 8 = 62.
  EXPECT_EQ(m->info.place, (Rect16{17, 17, 95, 62}));
  EXPECT_EQ(FieldText(m->info.MakroName), "REGLER");
  EXPECT_EQ(FieldText(m->info.MakroFileDir), tmp.dir());
  EXPECT_EQ(m->info.PinCount, 7);
  // Object and pins carry identifier 0 as long as they are not part of a drawing.
  EXPECT_EQ(m->info.ID, 0);
  EXPECT_EQ(m->SaveState, SAVE_REGISTERED);
  // Slots lie 11 pixels apart and start at 13 + 11 * slot, counted down the sides and along the
  // bottom. Slot 1 on the left thus has its top at 24, and slot 3 at the bottom its left edge at
  // 46. Pins reach into the object's rectangle, by 2 pixels at the sides and 4 at the bottom.
  struct Expected {
    int nr, type, side;
    Rect16 place;
  } expected[] = {
      {1, PIN_INPUT, SIDE_LEFT, {2, 24, 19, 33}},     {2, PIN_INPUT, SIDE_LEFT, {2, 35, 19, 44}},
      {3, PIN_INPUT, SIDE_LEFT, {2, 46, 19, 55}},     {4, PIN_INPUT, SIDE_BOTTOM, {46, 58, 55, 77}},
      {5, PIN_INPUT, SIDE_BOTTOM, {57, 58, 66, 77}},  {1, PIN_OUTPUT, SIDE_RIGHT, {93, 24, 110, 33}},
      {2, PIN_OUTPUT, SIDE_RIGHT, {93, 46, 110, 55}},
  };
  // The loop indexes seven entries, so a wrong size has to stop the test here.
  ASSERT_EQ(m->hMakroPins.size(), 7u);
  const PinStruct* listed = first;
  for (size_t k = 0; k < 7; ++k) {
    SCOPED_TRACE(k);
    const PinInfo& info = m->hMakroPins[k];
    const Expected& e = expected[k];
    ASSERT_EQ(info.hPin, listed);  // the pin list holds the pins in table order
    listed = listed->hNext;
    EXPECT_EQ(info.PinNr, e.nr);
    EXPECT_EQ(FieldText(info.PinText), "");
    EXPECT_EQ(info.hPin->info.PinType, e.type);
    EXPECT_EQ(info.hPin->info.PinSide, e.side);
    EXPECT_EQ(info.hPin->info.place, e.place);
    EXPECT_EQ(info.hPin->info.PinToObject, KIND_MAKRO);
    // The links follow the signal: an output pin receives from the macro, which is its hIn, and an
    // input pin delivers to the macro, which is its hOut. The other end stays null until something
    // is connected.
    EXPECT_EQ(info.hPin->info.hIn, e.type == PIN_OUTPUT ? static_cast<void*>(m) : nullptr);
    EXPECT_EQ(info.hPin->info.hOut, e.type == PIN_INPUT ? static_cast<void*>(m) : nullptr);
    EXPECT_EQ(info.hPin->info.ID, 0);
  }
  // The walk has passed seven pins, so null here means that the list holds no pin missing from the
  // table.
  EXPECT_EQ(listed, nullptr);
  EXPECT_EQ(last, m->hMakroPins[6].hPin);
}

TEST_F(MakroInsertTest, SlotsOfEveryRowOfTheTable) {
  // Row n: the side (L left / B bottom) and position of inputs 1..n.
  const char* rows[] = {"L2",
                        "L1 L3",
                        "L1 L2 L3",
                        "L1 L2 L3 B3",
                        "L1 L2 L3 B3 B4",
                        "L1 L2 L3 B2 B3 B4",
                        "L1 L2 L3 B2 B3 B4 B5",
                        "L1 L2 L3 B1 B2 B3 B4 B5",
                        "L1 L2 L3 B1 B2 B3 B4 B5 B6"};
  // A slot depends on the total as well as on the number: input 1 sits in L2 when alone but in L1
  // beside a second, and input 4 moves from B3 to B2 once there are six.
  for (int n = 1; n <= 9; ++n) {
    SCOPED_TRACE(n);
    std::string got, gotOut;
    for (int i = 1; i <= n; ++i) {
      int side, pos;
      MakroPinSlot(PIN_INPUT, i, n, side, pos);
      // A side that is neither left nor bottom becomes a question mark and so can never match a
      // row.
      got += (i > 1 ? " " : "") + std::string(side == SIDE_LEFT ? "L" : side == SIDE_BOTTOM ? "B" : "?") + std::to_string(pos);
      MakroPinSlot(PIN_OUTPUT, i, n, side, pos);
      // Right and top are written with the letters of left and bottom, so the same rows serve for
      // both kinds.
      gotOut += (i > 1 ? " " : "") + std::string(side == SIDE_RIGHT ? "L" : side == SIDE_TOP ? "B" : "?") + std::to_string(pos);
    }
    EXPECT_EQ(got, rows[n - 1]);
    EXPECT_EQ(gotOut, rows[n - 1]);  // outputs: right for left, top for bottom
  }
}

TEST_F(MakroInsertTest, AMacroObjectHoldsItsFileWholeOrNotAtAll) {
  // 1 + 64 + 1 makes 66 characters, one too many. Dropping the leading slash leaves 65, which
  // fits, and shows that building an object does not ask for an absolute directory.
  const std::string longDir = "/" + std::string(64, 'd') + "/";
  struct Case {
    const char* name;
    std::string path;
    int inputs, outputs, rc;
  } cases[] = {
      {"nine and nine", path("M.MAK"), 9, 9, 0},
      {"no pin", path("M.MAK"), 0, 0, MAKRO_NOT_A_MAKRO},
      {"ten inputs", path("M.MAK"), 10, 1, MAKRO_NOT_A_MAKRO},
      {"ten outputs", path("M.MAK"), 1, 10, MAKRO_NOT_A_MAKRO},
      {"a name of nine", path("ABCDEFGHI.MAK"), 1, 1, MAKRO_NOT_A_MAKRO},
      {"a directory of 66", longDir + "M.MAK", 1, 1, MAKRO_NOT_A_MAKRO},
      {"a directory of 65", longDir.substr(1) + "M.MAK", 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakroStruct* m = nullptr;
    PinStruct *first = nullptr, *last = nullptr;
    EXPECT_EQ(BuildMacroObject(c.path, c.inputs, c.outputs, m, first, last), c.rc);
    if (c.rc == 0) {
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(m->hMakroPins.size(), static_cast<size_t>(c.inputs + c.outputs));
      FreeMacroObject(m, first);
    } else {
      // After a refusal there is nothing for the caller to free.
      EXPECT_EQ(m, nullptr);
      EXPECT_EQ(first, nullptr);
    }
  }
}

// The preview's drawing: the frame 17 pixels around the object, the macro picture inside, every
// pin picture on its pin's place and its number beside it.
TEST_F(MakroInsertTest, DrawingAMacroForThePreview) {
  platform::EnsureGuiApplicationForTests();
  // The bitmaps have to be loaded before anything is drawn from them.
  INIT_BMPMAN();
  MakroStruct* m = nullptr;
  PinStruct *first = nullptr, *last = nullptr;
  ASSERT_EQ(BuildMacroObject(path("REGLER.MAK"), 5, 2, m, first, last), 0);
  taken.push_back({m, first});
  // The image is larger than the frame and filled with green, so untouched pixels differ from both
  // the white inside and the black line.
  QImage image(140, 110, QImage::Format_RGB32);
  image.fill(Qt::green);
  platform::DrawContext dc(&image);
  DRAWMAKRO(dc, *m);
  // Masks off the alpha byte, so that colours compare as plain RGB values.
  auto at = [&image](int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; };
  // The object lies at (17, 17)-(95, 62): the frame runs along (0, 0)-(112, 79).
  for (int x : {0, 50, 111}) {
    // Right and bottom edges are exclusive: 95 + 17 = 112 and 62 + 17 = 79 put the last frame
    // column at 111 and the last row at 78.
    EXPECT_EQ(at(x, 0), 0x000000u) << x;
    EXPECT_EQ(at(x, 78), 0x000000u) << x;
  }
  EXPECT_EQ(at(112, 40), 0x00FF00u);  // nothing beyond it
  EXPECT_EQ(at(1, 1), 0xFFFFFFu);
  EXPECT_NE(at(19, 21), 0xFFFFFFu);  // the macro picture's corner at (left + 2, top + 4)
  // 73 and 36 are the last column and row of the 74 x 37 picture, so both opposite corners are
  // tested.
  EXPECT_NE(at(19 + 73, 21 + 36), 0xFFFFFFu);
  EXPECT_EQ(at(19 + 74, 21 + 18), 0xFFFFFFu);  // right of the picture, above the output pins
  for (const PinInfo& info : m->hMakroPins) {
    SCOPED_TRACE(info.PinNr);
    const Rect16& r = info.hPin->info.place;
    // Counts the pixels in the pin's place that are not white. A low threshold proves that
    // something was drawn there without fixing the exact picture.
    int inked = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) inked += at(x, y) != 0xFFFFFFu;
    EXPECT_GT(inked, 4);
  }
  EXIT_BMPMAN();
}

// ---- the insert command --------------------------------------------------------------------------

TEST_F(MakroInsertTest, InsertingAMacroFilePreparesItsObjectAndPostsTheCommand) {
  Write("REGLER.MAK", MakroFile(Join(Inputs(2), Inputs(1, 1))));
  // Typed in lower case and without extension; the dialog has to find REGLER.MAK from it.
  Choose("regler");
  EXPECT_EQ(MAKROINSERT(nullptr), 0);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(boxes.dialogsRun, std::vector<std::string>{"350"});
  EXPECT_EQ(posted, std::vector<int>{CMD_INSERT_PREPARED_MAKRO});
  MakroStruct* m = Take();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(FieldText(m->info.MakroName), "REGLER");
  EXPECT_EQ(FieldText(m->info.MakroFileDir), tmp.dir());
  EXPECT_EQ(m->info.PinCount, 3);
  EXPECT_EQ(Take(), nullptr);  // taken once

  // A second preparation before the first was taken replaces it and posts no second command.
  Choose("REGLER.MAK");
  ASSERT_EQ(MAKROINSERT(nullptr), 0);
  Choose("REGLER.MAK");
  ASSERT_EQ(MAKROINSERT(nullptr), 0);
  // One command came from the insertion above and one from the two preparations here, the second
  // of which found the first still waiting.
  EXPECT_EQ(posted.size(), 2u);
  EXPECT_NE(Take(), nullptr);
}

TEST_F(MakroInsertTest, EveryRefusalOfInsertionHasItsMessage) {
  Write("NULL.MAK", MakroFile({}));
  // 9 + 9 + 1 symbols, one more than a macro object has places for.
  Write("VIELE.MAK", MakroFile(Join(Join(Inputs(9), Inputs(9, 1)), {{1, 1}})));
  Write("DOPPELT.MAK", MakroFile({{0, 1}, {0, 1}}));
  Write("ART.MAK", MakroFile({{0, 1}, {3, 1}}));
  // 70 bytes end inside the pin record that runs from 61 to 80.
  Write("KURZ.MAK", MakroFile({{0, 1}}).substr(0, 70));
  // The content is that of a good macro file, so only the extension can cause the refusal.
  Write("LAYOUT.LAY", MakroFile({{0, 1}}));
  // A directory the object could not hold (66 characters with its '/').
  ASSERT_LT(tmp.path().size(), 64u);
  // The lengths add up to 66 wherever the temporary directory lies: size + 1 + (65 - size). The
  // assertion before keeps the unsigned subtraction from wrapping around.
  const std::string deep = tmp.path() + "/" + std::string(65 - tmp.path().size(), 'x');
  ASSERT_EQ(deep.size(), 66u);
  ASSERT_EQ(::mkdir(deep.c_str(), 0755), 0);
  // The file exists and is well formed, which leaves the length of its directory as the reason for
  // refusal.
  ASSERT_TRUE(platform::WriteFileAtomically(deep + "/TIEF.MAK", MakroFile({{0, 1}})));
  struct Case {
    const char* name;
    std::string typed;
    std::string message;  // the number in the caption
    std::string argument; // what the text names
  } cases[] = {
      {"missing", "FEHLT.MAK", "2", path("FEHLT.MAK")},
      {"not a macro file's extension", "LAYOUT.LAY", "205", path("LAYOUT.LAY")},
      {"no symbol", "NULL.MAK", "209", path("NULL.MAK")},
      {"nineteen symbols", "VIELE.MAK", "209", path("VIELE.MAK")},
      {"a number twice", "DOPPELT.MAK", "209", path("DOPPELT.MAK")},
      {"a symbol of kind 3", "ART.MAK", "209", path("ART.MAK")},
      {"cut short", "KURZ.MAK", "13", path("KURZ.MAK")},
      {"a directory too long to hold", deep + "/TIEF.MAK", "3", deep + "/TIEF.MAK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Captions lists every box recorded since the last clear, so each case has to start empty.
    boxes.boxes.clear();
    Choose(c.typed);
    EXPECT_EQ(MAKROINSERT(nullptr), -1);
    ASSERT_EQ(Captions(), std::vector<std::string>{c.message});
    EXPECT_NE(boxes.boxes[0].text.find(c.argument), std::string::npos) << boxes.boxes[0].text;
    EXPECT_EQ(Take(), nullptr);
  }
  // Checked once after the loop, as a command posted by any of the cases would still be in the
  // list.
  EXPECT_TRUE(posted.empty());
}

TEST_F(MakroInsertTest, TheMacroDirectoryFollowsTheDialogAlsoAfterCancel) {
  std::string sub = tmp.dir() + "SUB";
  ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
  ASSERT_TRUE(platform::WriteFileAtomically(sub + "/M.MAK", MakroFile({{0, 1}})));
  // Naming a directory does not close the dialog, so the same script can go on to cancel it.
  boxes.onDialog([](platform::ModalDialog& d) {
    d.typeText(ID_FILENAME, "SUB");
    d.command(platform::BUTTON_OK);  // moves the dialog into SUB
    d.command(platform::BUTTON_CANCEL);
  });
  EXPECT_EQ(MAKROINSERT(nullptr), -1);
  // The directory is kept with a closing slash, while the dialog shows it without one.
  EXPECT_EQ(MakroMan().makroDir, sub + "/");
  std::string started;
  boxes.onDialog([&started](platform::ModalDialog& d) {
    started = d.itemText(ID_DIRECTORY);
    d.typeText(ID_FILENAME, "M.MAK");
    d.command(platform::BUTTON_OK);
  });
  EXPECT_EQ(MAKROINSERT(nullptr), 0);
  EXPECT_EQ(started, sub);
  MakroStruct* m = Take();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(FieldText(m->info.MakroFileDir), sub + "/");
}

// ---- duplicating ---------------------------------------------------------------------------------

// A macro object of the drawing, selected, with `inputs` and `outputs` pins.
MakroStruct* SelectedMakro(const std::string& dir, const std::string& name, int inputs, int outputs) {
  MakroStruct* m = nullptr;
  PinStruct *first = nullptr, *last = nullptr;
  // Built under a harmless path and given its real reference afterwards, so that tests can set
  // directories and names which the builder might refuse.
  if (BuildMacroObject("/X/M.MAK", inputs, outputs, m, first, last) != 0) return nullptr;
  SetFieldText(m->info.MakroFileDir, dir);
  SetFieldText(m->info.MakroName, name);
  // Any identifier other than 0 would do; it lets tests tell this object from a freshly prepared
  // copy.
  m->info.ID = 7;
  Layout& l = DataMod().layout;
  for (PinStruct* p = first; p;) {
    // The successor is fetched first, because appending the pin to the layout's list relinks it.
    PinStruct* next = p->hNext;
    AppendRecord(l.hPinFirst, l.hPinLast, p);
    p = next;
  }
  AppendRecord(l.hMakroFirst, l.hMakroLast, m);
  // From here on the layout owns object and pins and TearDown frees them, so they must not be
  // entered in taken as well.
  DataMod().selected.makro = m;
  return m;
}

TEST_F(MakroInsertTest, DuplicatingAMacroObjectPreparesTheSameMacroAgain) {
  // No macro file is written for this test: the copy gets its pin counts from the selected object,
  // not from the disk.
  ASSERT_NE(SelectedMakro(tmp.dir(), "REGLER", 2, 1), nullptr);
  EXPECT_EQ(DUPLICATEMODEL(), 0);
  EXPECT_EQ(posted, std::vector<int>{CMD_INSERT_PREPARED_MAKRO});
  MakroStruct* copy = Take();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(FieldText(copy->info.MakroName), "REGLER");
  EXPECT_EQ(FieldText(copy->info.MakroFileDir), tmp.dir());
  // The original has identifier 7, and the copy must not inherit it.
  EXPECT_EQ(copy->info.ID, 0);
  ASSERT_EQ(copy->hMakroPins.size(), 3u);
  EXPECT_EQ(copy->hMakroPins[0].hPin->info.PinType, PIN_INPUT);
  EXPECT_EQ(copy->hMakroPins[1].hPin->info.PinType, PIN_INPUT);
  EXPECT_EQ(copy->hMakroPins[2].hPin->info.PinType, PIN_OUTPUT);
  EXPECT_EQ(copy->hMakroPins[2].hPin->info.place, (Rect16{93, 35, 110, 44}));  // one output: slot 2
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(MakroInsertTest, DuplicatingRefusesReferencesAndCountsNoMacroCanHave) {
  struct Case {
    const char* name;
    std::string dir, makro;
    int inputs;
    std::string message;
  } cases[] = {
      {"a directory climbing up", "/tmp/../etc/", "M", 1, "3"},
      {"a relative directory", "makros/", "M", 1, "3"},
      {"a name with a separator", "/tmp/", "A/B", 1, "3"},
      {"the name ..", "/tmp/", "..", 1, "3"},
      {"ten inputs", "/tmp/", "M", 10, "209"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Frees the object of the previous case, so that each case has exactly one in the layout.
    FREELAYOUT(DataMod().layout);
    INIT_DATAMOD();
    boxes.boxes.clear();
    // The builder refuses more than nine inputs, so the object starts with nine and gets the tenth
    // by hand below.
    MakroStruct* m = SelectedMakro(c.dir, c.makro, std::min(c.inputs, 9), 1);
    ASSERT_NE(m, nullptr);
    if (c.inputs > 9) {
      // A layout file may hold any pin table; give the object a tenth input.
      auto* pin = new PinStruct{};
      pin->info.PinType = PIN_INPUT;
      // The pin has to enter the layout's list as well as the object's table, because the list is
      // what frees it.
      AppendRecord(DataMod().layout.hPinFirst, DataMod().layout.hPinLast, pin);
      m->hMakroPins.push_back(PinInfo{10, {}, pin, 0});
    }
    EXPECT_EQ(DUPLICATEMODEL(), -1);
    EXPECT_EQ(Captions(), std::vector<std::string>{c.message});
    EXPECT_EQ(Take(), nullptr);
  }
  EXPECT_TRUE(posted.empty());
}

// ---- the information dialog ----------------------------------------------------------------------

struct Shown {
  std::string file, id, count;
  std::vector<std::string> layouts;
  int previewSet = 0;
};

// Answers the next dialog 451 with OK after noting what it shows.
void Note(platform::ScriptedResponder& r, Shown& shown) {
  // The result is captured by reference and filled while the dialog runs, so the caller's variable
  // must live until then.
  r.onDialog([&shown](platform::ModalDialog& d) {
    shown.file = d.itemText(IDC_MAKROINFO_FILE);
    shown.id = d.itemText(IDC_MAKROINFO_ID);
    shown.count = d.itemText(IDC_MAKROINFO_COUNT);
    shown.layouts = d.listItems(IDC_MAKROINFO_LAYOUTS);
    // Read while the dialog is still open, since the preview is cleared once it closes.
    shown.previewSet = MakroMan().preview != nullptr;
    d.command(platform::BUTTON_OK);
  });
}

TEST_F(MakroInsertTest, InformationForAFileNoLayoutUsesShowsNoLayout) {
  Write("REGLER.MAK", MakroFile({{0, 1}, {1, 1}}));
  Shown shown;
  Note(boxes, shown);
  EXPECT_EQ(SHOWINFOABOUTMAKROFILE(nullptr, path("REGLER.MAK")), 0);
  EXPECT_EQ(boxes.dialogsRun, std::vector<std::string>{"451"});
  EXPECT_EQ(shown.file, path("REGLER.MAK"));
  // A bare file has no object behind it, so the identifier shown is 0.
  EXPECT_EQ(shown.id, "0");
  EXPECT_EQ(shown.count, "0");
  EXPECT_TRUE(shown.layouts.empty());
  EXPECT_TRUE(shown.previewSet);
  EXPECT_EQ(MakroMan().preview, nullptr);  // only while the dialog is open
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(MakroInsertTest, InformationForAUsedMacroListsItsLayoutsSorted) {
  Write("REGLER.MAK", MakroFile({{0, 1}, {1, 1}}));
  // Upper-case keys of an older registry, one written twice, one with no use left, and a
  // foreign section whose keys are not layouts.
  Write("REGLER.MID",
        "[zedrix - makrobenutzung]\nLAYCOUNTER=3\n/b/ZWEI.LAY=1\n/a/EINS.LAY=2\n/B/zwei.lay=4\n/c/LEER.LAY=0\n"
        "[Anderes]\n/d/FREMD.LAY=1\n");
  ASSERT_NE(SelectedMakro(tmp.dir(), "REGLER", 1, 1), nullptr);
  Shown shown;
  Note(boxes, shown);
  EXPECT_EQ(ShowSelectedMakroInfo(nullptr), 1);
  EXPECT_EQ(shown.file, path("REGLER.MAK"));
  EXPECT_EQ(shown.id, "7");
  // The count is the number of layouts listed, neither LAYCOUNTER, which says 3, nor a sum of
  // uses. The two spellings of ZWEI.LAY are one layout, LEER.LAY has no use left and FREMD.LAY is
  // in another section, which leaves two.
  EXPECT_EQ(shown.count, "2");
  // Sorted, although the registry names ZWEI first, and shown in the spelling that came first.
  EXPECT_EQ(shown.layouts, (std::vector<std::string>{"/a/EINS.LAY", "/b/ZWEI.LAY"}));
}

TEST_F(MakroInsertTest, InformationRefusalsHaveTheirMessages) {
  // The path that climbs up leads back to this existing file, so it is refused for its form and
  // not because nothing is there.
  Write("REGLER.MAK", MakroFile({{0, 1}}));
  Write("NULL.MAK", MakroFile({}));
  Write("REGLER.LAY", MakroFile({{0, 1}}));
  ASSERT_EQ(::mkdir(path("GESPERRT.MID").c_str(), 0755), 0);  // a registry that cannot be read
  Write("GESPERRT.MAK", MakroFile({{0, 1}}));
  struct Case {
    const char* name;
    std::string path, message;
  } cases[] = {
      {"missing", path("FEHLT.MAK"), "2"},
      {"not a macro file's extension", path("REGLER.LAY"), "205"},
      {"no symbol", path("NULL.MAK"), "209"},
      {"a directory climbing up", tmp.path() + "/../" + platform::FileNameOf(tmp.path()) + "/REGLER.MAK", "3"},
      {"registry unreadable", path("GESPERRT.MAK"), "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.boxes.clear();
    EXPECT_EQ(SHOWINFOABOUTMAKROFILE(nullptr, c.path), -1);
    EXPECT_EQ(Captions(), std::vector<std::string>{c.message});
  }
  // An object whose reference a layout file brought in climbs out of its directory.
  ASSERT_NE(SelectedMakro(tmp.dir() + "../", "REGLER", 1, 1), nullptr);
  boxes.boxes.clear();
  // This call reports with 1 for shown and 0 for refused, unlike the file variant, which returns 0
  // and -1.
  EXPECT_EQ(ShowSelectedMakroInfo(nullptr), 0);
  EXPECT_EQ(Captions(), std::vector<std::string>{"3"});
  // The record of dialogs is not cleared in this test, so this covers the cases above too: each
  // refusal came before dialog 451 opened.
  EXPECT_TRUE(boxes.dialogsRun.empty());
  EXPECT_EQ(SHOWMAKROINFO(nullptr, nullptr), -1);
}

}  // namespace
