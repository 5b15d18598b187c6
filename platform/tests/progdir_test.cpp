#include "platform/progdir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

TEST(WritableStartDirectory, TheProgramDirectoryOnlyWhenItCanBeWritten) {
  char tmpl[] = "/tmp/tessel-progdir-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string writable = std::string(tmpl) + "/";
  struct Case {
    std::string programDir;
    std::string want;
  } cases[] = {
      {writable, writable},
      {std::string(tmpl), writable},                             // the '/' is added
      {writable + "missing/", "/started/here/"},                 // also for root: nothing to write into
      {"", "/started/here/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.programDir);
    EXPECT_EQ(platform::WritableStartDirectory(c.programDir, "/started/here"), c.want);
  }
  if (::geteuid() != 0) {
    // Mode bits stop everyone but root; the missing directory above holds for root as well.
    ::chmod(tmpl, 0555);
    EXPECT_EQ(platform::WritableStartDirectory(writable, "/started/here/"), "/started/here/");
    ::chmod(tmpl, 0755);
  }
  ::rmdir(tmpl);
}

}  // namespace
