// Runs the built tessel-cli as a user would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
struct Result {
  int status;
  std::string out;
};
Result RunCli(const std::string& args) {
  std::string cmd = std::string(std::getenv("TESSEL_PROGRAM_DIR")) + "/tessel-cli " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  int st = pclose(p);
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}
}  // namespace

TEST(CliFrontEnd, UsageAndExitCodes) {
  struct Case {
    const char* args;
    int status;
    const char* contains;
  } cases[] = {
      {"--help", 0, "Commands:"},
      {"--version", 0, "0.25"},
      {"", 2, "usage:"},
      {"--bogus", 2, "unknown option"},
      {"frobnicate", 2, "unknown command"},
      {"--program-dir", 2, "needs a directory"},
      {"--program-dir /no/such/dir dump x", 2, "no such directory"},
      {"dump", 2, "no file given"},
      {"dump /no/such/file.LAY", 2, "cannot open"},
  };
  for (const Case& c : cases) {
    Result r = RunCli(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.contains), std::string::npos) << c.args << "\n" << r.out;
  }
}
