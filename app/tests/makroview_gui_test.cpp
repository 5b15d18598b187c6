// Opening and closing a macro of the layout through the real windows under the offscreen
// platform: a click selects the macro object, the commands of the "&Anzeigen" menu view it down
// and up, the menu, the tools and the title follow.
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

#include "app/commands.h"
#include "app/tests/program_fixture.h"
#include "app/winmain.h"
#include "app/wiring.h"
#include "documents/docman.h"
#include "documents/makroview.h"
#include "documents/tests/makroview_fixtures.h"
#include "editor/buttonmod.h"
#include "editor/datamod.h"
#include "editor/editcmds.h"
#include "editor/editmod.h"
#include "platform/files.h"
#include "platform/gui/window.h"
#include "platform/testsupport/scripted_responder.h"
#include "platform/testsupport/temp_dir.h"
#include "resources/commands.h"
#include "translator/buildctl.h"

using namespace platform;

namespace {
int g_argc = 1;
char g_arg0[] = "makroview_gui_test";
char* g_argv[] = {g_arg0, nullptr};

// Popups of the main menu.
constexpr int kFileMenu = 0, kEditMenu = 1, kParamMenu = 2, kCompileMenu = 3, kViewMenu = 5;

class MakroViewWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    responder.onDialog([](ModalDialog& d) { d.command(BUTTON_OK); });  // the about box
    ASSERT_TRUE(apptest::StartWiredProgram(g_argc, g_argv));
    ASSERT_TRUE(WriteFileAtomically(tmp.dir() + "M.MAK", fx::SmallMakro()));
    ASSERT_TRUE(WriteFileAtomically(tmp.dir() + "L.LAY", mvfx::LayoutWithMakro("M", tmp.dir())));
  }
  void TearDown() override {
    CloseMakroView(App().hWndMain);
    apptest::EndProgram();
  }

  QWidget* clientArea() { return apptest::DrawingSurface(); }
  // A click with the select-objects tool at a surface point (the window is not scrolled).
  void ClickAt(int x, int y) {
    QTest::mouseClick(clientArea(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    QApplication::processEvents();
  }
  bool Enabled(int popup, int command) {
    OpenMenuPopup(App().hWndMain, popup);
    return IsMenuItemEnabled(App().hWndMain, command);
  }
  bool ToolEnabled(int slot) { return IsWindowEnabled(ButtonMod().buttonWindows[slot]); }
  // Pixels of the drawing window that are not white inside a surface rectangle.
  int InkIn(int left, int top, int right, int bottom) {
    UpdateWindow(App().hWndChild);
    const QImage* image = BackingImage(App().hWndChild);
    int ink = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if ((image->pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++ink;
    return ink;
  }
  void Command(int command) {
    SendMessage(App().hWndMain, Msg::Command, static_cast<uintptr_t>(command), 0);
    QApplication::processEvents();
  }
  void OpenLayout() {
    ASSERT_EQ(OpenDocumentPath(App().hWndMain, tmp.dir() + "L.LAY"), 0);
    InvalidateRect(App().hWndChild, nullptr, true);
    QApplication::processEvents();
  }

  ScriptedResponder responder;
  TempDir tmp{"makroview-gui"};
};

// The drawing's live records by kind, identifier and place (a selection works on copies of the
// selected records, so the records themselves are not compared).
template <class T>
void DescribeList(std::string& out, const char* kind, const T* first) {
  for (const T* r = first; r; r = r->hNext) {
    if (r->UndoState == UNDO_REMOVED) continue;
    const Rect16& p = r->info.place;
    out += std::string(kind) + std::to_string(r->info.ID) + "@" + std::to_string(p.left) + "," +
           std::to_string(p.top) + "," + std::to_string(p.right) + "," + std::to_string(p.bottom) + " ";
  }
}
std::string Describe() {
  const Layout& l = DataMod().layout;
  std::string out;
  DescribeList(out, "pin", l.hPinFirst);
  DescribeList(out, "block", l.hModelFirst);
  DescribeList(out, "macro", l.hMakroFirst);
  DescribeList(out, "symbol", l.hMakroIOSymFirst);
  DescribeList(out, "line", l.hLineFirst);
  return out;
}
uint16_t SelectedMakroId() { return DataMod().selected.makro ? DataMod().selected.makro->info.ID : 0; }

// Commands a macro view closes (the file menu and what needs a document of one's own) and those
// no symbol or macro may be added by.
const int kClosedInView[][2] = {
    {kFileMenu, CMD_FILE_NEW},    {kFileMenu, CMD_FILE_OPEN},      {kFileMenu, CMD_FILE_SAVE},
    {kFileMenu, CMD_FILE_SAVE_AS}, {kFileMenu, CMD_INSERT_BLOCKS}, {kFileMenu, CMD_INSERT_MAKRO},
    {kEditMenu, CMD_ADD_MAKRO_INPUT}, {kEditMenu, CMD_ADD_MAKRO_OUTPUT}, {kCompileMenu, CMD_TRANSLATE},
    {kViewMenu, CMD_MAKRO_OPEN},
};

}  // namespace

TEST_F(MakroViewWindow, TheMacroOpensFromTheMenuAndClosesBackToTheLayout) {
  OpenLayout();
  EditMod().modified = true;  // unsaved changes of the layout
  EXPECT_FALSE(Enabled(kViewMenu, CMD_MAKRO_OPEN)) << "nothing selected yet";
  ClickAt(339, 137);
  ASSERT_EQ(SelectedMakroId(), 11);
  // As the click left it: the macro selected, its pin with the line split off for a move.
  const std::string layout = Describe();
  EXPECT_TRUE(Enabled(kViewMenu, CMD_MAKRO_OPEN));
  EXPECT_FALSE(Enabled(kViewMenu, CMD_MAKRO_CLOSE));

  // Where the macro has its input symbol the layout has nothing.
  EXPECT_EQ(InkIn(49, 115, 72, 138), 0);
  Command(CMD_MAKRO_OPEN);
  ASSERT_EQ(IsMakroDown(), 1);
  EXPECT_EQ(GetWindowText(App().hWndMain), "ZEDRIX - " + tmp.dir() + "M.MAK");
  EXPECT_GT(InkIn(49, 115, 72, 138), 0) << "the window shows the macro";
  ASSERT_NE(DataMod().layout.hModelFirst, nullptr);
  EXPECT_EQ(FieldText(DataMod().layout.hModelFirst->info.ModelName), "PT1");
  for (const auto& [popup, command] : kClosedInView) {
    SCOPED_TRACE(command);
    EXPECT_FALSE(Enabled(popup, command));
  }
  EXPECT_TRUE(Enabled(kViewMenu, CMD_MAKRO_CLOSE));
  EXPECT_TRUE(Enabled(kFileMenu, CMD_PRINT));
  // A make run that ends meanwhile adds its word to the title of what is shown.
  BuildCtlHooksInUse().showStatus("fertig");
  EXPECT_EQ(GetWindowText(App().hWndMain), "ZEDRIX - " + tmp.dir() + "M.MAK  -  fertig");
  BuildCtlHooksInUse().showStatus("");
  EXPECT_EQ(GetWindowText(App().hWndMain), "ZEDRIX - " + tmp.dir() + "M.MAK");
  EXPECT_FALSE(ToolEnabled(BUTTON_LINES));
  EXPECT_FALSE(ToolEnabled(BUTTON_TEXT));
  EXPECT_TRUE(ToolEnabled(BUTTON_OBJECTS));
  // The macro's block can be selected but neither deleted nor duplicated.
  ClickAt(138, 126);
  ASSERT_NE(DataMod().selected.model, nullptr);
  EXPECT_EQ(DataMod().selected.model->info.ID, 6);
  EXPECT_FALSE(ToolEnabled(BUTTON_DELETE));
  EXPECT_FALSE(ToolEnabled(BUTTON_DUPLICATE));
  const std::string makro = Describe();
  Command(CMD_DELETE_SELECTION);
  EXPECT_EQ(Describe(), makro);
  // Save does nothing even when it arrives.
  Command(CMD_FILE_SAVE);
  EXPECT_FALSE(FileExists(tmp.dir() + "L.BAK"));

  Command(CMD_MAKRO_CLOSE);
  EXPECT_EQ(IsMakroDown(), 0);
  EXPECT_EQ(GetWindowText(App().hWndMain), "ZEDRIX - " + tmp.dir() + "L.LAY");
  EXPECT_EQ(InkIn(49, 115, 72, 138), 0) << "the window shows the layout again";
  EXPECT_EQ(Describe(), layout) << "the layout as it was, its macro selected again";
  EXPECT_EQ(ZEICHNUNGGEAENDERT(0), 1) << "the layout's changed flag came back with it";
  // The macro object is selected again; the menu and the tools are the layout's.
  EXPECT_EQ(SelectedMakroId(), 11);
  EXPECT_TRUE(Enabled(kViewMenu, CMD_MAKRO_OPEN));
  EXPECT_FALSE(Enabled(kViewMenu, CMD_MAKRO_CLOSE));
  for (int command : {CMD_FILE_NEW, CMD_FILE_OPEN, CMD_FILE_SAVE, CMD_FILE_SAVE_AS}) {
    SCOPED_TRACE(command);
    EXPECT_TRUE(Enabled(kFileMenu, command));
  }
  EXPECT_TRUE(ToolEnabled(BUTTON_LINES));
  EXPECT_TRUE(ToolEnabled(BUTTON_TEXT));
  EXPECT_TRUE(responder.boxes.empty());
}

TEST_F(MakroViewWindow, AMissingMacroFileIsReportedAndTheLayoutStays) {
  ASSERT_TRUE(DeleteFile(tmp.dir() + "M.MAK"));
  OpenLayout();
  const std::string title = GetWindowText(App().hWndMain);
  ClickAt(339, 137);
  Command(CMD_MAKRO_OPEN);
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_EQ(responder.boxes[0].caption, "ZEDRIX  - 2");
  EXPECT_NE(responder.boxes[0].text.find(tmp.dir() + "M.MAK"), std::string::npos);
  EXPECT_EQ(IsMakroDown(), 0);
  EXPECT_EQ(GetWindowText(App().hWndMain), title);
  EXPECT_NE(DataMod().layout.hMakroFirst, nullptr);
  EXPECT_TRUE(Enabled(kFileMenu, CMD_FILE_SAVE));
  EXPECT_FALSE(Enabled(kViewMenu, CMD_MAKRO_CLOSE));
  EXPECT_TRUE(ToolEnabled(BUTTON_LINES));
}

TEST_F(MakroViewWindow, AMacroInsideTheViewedMacroCannotBeOpened) {
  ASSERT_TRUE(WriteFileAtomically(tmp.dir() + "M.MAK", mvfx::MakroHoldingAMakro(tmp.dir())));
  ASSERT_TRUE(WriteFileAtomically(tmp.dir() + "N.MAK", fx::SmallMakro()));
  OpenLayout();
  ClickAt(339, 137);
  Command(CMD_MAKRO_OPEN);
  ASSERT_EQ(IsMakroDown(), 1);
  const std::string shown = Describe();
  ClickAt(339, 237);
  ASSERT_EQ(SelectedMakroId(), 7);
  EXPECT_FALSE(Enabled(kViewMenu, CMD_MAKRO_OPEN));
  Command(CMD_MAKRO_OPEN);  // arriving anyway
  EXPECT_EQ(GetWindowText(App().hWndMain), "ZEDRIX - " + tmp.dir() + "M.MAK");
  EXPECT_EQ(Describe(), shown);
  Command(CMD_MAKRO_CLOSE);
  EXPECT_EQ(IsMakroDown(), 0);
  EXPECT_EQ(GetWindowText(App().hWndMain), "ZEDRIX - " + tmp.dir() + "L.LAY");
  EXPECT_TRUE(responder.boxes.empty());
}

// The parameter commands work on the viewed macro's sets, beside the macro file; the layout's
// set state is back after the view.
TEST_F(MakroViewWindow, ParameterSetsInTheViewAreTheMacros) {
  OpenLayout();
  ClickAt(339, 137);
  Command(CMD_MAKRO_OPEN);
  ASSERT_EQ(IsMakroDown(), 1);
  EXPECT_TRUE(Enabled(kParamMenu, CMD_PARSET_NEW));
  EXPECT_FALSE(Enabled(kParamMenu, CMD_PARSET_DELETE));
  responder.onDialog([](ModalDialog& d) { d.command(BUTTON_OK); });  // NEWPARTAB
  Command(CMD_PARSET_NEW);
  EXPECT_TRUE(FileExists(tmp.dir() + "M.MPR"));
  EXPECT_TRUE(FileExists(tmp.dir() + "M.M00"));
  EXPECT_FALSE(FileExists(tmp.dir() + "L.LPR"));
  EXPECT_FALSE(FileExists(tmp.dir() + "L.L00"));
  EXPECT_TRUE(Enabled(kParamMenu, CMD_PARSET_DELETE));

  Command(CMD_MAKRO_CLOSE);
  EXPECT_FALSE(Enabled(kParamMenu, CMD_PARSET_DELETE)) << "the layout has no sets of its own";
  EXPECT_FALSE(Enabled(kParamMenu, CMD_PARSET_OPEN));
  EXPECT_TRUE(responder.boxes.empty());
}

// Closing the program while a macro is viewed goes back to the layout first and asks about the
// layout's changes; Cancel keeps the program with the layout shown.
TEST_F(MakroViewWindow, ClosingTheWindowLeavesTheViewFirst) {
  OpenLayout();
  EditMod().modified = true;
  ClickAt(339, 137);
  Command(CMD_MAKRO_OPEN);
  ASSERT_EQ(IsMakroDown(), 1);
  responder.answer(BUTTON_CANCEL);
  SendMessage(App().hWndMain, Msg::Close, 0, 0);
  ASSERT_TRUE(IsWindow(App().hWndMain));
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_EQ(responder.boxes[0].caption, "ZEDRIX  - 251");
  EXPECT_NE(responder.boxes[0].text.find(tmp.dir() + "L.LAY"), std::string::npos);
  EXPECT_EQ(IsMakroDown(), 0);
  EXPECT_EQ(GetWindowText(App().hWndMain), "ZEDRIX - " + tmp.dir() + "L.LAY");
  EXPECT_TRUE(Enabled(kFileMenu, CMD_FILE_SAVE));
  EXPECT_FALSE(Enabled(kViewMenu, CMD_MAKRO_CLOSE));
}
