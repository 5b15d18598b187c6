/*
 * Checks that a TempDir is made under the current TMPDIR, disappears with its contents even after
 * permissions were taken away, and gets a path of its own when two objects share a prefix.
 */
#include "platform/testsupport/temp_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

TEST(TempDir, LivesUnderTmpdirAndGoesWithEverythingInIt) {
  platform::TempDir outer("outer");
  std::string inner;
  {
    const char* old = std::getenv("TMPDIR");
    // Copied, because the setenv below may invalidate the pointer getenv returned.
    std::string keep = old ? old : "";
    ::setenv("TMPDIR", (outer.path() + "/").c_str(), 1);
    platform::TempDir t("inner");
    // TMPDIR is put back before the first ASSERT, which would leave the function and keep the
    // changed value for later tests.
    if (old) ::setenv("TMPDIR", keep.c_str(), 1); else ::unsetenv("TMPDIR");
    inner = t.path();
    EXPECT_EQ(inner.rfind(outer.path() + "/tessel-inner-", 0), 0u) << inner;
    EXPECT_EQ(t.dir(), inner + "/");
    // What tests leave behind: a read-only file in a directory nobody may write or search.
    ASSERT_EQ(::mkdir((t.dir() + "locked").c_str(), 0700), 0);
    std::ofstream(t.dir() + "locked/A.LAY") << "x";
    ASSERT_EQ(::chmod((t.dir() + "locked/A.LAY").c_str(), 0444), 0);
    ASSERT_EQ(::chmod((t.dir() + "locked").c_str(), 0), 0);
    ASSERT_EQ(::chmod(inner.c_str(), 0555), 0);
  }
  EXPECT_FALSE(Exists(inner));
  EXPECT_TRUE(Exists(outer.path()));
}

TEST(TempDir, EachIsNew) {
  platform::TempDir a("same"), b("same");
  EXPECT_NE(a.path(), b.path());
  EXPECT_TRUE(Exists(a.path()));
  EXPECT_TRUE(Exists(b.path()));
}

}  // namespace
