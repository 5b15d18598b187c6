// The measured-value window inside an MDI host: opening files through the open dialog, the cards,
// selection, dragging a card onto a diagram window, scrolling and the information command.
#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "measured/cards.h"
#include "measured/measured.h"
#include "measured/tests/set_bytes.h"
#include "platform/files.h"
#include "platform/gui/qt_responder.h"
#include "platform/testsupport/scripted_responder.h"
#include "platform/testsupport/temp_dir.h"

using namespace platform;
using mvtest::SetHeader;
using mvtest::SetSpec;

namespace {
// Qt keeps referring to argc and argv for as long as the application object lives, so they have
// static storage and are shared by the tests.
int g_argc = 1;
char g_arg0[] = "measured_test";
char* g_argv[] = {g_arg0, nullptr};

// A window procedure is a plain function without access to the fixture, hence a global; SetUp
// empties it before each test.
std::vector<std::string> g_taken;  // labels of the sets diagram windows received

// Stands in for a diagram window. The word set on Create is what EndDrag looks for in a drop
// target. The header behind `l` still belongs to the dragged card, so the label is copied into a
// string of its own.
long DiagramProc(WindowHandle window, Msg msg, uintptr_t w, intptr_t l) {
  if (msg == Msg::Create) SetWindowWord(window, kWindowKindWord, kDiagramWindowMark);
  if (msg == kTakeMeasuredValueSet) {
    g_taken.push_back(reinterpret_cast<const MEASUREDVALUESET*>(l)->strLabel);
    return 1;
  }
  return DefaultWindowProc(window, msg, w, l);
}

// One call of the setButtonState hook, comparable so that a test can check the latest state the
// button was given.
struct ButtonCall {
  WindowHandle bar;
  int command, state;
  bool operator==(const ButtonCall&) const = default;
};

// Builds a frame with a menu and an MDI client around the library and records what it reports
// through its hooks. Dialogs and message boxes go to the scripted responder, so a test can answer
// them without a user.
class MeasuredWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureGuiApplication(g_argc, g_argv);
    // Earlier registrations, including those made when the library was loaded, are dropped so that
    // MEASURED_LIBMAIN has to register both classes again. INIT_MEASURED then clears the state a
    // previous test left in the process-wide statics.
    UnregisterAllWindowClasses();
    ASSERT_EQ(MEASURED_LIBMAIN(), 1);
    INIT_MEASURED();
    WindowClass frameClass, diagramClass;
    frameClass.name = "TestFrame";
    frameClass.proc = DefaultWindowProc;
    diagramClass.name = "TestDiagram";
    diagramClass.proc = DiagramProc;
    ASSERT_TRUE(RegisterWindowClass(frameClass));
    ASSERT_TRUE(RegisterWindowClass(diagramClass));
    frame = CreateWindow("TestFrame", "host", STYLE_VISIBLE, 0, 0, 900, 700, nullptr, 0);
    SetWindowMenu(frame, {{"&Datei", {{CMD_VIEW_OPEN_MEASURED, "Öffnen"}, {CMD_VIEW_CLOSE_MEASURED, "Schließen"}}}});
    // The close entry starts disabled; a test that finds it enabled knows that creating the
    // measured-value window did it.
    EnableMenuItem(frame, CMD_VIEW_CLOSE_MEASURED, false);
    // The library finds the frame as the client's parent, for the menu and as the owner of the
    // dialog, so the client must be created in it.
    client = CreateMdiClient(frame, 0, 40, 900, 660);
    MeasuredHooks hooks;
    hooks.setButtonState = [this](WindowHandle b, int c, int s) { buttons.push_back({b, c, s}); };
    hooks.showInfo = [this](WindowHandle owner, const MEASUREDVALUESET* set) {
      infoOwner = owner;
      infoLabel = set->strLabel;
      // An arbitrary result that the information command has to pass through unchanged.
      return 77L;
    };
    hooks.showHelp = [this](WindowHandle owner, int command, uint32_t context) {
      helpCalls.push_back({owner, command, static_cast<int>(context)});
    };
    SetMeasuredHooks(hooks);
    g_taken.clear();
  }
  // Closing comes first, while the hooks can still be called. They capture the fixture and sit in
  // a process-wide static, so they are emptied before the fixture goes.
  void TearDown() override {
    CLOSEMEASUREDVALUEWND(client);
    DestroyWindow(frame);
    QApplication::processEvents();
    SetMeasuredHooks({});
  }

  // `name` is appended directly to tmp.dir(), which ends in a separator; tmp.path() does not, so
  // typed names add a slash.
  void write(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(WriteFileAtomically(tmp.dir() + name, bytes));
  }
  // The open command with the dialog answered by typing `typed` and pressing "Öffnen".
  WindowHandle open(const std::string& typed) {
    // The script is queued before the command runs, because the command returns only after the
    // dialog has ended. Command 1 is the open button, and the result is the window handle, or null
    // if nothing was opened.
    responder.onDialog([typed](ModalDialog& d) {
      d.typeText(5001, typed);
      d.command(1);
    });
    return reinterpret_cast<WindowHandle>(DOMEASUREDVALUEWNDCOMMAND(frame, client, bar, CMD_VIEW_OPEN_MEASURED, 0));
  }
  // MakeCard numbers the cards from 1 in file order, so index 0 is the child with id 1, and the
  // first missing id ends the list.
  std::vector<WindowHandle> cards(WindowHandle window) {
    std::vector<WindowHandle> out;
    for (int id = 1; WindowHandle c = GetDlgItem(window, id); ++id) out.push_back(c);
    return out;
  }
  // The top edge relative to the measured-value window's client area. It moves with scrolling and
  // can become negative.
  static int Top(WindowHandle w) {
    int x, y, cx, cy;
    GetWindowRect(w, x, y, cx, cy);
    return y;
  }
  // A press and a release on a card, the release at a client point of `over` (or of the card).
  void pressAndRelease(WindowHandle card, WindowHandle over, int x, int y) {
    // (10, 10) lies inside the card's region, which is inset by 5, so on a selected card this
    // press starts a drag.
    SendMessage(card, Msg::LButtonDown, BTN_LEFT, PackPoint(10, 10));
    int sx = x, sy = y;
    // A captured mouse reports its release relative to the capturing card. The target point is
    // therefore taken to the screen and the card's screen origin subtracted; the result may lie
    // far outside the card.
    ClientToScreen(over ? over : card, sx, sy);
    int cx = 0, cy = 0;
    ClientToScreen(card, cx, cy);
    SendMessage(card, Msg::LButtonUp, 0, PackPoint(sx - cx, sy - cy));
  }

  TempDir tmp{"measured"};
  ScriptedResponder responder;
  WindowHandle frame = nullptr, client = nullptr;
  // An invented handle. The library keeps it in a window word and passes it back to
  // setButtonState, where the tests compare it.
  WindowHandle bar = reinterpret_cast<WindowHandle>(0xBA5);
  std::vector<ButtonCall> buttons;
  WindowHandle infoOwner = nullptr;
  std::string infoLabel;
  struct HelpCall {
    WindowHandle owner;
    int command, context;
  };
  std::vector<HelpCall> helpCalls;
};

