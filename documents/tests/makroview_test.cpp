// Viewing a macro of the layout on real files: the layout opened as a document, its macro
// object's file read in its place, the layout back afterwards; the files written byte by byte.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "documents/docman.h"
#include "documents/makroview.h"
#include "documents/tests/makroview_fixtures.h"
#include "editor/datamod.h"
#include "editor/editcmds.h"
#include "editor/editmod.h"
#include "editor/modelbmps.h"
#include "platform/files.h"
#include "platform/testsupport/failing_new.h"
#include "platform/progdir.h"
#include "platform/testsupport/scripted_responder.h"
#include "platform/testsupport/temp_dir.h"
#include "translator/workfiles.h"

namespace {

using namespace std::string_literals;

// An arbitrary handle value; no window is created, and the hooks below catch the title and menu
// changes meant for it.
platform::WindowHandle const kMain = reinterpret_cast<platform::WindowHandle>(0x2000);

using mvfx::LayoutWithMakro;
using mvfx::MakroHoldingAMakro;

// Joins document manager, editor and macro view through their hooks and gives them a directory
// with M.MAK and L.LAY, whose one macro object refers to M. The modules keep their state in shared
// objects, so TearDown must undo what a test leaves there.
class MakroViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetProgramDirectory(tmp.dir());
    INIT_DATAMOD();
    EditorHooks editor;
    // Keeps the last state sent per command. Reading an unset command with [] yields false, so a
    // test that asks whether a command was touched uses count or empty.
    editor.enableCommand = [this](int command, bool on) { enabled[command] = on; };
    SetEditorHooks(editor);
    INIT_EDITMOD();
    WorkFileHooks wf;
    FillDocManWorkFileHooks(wf, kMain);
    SetWorkFileHooks(wf);
    INIT_FILENEW();
    DocManHooks hooks;
    // Takes the place of the file dialog: it accepts the start path at once and counts the call,
    // so a test can prove that no dialog came up.
    hooks.getFilePath = [this](platform::WindowHandle, std::string& result, const std::string& start, int,
                               const std::string&) {
      ++fileDialogs;
      result = start;
      return 0;
    };
    hooks.setTitle = [this](platform::WindowHandle, const std::string& t) { title = t; };
    // This hook and the next let the document manager find out that a macro is viewed and close
    // it, which the save and exit tests rely on.
    hooks.isMakroDown = [] { return IsMakroDown() != 0; };
    hooks.viewUpMakro = [](platform::WindowHandle w) { CloseMakroView(w); };
    SetDocManHooks(hooks);
    INIT_FILEMAN(kMain);
    Write("M.MAK", fx::SmallMakro());
    Write("L.LAY", LayoutWithMakro("M", tmp.dir()));
  }
  void TearDown() override {
    // A macro still in view is closed first, so that the layout put aside is back and is what gets
    // freed below. Without a view the call changes nothing.
    CloseMakroView(kMain);
    Layout l;
    GETONLYLAYOUTDAT(l);
    // The bitmaps hang on the block records, so they go before FREELAYOUT frees those. The emptied
    // layout is then stored, so that the shared state keeps no pointers to freed records.
    FREEMODELBMPS(l.hModelFirst);
    FREELAYOUT(l);
    SETLAYOUTSTRUCTEMPTY(l);
    SETLAYOUT(l);
    // The hooks capture this fixture and must not outlive it.
    SetDocManHooks(DocManHooks{});
    SetWorkFileHooks(WorkFileHooks{});
    SetEditorHooks(EditorHooks{});
    platform::SetProgramDirectory("");
  }
  void Write(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(platform::WriteFileAtomically(tmp.dir() + name, bytes));
  }
  // Opens L.LAY as the document and selects its macro object, as a click on it leaves it.
  void OpenLayoutAndSelectMakro() {
    ASSERT_EQ(OpenDocumentPath(kMain, tmp.dir() + "L.LAY"), 0);
    ASSERT_NE(DataMod().layout.hMakroFirst, nullptr);
    DataMod().selected.makro = DataMod().layout.hMakroFirst;
  }
  std::vector<uint16_t> Kinds() const {
    std::vector<uint16_t> kinds;
    for (const platform::MessageBoxRequest& b : boxes.boxes)
      kinds.push_back(static_cast<uint16_t>(std::stoi(b.caption.substr(b.caption.rfind(' ') + 1))));
    return kinds;
  }

  platform::TempDir tmp{"makroview"};
  platform::ScriptedResponder boxes;
  std::string title;
  int fileDialogs = 0;
  std::map<int, bool> enabled;
};

