// Memory running out at every allocation the file layer makes: the result is -2 and nothing is
// left behind (the sanitizer build sees leaks). This executable replaces operator new so that a
// test can make the n-th allocation from now fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "editor/datamod.h"
#include "editor/layfile.h"
#include "editor/tests/layfile_fixtures.h"
#include "editor/tests/layfile_support.h"
#include "platform/testsupport/failing_new.h"

namespace {

// Runs `op` on a fresh anchor with the n-th allocation failing, for n = 0, 1, ... until it gets
// through: every run that met a failing allocation must give -2 with the anchor empty.
template <class Op>
void FailEveryAllocationInTurn(Op op) {
  for (long n = 0;; ++n) {
    ASSERT_LT(n, 100000) << "never got through";
    Layout l;
    failing_new::failed = false;
    failing_new::allocationsLeft = n;
    int rc = op(l);
    failing_new::allocationsLeft = -1;
    if (failing_new::failed) {
      EXPECT_EQ(rc, -2) << "allocation " << n;
      EXPECT_TRUE(lftest::AnchorEmpty(l)) << "allocation " << n;
    } else {
      EXPECT_EQ(rc, 0);
      EXPECT_GT(n, 0) << "the operation allocates nothing that could fail";
    }
    FREELAYOUT(l);
    if (!failing_new::failed) break;
  }
}
}  // namespace


TEST(LayoutFileMemory, ReadingGivesMinusTwoAndFreesEverything) {
  std::string path = lftest::TempPath("oom.LAY");
  lftest::WriteBytes(path, fx::SmallLayout());
  FailEveryAllocationInTurn([&](Layout& l) { return ReadLayoutFile(path, l); });
  std::remove(path.c_str());
}

TEST(LayoutFileMemory, LinkingGivesMinusTwoAndFreesTheDrawing) {
  std::string path = lftest::TempPath("oom-link.LAY");
  lftest::WriteBytes(path, fx::SmallLayout());
  FailEveryAllocationInTurn([&](Layout& l) {
    long armed = failing_new::allocationsLeft;
    failing_new::allocationsLeft = -1;  // the reading is not what is tested here
    if (ReadLayoutFile(path, l) != 0) return 98;
    failing_new::allocationsLeft = armed;
    return CREATECHAINLAYOUT(l);
  });
  std::remove(path.c_str());
}

TEST(LayoutFileMemory, WritingGivesMinusTwo) {
  Layout l;
  ASSERT_EQ(lftest::LoadBytes(fx::SmallLayout(), l), 0);
  ASSERT_EQ(CREATECHAINLAYOUT(l), 0);
  std::string path = lftest::TempPath("oom-out.LAY");
  platform::File f = platform::File::Create(path);
  failing_new::allocationsLeft = 0;
  int rc = WRITELAYOUT(f, l);
  failing_new::allocationsLeft = -1;
  EXPECT_EQ(rc, -2);
  FREELAYOUT(l);
  std::remove(path.c_str());
}
