#include "platform/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>

#include "platform/files.h"
#include "platform/testsupport/gui_app.h"

namespace {

class ProcessTest : public ::testing::Test {
 public:
  void SetUp() override {
    char tmpl[] = "/tmp/tessel-process-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = std::string(tmpl) + "/";
  }
  void TearDown() override {
    for (const std::string& n : platform::ListDirectory(dir)) platform::DeleteFile(dir + n);
    ::rmdir(dir.c_str());
  }
  std::string dir;
};

TEST_F(ProcessTest, ArgumentsArriveExactlyAsGiven) {
  std::string out = dir + "out file \"$HOME\"";
  platform::StartOptions opt;
  opt.outputFile = out;
  const std::vector<std::string> args = {"printf", "[%s]", "a b", "\"q\"", "$HOME", "*", "`x`;|&"};
  platform::ProgramId id = platform::StartProgram("printf", args, opt);
  ASSERT_NE(id, 0);
  EXPECT_EQ(platform::WaitProgram(id), 0);
  auto text = platform::ReadWholeFile(out);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "[a b][\"q\"][$HOME][*][`x`;|&]");
}

TEST_F(ProcessTest, ExitStatusAndStartFailures) {
  platform::ProgramId id = platform::StartProgram("false", {"false"});
  ASSERT_NE(id, 0);
  EXPECT_EQ(platform::WaitProgram(id), 1);
  platform::SetFileError(0);
  EXPECT_EQ(platform::StartProgram(dir + "no such program", {"x"}), 0);
  EXPECT_EQ(platform::FileError(), 2);
  EXPECT_EQ(platform::StartProgram("tessel-no-such-program-on-path", {"x"}), 0);
  EXPECT_EQ(platform::WaitProgram(0), -1);
  EXPECT_TRUE(platform::FindOnPath("tessel-no-such-program-on-path").empty());
  EXPECT_FALSE(platform::FindOnPath("sh").empty());
}

TEST_F(ProcessTest, RunningUntilEndedThenItsStatusIsKept) {
  platform::ProgramId id = platform::StartProgram("sleep", {"sleep", "30"});
  ASSERT_NE(id, 0);
  EXPECT_TRUE(platform::ProgramRunning(id));
  ::kill(static_cast<pid_t>(id), SIGTERM);
  EXPECT_EQ(platform::WaitProgram(id), 128 + SIGTERM);
  EXPECT_FALSE(platform::ProgramRunning(id));

  platform::ProgramId quick = platform::StartProgram("true", {"true"});
  ASSERT_NE(quick, 0);
  while (platform::ProgramRunning(quick)) ::usleep(1000);
  EXPECT_EQ(platform::WaitProgram(quick), 0) << "the status collected while polling is kept";
}

// A watched program is reported from the event loop with its status once it has ended, and
// collected then; an id that is no running program of ours is reported with -1.
TEST_F(ProcessTest, AWatchedProgramIsReportedAndCollected) {
  platform::EnsureGuiApplicationForTests();
  std::vector<std::pair<platform::ProgramId, int>> reported;
  platform::ProgramId id = platform::StartProgram("sh", {"sh", "-c", "exit 3"});
  ASSERT_NE(id, 0);
  platform::WatchProgram(id, [&](int status) { reported.push_back({id, status}); });
  platform::WatchProgram(999999999, [&](int status) { reported.push_back({0, status}); });
  EXPECT_EQ(platform::WatchedPrograms(), 2u);
  ASSERT_TRUE(platform::RunEventsUntil([&] { return reported.size() == 2; }));
  EXPECT_EQ(platform::WatchedPrograms(), 0u);
  std::sort(reported.begin(), reported.end());
  EXPECT_EQ(reported, (std::vector<std::pair<platform::ProgramId, int>>{{0, -1}, {id, 3}}));
  EXPECT_EQ(platform::WaitProgram(id), -1) << "already collected";
}

}  // namespace
