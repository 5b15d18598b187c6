// tessel-cli simulate on the example layout, in both modes, as a script would run it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/files.h"
#include "platform/testsupport/run_cli.h"
#include "valfile/valreader.h"

namespace {

// Works on a copy of the example layout in a fresh directory, so the result files, which are
// written beside the layout, stay out of the source tree.
class SimulateCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tessel-simcli-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = std::string(pattern) + "/";
    const char* src = std::getenv("TESSEL_SOURCE_DIR");
    ASSERT_NE(src, nullptr);
    auto bytes = platform::ReadWholeFile(std::string(src) + "/examples/REGELK.LAY");
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(platform::WriteFileAtomically(dir_ + "REGELK.LAY", *bytes));
  }
  void TearDown() override {
    // rmdir removes only an empty directory, so the files go first.
    for (const std::string& n : platform::ListDirectory(dir_)) platform::DeleteFile(dir_ + n);
    rmdir(dir_.c_str());
  }
  platform::CliRun Simulate(const std::string& options) {
    return platform::RunTesselCli("simulate '" + dir_ + "REGELK.LAY' " + options);
  }
  std::string dir_;
};

TEST_F(SimulateCliTest, RunsToTheEndAndRecordsTheChosenOutput) {
  for (const char* mode : {"", "--compiled"}) {
    SCOPED_TRACE(mode);
    platform::CliRun r = Simulate(std::string("-D 1 -W 0.1 --record 5 ") + mode);
    ASSERT_EQ(r.status, 0) << r.err;
    // 1 / 0.1 gives 10 steps, and the one at time 0 makes 11.
    EXPECT_EQ(r.out, "steps executed: 11\nsimulated time: 1\n");
    valfile::MeasuredValueFile f;
    ASSERT_EQ(valfile::ReadMeasuredValueFile(dir_ + "SaveDat.DAT", f), 0);
    ASSERT_EQ(f.sets.size(), 1u);
    EXPECT_EQ(f.sets[0].header.Id, 5u);
    EXPECT_EQ(f.sets[0].header.Ground.Number, 4u);  // the PT1's output pin
    ASSERT_EQ(f.sets[0].header.Count, 11u);
    // The PT1 rises towards the step's 1.0.
    EXPECT_GT(f.sets[0].value(10, 1), f.sets[0].value(1, 1));
    EXPECT_LT(f.sets[0].value(10, 1), 1.0L);
    // Without this, the second mode could pass by reading the file the first one left.
    platform::DeleteFile(dir_ + "SaveDat.DAT");
  }
}

TEST_F(SimulateCliTest, TheHaltTimeEndsTheRunAndTheNameIsTheOnesGiven) {
  // The halt at 0.5 gives 5 steps plus the one at time 0, so 6. The extension of HALT.XY is
  // replaced by .DAT, and object 5 is named before 2 to show that the option order does not set
  // the order of the sets.
  platform::CliRun r = Simulate("-D 1 -W 0.1 -H 0.5 --record 5:1 --record 2 --out HALT.XY --yes");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "steps executed: 6\nsimulated time: 0.5\n");
  valfile::MeasuredValueFile f;
  ASSERT_EQ(valfile::ReadMeasuredValueFile(dir_ + "HALT.DAT", f), 0);
  ASSERT_EQ(f.sets.size(), 2u);
  // Sets in the order of the outputs' signals: the source's comes first.
  EXPECT_EQ(f.sets[0].header.Id, 2u);
  EXPECT_EQ(f.sets[1].header.Id, 5u);
}

TEST_F(SimulateCliTest, RefusalsAndWrongUsage) {
  struct Case {
    const char* options;
    // Status 2 means the options themselves are wrong, including an output the object does not
    // have; status 1 means the command line was understood but the run was refused.
    int status;
    const char* err;
  } cases[] = {
      {"-D 1 -W 2", 1, "313"},
      {"-D 1 -W 0.1 -H 1", 1, "313"},
      {"-D 1 -W 0.1 --record 99", 1, "319"},
      {"-D 1 -W 0.1 --record 5:2", 2, "no output 2"},
      {"-D 1 -W 0.1 --out 'a/b'", 1, "ZEDRIX  - 12"},
      {"-D 1 -W 0.1 --out .hidden", 1, "ZEDRIX  - 12"},
      {"-D 1 -W 0.1 --set 3", 1, "REGELK.L03"},
      {"-D x -W 0.1", 2, "-D needs a number"},
      {"-W 0.1", 2, "-D and -W are needed"},
      {"-D 1 -W 0.1 --frobnicate", 2, "unknown option"},
      {"-D 1 -D 2 -W 0.1", 2, "-D given more than once"},
      {"-D 1 -W", 2, "-W needs a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    platform::CliRun r = Simulate(c.options);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  // Checked once after the loop, as nothing deletes the file in between: no refused case may have
  // left one.
  EXPECT_FALSE(platform::FileExists(dir_ + "SaveDat.DAT"));
}

}  // namespace
