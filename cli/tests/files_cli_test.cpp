// tessel-cli on files that are not what a command expects: FIFOs, devices, missing files and
// directories, a disk that fills up, names in the code page of the files. Run as a user runs it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "editor/tests/layfile_fixtures.h"
#include "platform/files.h"
#include "platform/testsupport/file_size_limit.h"
#include "platform/testsupport/run_cli.h"
#include "platform/testsupport/temp_dir.h"

namespace {

using platform::CliRun;
using platform::RunTesselCli;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class CliFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tmp.dir();
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    EXPECT_TRUE(platform::WriteFileAtomically(dir_ + name, bytes)) << name;
    return dir_ + name;
  }
  std::vector<std::string> Entries() const { return platform::ListDirectory(dir_); }
  platform::TempDir tmp{"cli-files"};
  std::string dir_;
};

// A FIFO without a writer would block the reader for ever, /dev/zero would fill the memory:
// every dumper refuses them at once with message 13.
TEST_F(CliFiles, DumpRefusesWhatIsNotARegularFile) {
  std::vector<std::string> paths = {"/dev/zero"};
  for (const char* name : {"P.LAY", "P.LST", "P.LSG", "P.BIB", "P.FRM", "P.LPR", "P"}) {
    ASSERT_EQ(::mkfifo((dir_ + name).c_str(), 0644), 0) << name;
    paths.push_back(dir_ + name);
  }
  for (const std::string& p : paths) {
    SCOPED_TRACE(p);
    CliRun r = RunTesselCli("dump " + p);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(Contains(r.err, "ZEDRIX  - 13: Die Datei " + p + " ist keine g\xC3\xBCltige ZEDRIX-Datei."))
        << r.err;
  }
}

// One loader, one message: a missing file is message 2 as for `check`, a missing directory 3.
TEST_F(CliFiles, DumpOfAMissingFileGivesTheLoadersMessage) {
  struct Case {
    std::string path;
    const char* message;
  } cases[] = {
      {dir_ + "NONE.LAY", "ZEDRIX  - 2: Die Datei %s existiert nicht."},
      {dir_ + "NONE.LST", "ZEDRIX  - 2: Die Datei %s existiert nicht."},
      {dir_ + "gone/NONE.LAY", "ZEDRIX  - 3: %s enth\xC3\xA4lt keine g\xC3\xBCltige Pfadangabe."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string message = c.message;
    message.replace(message.find("%s"), 2, c.path);
    for (const char* command : {"dump ", "check "}) {
      CliRun r = RunTesselCli(command + c.path);
      EXPECT_EQ(r.status, 2) << command << r.err;
      EXPECT_TRUE(Contains(r.err, message)) << command << r.err;
    }
  }
}

// Names read from files are Windows-1252; standard error speaks UTF-8.
TEST_F(CliFiles, NamesInMessagesAreDecodedForTheTerminal) {
  std::string path = dir_ + "M\xDCLLER.LAY";  // "MÜLLER.LAY" as the code page stores it
  CliRun r = RunTesselCli("dump '" + path + "'");
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(Contains(r.err, "Die Datei " + dir_ + "M\xC3\x9CLLER.LAY existiert nicht.")) << r.err;
}

// A path whose directory does not exist is message 3 wherever the command writes.
TEST_F(CliFiles, WritingIntoAMissingDirectoryIsMessage3) {
  std::string in = Write("IN.LAY", fx::SmallLayout());
  for (const char* args : {"resave %s -o %dgone/X.LAY", "render %s -o %dgone/X.png"}) {
    std::string a = args;
    a.replace(a.find("%s"), 2, in);
    a.replace(a.find("%d"), 2, dir_);
    SCOPED_TRACE(a);
    CliRun r = RunTesselCli(a);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(Contains(r.err, "ZEDRIX  - 3: " + dir_ + "gone/X.")) << r.err;
  }
}

// Under a file-size limit (a full disk that even root meets) the programs do not die of the
// signal: the write fails, message 112 says what happened, the temporary file is gone and the
// previous output is as it was.
TEST_F(CliFiles, AFullDiskIsReportedAndLeavesThePreviousOutput) {
  struct Case {
    const char* out;
    const char* command;
    unsigned long limit;
  } cases[] = {
      {"IN.LAY", "resave", 200},  // Save: the layout holds more than 300 bytes
      {"OUT.png", "render", 4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    std::string in = Write("IN.LAY", fx::SmallLayout());
    const std::string previous = std::string(c.out) == "IN.LAY" ? fx::SmallLayout() : "previous";
    std::string out = Write(c.out, previous);
    const std::string args = std::string(c.command) + " " + in + " -o " + out;
    // The child reports the exit status and whether the message was 112 with a description.
    int status = platform::InChildWithFileSizeLimit(c.limit, [&] {
      CliRun r = RunTesselCli(args);
      std::string head = "ZEDRIX  - 112: " + out + " ";
      bool described = Contains(r.err, head) && !Contains(r.err, head + " ");
      return r.status + (described ? 10 : 0);
    });
    EXPECT_EQ(status, 11);
    EXPECT_EQ(platform::ReadWholeFile(out).value_or(""), previous);
    std::vector<std::string> entries{"IN.LAY"};
    if (out != in) entries.push_back(c.out);
    EXPECT_EQ(Entries(), entries);
    if (out != in) platform::DeleteFile(out);
  }
}

// The picture never replaces the drawing it was made from, under any spelling of its name.
TEST_F(CliFiles, RenderRefusesToWriteOverItsInput) {
  std::string in = Write("IN.LAY", fx::SmallLayout());
  ASSERT_EQ(::symlink(in.c_str(), (dir_ + "LINK.png").c_str()), 0);
  for (const std::string& out : {in, dir_ + "./IN.LAY", dir_ + "LINK.png"}) {
    SCOPED_TRACE(out);
    CliRun r = RunTesselCli("render " + in + " -o " + out);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(Contains(r.err, "ZEDRIX  - 206: Die Datei " + out)) << r.err;
    EXPECT_EQ(platform::ReadWholeFile(in).value_or(""), fx::SmallLayout());
  }
  CliRun ok = RunTesselCli("render " + in + " -o " + dir_ + "OUT.png");
  EXPECT_EQ(ok.status, 0) << ok.err;
  std::string png = platform::ReadWholeFile(dir_ + "OUT.png").value_or("");
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
}

}  // namespace
