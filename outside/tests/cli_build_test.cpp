// tessel-cli translate and build on layouts in directories whose names hold blanks, quotes and
// '$', and whose own names hold what the file-name rules allow ('$', '\'', '-'): every path
// reaches the translator, the make tool and the compiler as it is.
#include <gtest/gtest.h>
#include <unistd.h>

#include "editor/layfile.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/progdir.h"
#include "translator/tests/drawing_builder.h"

namespace {

// The tests save a small layout, run tessel-cli on it as a separate process and check its exit
// status, its output and the files left beside the layout. WriteLayout makes the input and Cli
// runs the program, keeping what it printed in output until the next call. Every test has its own
// temporary directory, whose name would change if a shell expanded or split it.
class CliBuildTest : public ::testing::Test {
 public:
  void SetUp() override {
    char tmpl[] = "/tmp/tessel cli \"x\" $HOME-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = std::string(tmpl) + "/";
  }
  void TearDown() override {
    for (const std::string& n : platform::ListDirectory(dir)) platform::DeleteFile(dir + n);
    ::rmdir(dir.c_str());
  }
  // SPRUNG -> PT1 -> IP_DAU, written as the editor saves a layout.
  void WriteLayout(const std::string& path) {
    testdraw::DrawingBuilder d;
    d.Block(10, "SPRUNG", 0, 1);
    d.Block(20, "PT1", 1, 1);
    d.Block(30, "IP_DAU", 1, 0);
    d.Line(40, 11, 21);
    d.Line(41, 22, 31);
    platform::File f = platform::File::Create(path);
    ASSERT_TRUE(f);
    ASSERT_EQ(WriteSignature(f), 0);
    // The signature goes in front of the layout, so the two writes have to stay in this order.
    ASSERT_EQ(WRITELAYOUT(f, d.layout), 0);
    ASSERT_TRUE(f.close());
  }
  int Cli(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"tessel-cli"};
    argv.insert(argv.end(), args.begin(), args.end());
    platform::StartOptions opt;
    opt.outputFile = dir + "cli.out";
    platform::DeleteFile(opt.outputFile);
    platform::ProgramId id = platform::StartProgram(platform::ProgramDirectory() + "tessel-cli", argv, opt);
    // -1 marks a program that did not start; output then still holds the text of the call before.
    if (id == 0) return -1;
    int status = platform::WaitProgram(id);
    auto text = platform::ReadWholeFile(opt.outputFile);
    output = text ? *text : "";
    platform::DeleteFile(opt.outputFile);
    return status;
  }
  std::string dir, output;
};

TEST_F(CliBuildTest, TranslateWritesTheFilesBesideTheLayout) {
  const std::string name = "MY$LAY1";
  WriteLayout(dir + name + ".LAY");
  ASSERT_EQ(Cli({"translate", dir + name + ".LAY"}), 0) << output;
  for (const char* ext : {".LC", ".LST", ".LSG", ".LPR"}) EXPECT_TRUE(platform::FileExists(dir + name + ext)) << ext;
  auto text = platform::ReadWholeFile(dir + name + ".LC");
  ASSERT_TRUE(text);
  // The dollar sign has to reach the include line as it is, since the header's name is matched
  // letter by letter.
  EXPECT_NE(text->find("#include \"MY$LAY1.H\"\n"), std::string::npos);
}

TEST_F(CliBuildTest, BuildRunsTheMakeToolAndWaitsForIt) {
  for (const std::string name : {"MY$LAY1", "Q'UOTE"}) {
    SCOPED_TRACE(name);
    WriteLayout(dir + name + ".LAY");
    // Both variants are built from one layout in turn, so the second build has to cope with the
    // files of the first.
    ASSERT_EQ(Cli({"build", dir + name + ".LAY", "blmsim"}), 0) << output;
    EXPECT_TRUE(platform::FileExists(dir + name + ".DLL"));
    ASSERT_EQ(Cli({"build", dir + name + ".LAY", "dosexe"}), 0) << output;
    ASSERT_TRUE(platform::FileExists(dir + name + ".EXE"));
    platform::StartOptions opt;
    opt.outputFile = dir + "run.csv";
    platform::DeleteFile(opt.outputFile);
    platform::ProgramId id = platform::StartProgram(dir + name + ".EXE", {name, "1", "0.25"}, opt);
    ASSERT_NE(id, 0);
    EXPECT_EQ(platform::WaitProgram(id), 0);
    auto csv = platform::ReadWholeFile(opt.outputFile);
    ASSERT_TRUE(csv);
    // A duration of 1 with step 0.25 gives four rows, and the end time itself is not printed. With
    // no output marked for saving, only the time column remains.
    EXPECT_EQ(*csv, "t\n0\n0.25\n0.5\n0.75\n") << "no output is recorded";
  }
}

TEST_F(CliBuildTest, AFailedBuildShowsTheErrorFile) {
  WriteLayout(dir + "MY-LAY.LAY");
  // Host entries are named after the layout, which must then be a C identifier.
  EXPECT_EQ(Cli({"build", dir + "MY-LAY.LAY", "hostsim"}), 1);
  EXPECT_NE(output.find("MY-LAY.DLL not built: the host entries need"), std::string::npos) << output;
  EXPECT_FALSE(platform::FileExists(dir + "my lay.DLL"));
  // An unknown variant and a missing layout both give 2, apart from the 1 of a build that failed.
  EXPECT_EQ(Cli({"build", dir + "MY-LAY.LAY", "nonsense"}), 2);
  EXPECT_EQ(Cli({"build", dir + "missing.LAY", "blmsim"}), 2);
}

}  // namespace
