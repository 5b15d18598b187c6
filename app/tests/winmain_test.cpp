// Start-up of the real windows under the offscreen platform.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "app/about.h"
#include "app/startup.h"
#include "app/tests/program_fixture.h"
#include "app/winmain.h"
#include "editor/paintwnd.h"
#include "editor/records.h"
#include "platform/files.h"
#include "platform/gui/qt_responder.h"
#include "platform/gui/window.h"
#include "platform/picture.h"
#include "platform/testsupport/scripted_responder.h"
#include "platform/testsupport/temp_dir.h"

using namespace platform;

namespace {
// QApplication refers to argc and argv for as long as it lives, so they stand here and not inside
// a test. The name is a writable array because argv holds plain char pointers.
int g_argc = 1;
char g_arg0[] = "winmain_test";
char* g_argv[] = {g_arg0, nullptr};

// Replaces one hook of the frame, keeping the others as the program's wiring set them.
template <class F, class V>
void SetAppHook(F AppHooks::*field, V value) {
  // SetAppHooks takes a whole set, so the change is made in a copy of the set in use. The value
  // has a type of its own so that a lambda or nullptr converts at the assignment.
  AppHooks hooks = AppHooksInUse();
  hooks.*field = value;
  SetAppHooks(hooks);
}

// Starts the frame anew for each test and ends it afterwards. It does not call WireModules, so a
// test that works with the program's commands wires them itself or registers its own operations.
class StartedProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // Window classes left from an earlier test would make InitApplication return 0 instead of 1.
    apptest::ResetProgram(g_argc, g_argv);
    // Has to be set before InitInstance, which shows the about box and comes back only when it has
    // been answered. A missing tool column at that moment proves the order of the start.
    responder.onDialog([this](ModalDialog& d) {
      aboutShownBeforeColumn = App().hWndButtons == nullptr;
      d.command(BUTTON_OK);
    });
    ASSERT_EQ(InitApplication(), 1);
    ASSERT_EQ(InitInstance(SHOW_NORMAL), 1);
    QApplication::processEvents();
  }
  void TearDown() override { apptest::EndProgram(); }
  // New with each test, so its lists hold this start only. The about box is already the first
  // entry of dialogsRun when a test body begins.
  ScriptedResponder responder;
  bool aboutShownBeforeColumn = false;
};
}  // namespace

TEST_F(StartedProgram, TheProgramsIconIsTheWindowsAndTheAboutBoxShowsIt) {
  // The icon is the program's own picture: its flow line's arrow in blue, the first block's
  // yellow inside, the second block's grey one.
  std::unique_ptr<Picture, void (*)(Picture*)> icon(LoadPicture("Icon"), DestroyPicture);
  ASSERT_NE(icon, nullptr);
  const QImage& img = icon->image();
  ASSERT_EQ(img.size(), QSize(64, 64));
  // Row 32 is the middle of the 64 high picture; the three columns hit the arrow, the first block
  // and the second block. The corner checked below them must be transparent.
  EXPECT_EQ(img.pixel(37, 32), qRgb(0, 0, 255));
  EXPECT_EQ(img.pixel(18, 32), qRgb(255, 255, 0));
  EXPECT_EQ(img.pixel(50, 32), qRgb(192, 192, 192));
  EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
  EXPECT_FALSE(WidgetOf(App().hWndMain)->windowIcon().isNull());

  // The about box as the user sees it: its icon item holds that picture.
  QtResponder qt;
  // The timer is set before the dialog opens and fires inside its modal loop. Only then is there
  // an active modal widget to examine, and the click at the end lets ShowAboutBox return.
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    QLabel* shown = nullptr;
    // The texts of the box are labels as well; the icon's label is the one that holds a pixmap.
    for (QLabel* l : box->findChildren<QLabel*>())
      if (!l->pixmap().isNull()) shown = l;
    ASSERT_NE(shown, nullptr);
    QImage pic = shown->pixmap().toImage();
    EXPECT_GE(pic.width(), 24);
    // The blue of the arrow at the same place, scaled.
    QColor arrow = pic.pixelColor(pic.width() * 37 / 64, pic.height() / 2);
    // Scaling mixes neighbouring pixels, so limits are tested instead of the exact 255 and 0. The
    // column is scaled in whole numbers: a picture 32 wide is read at 32*37/64 = 18.
    EXPECT_GT(arrow.blue(), 200);
    EXPECT_LT(arrow.red(), 80);
    QTest::mouseClick(box->findChild<QPushButton*>("1"), Qt::LeftButton);
  });
  // The real front end answers only this one dialog; afterwards the fixture's scripted responder
  // is put back.
  Responder* old = SetResponder(&qt);
  ShowAboutBox(App().hWndMain);
  SetResponder(old);
}

TEST_F(StartedProgram, AboutBoxComesFirstThenTheWindowsAreExactlyPlaced) {
  EXPECT_TRUE(aboutShownBeforeColumn);
  ASSERT_EQ(responder.dialogsRun, std::vector<std::string>{"2"});

  int x, y, w, h;
  GetWindowRect(App().hWndButtons, x, y, w, h);
  EXPECT_EQ(x, 1);
  // The same rule as in ToolColumnRect, worked out with the height of the screen the test really
  // has.
  EXPECT_EQ(y, ScreenHeight() / 2 - 212);
  EXPECT_EQ(w, 38);
  EXPECT_EQ(h, 383);
  EXPECT_EQ(GetWindowText(App().hWndButtons), "Die Buttons");

  for (const ToolButtonPlace& b : kToolButtons) {
    // A button's control number is the command it stands for, so the table's command finds the
    // window.
    WindowHandle button = GetDlgItem(App().hWndButtons, b.command);
    ASSERT_NE(button, nullptr) << b.command;
    GetWindowRect(button, x, y, w, h);
    // Child positions count from the parent's client area: the first button is at 10 in the
    // column, wherever the column itself lies.
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, b.y);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
  }

  int cw, ch;
  GetClientSize(App().hWndMain, cw, ch);
  GetWindowRect(App().hWndChild, x, y, w, h);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 3);
  EXPECT_EQ(w, cw - 39);
  EXPECT_EQ(h, ch - 2);
  EXPECT_EQ(GetWindowText(App().hWndChild), "Die Zeichenebene");
}

