// tessel-view driven as a user would: open a measured-value file, drag a card onto a diagram
// window, change the figure, save the diagram file and open it again.
#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "chartfile/diagreader.h"
#include "chartkit/chartkit.h"
#include "host/view.h"
#include "measured/measured.h"
#include "measured/tests/set_bytes.h"
#include "outside/button/button.h"
#include "platform/files.h"
#include "platform/testsupport/scripted_responder.h"
#include "platform/testsupport/temp_dir.h"

using namespace platform;

namespace {
int g_argc = 1;
char g_arg0[] = "view_test";
char* g_argv[] = {g_arg0, nullptr};

// Two sets of (t, y) doubles: a step response and its input.
std::string StepResponse() {
  constexpr int n = 50;
  mvtest::SetSpec a, b;
  a.label = "PT1";
  b.label = "Sprung";
  a.type = b.type = 8;
  a.count = b.count = n;
  std::string f = valtest::FileStart(2) + mvtest::SetHeader(a) + mvtest::SetHeader(b);
  for (int k = 0; k < n; ++k) {
    double t = 0.1 * k;
    valtest::Double(f, t);
    valtest::Double(f, 1 - std::exp(-t));
    valtest::Double(f, t);
    valtest::Double(f, 1.0);
  }
  return f;
}

int NonWhitePixels(WindowHandle w) {
  InvalidateRect(w, nullptr, true);
  RepaintNow(w);
  const QImage* img = BackingImage(w);
  int n = 0;
  for (int y = 0; y < img->height(); ++y)
    for (int x = 0; x < img->width(); ++x) n += (img->pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
  return n;
}

// A press on the selected card and a release over a client point of `target`.
void Drag(WindowHandle card, WindowHandle target, int x, int y) {
  SendMessage(card, Msg::LButtonDown, BTN_LEFT, PackPoint(10, 10));
  ClientToScreen(target, x, y);
  int cx = 0, cy = 0;
  ClientToScreen(card, cx, cy);
  SendMessage(card, Msg::LButtonUp, 0, PackPoint(x - cx, y - cy));
}
}  // namespace

TEST(TesselView, OpenDragChangeTheFigureSaveAndOpenAgain) {
  EnsureGuiApplication(g_argc, g_argv);
  TempDir tmp("view");
  ASSERT_TRUE(WriteFileAtomically(tmp.dir() + "LOOP.DAT", StepResponse()));
  ScriptedResponder responder;
  view::ViewWindows v = view::StartView("");
  ASSERT_NE(v.frame, nullptr);
  EXPECT_FALSE(ButtonIsEnabled(v.buttonBar, CMD_VIEW_SET_INFO));

  // Open the file through the menu command and its dialog.
  responder.onDialog([&](ModalDialog& d) {
    d.typeText(5001, tmp.path() + "/LOOP");
    d.command(1);
  });
  SendMessage(v.frame, Msg::Command, CMD_VIEW_OPEN_MEASURED, 0);
  ASSERT_EQ(MdiChildren(v.mdiClient).size(), 1u);
  WindowHandle measured = MdiChildren(v.mdiClient)[0];
  EXPECT_EQ(GetWindowText(measured), "Meßwertdatei LOOP.DAT");
  EXPECT_TRUE(ButtonIsEnabled(v.buttonBar, CMD_VIEW_SET_INFO));
  EXPECT_TRUE(IsMenuItemEnabled(v.frame, CMD_VIEW_CLOSE_MEASURED));

  // A new diagram window; the measured-value window's button goes grey as it loses the activation.
  SendMessage(v.frame, Msg::Command, CMD_VIEW_NEW_DIAGRAM, 0);
  WindowHandle diagram = MdiActiveChild(v.mdiClient);
  ASSERT_NE(diagram, measured);
  EXPECT_EQ(GetWindowWord(diagram, kWindowKindWord), kDiagramWindowMark);
  EXPECT_FALSE(ButtonIsEnabled(v.buttonBar, CMD_VIEW_SET_INFO));
  MoveWindow(measured, 0, 0, 420, 200, true);
  MoveWindow(diagram, 430, 0, 500, 400, true);
  DiagramRecord* d = view::DiagramOf(diagram);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(DIAGRAM_EXISTCURVE(d), 0);

  // Drag the first card onto the diagram.
  WindowHandle card = GetDlgItem(measured, 1);
  ASSERT_NE(card, nullptr);
  Drag(card, diagram, 100, 100);
  for (const auto& b : responder.boxes) ADD_FAILURE() << b.caption << ": " << b.text;
  ASSERT_EQ(DIAGRAM_EXISTCURVE(d), 1);
  // The diagram that took the set becomes the active window, so the menu acts on it.
  MdiActivate(v.mdiClient, measured);
  QApplication::processEvents();
  EXPECT_EQ(MdiActiveChild(v.mdiClient), diagram);
  EXPECT_GT(NonWhitePixels(diagram), 500);
  uint32_t first = DIAGRAM_GETFIGUREFLAG(d);
  EXPECT_NE(first, 0u);

  // Another figure from the menu: the first possible one that is not the current.
  OpenMenuPopup(v.frame, 1);
  int other = -1;
  for (int i = 0; i < 16 && other < 0; ++i)
    if (IsMenuItemEnabled(v.frame, CMD_VIEW_FIGURE + i) && (1u << i) != first) other = i;
  ASSERT_GE(other, 0);
  EXPECT_TRUE(IsMenuItemChecked(v.frame, CMD_VIEW_FIGURE + __builtin_ctz(first)));
  SendMessage(v.frame, Msg::Command, CMD_VIEW_FIGURE + other, 0);
  EXPECT_EQ(DIAGRAM_GETFIGUREFLAG(d), 1u << other);
  SendMessage(v.frame, Msg::Command, CMD_VIEW_GRID, 0);
  SendMessage(v.frame, Msg::Command, CMD_VIEW_LEGEND, 0);
  EXPECT_EQ(DIAGRAM_GETGRIDFLAG(d), 1);
  EXPECT_EQ(DIAGRAM_GETLEGENDFLAG(d), 1);
  EXPECT_GT(NonWhitePixels(diagram), 500);

  // Save it.
  responder.onDialog([&](ModalDialog& dlg) {
    dlg.typeText(100, tmp.path() + "/schritt");
    dlg.command(1);
  });
  SendMessage(v.frame, Msg::Command, CMD_VIEW_SAVE_DIAGRAM, 0);
  EXPECT_TRUE(responder.boxes.empty());
  ASSERT_TRUE(FileExists(tmp.dir() + "SCHRITT.DIA"));
  chartfile::DiagramFile saved;
  ASSERT_EQ(chartfile::ReadDiagramFile(tmp.dir() + "SCHRITT.DIA", saved), 0);
  ASSERT_EQ(saved.curves.size(), 1u);
  EXPECT_STREQ(saved.curves[0].set.header.strLabel, "PT1");
  EXPECT_EQ(saved.curves[0].set.header.Count, 50u);

  // Open it again from the menu: a diagram window with the curve, the figure and the flags as
  // saved. A name alone is taken where the last diagram was saved.
  responder.onDialog([&](ModalDialog& dlg) {
    EXPECT_EQ(dlg.itemText(100), tmp.path() + "/*.DIA");
    dlg.typeText(100, "SCHRITT.DIA");
    dlg.command(1);
  });
  size_t windows = MdiChildren(v.mdiClient).size();
  SendMessage(v.frame, Msg::Command, CMD_VIEW_OPEN_DIAGRAM, 0);
  ASSERT_EQ(MdiChildren(v.mdiClient).size(), windows + 1);
  WindowHandle again = MdiChildren(v.mdiClient).back();
  DiagramRecord* e = view::DiagramOf(again);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(DIAGRAM_EXISTCURVE(e), 1);
  EXPECT_EQ(DIAGRAM_GETFIGUREFLAG(e), 1u << other);
  EXPECT_EQ(DIAGRAM_GETGRIDFLAG(e), 1);
  EXPECT_EQ(DIAGRAM_GETLEGENDFLAG(e), 1);
  EXPECT_EQ(GetWindowText(again), "Diagramm SCHRITT.DIA");
  EXPECT_GT(NonWhitePixels(again), 500);

  // A file that is no diagram file is refused with a box.
  ASSERT_TRUE(WriteFileAtomically(tmp.dir() + "KAPUTT.DIA", "nichts"));
  size_t before = MdiChildren(v.mdiClient).size();
  EXPECT_EQ(view::OpenDiagramFile(tmp.dir() + "KAPUTT.DIA"), nullptr);
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_EQ(MdiChildren(v.mdiClient).size(), before);

  // Closing the measured-value window greys its menu entry.
  SendMessage(v.frame, Msg::Command, CMD_VIEW_CLOSE_MEASURED, 0);
  EXPECT_FALSE(IsMenuItemEnabled(v.frame, CMD_VIEW_CLOSE_MEASURED));
  SendMessage(v.frame, Msg::Command, CMD_VIEW_EXIT, 0);
  QApplication::processEvents();
}

// Every save that writes nothing says so, also when the file cannot even be made.
TEST(TesselView, ASaveThatWritesNothingSaysSo) {
  EnsureGuiApplication(g_argc, g_argv);
  TempDir tmp("viewsave");
  ScriptedResponder responder;
  view::ViewWindows v = view::StartView("");
  ASSERT_NE(v.frame, nullptr);
  SendMessage(v.frame, Msg::Command, CMD_VIEW_NEW_DIAGRAM, 0);
  ASSERT_NE(view::DiagramOf(MdiActiveChild(v.mdiClient)), nullptr);
  struct Case {
    const char* name;
    std::string typed;
    const char* says;  // the box; empty: saved without one
  } cases[] = {
      {"a directory that does not exist", tmp.path() + "/fehlt/A.DIA", "kann nicht angelegt werden"},
      {"a name too long for the record", tmp.path() + "/ZULANGERNAME.DIA", "zu lang"},
      {"a name that fits", tmp.path() + "/NEU", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    responder.boxes.clear();
    responder.onDialog([&](ModalDialog& dlg) {
      dlg.typeText(100, c.typed);
      dlg.command(1);
    });
    SendMessage(v.frame, Msg::Command, CMD_VIEW_SAVE_DIAGRAM, 0);
    if (*c.says) {
      ASSERT_EQ(responder.boxes.size(), 1u);
      EXPECT_NE(responder.boxes[0].text.find(c.says), std::string::npos) << responder.boxes[0].text;
    } else {
      EXPECT_TRUE(responder.boxes.empty());
      EXPECT_EQ(ReadWholeFile(tmp.dir() + "NEU.DIA").value_or("").size(), 554u);
    }
  }
  SendMessage(v.frame, Msg::Command, CMD_VIEW_EXIT, 0);
  QApplication::processEvents();
}

TEST(TesselView, TheProgramTellsItsUsage) {
  const char* dir = std::getenv("TESSEL_PROGRAM_DIR");
  ASSERT_NE(dir, nullptr);
  const std::string program = std::string(dir) + "/tessel-view";
  struct Case {
    const char* args;
    int status;
  } cases[] = {{"--help", 0}, {"--bogus", 2}, {"A.DAT B.DAT", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    std::string command = "'" + program + "' " + c.args + " >/dev/null 2>&1";
    int rc = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), c.status);
  }
}