// Three sets of one pair of 16-bit values each: the start of the file, three headers of 366 bytes,
// then 3 x 4 = 12 bytes of values. The headers come first and the values of the sets follow
// together.
std::string ThreeSets() {
  SetSpec a, b, c;
  a.label = "Erster";
  b.label = "Zweiter";
  c.label = "Dritter";
  a.count = b.count = c.count = 1;
  return valtest::FileStart(3) + SetHeader(a) + SetHeader(b) + SetHeader(c) + mvtest::I16(1) + mvtest::I16(2) +
         mvtest::I16(3) + mvtest::I16(4) + mvtest::I16(5) + mvtest::I16(6);
}
}  // namespace

TEST_F(MeasuredWindow, AFileOfThreeSetsGivesThreeCardsTheFirstSelected) {
  write("DATEN.DAT", ThreeSets());
  // Typed in lower case and without extension; the title below shows the completed upper-case
  // name.
  WindowHandle w = open(tmp.path() + "/daten");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(responder.dialogsRun, std::vector<std::string>{"OPENBOX"});
  EXPECT_TRUE(responder.boxes.empty());
  EXPECT_EQ(GetWindowText(w), "Meßwertdatei DATEN.DAT");
  EXPECT_EQ(GetWindowWord(w, kWindowKindWord), kMeasuredValueWindowMark);
  EXPECT_EQ(MdiChildren(client), std::vector<WindowHandle>{w});
  std::vector<WindowHandle> c = cards(w);
  ASSERT_EQ(c.size(), 3u);
  // The first card starts 5 pixels down and the next ones follow at a distance of 41: 5, 46, 87.
  EXPECT_EQ(Top(c[0]), 5);
  EXPECT_EQ(Top(c[1]), 46);
  EXPECT_EQ(Top(c[2]), 87);
  // The information command becomes usable, and it shows the first card's set.
  EXPECT_EQ(buttons.back(), (ButtonCall{bar, CMD_VIEW_SET_INFO, kButtonEnabled}));
  EXPECT_TRUE(IsMenuItemEnabled(frame, CMD_VIEW_CLOSE_MEASURED));
  // The command returns what the showInfo hook returned, here 77, and hands it the owner it was
  // called with.
  EXPECT_EQ(DOMEASUREDVALUEWNDCOMMAND(frame, client, bar, CMD_VIEW_SET_INFO, 0), 77);
  EXPECT_EQ(infoOwner, frame);
  EXPECT_EQ(infoLabel, "Erster");

  // A second open reuses the window.
  EXPECT_EQ(open(tmp.path() + "/DATEN.DAT"), w);
  EXPECT_EQ(cards(w).size(), 3u);
  EXPECT_EQ(MdiChildren(client).size(), 1u);

  EXPECT_EQ(DOMEASUREDVALUEWNDCOMMAND(frame, client, bar, CMD_VIEW_CLOSE_MEASURED, 0), 1);
  EXPECT_FALSE(IsMenuItemEnabled(frame, CMD_VIEW_CLOSE_MEASURED));
  // Destroying the window also frees the directory string and removes the property, so a second
  // close finds nothing and returns 0.
  EXPECT_EQ(GetProp(client, kRememberedDirectoryProp), 0);
  EXPECT_EQ(CLOSEMEASUREDVALUEWND(client), 0);
}

