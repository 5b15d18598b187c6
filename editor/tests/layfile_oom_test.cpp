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

namespace {
long g_allocationsLeft = -1;  // -1: never fail
bool g_failed = false;        // an allocation was refused since the flag was cleared

void* Allocate(std::size_t n) {
  if (g_allocationsLeft == 0) {
    g_failed = true;
    throw std::bad_alloc();
  }
  if (g_allocationsLeft > 0) --g_allocationsLeft;
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  return p;
}

// Runs `op` on a fresh anchor with the n-th allocation failing, for n = 0, 1, ... until it gets
// through: every run that met a failing allocation must give -2 with the anchor empty.
template <class Op>
void FailEveryAllocationInTurn(Op op) {
  for (long n = 0;; ++n) {
    ASSERT_LT(n, 100000) << "never got through";
    Layout l;
    g_failed = false;
    g_allocationsLeft = n;
    int rc = op(l);
    g_allocationsLeft = -1;
    if (g_failed) {
      EXPECT_EQ(rc, -2) << "allocation " << n;
      EXPECT_TRUE(lftest::AnchorEmpty(l)) << "allocation " << n;
    } else {
      EXPECT_EQ(rc, 0);
      EXPECT_GT(n, 0) << "the operation allocates nothing that could fail";
    }
    FREELAYOUT(l);
    if (!g_failed) break;
  }
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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
    long armed = g_allocationsLeft;
    g_allocationsLeft = -1;  // the reading is not what is tested here
    if (ReadLayoutFile(path, l) != 0) return 98;
    g_allocationsLeft = armed;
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
  g_allocationsLeft = 0;
  int rc = WRITELAYOUT(f, l);
  g_allocationsLeft = -1;
  EXPECT_EQ(rc, -2);
  FREELAYOUT(l);
  std::remove(path.c_str());
}