// The upper end of a range is the part of the surface that does not fit into the window. Where the
// window is larger than the surface the range is 0 and not negative.
TEST_F(StartedProgram, ScrollRangesCoverTheSurface) {
  int cw, ch, lo, hi;
  GetClientSize(App().hWndChild, cw, ch);
  GetScrollRange(App().hWndChild, SCROLLBAR_VERT, lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, std::max(0, SURFACE_HEIGHT - ch));
  GetScrollRange(App().hWndChild, SCROLLBAR_HORZ, lo, hi);
  EXPECT_EQ(hi, std::max(0, SURFACE_WIDTH - cw));
  EXPECT_EQ(GetScrollPos(App().hWndChild, SCROLLBAR_VERT), 0);
}

TEST_F(StartedProgram, ResizingMovesOnlyTheDrawingWindow) {
  QWidget* main = WidgetOf(App().hWndMain);
  // A maximized window would not take the new size as its shown one, so it is put into the normal
  // state first.
  main->showNormal();
  main->resize(700, 500);
  QApplication::processEvents();
  int cw, ch, x, y, w, h;
  // The expected values come from the client size read back, not from 700 and 500, since the
  // frame's own parts can take some of that room.
  GetClientSize(App().hWndMain, cw, ch);
  GetWindowRect(App().hWndChild, x, y, w, h);
  EXPECT_EQ(w, cw - 39);
  EXPECT_EQ(h, ch - 2);
  GetWindowRect(App().hWndButtons, x, y, w, h);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, ScreenHeight() / 2 - 212);
}

TEST_F(StartedProgram, ScrollingThroughTheRealScrollBarMovesTheOrigin) {
  QWidget* child = WidgetOf(App().hWndChild);
  auto bars = child->findChildren<QScrollBar*>();
  QScrollBar* vbar = nullptr;
  for (QScrollBar* b : bars)
    if (b->orientation() == Qt::Vertical) vbar = b;
  ASSERT_NE(vbar, nullptr);
  // triggerAction goes through the scroll bar's own signals, as a user's click does, and so tests
  // the connection to the drawing window. One step moves the origin by 11.
  vbar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(PaintMod().originY, 11);
  EXPECT_EQ(vbar->value(), 11);
  vbar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  // A page is the height of the visible area, cut off at the largest origin. With a height of 400
  // the origin goes from 11 to 411 if the surface reaches that far.
  EXPECT_EQ(PaintMod().originY, std::min(11 + PaintMod().clientHeight, PaintMod().maxOriginY));
  // More pages than are needed must stop exactly at the end, with the scroll bar and the origin
  // still agreeing.
  for (int i = 0; i < 10; ++i) vbar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(PaintMod().originY, PaintMod().maxOriginY);
  EXPECT_EQ(vbar->value(), PaintMod().maxOriginY);
}

// The close is put off by a timer so that it happens inside the running loop. EndProgram asks
// IsWindow first, so the window that is already gone is not destroyed a second time.
TEST_F(StartedProgram, ClosingTheMainWindowEndsTheLoopWithZero) {
  QTimer::singleShot(0, [] { WidgetOf(App().hWndMain)->close(); });
  EXPECT_EQ(RunMessageLoop(), 0);
  EXPECT_FALSE(IsWindow(App().hWndMain));
}

TEST_F(StartedProgram, ARefusingDocumentManagerKeepsTheProgramOpen) {
  // A result other than 0 from fileExit refuses the end. The same hook decides about the window's
  // close and the end of the session, where 0 is the refusing answer.
  SetAppHook(&AppHooks::fileExit, [] { return 1; });
  WidgetOf(App().hWndMain)->close();
  QApplication::processEvents();
  EXPECT_TRUE(IsWindow(App().hWndMain));
  EXPECT_EQ(SendMessage(App().hWndMain, Msg::QueryEndSession, 0, 0), 0);
  // With no hook set nothing objects, and the session may end.
  SetAppHook(&AppHooks::fileExit, nullptr);
  EXPECT_EQ(SendMessage(App().hWndMain, Msg::QueryEndSession, 0, 0), 1);
}

TEST_F(StartedProgram, RealModeShowsMessage324AndClosesBeforeTheLoopWorks) {
  // Flags of 0 contain neither 0x10 nor 0x20, so the mode check fails. The hook has to be in place
  // before InitModules, which reads the flags.
  SetAppHook(&AppHooks::readModeFlags, [] { return uint32_t{0}; });
  InitModules(App().hWndMain);
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_EQ(responder.boxes[0].caption, "ZEDRIX  - 324");
  EXPECT_EQ(responder.boxes[0].style, static_cast<unsigned>(BOX_OK | BOX_ICONSTOP));
  EXPECT_FALSE(IsWindow(App().hWndMain));
  // The window has ended before the loop starts; the loop must still return at once with 0 and not
  // wait for a further event.
  EXPECT_EQ(RunMessageLoop(), 0);
}

TEST_F(StartedProgram, ASecondStartUsesTheRegisteredClasses) {
  EXPECT_EQ(InitApplication(), 0);  // already registered
  WindowHandle first = App().hWndMain;
  ASSERT_EQ(InitInstance(SHOW_NORMAL), 1);
  EXPECT_NE(App().hWndMain, first);
  // The second InitInstance has replaced App().hWndMain, and EndProgram destroys only the window
  // named there. The first one would stay open without this line.
  DestroyWindow(first);
}

#include "app/commands.h"
#include "app/menu.h"

// The state of the items is worked out when a popup opens, so each change is followed by
// OpenMenuPopup before the item is asked.
TEST_F(StartedProgram, MenuGreysCommandsWithoutAnOperation) {
  ClearCommandOperations();
  RegisterFrameCommands();
  OpenMenuPopup(App().hWndMain, 0);
  EXPECT_TRUE(IsMenuItemEnabled(App().hWndMain, 1010));
  EXPECT_FALSE(IsMenuItemEnabled(App().hWndMain, 1001));  // opening documents comes later
  SetCommandOperation(1001, [](WindowHandle, intptr_t) -> long { return 0; });
  OpenMenuPopup(App().hWndMain, 0);
  EXPECT_TRUE(IsMenuItemEnabled(App().hWndMain, 1001));
  // The file menu flag outweighs the operation: command 1001 still has one but is greyed.
  SETZEDATEIMENU(0);
  OpenMenuPopup(App().hWndMain, 0);
  EXPECT_FALSE(IsMenuItemEnabled(App().hWndMain, 1001));
  // The flags belong to the menu module and not to the window; they go back to their start values
  // for the next tests.
  INIT_MENUMOD();
  ClearCommandOperations();
}