// With no sets, LoadFile returns before it sets a title with the name or selects a card. The
// window stays, and the information command has no card to report on.
TEST_F(MeasuredWindow, AFileWithoutSetsGivesAnEmptyWindow) {
  write("LEER.DAT", valtest::FileStart(0));
  WindowHandle w = open(tmp.path() + "/LEER");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(GetWindowText(w), "Meßwertdatei");
  EXPECT_TRUE(cards(w).empty());
  EXPECT_EQ(DOMEASUREDVALUEWNDCOMMAND(frame, client, bar, CMD_VIEW_SET_INFO, 0), 0);
}

// The open stores the current directory in the property before the dialog appears, so a cancel
// without a window has something to clean up.
TEST_F(MeasuredWindow, ACancelledDialogMakesNoWindow) {
  responder.onDialog([](ModalDialog& d) { d.command(2); });
  EXPECT_EQ(DOMEASUREDVALUEWNDCOMMAND(frame, client, bar, CMD_VIEW_OPEN_MEASURED, 0), 0);
  EXPECT_TRUE(MdiChildren(client).empty());
  // Without a window nothing would free the remembered directory: it goes with the open.
  EXPECT_EQ(GetProp(client, kRememberedDirectoryProp), 0);
}

TEST_F(MeasuredWindow, AFileThatDoesNotHoldWhatItPromisesLeavesTheWindowEmpty) {
  // The complete file is cut at different depths. 106 bytes of file start, one header of 366 and
  // 100 more end inside the second header; dropping 3 bytes at the end damages the last pair of
  // values.
  std::string good = ThreeSets();
  SetSpec odd;
  odd.type = 13;
  struct Case {
    const char* name;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"cut in the set count", good.substr(0, 104), "Lesen aus der Datei nicht möglich !"},
      {"cut in a header", good.substr(0, 106 + 366 + 100), "Lesen aus der Datei nicht möglich !"},
      {"cut in the values", good.substr(0, good.size() - 3), "Lesen aus der Datei nicht möglich !"},
      {"a type the format does not have", valtest::FileStart(1) + SetHeader(odd), "Keine Meßwertdatei !"},
  };
  // A good file first, so that each bad one has cards to lose.
  write("GUT.DAT", good);
  WindowHandle w = open(tmp.path() + "/GUT");
  ASSERT_EQ(cards(w).size(), 3u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write("BAD.DAT", c.bytes);
    responder.boxes.clear();
    // The handle is still returned when loading fails: the window was cleared for the new file and
    // stays open, empty and with its plain title.
    EXPECT_EQ(open(tmp.path() + "/BAD"), w);
    ASSERT_EQ(responder.boxes.size(), 1u);
    EXPECT_EQ(responder.boxes[0].text, c.message);
    EXPECT_EQ(responder.boxes[0].caption, "Fehler");
    EXPECT_EQ(responder.boxes[0].style, BOX_OK | BOX_ICONSTOP);
    EXPECT_TRUE(cards(w).empty());
    EXPECT_EQ(GetWindowText(w), "Meßwertdatei");
  }
}