// Compares the list ends by address, not the records' contents. Equal anchors mean the very same
// records are back, not a copy read again from the file.
bool SameAnchor(const Layout& a, const Layout& b) {
  return a.hPinFirst == b.hPinFirst && a.hPinLast == b.hPinLast && a.hModelFirst == b.hModelFirst &&
         a.hModelLast == b.hModelLast && a.hMakroFirst == b.hMakroFirst && a.hMakroLast == b.hMakroLast &&
         a.hMakroIOSymFirst == b.hMakroIOSymFirst && a.hMakroIOSymLast == b.hMakroIOSymLast &&
         a.hLineFirst == b.hLineFirst && a.hLineLast == b.hLineLast && a.hTextFirst == b.hTextFirst &&
         a.hTextLast == b.hTextLast;
}

TEST_F(MakroViewTest, TheMacroIsShownAndTheLayoutComesBackAsItWas) {
  // The unchanged pass runs first and leaves the modified flag clear, so the second pass opens
  // L.LAY over a drawing without unsaved changes.
  for (bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "layout changed" : "layout unchanged");
    OpenLayoutAndSelectMakro();
    EditMod().modified = changed;
    // Copies the list pointers, not the records, which stay alive while the macro is shown.
    const Layout before = DataMod().layout;
    const uint16_t counter = DataMod().idCounter;
    ModelStruct* block = before.hModelFirst;
    ASSERT_NE(block->hBmp, nullptr);
    const std::string layoutTitle = title;

    ASSERT_EQ(OpenMakroView(kMain), 0);
    EXPECT_EQ(IsMakroDown(), 1);
    const Layout& shown = DataMod().layout;
    ASSERT_NE(shown.hModelFirst, nullptr);
    EXPECT_EQ(FieldText(shown.hModelFirst->info.ModelName), "PT1");
    EXPECT_NE(shown.hModelFirst->hBmp, nullptr);
    EXPECT_NE(shown.hMakroIOSymFirst, nullptr);
    EXPECT_EQ(shown.hMakroFirst, nullptr);
    // The id counter belongs to the drawing shown, so the macro brings its own and closing must
    // give the layout's back.
    EXPECT_EQ(DataMod().idCounter, 9);
    EXPECT_EQ(title, "ZEDRIX - " + tmp.dir() + "M.MAK");
    // The parameter sets are now the macro's: its path without the extension.
    EXPECT_EQ(GETMAKRODOWNPATH(), tmp.dir() + "M");
    EXPECT_EQ(ISTMAKROAUF(), 1);
    EXPECT_FALSE(enabled[CMD_FILE_NEW]);
    EXPECT_FALSE(enabled[CMD_MAKRO_OPEN]);
    EXPECT_TRUE(enabled[CMD_MAKRO_CLOSE]);
    // The document is still the layout.
    EXPECT_EQ(DocMan().currentPath, tmp.dir() + "L.LAY");

    ASSERT_EQ(CloseMakroView(kMain), 0);
    EXPECT_EQ(IsMakroDown(), 0);
    EXPECT_TRUE(SameAnchor(DataMod().layout, before));
    EXPECT_EQ(DataMod().layout.hModelFirst->hBmp, block->hBmp);
    EXPECT_EQ(DataMod().idCounter, counter);
    // The flag comes back as it was on opening, so viewing a macro neither marks the layout as
    // changed nor hides that it was.
    EXPECT_EQ(ZEICHNUNGGEAENDERT(0), changed ? 1 : 0);
    EXPECT_EQ(title, layoutTitle);
    EXPECT_EQ(ISTMAKROAUF(), 0);
    EXPECT_TRUE(enabled[CMD_FILE_NEW]);
    EXPECT_FALSE(enabled[CMD_MAKRO_CLOSE]);
    EXPECT_TRUE(boxes.boxes.empty());
  }
}

