// Runs the built tessel-cli as a user would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/testsupport/run_cli.h"

namespace {
struct Result {
  int status;
  std::string out;  // standard output and error together
};
// Joins both streams because help and version go to standard output and usage errors to standard
// error; one search in out then serves every row.
Result RunCli(const std::string& args) {
  platform::CliRun r = platform::RunTesselCli(args);
  return {r.status, r.out + r.err};
}
}  // namespace

TEST(CliFrontEnd, UsageAndExitCodes) {
  // Each row is a command line, the exit status it must give and a piece of the text it must
  // print. The row with empty args has no command and so gets the help text with status 2.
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
      {"dump /no/such/file.LAY", 2, "ZEDRIX  - 3: /no/such/file.LAY"},
      // Every command reads its arguments by the same rules.
      {"dump A.LAY B.LAY", 2, "more than one file"},
      {"dump --json --json A.LAY", 2, "--json given more than once"},
      {"check --json A.LAY", 2, "unknown option --json"},
      {"translate", 2, "no file given"},
      {"render A.LAY -o", 2, "-o needs a file"},
      {"render A.LAY -o X.png -o Y.png", 2, "-o given more than once"},
      {"render A.LAY -o X.png --area", 2, "--area needs drawn or all"},
      {"export A.DAT", 2, "no output file given"},
      {"build A.LAY", 2, "a file and a variant are needed"},
      {"resave A.LAY -o - B.LAY", 2, "more than one file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // Each row starts the program anew, so no parsed option carries over to the next; EXPECT lets
    // the remaining rows run after a failure.
    Result r = RunCli(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.contains), std::string::npos) << c.args << "\n" << r.out;
  }
}