TEST_F(MeasuredWindow, ADroppedCardIsSentToTheDiagramWindowWithItsSetHeader) {
  write("DATEN.DAT", ThreeSets());
  WindowHandle w = open(tmp.path() + "/DATEN");
  // The measured-value window ends at x = 420 and the diagram starts at 450. They do not overlap,
  // so the drop point hits the intended window.
  MoveWindow(w, 0, 0, 420, 300, true);
  WindowHandle diagram = CreateMdiChild(client, "TestDiagram", "Diagramm", 0, 450, 0, 300, 300);
  ASSERT_NE(diagram, nullptr);
  std::vector<WindowHandle> c = cards(w);
  // A press on an unselected card selects it and starts nothing.
  pressAndRelease(c[1], diagram, 50, 50);
  EXPECT_TRUE(g_taken.empty());
  EXPECT_TRUE(responder.boxes.empty());
  // A press on the selected card starts the drag with the library's cursor.
  SendMessage(c[1], Msg::LButtonDown, BTN_LEFT, PackPoint(10, 10));
  EXPECT_TRUE(DragCursorShown());
  EXPECT_EQ(GetCapture(), c[1]);
  SendMessage(c[1], Msg::LButtonUp, 0, PackPoint(10, 10));
  // The release over the card itself has just ended a drag without a diagram and raised a box,
  // which must not be counted in the next step.
  responder.boxes.clear();
  // The release over the diagram drops the set.
  pressAndRelease(c[1], diagram, 50, 50);
  EXPECT_EQ(g_taken, std::vector<std::string>{"Zweiter"});
  EXPECT_TRUE(responder.boxes.empty());
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(DragCursorShown());
  // Released over the card itself, or over the measured-value window: message 107.
  pressAndRelease(c[1], nullptr, 10, 10);
  // Exactly one box, and the count of received sets stays at 1 from the earlier drop.
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_EQ(responder.boxes[0].text, "Sie haben kein Diagrammfenster angeklickt !");
  EXPECT_EQ(g_taken.size(), 1u);
  EXPECT_FALSE(DragCursorShown());
}