TEST_F(MakroViewTest, EditsInsideTheViewedMacroAreDroppedUnsaved) {
  OpenLayoutAndSelectMakro();
  const std::string makroBytes = *platform::ReadWholeFile(tmp.dir() + "M.MAK");
  const Layout before = DataMod().layout;
  ASSERT_EQ(OpenMakroView(kMain), 0);
  // Whatever happens to the macro's drawing: a text added, its block moved, the flag set.
  Layout& shown = DataMod().layout;
  auto* text = new TextStruct{};
  text->info.place = Rect16{400, 400, 420, 420};
  // The text buffer holds its terminating NUL explicitly: "X" becomes two bytes.
  text->hText = "X"s + '\0';
  AppendRecord(shown.hTextFirst, shown.hTextLast, text);
  shown.hModelFirst->info.place.left += 11;
  // While a macro is viewed this shared flag speaks for the macro; the layout's own value, false
  // here, is put aside.
  EditMod().modified = true;

  ASSERT_EQ(CloseMakroView(kMain), 0);
  EXPECT_TRUE(SameAnchor(DataMod().layout, before));
  EXPECT_EQ(DataMod().layout.hTextFirst, nullptr);
  EXPECT_EQ(ZEICHNUNGGEAENDERT(0), 0) << "the layout's own flag, not the macro's";
  EXPECT_EQ(*platform::ReadWholeFile(tmp.dir() + "M.MAK"), makroBytes);
  EXPECT_FALSE(platform::FileExists(tmp.dir() + "M.BAK"));
  EXPECT_TRUE(boxes.boxes.empty()) << "no question when the edits go";
}

