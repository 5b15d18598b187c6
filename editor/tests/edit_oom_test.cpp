// Memory running out at every allocation line drawing makes: each click that meets a refused
// allocation shows message 317 and leaves the drawing exactly as before it. This executable
// replaces operator new so that a test can make the n-th allocation from now fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "editor/buttonmod.h"
#include "editor/linedraw.h"
#include "editor/tests/edit_support.h"
#include "platform/testsupport/failing_new.h"

CANVAS_LEAK_SUPPRESSIONS

using namespace canvas;

namespace {

class LineMemory : public Canvas {
 protected:
  void SetUp() override {
    Canvas::SetUp();
    // The stand-in screen must not allocate while memory is short.
    screen.invalidated.reserve(256);
    Messages().reserve(16);
    for (int command : {CMD_UNDO, CMD_MAKRO_OPEN, CMD_MAKRO_CLOSE}) Commands()[command] = false;
    ButtonMod().mode = TOOL_DRAW_LINES;
    a = AddBlock("AND", 115, 115);
    b = AddBlock("OR", 335, 115);
    AddLine(PinOf(a, PIN_OUTPUT, 1), PinOf(b, PIN_INPUT, 1));
    RecomputeLayoutFacts();
  }
  // Clicks (x1, y1) then (x2, y2) with the n-th allocation failing, for n = 0, 1, ... until the
  // line is drawn; every failed run must have left the drawing as it was.
  void EveryAllocationFailsInTurn(int x1, int y1, int x2, int y2) {
    const std::string before = Live();
    for (long n = 0;; ++n) {
      ASSERT_LT(n, 1000) << "never got through";
      SCOPED_TRACE(n);
      Messages().clear();
      failing_new::failed = false;
      failing_new::allocationsLeft = n;
      int started = LINIEZIEHEN(x1, y1);
      if (started) LINIEZIEHEN(x2, y2);
      failing_new::allocationsLeft = -1;
      if (!failing_new::failed) {
        EXPECT_TRUE(EditMod().undoEnabled);
        EXPECT_GT(n, 0) << "the clicks allocate nothing that could fail";
        break;
      }
      EXPECT_EQ(Messages(), std::vector<uint16_t>{317});
      EXPECT_EQ(Live(), before);
      EXPECT_FALSE(EditMod().captured);
      EXPECT_EQ(EditMod().lineStartPin, nullptr);
      ExpectSound();
    }
    EDITFUNKTIONRUECKSETZEN(0);
    EXPECT_NE(Live(), before);
    ExpectSound();
  }
  ModelStruct* a = nullptr;
  ModelStruct* b = nullptr;
};

TEST_F(LineMemory, SplittingALineIntoFreeSpace) {
  int ox, oy;
  Ring(PinOf(a, PIN_OUTPUT, 1), ox, oy);
  EveryAllocationFailsInTurn(ox + 66, oy, ox + 66, oy + 44);
}

TEST_F(LineMemory, FromFreeSpaceToAPinWithALine) {
  int ox, oy;
  Ring(PinOf(a, PIN_OUTPUT, 1), ox, oy);
  EveryAllocationFailsInTurn(ox, oy + 55, ox, oy);
}

}  // namespace