TEST_F(MeasuredWindow, ScrollingReachesTheLastCardOfAFileWithManySets) {
  write("VIELE.DAT", mvtest::ManySets(1000));
  WindowHandle w = open(tmp.path() + "/VIELE");
  ASSERT_NE(w, nullptr);
  std::vector<WindowHandle> c = cards(w);
  ASSERT_EQ(c.size(), 1000u);
  EXPECT_TRUE(IsScrollBarShown(w, SCROLLBAR_VERT));
  EXPECT_FALSE(IsScrollBarShown(w, SCROLLBAR_HORZ));
  // One line is 5 pixels, which takes the first card from 5 to 0; a page is 50 pixels, which takes
  // it on to -50.
  SendMessage(w, Msg::VScroll, SCROLL_LINEDOWN, 0);
  EXPECT_EQ(Top(c[0]), 0);
  SendMessage(w, Msg::VScroll, SCROLL_PAGEDOWN, 0);
  EXPECT_EQ(Top(c[0]), -50);
  SendMessage(w, Msg::VScroll, SCROLL_BOTTOM, 0);
  // Ending the scroll away from the top must leave the position alone; the bars are evaluated
  // again there only at position 0.
  SendMessage(w, Msg::VScroll, SCROLL_ENDSCROLL, 0);
  int cw, ch;
  GetClientSize(w, cw, ch);
  int x, y, width, height;
  GetWindowRect(c[999], x, y, width, height);
  // At the bottom the last card has to lie completely within the client area, neither above its
  // top nor cut at its lower edge.
  EXPECT_GE(y, 0);
  EXPECT_LE(y + height, ch);
  SendMessage(w, Msg::VScroll, SCROLL_TOP, 0);
  EXPECT_EQ(Top(c[0]), 5);
}

