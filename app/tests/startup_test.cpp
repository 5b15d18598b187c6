/*
 * Checks the start-up geometry, the tool button table, the processor mode check and the about box
 * without creating the main window. The rectangle functions and the mode check take their sizes
 * and flags as arguments, so fixed cases can be compared whatever screen the test runs on.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include "app/about.h"
#include "platform/testsupport/scripted_responder.h"
#include "resources/dialogs.h"

// The top is half the screen height less 212, in whole numbers: 800 gives 400-212=188, and 601
// gives 300-212=88.
TEST(StartupLayout, ToolColumnFollowsScreenHeight) {
  struct Case {
    int screenHeight;
    WindowRect expected;
  } cases[] = {
      {800, {1, 188, 38, 383}},
      {768, {1, 172, 38, 383}},
      {1080, {1, 328, 38, 383}},
      {601, {1, 88, 38, 383}},
  };
  for (const Case& c : cases) EXPECT_EQ(ToolColumnRect(c.screenHeight), c.expected) << c.screenHeight;
}

// The width is the client width less 39 and the height the client height less 2: 1024 gives 985,
// 700 gives 698.
TEST(StartupLayout, DrawingWindowFillsTheClientAreaBesideTheColumn) {
  EXPECT_EQ(DrawingWindowRect(1024, 700), (WindowRect{40, 3, 985, 698}));
  EXPECT_EQ(DrawingWindowRect(640, 480), (WindowRect{40, 3, 601, 478}));
}

// Buttons follow each other by 37, and by 52 where a new group begins (84 to 136, 210 to 262). The
// slot is not the position in the table: the fourth button has slot 6.
TEST(StartupLayout, NineButtonsInCreationOrder) {
  const int commands[] = {700, 710, 720, 760, 730, 740, 750, 780, 770};
  const int ys[] = {10, 47, 84, 136, 173, 210, 262, 299, 336};
  const int slots[] = {0, 1, 2, 6, 3, 4, 5, 7, 8};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(kToolButtons[i].command, commands[i]);
    EXPECT_EQ(kToolButtons[i].y, ys[i]);
    EXPECT_EQ(kToolButtons[i].slot, slots[i]);
  }
}

// Either of the bits 0x10 and 0x20 is enough; other bits alone do not count.
TEST(StartupModeCheck, NeedsStandardOrEnhancedMode) {
  struct Case {
    uint32_t flags;
    bool runs;
  } cases[] = {{0, false}, {0x10, true}, {0x20, true}, {0x30, true}, {0x0F, false}, {0x40, false}};
  // Only injected flags: the flags this platform reports are a constant and could not fail.
  for (const Case& c : cases) EXPECT_EQ(ProcessorModeAllowsRun(c.flags), c.runs) << c.flags;
}

TEST(AboutBox, ClosesOnlyWithOk) {
  platform::ScriptedResponder r;
  r.onDialog([](platform::ModalDialog& d) {
    EXPECT_EQ(d.description().caption, "Info über ZEDRIX");
    EXPECT_TRUE(d.description().centred);
    d.escape();
    EXPECT_FALSE(d.ended());
    d.command(platform::BUTTON_CANCEL);
    EXPECT_FALSE(d.ended());
    d.command(platform::BUTTON_OK);
  });
  EXPECT_EQ(ShowAboutBox(nullptr), 1);
  EXPECT_EQ(r.dialogsRun, std::vector<std::string>{"2"});

  platform::DialogDescription d = resources::AboutDialog();
  bool line = false, version = false;
  for (const auto& it : d.items) {
    line |= it.text == "Ein Programm zum Erstellen und zur Simulation des Verhaltens von ZEDRIX-Blockschaltbildern";
    version |= it.text == "Version 0.25";
  }
  EXPECT_TRUE(line);
  EXPECT_TRUE(version);
  // The window manager's close counts as OK.
  platform::ModalDialog closed(d, DlgProcAbout);
  closed.command(d.closeCommand);
  EXPECT_TRUE(closed.ended());
  EXPECT_EQ(closed.result(), 1);
}