// The three operations only note their number, so the vector shows which keys got through and in
// which order. Command 1101 must appear once, although its key is pressed twice.
TEST_F(StartedProgram, AcceleratorsActOnlyWhileTheirItemIsEnabled) {
  ClearCommandOperations();
  LoadAcceleratorTable();
  std::vector<int> ran;
  for (int c : {1101, 1305, 1801})
    SetCommandOperation(c, [&ran, c](WindowHandle, intptr_t l) -> long {
      EXPECT_EQ(l, 1);  // from an accelerator
      ran.push_back(c);
      return 0;
    });
  QWidget* main = WidgetOf(App().hWndMain);
  main->activateWindow();
  main->setFocus();
  QTest::keyClick(main, Qt::Key_R, Qt::ControlModifier);
  QTest::keyClick(main, Qt::Key_Backspace, Qt::AltModifier);  // undo flag 0: greyed
  QTest::keyClick(main, Qt::Key_Delete);                       // no menu item: always acts
  SETZEMENUWIDERRUFEN(1);
  QTest::keyClick(main, Qt::Key_Backspace, Qt::AltModifier);
  // Ctrl+R gives 1305 and Delete 1801. Alt+Backspace gives 1101 only after the undo flag was set,
  // which puts it last.
  EXPECT_EQ(ran, (std::vector<int>{1305, 1801, 1101}));
  INIT_MENUMOD();
  // The operations refer to the local vector, so they must be gone before the test returns.
  ClearCommandOperations();
}

TEST_F(StartedProgram, ExitCommandClosesThroughTheCloseRequest) {
  ClearCommandOperations();
  RegisterFrameCommands();
  SetAppHook(&AppHooks::fileExit, [] { return 1; });  // the user cancels
  // The command does not destroy the window itself: it asks for a close, which runs fileExit, and
  // the refusal there keeps the window.
  SendMessage(App().hWndMain, Msg::Command, 1010, 0);
  EXPECT_TRUE(IsWindow(App().hWndMain));
  SetAppHook(&AppHooks::fileExit, nullptr);
  // The second attempt succeeds and ends the application, so it is sent from inside the loop whose
  // result is checked.
  QTimer::singleShot(0, [] { SendMessage(App().hWndMain, Msg::Command, 1010, 0); });
  EXPECT_EQ(RunMessageLoop(), 0);
  ClearCommandOperations();
}

#include "params/formfile.h"
#include "platform/progdir.h"

TEST_F(StartedProgram, ReactivationRereadsTheFormFileEveryTime) {
  // Start-up read the shipped form file without a message.
  EXPECT_TRUE(responder.boxes.empty());
  // A program directory without a form file makes each reading fail with message 301. The number
  // of boxes thus counts how often the file was read.
  platform::TempDir noForms("noforms");
  SetProgramDirectory(noForms.path());
  SendMessage(App().hWndMain, Msg::ActivateApp, 1, 0);  // never deactivated: nothing read
  EXPECT_TRUE(responder.boxes.empty());
  // Deactivating disables the drawing window and sets the flag that lets the next activation read
  // the file.
  SendMessage(App().hWndMain, Msg::ActivateApp, 0, 0);
  EXPECT_FALSE(IsWindowEnabled(App().hWndChild));
  SendMessage(App().hWndMain, Msg::ActivateApp, 1, 0);
  EXPECT_TRUE(IsWindowEnabled(App().hWndChild));
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_EQ(responder.boxes[0].caption, "ZEDRIX  - 301");
  SendMessage(App().hWndMain, Msg::ActivateApp, 1, 0);  // the flag stays set
  EXPECT_EQ(responder.boxes.size(), 2u);
  // The program directory holds for the whole process; later tests would otherwise look for their
  // files in the temporary one.
  SetProgramDirectory("");
  INIT_PARAM();
}

// Stands outside the fixture because WINMAIN does the whole start itself. The lines up to the
// registration bring the program to the same empty state as ResetProgram.
TEST(StartupFailure, EndsWithANonZeroCodeAndOneLine) {
  EnsureGuiApplication(g_argc, g_argv);
  UnregisterAllWindowClasses();
  App() = AppState{};
  SetAppHooks(AppHooks{});
  // Another class already holds the drawing window's name: registration fails.
  ASSERT_TRUE(RegisterWindowClass({"pchild", 0, DefaultWindowProc, 0xFFFFFF, "", ""}));
  testing::internal::CaptureStderr();
  EXPECT_EQ(WINMAIN(g_argc, g_argv, SHOW_NORMAL), 1);
  std::string err = testing::internal::GetCapturedStderr();
  // One line break in the captured output means one line of message, so neither silence nor a
  // repeated message passes.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(App().hWndMain, nullptr);
  // Removes the class that blocked the start, so that later starts in this process can register
  // their own.
  UnregisterAllWindowClasses();
}

#include "app/wiring.h"
#include "documents/docman.h"
#include "editor/datamod.h"
#include "translator/workfiles.h"

TEST_F(StartedProgram, TheStartDocumentIsOpenedAsAnExistingDocument) {
  WireModules();
  // TESSEL_SOURCE_DIR has to be set in the environment, since the example is read from the source
  // tree.
  std::string example = std::string(std::getenv("TESSEL_SOURCE_DIR")) + "/examples/REGELK.LAY";
  ASSERT_EQ(OpenDocumentPath(App().hWndMain, example), 0);
  int blocks = 0;
  for (ModelStruct* m = DataMod().layout.hModelFirst; m; m = m->hNext) {
    ++blocks;
    // Loading must also give each block its picture; the records alone would leave nothing to
    // draw.
    EXPECT_NE(m->hBmp, nullptr);
  }
  EXPECT_EQ(blocks, 3);
  EXPECT_EQ(DataMod().idCounter, 9);
  EXPECT_EQ(GetWindowText(App().hWndMain), DocumentTitle());
  EXPECT_NE(GetWindowText(App().hWndMain).find("REGELK.LAY"), std::string::npos);
  EXPECT_EQ(GETFILEOPENDIR(), std::string(std::getenv("TESSEL_SOURCE_DIR")) + "/examples/");
  // The directory keeps its closing slash and the name loses its extension, so both can be joined
  // with another extension to name a neighbouring file.
  EXPECT_EQ(GETLOADFILENAME(), "REGELK");
  EXPECT_TRUE(responder.boxes.empty());
}

