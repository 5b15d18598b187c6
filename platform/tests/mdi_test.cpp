// The multiple-document interface of the window layer, window words and properties, and finding
// the child under a point.
#include <QApplication>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/window.h"

using namespace platform;

namespace {
// These stay alive with the application object, which refers to them beyond a single test.
int g_argc = 1;
char g_arg0[] = "mdi_test";
char* g_argv[] = {g_arg0, nullptr};

struct Heard {
  WindowHandle window;
  Msg msg;
  uintptr_t w;
};
// Filled by Recording and shared by the tests; SetUp empties it.
std::vector<Heard> g_heard;

// Notes the messages the tests ask about. Apart from the user message, noted ones still go on to
// DefaultWindowProc, so the children behave as usual.
long Recording(WindowHandle window, Msg msg, uintptr_t w, intptr_t l) {
  if (msg == Msg::MdiActivate || msg == Msg::Create || msg == Msg::Destroy || msg == UserMessage(1))
    g_heard.push_back({window, msg, w});
  // The answer depends on l, so the sender can see that the parameter arrived and the result came
  // back: 41 gives 42.
  if (msg == UserMessage(1)) return static_cast<long>(l) + 1;
  return DefaultWindowProc(window, msg, w, l);
}

class Mdi : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureGuiApplication(g_argc, g_argv);
    // Registered classes outlive a test, so the registry is emptied before the same names are
    // registered again.
    UnregisterAllWindowClasses();
    WindowClass frameClass, kidClass;
    frameClass.name = "MdiFrame";
    frameClass.proc = DefaultWindowProc;
    kidClass.name = "MdiKid";
    kidClass.proc = Recording;
    ASSERT_TRUE(RegisterWindowClass(frameClass));
    ASSERT_TRUE(RegisterWindowClass(kidClass));
    frame = CreateWindow("MdiFrame", "frame", STYLE_VISIBLE, 0, 0, 800, 600, nullptr, 0);
    client = CreateMdiClient(frame, 0, 0, 800, 600);
    // Cleared last, so that a test hears only what its own children cause.
    g_heard.clear();
  }
  void TearDown() override {
    // The windows go first, then the events still pending, and the classes they were made from
    // last.
    DestroyWindow(frame);
    QApplication::processEvents();
    UnregisterAllWindowClasses();
  }
  WindowHandle frame = nullptr, client = nullptr;
};
}  // namespace

TEST_F(Mdi, ChildrenAreKeptInOrderAndHearOfTheirActivation) {
  WindowHandle a = CreateMdiChild(client, "MdiKid", "A", 0, 0, 0, 300, 200);
  WindowHandle b = CreateMdiChild(client, "MdiKid", "B", 0, 350, 0, 300, 200);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(MdiChildren(client), (std::vector<WindowHandle>{a, b}));
  EXPECT_EQ(MdiActiveChild(client), b);
  EXPECT_EQ(MdiClientOf(a), client);
  EXPECT_EQ(GetParent(a), client);
  // Create, then activation; the second child's activation deactivates the first.
  std::vector<std::pair<WindowHandle, uintptr_t>> acts;
  // Creation messages are in the list too, so activations are picked out before their order is
  // compared.
  for (const Heard& h : g_heard)
    if (h.msg == Msg::MdiActivate) acts.push_back({h.window, h.w});
  EXPECT_EQ(acts, (std::vector<std::pair<WindowHandle, uintptr_t>>{{a, 1}, {a, 0}, {b, 1}}));
  g_heard.clear();
  // b is the last of two children, so the next one is a again.
  MdiActivateNext(client);
  EXPECT_EQ(MdiActiveChild(client), a);
  MdiActivate(client, a);  // already active: nothing more is heard
  // Exactly two entries: b is told 0 and a is told 1. A repeated activation of a would add more.
  ASSERT_EQ(g_heard.size(), 2u);
  EXPECT_EQ(g_heard[0].window, b);
  EXPECT_EQ(g_heard[0].w, 0u);
  EXPECT_EQ(g_heard[1].window, a);
  EXPECT_EQ(g_heard[1].w, 1u);

  DestroyWindow(a);
  EXPECT_EQ(MdiChildren(client), (std::vector<WindowHandle>{b}));
  // a has left the list already; handling the pending events must not change it again.
  QApplication::processEvents();
  EXPECT_EQ(MdiChildren(client), (std::vector<WindowHandle>{b}));
  // The child really goes, with its frame, while the client lives on: the client hears of it
  // when the child is only a widget any more (the sanitizers check that it is not taken for
  // more).
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(MdiChildren(client), (std::vector<WindowHandle>{b}));
  // a was active when it was destroyed, so the activation has passed to b.
  EXPECT_EQ(MdiActiveChild(client), b);
}

TEST_F(Mdi, TheTopmostChildUnderAScreenPointIsFound) {
  WindowHandle a = CreateMdiChild(client, "MdiKid", "A", 0, 0, 0, 300, 200);
  // A covers x 0 to 300 and y 0 to 200, B x 100 to 400 and y 50 to 250. So (150, 100) lies in
  // both, (20, 20) only in A and (700, 500) in neither.
  WindowHandle b = CreateMdiChild(client, "MdiKid", "B", 0, 100, 50, 300, 200);
  int x = 150, y = 100;  // inside both, b on top
  // The frame converts for the client too, because the client was created at 0, 0 inside it. x and
  // y are changed in place.
  ClientToScreen(frame, x, y);
  EXPECT_EQ(ChildWindowFromScreenPoint(client, x, y), b);
  int ax = 20, ay = 20;  // only a
  ClientToScreen(frame, ax, ay);
  EXPECT_EQ(ChildWindowFromScreenPoint(client, ax, ay), a);
  int nx = 700, ny = 500;  // none
  ClientToScreen(frame, nx, ny);
  EXPECT_EQ(ChildWindowFromScreenPoint(client, nx, ny), nullptr);
}

TEST_F(Mdi, WordsPropertiesAndUserMessagesBelongToTheirWindow) {
  WindowHandle a = CreateMdiChild(client, "MdiKid", "A", 0, 0, 0, 300, 200);
  WindowHandle b = CreateMdiChild(client, "MdiKid", "B", 0, 0, 0, 300, 200);
  EXPECT_EQ(GetWindowWord(a, 0), 0);
  // Setting a word returns the value it had before: first 0, then 6002.
  EXPECT_EQ(SetWindowWord(a, 0, 6002), 0);
  EXPECT_EQ(SetWindowWord(a, 0, 7), 6002);
  EXPECT_EQ(GetWindowWord(b, 0), 0);
  SetProp(client, "SOME", 42);
  EXPECT_EQ(GetProp(client, "SOME"), 42);
  EXPECT_EQ(GetProp(frame, "SOME"), 0);
  // Removing a property hands back its value; afterwards it reads as 0, like one that was never
  // set.
  EXPECT_EQ(RemoveProp(client, "SOME"), 42);
  EXPECT_EQ(GetProp(client, "SOME"), 0);
  EXPECT_EQ(SendMessage(b, UserMessage(1), 0, 41), 42);
  SetWindowText(a, "neu");
  EXPECT_EQ(GetWindowText(a), "neu");
}