TEST_F(MakroViewTest, AMacroThatCannotBeReadLeavesTheLayout) {
  fx::Bytes truncated = fx::SmallMakro();
  // 150 bytes keep the signature whole, so this fails further on than the foreign file, yet gives
  // the same message number.
  truncated.resize(150);
  fx::Bytes foreign = fx::SmallMakro();
  foreign[0] = 'X';
  struct Case {
    const char* what;
    std::string name, dir;    // the macro object's reference
    const char* file;         // what M.MAK holds; null: no such file
    std::vector<uint16_t> kinds;
  } cases[] = {
      {"missing file", "M", tmp.dir(), nullptr, {2}},
      {"foreign signature", "M", tmp.dir(), "foreign", {13}},
      {"cut short", "M", tmp.dir(), "truncated", {13}},
      {"relative directory", "M", "makros/", "good", {3}},
      {"directory climbs", "M", tmp.dir() + "../", "good", {3}},
      {"name with a separator", "A/M", tmp.dir(), "good", {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removed before each case, so the null case really finds no file. The last three cases write
    // a good file, which ties their message 3 to the reference alone.
    platform::DeleteFile(tmp.dir() + "M.MAK");
    if (c.file) {
      std::string f = c.file;
      Write("M.MAK", f == "foreign" ? foreign : f == "truncated" ? truncated : fx::SmallMakro());
    }
    Write("L.LAY", LayoutWithMakro(c.name, c.dir));
    OpenLayoutAndSelectMakro();
    EditMod().modified = true;
    const Layout before = DataMod().layout;
    const std::string layoutTitle = title;
    boxes.boxes.clear();
    // Cleared after the layout is open, so that an entry found later comes from OpenMakroView
    // itself.
    enabled.clear();

    EXPECT_EQ(OpenMakroView(kMain), -1);
    EXPECT_EQ(Kinds(), c.kinds);
    EXPECT_EQ(IsMakroDown(), 0);
    EXPECT_EQ(ISTMAKROAUF(), 0);
    EXPECT_TRUE(SameAnchor(DataMod().layout, before));
    EXPECT_EQ(ZEICHNUNGGEAENDERT(0), 1);
    EXPECT_EQ(title, layoutTitle);
    EXPECT_EQ(enabled.count(CMD_FILE_NEW), 0u) << "the file menu stays as it was";
    // The next case opens L.LAY again and must not meet unsaved changes.
    EditMod().modified = false;
  }
}

TEST_F(MakroViewTest, OnlyASelectedMacroIsOpened) {
  ASSERT_EQ(OpenDocumentPath(kMain, tmp.dir() + "L.LAY"), 0);
  EXPECT_EQ(OpenMakroView(kMain), -1) << "nothing selected";
  DataMod().selected.model = DataMod().layout.hModelFirst;
  EXPECT_EQ(OpenMakroView(kMain), -1) << "a block selected";
  EXPECT_EQ(IsMakroDown(), 0);
  EXPECT_TRUE(boxes.boxes.empty());
  // Closing without a view changes nothing either.
  enabled.clear();
  EXPECT_EQ(CloseMakroView(kMain), 0);
  EXPECT_TRUE(enabled.empty());
}

TEST_F(MakroViewTest, AMacroInsideTheViewedMacroIsNotOpened) {
  Write("M.MAK", MakroHoldingAMakro(tmp.dir()));
  // N.MAK is there and readable, so the refusal comes from a macro being in view already, not from
  // a missing file.
  Write("N.MAK", fx::SmallMakro());
  OpenLayoutAndSelectMakro();
  const Layout layout = DataMod().layout;
  ASSERT_EQ(OpenMakroView(kMain), 0);
  ASSERT_NE(DataMod().layout.hMakroFirst, nullptr);
  const Layout shownM = DataMod().layout;
  DataMod().selected.makro = DataMod().layout.hMakroFirst;
  EXPECT_EQ(VIEWDOWNMAKRO(kMain), -1);
  EXPECT_TRUE(SameAnchor(DataMod().layout, shownM));
  EXPECT_EQ(title, "ZEDRIX - " + tmp.dir() + "M.MAK");
  ASSERT_EQ(CloseMakroView(kMain), 0);
  EXPECT_TRUE(SameAnchor(DataMod().layout, layout)) << "one view up is back at the layout";
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(MakroViewTest, TheDocumentIsNeitherSavedNorReplacedWhileAMacroIsViewed) {
  OpenLayoutAndSelectMakro();
  const std::string layoutBytes = *platform::ReadWholeFile(tmp.dir() + "L.LAY");
  ASSERT_EQ(OpenMakroView(kMain), 0);
  const Layout shown = DataMod().layout;
  // Gives a save something to write and a new or opened file something to ask about; the calls
  // must refuse before either.
  EditMod().modified = true;
  EXPECT_EQ(FILESAVE(kMain, 0), -1);
  EXPECT_EQ(FILESAVE(kMain, 1), -1);
  EXPECT_EQ(FILENEW(kMain), -1);
  EXPECT_EQ(FILEOPEN(kMain), -1);
  EXPECT_EQ(OpenDocumentPath(kMain, tmp.dir() + "M.MAK"), -1);
  EXPECT_EQ(fileDialogs, 0);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(IsMakroDown(), 1);
  EXPECT_TRUE(SameAnchor(DataMod().layout, shown));
  EXPECT_EQ(*platform::ReadWholeFile(tmp.dir() + "L.LAY"), layoutBytes);
  EXPECT_FALSE(platform::FileExists(tmp.dir() + "L.BAK"));
  EXPECT_EQ(DocMan().currentPath, tmp.dir() + "L.LAY");
}

TEST_F(MakroViewTest, ClosingTheProgramGoesBackToTheLayoutBeforeItAsks) {
  OpenLayoutAndSelectMakro();
  EditMod().modified = true;  // the layout has unsaved changes
  const Layout layout = DataMod().layout;
  ASSERT_EQ(OpenMakroView(kMain), 0);
  // Cancel keeps the program running, with the layout shown.
  boxes.answer(platform::BUTTON_CANCEL);
  EXPECT_EQ(FILEEXIT(kMain), -1);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(Kinds(), std::vector<uint16_t>{251});
  // The question is about L.LAY, not the viewed M.MAK, since the view is closed before asking.
  // Cancel does not open it again: the exit is given up and the layout stays shown.
  EXPECT_NE(boxes.boxes[0].text.find(tmp.dir() + "L.LAY"), std::string::npos);
  EXPECT_EQ(IsMakroDown(), 0);
  EXPECT_TRUE(SameAnchor(DataMod().layout, layout));
  EXPECT_EQ(ISTMAKROAUF(), 0);
  // An unchanged layout is dropped without a question, after its macro view is closed.
  DataMod().selected.makro = DataMod().layout.hMakroFirst;
  EditMod().modified = false;
  ASSERT_EQ(OpenMakroView(kMain), 0);
  EditMod().modified = true;  // an edit inside the macro does not count
  boxes.boxes.clear();
  // The flag set inside the macro went with the view and the layout's own was clear, so exit asks
  // nothing and the layout is released.
  EXPECT_EQ(FILEEXIT(kMain), 0);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(IsMakroDown(), 0);
  EXPECT_EQ(DataMod().layout.hMakroFirst, nullptr);
}

// Memory running out anywhere while the macro is read or shown leaves the layout as it was, with
// one message; with enough memory the view opens and closes as always.
TEST_F(MakroViewTest, MemoryRunningOutLeavesTheLayout) {
  OpenLayoutAndSelectMakro();
  EditMod().modified = true;
  // The layout's open parameter set, which the view puts aside and must give back.
  WorkFiles().par.parameterFilePath = tmp.dir() + "L.L00";
  WorkFiles().par.parTabSelected = 1;
  // Tells the layout's parameter set from the macro's; it must hold again after a failed open and
  // after a close.
  auto layoutSetKept = [this] {
    return WorkFiles().par.parameterFilePath == tmp.dir() + "L.L00" && WorkFiles().par.parTabSelected == 1;
  };
  const Layout before = DataMod().layout;
  MakroStruct* makro = before.hMakroFirst;
  const std::string layoutTitle = title;
  bool opened = false;
  failing_new::sticky = false;  // the message after a failure is shown
  // Round n lets n allocations succeed and fails the next: 0 fails the first one, 1 the second.
  // The loop ends with the first round that gets through; 5000 is a bound so that a view that
  // keeps failing still ends the test.
  for (long n = 0; n < 5000 && !opened; ++n) {
    SCOPED_TRACE(n);
    boxes.boxes.clear();
    DataMod().selected.makro = makro;
    failing_new::failed = false;
    failing_new::allocationsLeft = n;
    long rc = OpenMakroView(kMain);
    // Switches the counting off before the test's own strings and vectors allocate.
    failing_new::allocationsLeft = -1;
    if (rc == 0) {
      opened = true;
      break;
    }
    // Makes sure the refusal came from the injected failure and not from the selection or the
    // file.
    ASSERT_TRUE(failing_new::failed);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const std::vector<uint16_t> kinds = Kinds();
    // Either number is accepted, since n decides which step runs out of memory.
    EXPECT_TRUE(kinds[0] == 208 || kinds[0] == 317) << kinds[0];
    EXPECT_EQ(IsMakroDown(), 0);
    EXPECT_EQ(ISTMAKROAUF(), 0);
    EXPECT_TRUE(SameAnchor(DataMod().layout, before));
    EXPECT_EQ(ZEICHNUNGGEAENDERT(0), 1);
    EXPECT_EQ(title, layoutTitle);
    EXPECT_TRUE(layoutSetKept());
  }
  failing_new::sticky = true;
  ASSERT_TRUE(opened);
  EXPECT_FALSE(layoutSetKept()) << "the macro's sets while it is viewed";
  ASSERT_EQ(CloseMakroView(kMain), 0);
  EXPECT_TRUE(SameAnchor(DataMod().layout, before));
  EXPECT_EQ(ZEICHNUNGGEAENDERT(0), 1);
  EXPECT_TRUE(layoutSetKept());
}

}  // namespace