// Both refusals return -1, and the message tells them apart: 13 for a layout file with the wrong
// contents, 205 for the text file. After the first one no half-read blocks may remain.
TEST_F(StartedProgram, ARefusedStartDocumentLeavesAnEmptyDrawing) {
  platform::TempDir tmp("startdoc");
  std::string bad = tmp.dir() + "BAD.LAY";
  ASSERT_TRUE(WriteFileAtomically(bad, "not a layout at all, but long enough to be read"));
  EXPECT_EQ(OpenDocumentPath(App().hWndMain, bad), -1);
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_EQ(responder.boxes[0].caption, "ZEDRIX  - 13");
  EXPECT_EQ(DataMod().layout.hModelFirst, nullptr);
  ASSERT_TRUE(WriteFileAtomically(tmp.dir() + "NOTES.TXT", "text"));
  EXPECT_EQ(OpenDocumentPath(App().hWndMain, tmp.dir() + "NOTES.TXT"), -1);
  EXPECT_EQ(responder.boxes.back().caption, "ZEDRIX  - 205");
}

#include <QListWidget>
#include <QPushButton>

#include "app/wiring.h"
#include "documents/modelman.h"
#include "editor/editmod.h"

namespace {
// A window's object name is its dialog's name. Hidden windows are passed over, so a dialog that
// was closed but not yet deleted counts as gone.
QWidget* FindTopLevel(const QString& name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name && w->isVisible()) return w;
  return nullptr;
}
// A deleted block stays in the list, marked UNDO_REMOVED, so that undo can bring it back; it must
// not be counted.
int CountBlocks(const char* name) {
  int n = 0;
  for (ModelStruct* m = DataMod().layout.hModelFirst; m; m = m->hNext)
    if (m->UndoState != UNDO_REMOVED && FieldText(m->info.ModelName) == name) ++n;
  return n;
}
}  // namespace

TEST_F(StartedProgram, BlocksComeFromTheInsertDialogIntoTheDrawingAndCanBeUndone) {
  ClearCommandOperations();
  WireModules();
  // The block insert dialog through its menu command, then a library and a block.
  SendMessage(App().hWndMain, Msg::Command, 1005, 0);
  QWidget* dlg = FindTopLevel("300");
  ASSERT_NE(dlg, nullptr);
  // In this dialog 302 lists the libraries and 301 the blocks of the loaded one; button 303 loads
  // the library and 304 inserts the block.
  auto* files = dlg->findChild<QListWidget*>("302");
  auto* blocks = dlg->findChild<QListWidget*>("301");
  ASSERT_TRUE(files && blocks);
  auto found = files->findItems("STANDARD.BIB", Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1);
  files->setCurrentItem(found[0]);
  QTest::mouseClick(dlg->findChild<QPushButton*>("303"), Qt::LeftButton);
  ASSERT_GT(blocks->count(), 0);
  blocks->setCurrentRow(0);  // P, the first block of the library
  QTest::mouseClick(dlg->findChild<QPushButton*>("304"), Qt::LeftButton);
  QApplication::processEvents();  // the posted insert command
  // The button only posts the insert command, so the block exists after the events have been
  // processed and not directly after the click.
  ASSERT_EQ(CountBlocks("P"), 1);
  EXPECT_TRUE(ISTOBJEKTSELEKTIERT());
  EXPECT_EQ(DataMod().selected.model->info.place.left, 16);

  // While the dialog is open its menu item is greyed.
  OpenMenuPopup(App().hWndMain, 0);
  EXPECT_FALSE(IsMenuItemEnabled(App().hWndMain, 1005));
  QTest::mouseClick(dlg->findChild<QPushButton*>("2"), Qt::LeftButton);
  OpenMenuPopup(App().hWndMain, 0);
  EXPECT_TRUE(IsMenuItemEnabled(App().hWndMain, 1005));

  // A click elsewhere keeps the free block; the delete key removes it again and undo brings it back.
  OSELEKTIEREN(2000, 1500, 1);
  ASSERT_EQ(CountBlocks("P"), 1);
  // The block's left edge is at 16, so the point 20,20 lies inside it and the selection reports a
  // hit. The deletion that follows needs this selection.
  ASSERT_EQ(OSELEKTIEREN(20, 20, 1), 1);
  SendMessage(App().hWndMain, Msg::Command, 1801, 1);
  EXPECT_EQ(CountBlocks("P"), 0);
  OpenMenuPopup(App().hWndMain, 1);
  // Deleting has given undo something to do, so its item in the second popup is now enabled.
  EXPECT_TRUE(IsMenuItemEnabled(App().hWndMain, 1101));
  SendMessage(App().hWndMain, Msg::Command, 1101, 1);
  EXPECT_EQ(CountBlocks("P"), 1);

  // The grid switch checks its menu item.
  SendMessage(App().hWndMain, Msg::Command, 1305, 0);
  EXPECT_TRUE(IsMenuItemChecked(App().hWndMain, 1305));
  SendMessage(App().hWndMain, Msg::Command, 1305, 0);
  EXPECT_FALSE(IsMenuItemChecked(App().hWndMain, 1305));
  ClearCommandOperations();
}

#include <QScrollBar>

#include "app/help.h"
#include "platform/gui/helpviewer.h"

