// The window procedures on real windows of the window layer: a repaint erases exactly when the
// diagram must be drawn anew, and the axis window is moved and repainted.
#include <gtest/gtest.h>

#include <vector>

#include "chartkit/chartkit.h"
#include "platform/gui/window.h"

namespace {

// Checks repainting by recording the erase and paint messages that real windows receive. Recorder
// is a plain function without access to the fixture, so it writes to this shared list, and tests
// clear it before the action they observe. The fixture creates the window and a record with
// nothing pending; tests then change the record, call the diagram functions and read the order of
// messages.
std::vector<platform::Msg> g_seen;
int g_argc = 1;
char g_arg0[] = "chartkit_window_tests";
char* g_argv[] = {g_arg0, nullptr};

// Messages are passed on to the default procedure whether recorded or not, so the windows behave
// normally while observed.
long Recorder(platform::WindowHandle w, platform::Msg msg, uintptr_t wp, intptr_t lp) {
  if (msg == platform::Msg::EraseBackground || msg == platform::Msg::Paint) g_seen.push_back(msg);
  return platform::DefaultWindowProc(w, msg, wp, lp);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::EnsureGuiApplication(g_argc, g_argv);
    // SetUp runs once per test, but the class stays registered after the first.
    if (!platform::IsWindowClassRegistered("DiagramTest"))
      platform::RegisterWindowClass({"DiagramTest", 0, Recorder, 0xFFFFFF, "", ""});
    window = platform::CreateWindow("DiagramTest", "Diagramm", platform::STYLE_VISIBLE, 0, 0, 200, 150, nullptr, 0);
    ASSERT_NE(window, nullptr);
    platform::RepaintNow(window);
    DIAGRAM_INIT(&d);
    // Nothing to do: flags applied, scaling done, no general view.
    DIAGRAM_SETSCALEFLAG(&d, 0);
    DIAGRAM_SETGENERALVIEWFLAG(&d, 0);
    // Comes after the two setters so that the applied flags already include their values.
    DIAGRAM_PUTDIAGRAMFLAGS(&d);
    g_seen.clear();
  }
  void TearDown() override { platform::DestroyWindow(window); }

  // Reports whether the update led to an erase before the paint. RepaintNow delivers the pending
  // repaint at once, so the list is complete when it is read.
  bool Erased() {
    g_seen.clear();
    EXPECT_EQ(DIAGRAM_UPDATEWND(window, &d), 1);
    platform::RepaintNow(window);
    EXPECT_FALSE(g_seen.empty());
    EXPECT_EQ(g_seen.back(), platform::Msg::Paint);
    return g_seen.front() == platform::Msg::EraseBackground;
  }

  platform::WindowHandle window = nullptr;
  DiagramRecord d;
};

TEST_F(WindowTest, RepaintErasesWhenTheDiagramIsDrawnAnew) {
  EXPECT_FALSE(Erased());
  struct Case {
    const char* name;
    void (*change)(DiagramRecord*);
  } cases[] = {
      {"scale", [](DiagramRecord* r) { DIAGRAM_SETSCALEFLAG(r, 1); }},
      {"figure", [](DiagramRecord* r) { DIAGRAM_SETFIGUREFLAG(r, 2); }},
      {"origin", [](DiagramRecord* r) { DIAGRAM_SETORIGINFLAG(r, 0); }},
      {"grid", [](DiagramRecord* r) { DIAGRAM_SETGRIDFLAG(r, 1); }},
      {"move axis", [](DiagramRecord* r) { DIAGRAM_SETMOVEAXISFLAG(r, 0); }},
      {"general view", [](DiagramRecord* r) { DIAGRAM_SETGENERALVIEWFLAG(r, 1); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Restoring this copy gives each case the same starting point, and the second check shows that
    // the erase came from the changed flag alone.
    DiagramRecord saved = d;
    k.change(&d);
    EXPECT_TRUE(Erased());
    d = saved;
    EXPECT_FALSE(Erased());
  }
  // A legend switched on is drawn over the diagram as it is.
  DIAGRAM_SETLEGENDFLAG(&d, 1);
  EXPECT_FALSE(Erased());
  EXPECT_EQ(DIAGRAM_UPDATEWND(nullptr, &d), 0);
  EXPECT_EQ(DIAGRAM_UPDATEWND(window, nullptr), 0);
}

TEST_F(WindowTest, MoveAxisWindowMovesAndRepaintsIt) {
  // The child uses the same class, so its messages reach the same list. Its starting rectangle
  // differs from the target in all four values, so each check below proves a real change.
  platform::WindowHandle axis =
      platform::CreateWindow("DiagramTest", "", platform::STYLE_CHILD | platform::STYLE_VISIBLE, 0, 0, 50, 50, window, 7);
  ASSERT_NE(axis, nullptr);
  EXPECT_EQ(DIAGRAM_MOVEAXISWND(&d, 10, 20, 60, 40), 0) << "no axis window yet";
  d.axisWindow = axis;
  // Uses up the child's first paint, so that what is recorded later comes from the move.
  platform::RepaintNow(axis);
  g_seen.clear();
  EXPECT_EQ(DIAGRAM_MOVEAXISWND(&d, 10, 20, 60, 40), 1);
  int x, y, w, h;
  platform::GetWindowRect(axis, x, y, w, h);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  EXPECT_EQ(w, 60);
  EXPECT_EQ(h, 40);
  platform::RepaintNow(axis);
  ASSERT_FALSE(g_seen.empty());
  EXPECT_EQ(g_seen.front(), platform::Msg::EraseBackground);
  EXPECT_EQ(DIAGRAM_MOVEAXISWND(nullptr, 0, 0, 1, 1), 0);
}

}  // namespace