TEST_F(MeasuredWindow, TheSelectedCardShowsItsRegionInverted) {
  write("DATEN.DAT", ThreeSets());
  WindowHandle w = open(tmp.path() + "/DATEN");
  std::vector<WindowHandle> c = cards(w);
  for (WindowHandle card : {c[0], c[1]}) {
    // Both cards are redrawn in full first, so the pixels read below show the present selection.
    // The mask removes the alpha byte.
    InvalidateRect(card, nullptr, true);
    RepaintNow(card);
  }
  // Inside the region (the client area inset by 5), left of the picture and the texts, and at its
  // far right and bottom.
  EXPECT_EQ(BackingImage(c[0])->pixel(5, 20) & 0xFFFFFF, 0x000000u);
  // The client area is 398 wide, so the region runs from 5 up to but not including 393: column 392
  // is inverted and 393 is not.
  EXPECT_EQ(BackingImage(c[0])->pixel(392, 32) & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(BackingImage(c[0])->pixel(393, 32) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(BackingImage(c[1])->pixel(5, 20) & 0xFFFFFF, 0xFFFFFFu);
  // Outside the region.
  EXPECT_EQ(BackingImage(c[0])->pixel(2, 20) & 0xFFFFFF, 0xFFFFFFu);
  // The library's picture of a set without an icon at (7, 7): its y axis 3 pixels in, on the
  // picture's white also on the selected card.
  for (WindowHandle card : {c[0], c[1]}) {
    EXPECT_EQ(BackingImage(card)->pixel(10, 20) & 0xFFFFFF, 0x000000u);
    // Picture point (13, 5), just above the curve. It stays white on the selected card because the
    // picture is drawn after the inversion.
    EXPECT_EQ(BackingImage(card)->pixel(20, 12) & 0xFFFFFF, 0xFFFFFFu);
  }
  // The window carries the library's icon.
  EXPECT_FALSE(WidgetOf(w)->parentWidget()->windowIcon().isNull());
  // A repaint of a part leaves the rest of the region as it was.
  const int part[4] = {200, 8, 260, 30};
  InvalidateRect(c[0], part, true);
  RepaintNow(c[0]);
  // (5, 20) lies outside the repainted part and (230, 28) inside. An inversion not limited to the
  // part would turn the first one white again.
  EXPECT_EQ(BackingImage(c[0])->pixel(5, 20) & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(BackingImage(c[0])->pixel(230, 28) & 0xFFFFFF, 0x000000u);
}

TEST_F(MeasuredWindow, TheDialogStartsInTheDirectoryLastOpenedFrom) {
  write("DATEN.DAT", ThreeSets());
  open(tmp.path() + "/DATEN");
  // The property holds a pointer to a string owned by the library; the test reads it and must not
  // free it.
  auto* remembered = reinterpret_cast<std::string*>(GetProp(client, kRememberedDirectoryProp));
  ASSERT_NE(remembered, nullptr);
  EXPECT_EQ(*remembered, tmp.path());
  std::string shown;
  // 5004 shows the directory. The help command leaves the dialog open, so the cancel after it is
  // still needed to end it.
  responder.onDialog([&](ModalDialog& d) {
    shown = d.itemText(5004);
    d.command(5007);  // help
    d.command(2);
  });
  // This cancel does not drop the remembered directory, since the measured-value window is still
  // there to free it.
  EXPECT_EQ(DOMEASUREDVALUEWNDCOMMAND(frame, client, bar, CMD_VIEW_OPEN_MEASURED, 0), 0);
  EXPECT_EQ(shown, tmp.path());
  ASSERT_EQ(helpCalls.size(), 1u);
  EXPECT_EQ(helpCalls[0].owner, frame);
  EXPECT_EQ(helpCalls[0].command, 0);
  EXPECT_EQ(helpCalls[0].context, CMD_VIEW_OPEN_MEASURED);
}

TEST_F(MeasuredWindow, ActivationSwitchesTheInformationButton) {
  write("DATEN.DAT", ThreeSets());
  WindowHandle w = open(tmp.path() + "/DATEN");
  WindowHandle diagram = CreateMdiChild(client, "TestDiagram", "Diagramm", 0, 0, 0, 300, 300);
  // The new child becomes the active one, and the measured-value window answers its deactivation
  // by disabling the button.
  EXPECT_EQ(buttons.back(), (ButtonCall{bar, CMD_VIEW_SET_INFO, kButtonDisabled}));
  EXPECT_EQ(DOMEASUREDVALUEWNDCOMMAND(frame, client, bar, CMD_VIEW_SET_INFO, 0), 0);  // not active
  MdiActivate(client, w);
  // Activation enables the button again because a card is still selected.
  EXPECT_EQ(buttons.back(), (ButtonCall{bar, CMD_VIEW_SET_INFO, kButtonEnabled}));
  (void)diagram;
}

TEST_F(MeasuredWindow, APatternListsItsFilesAndBecomesTheDefaultExtension) {
  write("DATEN.DAT", ThreeSets());
  write("NOTIZ.TXT", "x");
  // A measured-value file with a lower-case extension, so that the listing and the later open both
  // have to ignore case.
  write("daten.txt", ThreeSets());
  std::filesystem::create_directory(tmp.dir() + "sub");
  write("sub/IN.DAT", ThreeSets());
  std::vector<std::string> files, dirs, later;
  std::string edit, dirEdit, shownDir;
  responder.onDialog([&](ModalDialog& d) {
    d.typeText(5001, tmp.path() + "/*.txt");
    d.command(1);
    // A pattern is not a file name: the open button lists what matches and the dialog stays.
    EXPECT_FALSE(d.ended());
    files = d.listItems(5003);
    dirs = d.listItems(5006);
    edit = d.itemText(5001);
    // A directory picked in the list goes into the field with the pattern.
    auto at = std::find(dirs.begin(), dirs.end(), "[sub]");
    ASSERT_NE(at, dirs.end());
    d.selectListItem(5006, static_cast<int>(at - dirs.begin()));
    dirEdit = d.itemText(5001);
    d.command(5006);  // double click: into the directory
    shownDir = d.itemText(5004);
    later = d.listItems(5003);
    // The extension taken from the pattern outlasts this cancel, as the dialog's state lives until
    // INIT_MEASURED resets it.
    d.command(2);
  });
  EXPECT_EQ(DOMEASUREDVALUEWNDCOMMAND(frame, client, bar, CMD_VIEW_OPEN_MEASURED, 0), 0);
  EXPECT_EQ(files, (std::vector<std::string>{"NOTIZ.TXT", "daten.txt"}));
  EXPECT_EQ(edit, "*.TXT");
  EXPECT_EQ(dirs.front(), "[..]");
  EXPECT_EQ(dirEdit, "sub/*.TXT");
  EXPECT_EQ(shownDir, tmp.path() + "/sub");
  EXPECT_TRUE(later.empty());  // no TXT files there
  // .TXT is the default extension now: "DATEN" opens DATEN.TXT.
  WindowHandle w = open(tmp.path() + "/DATEN");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(GetWindowText(w), "Meßwertdatei DATEN.TXT");
}

TEST_F(MeasuredWindow, ABadNameKeepsTheDialogOpenWithItsMessage) {
  write("FREMD.DAT", std::string(300, 'x'));
  struct Case {
    std::string typed;
    std::string message;
  } cases[] = {
      {"NEUNZEICH", "Illegale Zeichen im Dateinamen !"},
      {"A+B", "Illegale Zeichen im Dateinamen !"},
      {".DAT", "Illegale Zeichen im Dateinamen !"},
      {"FEHLT", "Datei nicht gefunden !"},
      {"FREMD", "Keine Meßwertdatei !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    responder.boxes.clear();
    bool stayed = false;
    responder.onDialog([&](ModalDialog& d) {
      d.typeText(5001, tmp.path() + "/" + c.typed);
      d.command(1);
      // Read before the cancel, which would end the dialog in any case and hide whether the bad
      // name had ended it.
      stayed = !d.ended();
      d.command(2);
    });
    EXPECT_EQ(DOMEASUREDVALUEWNDCOMMAND(frame, client, bar, CMD_VIEW_OPEN_MEASURED, 0), 0);
    EXPECT_TRUE(stayed);
    ASSERT_EQ(responder.boxes.size(), 1u);
    EXPECT_EQ(responder.boxes[0].text, c.message);
  }
}

TEST_F(MeasuredWindow, AFileListEntryOpensWithADoubleClick) {
  write("DATEN.DAT", ThreeSets());
  responder.onDialog([&](ModalDialog& d) {
    d.typeText(5001, tmp.path() + "/*.DAT");
    d.command(1);
    ASSERT_EQ(d.listItems(5003), std::vector<std::string>{"DATEN.DAT"});
    // Selecting an entry puts its name in the field; command 5003, the double click, then opens it
    // as the open button would.
    d.selectListItem(5003, 0);
    EXPECT_EQ(d.itemText(5001), "DATEN.DAT");
    d.command(5003);
  });
  auto w = reinterpret_cast<WindowHandle>(DOMEASUREDVALUEWNDCOMMAND(frame, client, bar, CMD_VIEW_OPEN_MEASURED, 0));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(cards(w).size(), 3u);
}

// MeasuredOpenFile takes a path in place of the dialog. The file is in lower case on disk, yet the
// title carries the upper-case name, and the directory is remembered as after a dialog.
TEST_F(MeasuredWindow, ANamedFileOpensWithoutTheDialogAndIsCheckedAsTheDialogChecksIt) {
  write("daten.dat", ThreeSets());
  write("FREMD.DAT", std::string(300, 'x'));
  auto w = reinterpret_cast<WindowHandle>(MeasuredOpenFile(client, bar, tmp.dir() + "daten.dat"));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(responder.dialogsRun.empty());
  EXPECT_EQ(GetWindowText(w), "Meßwertdatei DATEN.DAT");
  EXPECT_EQ(cards(w).size(), 3u);
  auto* remembered = reinterpret_cast<std::string*>(GetProp(client, kRememberedDirectoryProp));
  ASSERT_NE(remembered, nullptr);
  EXPECT_EQ(*remembered, tmp.path());
  // The name check comes before the window is cleared, so a refusal returns 0 and the three cards
  // survive.
  EXPECT_EQ(MeasuredOpenFile(client, bar, tmp.dir() + "FREMD.DAT"), 0);
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_EQ(responder.boxes[0].text, "Keine Meßwertdatei !");
  EXPECT_EQ(cards(w).size(), 3u);  // a refused name leaves the window as it was
}

TEST_F(MeasuredWindow, TheOpenDialogAsARealWindowHasRoomForItsTextsAndChecksATypedName) {
  bool seen = false;
  // The open command blocks until the dialog ends, so the checks are queued first and run from the
  // dialog's own event loop.
  QTimer::singleShot(0, [&] {
    QDialog* dlg = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "OPENBOX" && w->isVisible()) dlg = qobject_cast<QDialog*>(w);
    ASSERT_NE(dlg, nullptr);
    seen = true;
    EXPECT_EQ(dlg->windowTitle(), "Meßwertdatei - Datei öffnen");
    for (const char* id : {"1", "2", "5007"}) {
      auto* b = dlg->findChild<QPushButton*>(id);
      ASSERT_NE(b, nullptr) << id;
      // The ampersand marks the shortcut letter and takes no width. Buttons need 8 pixels beyond
      // their text, labels just the text.
      QString text = b->text().remove('&');
      EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(text) + 8, b->width()) << id;
    }
    for (const char* id : {"5000", "5002", "5005"}) {
      auto* l = dlg->findChild<QLabel*>(id);
      ASSERT_NE(l, nullptr) << id;
      EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text().remove('&')), l->width()) << id;
    }
    auto* edit = dlg->findChild<QLineEdit*>("5001");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "*.DAT");
    EXPECT_EQ(edit->maxLength(), 50);
    // Typing replaces the selected "*.DAT"; otherwise the letters would be added to the pattern.
    edit->selectAll();
    QTest::keyClicks(edit, "nichtda");
    // A name that is not there: the box, and the dialog stays.
    QTest::mouseClick(dlg->findChild<QPushButton*>("1"), Qt::LeftButton);
    EXPECT_TRUE(dlg->isVisible());
    // Cancelling ends the modal loop, without which the command below would not return.
    QTest::mouseClick(dlg->findChild<QPushButton*>("2"), Qt::LeftButton);
  });
  QtResponder real;
  Responder* previous = SetResponder(&real);
  // The box for the missing file is answered by the script, the dialog is the real one.
  struct BoxesOnly : Responder {
    // Forwards dialogs to the Qt responder and answers boxes itself, since a real box would wait
    // for a click.
    Responder* dialogs;
    std::vector<std::string> texts;
    int messageBox(const MessageBoxRequest& r) override {
      texts.push_back(r.text);
      return BUTTON_OK;
    }
    int runModal(ModalDialog& d) override { return dialogs->runModal(d); }
  } both;
  both.dialogs = &real;
  SetResponder(&both);
  EXPECT_EQ(DOMEASUREDVALUEWNDCOMMAND(frame, client, bar, CMD_VIEW_OPEN_MEASURED, 0), 0);
  // The responders are locals of this test, so the previous one is put back before they go out of
  // scope.
  SetResponder(previous);
  // Shows that the queued checks really found the dialog; had they not run, their expectations
  // would have passed unnoticed.
  EXPECT_TRUE(seen);
  EXPECT_EQ(both.texts, std::vector<std::string>{"Datei nicht gefunden !"});
}