TEST_F(StartedProgram, ContextHelpTakesTheNextCommandOrFrameClick) {
  ClearCommandOperations();
  WireModules();
  QWidget* main = WidgetOf(App().hWndMain);
  bool saved = false;
  // Replaces the wired operation with one that only sets a flag. Help must take the command before
  // it gets here, so the flag stays false until the mode is off.
  SetCommandOperation(1003, [&saved](WindowHandle, intptr_t) -> long {
    saved = true;
    return 0;
  });
  // F1 alone: the contents, and the mode is off again.
  QTest::keyClick(main, Qt::Key_F1);
  EXPECT_EQ(HelpMod().lastTopic, HELP_CONTENTS);
  EXPECT_EQ(HelpViewerTopic(), 0);  // the viewer shows the manual's contents
  EXPECT_EQ(HILFEAKTIV(), 0);
  // Shift+F1, then "Speichern unter...": its topic, nothing saved.
  QTest::keyClick(main, Qt::Key_F1, Qt::ShiftModifier);
  // Shift+F1 shows no topic yet; it arms the mode, and the next command or click is turned into a
  // topic.
  EXPECT_EQ(HILFEAKTIV(), 1);
  EXPECT_TRUE(HelpCursorShown());
  SendMessage(App().hWndMain, Msg::Command, 1003, 0);
  EXPECT_FALSE(saved);
  EXPECT_EQ(HelpMod().lastTopic, 103);
  EXPECT_EQ(HelpViewerTopic(), 103);
  EXPECT_FALSE(HelpCursorShown());
  // Shift+F1, then the drawing window's vertical scroll bar: its topic, no scrolling.
  QTest::keyClick(main, Qt::Key_F1, Qt::ShiftModifier);
  QScrollBar* vbar = nullptr;
  for (QScrollBar* b : WidgetOf(App().hWndChild)->findChildren<QScrollBar*>())
    if (b->orientation() == Qt::Vertical) vbar = b;
  ASSERT_NE(vbar, nullptr);
  int before = PaintMod().originY;
  // The point lies near the lower end of the bar, where a click scrolls down. The later click uses
  // the same point, so help mode is the only difference between the two.
  QTest::mouseClick(vbar, Qt::LeftButton, {}, QPoint(vbar->width() / 2, vbar->height() - 30));
  EXPECT_EQ(HelpMod().lastTopic, 308);
  EXPECT_EQ(PaintMod().originY, before);
  // Without help mode the same click scrolls.
  QTest::mouseClick(vbar, Qt::LeftButton, {}, QPoint(vbar->width() / 2, vbar->height() - 30));
  EXPECT_GT(PaintMod().originY, before);
  // F1 inside the open file menu on "Speichern unter...": that item's topic, nothing saved.
  QMenu* file = nullptr;
  for (QMenu* m : main->findChildren<QMenu*>())
    if (m->title() == "&Datei") file = m;
  ASSERT_NE(file, nullptr);
  file->popup(main->mapToGlobal(QPoint(10, 30)));
  QAction* saveAs = nullptr;
  for (QAction* a : file->actions())
    if (a->objectName() == "1003") saveAs = a;
  ASSERT_NE(saveAs, nullptr);
  file->setActiveAction(saveAs);
  // Clears the topic of the scroll bar so that the 103 below can only come from this key.
  HelpMod().lastTopic = 0;
  // An open popup receives the keys itself, so F1 goes to the menu and not to the main window.
  QTest::keyClick(file, Qt::Key_F1);
  EXPECT_FALSE(saved);
  EXPECT_EQ(HelpMod().lastTopic, 103);
  EXPECT_EQ(HILFEAKTIV(), 0);
  EXPECT_FALSE(file->isVisible());
  // Escape leaves help mode.
  QTest::keyClick(main, Qt::Key_F1, Qt::ShiftModifier);
  // After Escape the same command 1003 must run its operation again, which shows that the mode no
  // longer takes commands.
  QTest::keyClick(main, Qt::Key_Escape);
  EXPECT_EQ(HILFEAKTIV(), 0);
  SendMessage(App().hWndMain, Msg::Command, 1003, 0);
  EXPECT_TRUE(saved);
  // The viewer is a window apart from the main window and is closed here before the next test
  // starts.
  CloseHelpViewer();
  ClearCommandOperations();
}

TEST_F(StartedProgram, TheOverviewHidesTheScrollBarsAndBringsThemBack) {
  ClearCommandOperations();
  WireModules();
  ASSERT_TRUE(IsScrollBarShown(App().hWndChild, SCROLLBAR_VERT));
  int cw, ch;
  // Taken with the bars shown, as the measure for the overview: hiding both bars must make the
  // area both wider and higher.
  GetClientSize(App().hWndChild, cw, ch);
  SendMessage(App().hWndMain, Msg::Command, 1306, 0);
  EXPECT_TRUE(IsMenuItemChecked(App().hWndMain, 1306));
  EXPECT_FALSE(IsScrollBarShown(App().hWndChild, SCROLLBAR_VERT));
  EXPECT_FALSE(IsScrollBarShown(App().hWndChild, SCROLLBAR_HORZ));
  int ow, oh;
  GetClientSize(App().hWndChild, ow, oh);
  EXPECT_GT(ow, cw);  // the overview uses the whole window
  EXPECT_GT(oh, ch);
  SendMessage(App().hWndMain, Msg::Command, 1306, 0);
  EXPECT_FALSE(IsMenuItemChecked(App().hWndMain, 1306));
  EXPECT_TRUE(IsScrollBarShown(App().hWndChild, SCROLLBAR_VERT));
  int lo, hi;
  GetScrollRange(App().hWndChild, SCROLLBAR_VERT, lo, hi);
  GetClientSize(App().hWndChild, cw, ch);
  // The range is worked out anew for the present client size; a range kept from the overview would
  // be too small.
  EXPECT_EQ(hi, std::max(0, SURFACE_HEIGHT - ch));
  ClearCommandOperations();
}

#include <sys/stat.h>

TEST_F(StartedProgram, SaveAndSaveAsFromTheMenuCommands) {
  ClearCommandOperations();
  WireModules();
  // The fixture's start leaves out both wiring steps. The main window's part comes after the
  // modules', as in StartWiredProgram.
  WireMainWindow(App().hWndMain);
  platform::TempDir tmp("save");
  std::string dir = tmp.path();
  std::string example = std::string(std::getenv("TESSEL_SOURCE_DIR")) + "/examples/REGELK.LAY";
  // Kept in memory to compare the saved files byte for byte: loading and saving an unchanged
  // drawing must not alter it.
  std::string original = *ReadWholeFile(example);
  ASSERT_TRUE(WriteFileAtomically(dir + "/REGELK.LAY", original, true));
  ASSERT_EQ(OpenDocumentPath(App().hWndMain, dir + "/REGELK.LAY"), 0);

  // Save: no dialog, the old file becomes the writable backup, the new one is read-only.
  SendMessage(App().hWndMain, Msg::Command, 1002, 0);
  EXPECT_TRUE(responder.dialogsRun.size() == 1);  // only the about box so far
  ASSERT_TRUE(FileExists(dir + "/REGELK.BAK"));
  EXPECT_EQ(*ReadWholeFile(dir + "/REGELK.LAY"), original);
  struct stat st;
  ASSERT_EQ(::stat((dir + "/REGELK.LAY").c_str(), &st), 0);
  // The mask removes the file type from the mode and leaves the permissions: 0444 is readable for
  // everybody and writable for nobody.
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  ASSERT_EQ(::stat((dir + "/REGELK.BAK").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IWUSR);

  // Save as: the file dialog gets a new name.
  responder.onDialog([](ModalDialog& d) {
    // The name is typed in small letters and without an extension; the file that appears is
    // KOPIE.LAY.
    d.typeText(351, "kopie");
    d.command(BUTTON_OK);
  });
  SendMessage(App().hWndMain, Msg::Command, 1003, 0);
  EXPECT_EQ(*ReadWholeFile(dir + "/KOPIE.LAY"), original);
  EXPECT_NE(GetWindowText(App().hWndMain).find("KOPIE.LAY"), std::string::npos);
  ClearCommandOperations();
}

#include <QLineEdit>

#include "app/smalldlgs.h"
#include <QDialog>

#include <memory>

#include "platform/gui/qt_responder.h"
#include "resources/dialogs.h"

TEST_F(StartedProgram, KeysInADialogNeverReachTheMainWindowsAccelerators) {
  ClearCommandOperations();
  LoadAcceleratorTable();
  int opened = 0;
  SetCommandOperation(1005, [&opened](WindowHandle, intptr_t) -> long { return ++opened; });
  // A dialog owned by the main window, shown on its own: its keys stay its own.
  ModalDialog dialog(resources::SearchIdDialog(), DIALOGSUCHEID, App().hWndMain);
  // Built without a modal loop, so the test itself sends the keys and no responder takes part.
  std::unique_ptr<QDialog> window(BuildDialog(dialog, WidgetOf(App().hWndMain)));
  window->show();
  auto* edit = window->findChild<QLineEdit*>("951");
  ASSERT_NE(edit, nullptr);
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClick(edit, Qt::Key_R, Qt::ControlModifier);
  // The dialog's window has to be gone before the main window gets its key, so that nothing of it
  // can still take the Return.
  window.reset();
  EXPECT_EQ(opened, 0);
  // In the main window itself Return is the accelerator.
  QTest::keyClick(WidgetOf(App().hWndMain), Qt::Key_Return);
  // This count proves that the accelerator was active; the 0 above would otherwise also appear
  // with no table loaded.
  EXPECT_EQ(opened, 1);
  ClearCommandOperations();
}

#include <QLabel>

#include "documents/print.h"
#include "platform/printer.h"
#include "resources/dialogs.h"

namespace {
// A printer that only counts: the job is what the program does around it.
struct CountingPrinter : PrinterDevice {
  // Points to a counter in the test, because the program owns the printer and may destroy it with
  // the job, before the count is read.
  int* ended;
  explicit CountingPrinter(int* e) : ended(e) {}
  std::string deviceName() const override { return "Testdrucker"; }
  std::string port() const override { return "LPT1"; }
  double pageWidthMm() const override { return 210; }
  double pageHeightMm() const override { return 297; }
  bool startDoc(const std::string&) override { return true; }
  bool newPage() override { return true; }
  bool drawPicture(const Picture&, double, double) override { return true; }
  // Counts a job that came to its end and reports success, the raised counter being greater than
  // 0. A stopped job goes through abortDoc, which leaves the counter alone.
  bool endDoc() override { return ++*ended > 0; }
  void abortDoc() override {}
};
}  // namespace

TEST_F(StartedProgram, TheAbortDialogStopsAPrintJobAndTheNextOnePrints) {
  resources::RegisterDialogs();
  WireModules();
  std::string example = std::string(std::getenv("TESSEL_SOURCE_DIR")) + "/examples/REGELK.LAY";
  ASSERT_EQ(OpenDocumentPath(App().hWndMain, example), 0);
  int ended = 0;
  // The provider makes a new device at each call, and the devices share one counter, so the second
  // job can be told from the first.
  SetDefaultPrinterProvider([&ended] { return std::make_unique<CountingPrinter>(&ended); });
  OpenMenuPopup(App().hWndMain, 0);
  EXPECT_TRUE(IsMenuItemEnabled(App().hWndMain, 1009));
  EXPECT_TRUE(IsMenuItemEnabled(App().hWndMain, 1008));

  // While the job runs the abort dialog names the printer and the main window takes no input;
  // its button stops the job.
  bool sawDialog = false;
  // Fires while SendMessage below is still inside the print job, which handles events as it works.
  // The flag shows that this really happened and the checks in here were not skipped.
  QTimer::singleShot(0, [&] {
    QWidget* dlg = FindTopLevel("630");
    ASSERT_NE(dlg, nullptr);
    sawDialog = true;
    EXPECT_FALSE(IsWindowEnabled(App().hWndMain));
    EXPECT_EQ(dlg->findChild<QLabel*>("632")->text(), "Testdrucker");
    EXPECT_EQ(dlg->findChild<QLabel*>("633")->text(), "LPT1");
    QTest::mouseClick(dlg->findChild<QPushButton*>("1"), Qt::LeftButton);
  });
  // Answers the print dialog through the responder. The abort dialog is a real window and is
  // pressed by the timer instead.
  responder.onDialog([](ModalDialog& d) { d.command(BUTTON_OK); });
  SendMessage(App().hWndMain, Msg::Command, 1009, 0);
  EXPECT_TRUE(sawDialog);
  // The stopped job must not have ended its document, must report 213 and must enable the main
  // window again.
  EXPECT_EQ(ended, 0);
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_NE(responder.boxes[0].caption.find("213"), std::string::npos);
  EXPECT_TRUE(IsWindowEnabled(App().hWndMain));
  // The abort dialog's window goes away with the pending events, so it is looked for only after
  // them.
  QApplication::processEvents();
  EXPECT_EQ(FindTopLevel("630"), nullptr);

  responder.onDialog([](ModalDialog& d) { d.command(BUTTON_OK); });
  SendMessage(App().hWndMain, Msg::Command, 1009, 0);
  EXPECT_EQ(ended, 1);
  // Still the one box of the first job: the stop must not carry over into the next print.
  EXPECT_EQ(responder.boxes.size(), 1u);
  // The provider refers to the local counter and must not outlive this test.
  SetDefaultPrinterProvider(nullptr);
  ClearCommandOperations();
}

#include "editor/buttonmod.h"
#include "params/formdlg.h"
#include "params/parsets.h"
#include "translator/workfiles.h"

// The parameter commands from the menu: a new set, opening it, the block's form dialog through a
// double click and through the tool button; the menu follows the state of the sets.
TEST_F(StartedProgram, ParameterSetsFromTheMenuTheDoubleClickAndTheToolButton) {
  ClearCommandOperations();
  WireModules();
  char tmpl[] = "/tmp/tessel-winmain-par-XXXXXX";
  // mkdtemp writes the real name over the X characters, so the pattern is an array that can be
  // changed and not a literal.
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  std::string dir = std::string(tmpl) + "/";
  std::string example = std::string(std::getenv("TESSEL_SOURCE_DIR")) + "/examples/REGELK.LAY";
  // Works on a copy, since the parameter sets are written beside the layout and would otherwise
  // land among the examples.
  ASSERT_TRUE(platform::WriteFileAtomically(dir + "REGELK.LAY", *platform::ReadWholeFile(example)));
  ASSERT_EQ(OpenDocumentPath(App().hWndMain, dir + "REGELK.LAY"), 0);
  // Opens the popup at each question, because the items take their state from the sets and the
  // selection at that moment.
  auto enabled = [](int id) {
    OpenMenuPopup(App().hWndMain, 2);
    return IsMenuItemEnabled(App().hWndMain, id);
  };
  EXPECT_TRUE(enabled(CMD_PARSET_NEW));
  EXPECT_FALSE(enabled(CMD_PARSET_DELETE));
  EXPECT_FALSE(enabled(CMD_PARSET_BLOCK));

  responder.onDialog([](ModalDialog& d) { d.command(BUTTON_OK); });  // NEWPARTAB
  SendMessage(App().hWndMain, Msg::Command, CMD_PARSET_NEW, 0);
  // The first set takes the layout's name with the extension L00. Opening and deleting become
  // possible once this file exists.
  EXPECT_TRUE(platform::FileExists(dir + "REGELK.L00"));
  EXPECT_TRUE(enabled(CMD_PARSET_OPEN));
  EXPECT_TRUE(enabled(CMD_PARSET_DELETE));

  responder.onDialog([](ModalDialog& d) { d.command(PARFILEDLG_BUTTON); });  // "Satz 0"
  SendMessage(App().hWndMain, Msg::Command, CMD_PARSET_OPEN, 0);
  ASSERT_EQ(ISPARTABSELECTED(), 1);
  EXPECT_FALSE(enabled(CMD_PARSET_BLOCK)) << "no block selected yet";
  ModelStruct* block = DataMod().layout.hModelFirst;
  ASSERT_NE(block, nullptr);
  // A reference into the block's record: it is good only while the block stays in the drawing,
  // which holds for the rest of this test.
  const Rect16& r = block->info.place;
  ASSERT_EQ(OSELEKTIEREN((r.left + r.right) / 2, (r.top + r.bottom) / 2, 1), 1);
  EXPECT_TRUE(enabled(CMD_PARSET_BLOCK));

  std::vector<std::string> captions;
  auto formOk = [&captions](ModalDialog& d) {
    captions.push_back(d.description().caption);
    d.command(BUTTON_OK);
  };
  responder.onDialog(formOk);
  // The point lies 2 inside the upper left corner, so it meets the block without standing on its
  // edge.
  SendMessage(App().hWndChild, Msg::LButtonDblClk, 0, PackPoint(r.left + 2, r.top + 2));
  EXPECT_EQ(captions.size(), 1u) << "the double click";
  // The parametrisation ended the edit function; the block is selected again for the button.
  ASSERT_EQ(OSELEKTIEREN((r.left + r.right) / 2, (r.top + r.bottom) / 2, 1), 1);
  responder.onDialog(formOk);
  // Calls the action that the tool button is connected to, without a click on the button itself.
  ButtonHooksInUse().actions[BUTTON_PARAMETER]();
  std::string want = "Formular : " + std::string(FieldText(block->info.ModelName));
  // The same caption twice shows that both ways lead to the form of the same block.
  EXPECT_EQ(captions, (std::vector<std::string>{want, want}));
  EXPECT_TRUE(responder.boxes.empty());

  QUERYFREEPARTAB();
  // rmdir removes only an empty directory, so its files are deleted first.
  for (const std::string& n : platform::ListDirectory(dir)) platform::DeleteFile(dir + n);
  ::rmdir(dir.c_str());
  ClearCommandOperations();
}

#include <QCheckBox>

#include "sim/engine.h"
#include "sim/simdlg.h"
#include "sim/simtime.h"
#include "translator/buildctl.h"

// The simulation dialog as a real window on the example: one step, the run to the end with the
// break key in the middle of it, and "Beenden".
TEST_F(StartedProgram, TheSimulationDialogStepsRunsBreaksAndEnds) {
  resources::RegisterDialogs();
  WireModules();
  WireMainWindow(App().hWndMain);
  char pattern[] = "/tmp/tessel-simgui-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  std::string dir = std::string(pattern) + "/";
  std::string source = std::string(std::getenv("TESSEL_SOURCE_DIR")) + "/examples/REGELK.LAY";
  ASSERT_TRUE(platform::WriteFileAtomically(dir + "REGELK.LAY", *platform::ReadWholeFile(source)));
  ASSERT_EQ(OpenDocumentPath(App().hWndMain, dir + "REGELK.LAY"), 0);
  // The simulation needs the translated layout; its menu item is checked as enabled only after
  // this.
  ASSERT_EQ(TRANSLATE(), 1);
  // 100000 at a width of 0.01 makes 10,000,000 steps, and with the one at time 0 the full run has
  // 10,000,001. That is long enough for the break to arrive before the end.
  SimTime().D = {100000, "100000"};
  SimTime().W = {0.01, "0.01"};
  SimTime().H = {0, "0"};
  OpenMenuPopup(App().hWndMain, 4);
  EXPECT_TRUE(IsMenuItemEnabled(App().hWndMain, 1603));

  // The simulation dialog is not modal: SendMessage returns while it is open, and the test goes on
  // to press its buttons.
  SendMessage(App().hWndMain, Msg::Command, 1603, 0);
  // Names each message box in the test's output, as a missing dialog alone would not tell why the
  // simulation did not start.
  for (const auto& b : responder.boxes) ADD_FAILURE() << b.caption << ": " << b.text;
  QWidget* dlg = FindTopLevel("SIMULATE");
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->findChild<QLabel*>("1056")->text(), "-");
  EXPECT_EQ(dlg->findChild<QLabel*>("1059")->text().toStdString(), SaveFileName() + ".DAT");
  QTest::mouseClick(dlg->findChild<QPushButton*>("1050"), Qt::LeftButton);
  EXPECT_EQ(SimStep(), 1);
  // The first step belongs to time 0: the step counter reads 1 while the dialog shows 0. Before it
  // the field held only "-".
  EXPECT_EQ(dlg->findChild<QLabel*>("1056")->text(), "0");
  OpenMenuPopup(App().hWndMain, 4);
  EXPECT_FALSE(IsMenuItemEnabled(App().hWndMain, 1603));  // no second start during a run

  // Ctrl+Break while the batch runs; the dialog's timer comes and ends the batch with 333.
  bool broke = false;
  // The batch handles events while it runs, so the timer fires in the middle of it. SimDialogTimer
  // is called directly, so the break does not have to wait for the dialog's own timer.
  QTimer::singleShot(100, [&] {
    QTest::keyClick(dlg, Qt::Key_Pause, Qt::ControlModifier);
    SimDialogTimer();
    broke = true;
  });
  QTest::mouseClick(dlg->findChild<QPushButton*>("1051"), Qt::LeftButton);
  // The click returns only when the batch is over, so the break must have happened by now.
  EXPECT_TRUE(broke);
  EXPECT_GT(SimStep(), 1);
  // Fewer steps than the full run: the batch stopped because of the break and not at its end.
  EXPECT_LT(SimStep(), 10000001);
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_EQ(responder.boxes[0].caption, "ZEDRIX  - 333");
  EXPECT_TRUE(SimDialogOpen());
  // The break ends the batch only. The dialog and the simulation stay until "Beenden", and until
  // then no second start is allowed.
  EXPECT_TRUE(SimRunning());

  QTest::mouseClick(dlg->findChild<QPushButton*>("1052"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_FALSE(SimRunning());
  EXPECT_EQ(FindTopLevel("SIMULATE"), nullptr);
  OpenMenuPopup(App().hWndMain, 4);
  EXPECT_TRUE(IsMenuItemEnabled(App().hWndMain, 1603));
  for (const std::string& n : platform::ListDirectory(dir)) platform::DeleteFile(dir + n);
  ::rmdir(dir.c_str());
  ClearCommandOperations();
}

#include <fstream>

#include "platform/testsupport/gui_app.h"
#include "resources/commands.h"
#include "translator/buildctl.h"

// A build from the menu command: the program goes on at once, and when the make tool has ended
// the title says the product was made, the run is collected, and the product lies beside the
// layout.
TEST_F(StartedProgram, ABuildEndsWithItsResultInTheTitleAndLeavesNoZombie) {
  ClearCommandOperations();
  WireModules();
  WireMainWindow(App().hWndMain);
  char tmpl[] = "/tmp/tessel-build-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  std::string dir = std::string(tmpl) + "/";
  std::string example = std::string(std::getenv("TESSEL_SOURCE_DIR")) + "/examples/REGELK.LAY";
  ASSERT_TRUE(WriteFileAtomically(dir + "REGELK.LAY", *ReadWholeFile(example), true));
  ASSERT_EQ(OpenDocumentPath(App().hWndMain, dir + "REGELK.LAY"), 0);
  // The build adds its state behind this title, so the later texts are compared with the title
  // plus the ending.
  const std::string title = GetWindowText(App().hWndMain);

  SendMessage(App().hWndMain, Msg::Command, CMD_BUILD_BLMSIM, 0);
  ProgramId run = LastMakeProgram();
  ASSERT_NE(run, 0);
  EXPECT_EQ(GetWindowText(App().hWndMain), title + "  -  REGELK.DLL wird erzeugt ...");
  // Waits for the running state to go away and not for success. A failed build thus ends the wait
  // as well and shows up in the next check, together with the contents of error.dat.
  ASSERT_TRUE(RunEventsUntil([&] { return GetWindowText(App().hWndMain) != title + "  -  REGELK.DLL wird erzeugt ..."; }));
  EXPECT_EQ(GetWindowText(App().hWndMain), title + "  -  REGELK.DLL erzeugt") << ReadWholeFile(dir + "error.dat").value_or("");
  EXPECT_TRUE(FileExists(dir + "REGELK.DLL"));
  // The state letter follows the program name's closing bracket, and Z is a process that has ended
  // but was not collected. A collected one has no such file: the line stays empty and the check
  // passes.
  std::ifstream stat("/proc/" + std::to_string(run) + "/stat");
  std::string state;
  std::getline(stat, state);
  EXPECT_EQ(state.find(") Z"), std::string::npos) << "collected: " << state;
  EXPECT_TRUE(responder.boxes.empty());

  QUERYFREEPARTAB();
  for (const std::string& n : platform::ListDirectory(dir)) platform::DeleteFile(dir + n);
  ::rmdir(dir.c_str());
  ClearCommandOperations();
}

// "Layout/Makro überprüfen" on an open macro writes its source and tables beside it; a build
// from the menu makes its object with the macro make file.
TEST_F(StartedProgram, AMacroIsTranslatedAndItsObjectBuiltFromTheMenu) {
  ClearCommandOperations();
  WireModules();
  WireMainWindow(App().hWndMain);
  char tmpl[] = "/tmp/tessel-makro-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  std::string dir = std::string(tmpl) + "/";
  std::string example = std::string(std::getenv("TESSEL_SOURCE_DIR")) + "/examples/PI.MAK";
  ASSERT_TRUE(WriteFileAtomically(dir + "PI.MAK", *ReadWholeFile(example), true));
  // Opened by the same call as a layout; that the document is a macro shows in the names of what
  // is made from it, PI.MC instead of a layout's source and PI.OBJ instead of a DLL.
  ASSERT_EQ(OpenDocumentPath(App().hWndMain, dir + "PI.MAK"), 0);
  const std::string title = GetWindowText(App().hWndMain);

  SendMessage(App().hWndMain, Msg::Command, CMD_TRANSLATE, 0);
  for (const char* ext : {".MC", ".MST", ".MSG", ".MPR"}) EXPECT_TRUE(FileExists(dir + "PI" + ext)) << ext;
  // The translator's working file must not be left beside the results.
  EXPECT_FALSE(FileExists(dir + "TMPFILE1.LC"));
  SendMessage(App().hWndMain, Msg::Command, CMD_BUILD_BLMSIM, 0);
  ASSERT_NE(LastMakeProgram(), 0);
  ASSERT_TRUE(RunEventsUntil([&] { return GetWindowText(App().hWndMain) != title + "  -  PI.OBJ wird erzeugt ..."; }));
  EXPECT_EQ(GetWindowText(App().hWndMain), title + "  -  PI.OBJ erzeugt") << ReadWholeFile(dir + "error.dat").value_or("");
  EXPECT_TRUE(FileExists(dir + "PI.OBJ"));
  // The text after the check is worked out only when the check fails, that is when there is a box,
  // so boxes[0] is not touched on an empty list.
  EXPECT_TRUE(responder.boxes.empty()) << responder.boxes[0].caption << ": " << responder.boxes[0].text;

  QUERYFREEPARTAB();
  for (const std::string& n : platform::ListDirectory(dir)) platform::DeleteFile(dir + n);
  ::rmdir(dir.c_str());
  ClearCommandOperations();
}

