// tessel-cli dump and export of measured-value files made here byte by byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/testsupport/run_cli.h"
#include "valfile/tests/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using valtest::Double;

// Two sets: "PT1" (id 3) with two tuples, "A,B" (id 4) with one.
std::string SmallFile() {
  // Tuples follow the headers in rotation over the sets: set 3 gets (0, 0.1), set 4 gets (0,
  // -2.5), then set 3 gets (0.1, 1e-300). The counts 2 and 1 in the headers have to match this
  // order.
  std::string b = valtest::FileStart(2);
  b += valtest::PairHeader(3, "Zeitfunktion", "PT1", "Zeit t", 2);
  b += valtest::PairHeader(4, "A,B", "", "", 1);
  for (double d : {0.0, 0.1, 0.0, -2.5, 0.1, 1e-300}) Double(b, d);
  return b;
}

class ValfileCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's directory.
    dir_ = fs::temp_directory_path() / ("valfile_cli_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    dat_ = (dir_ / "SAVEDAT.DAT").string();
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // the tool opens it.
    std::ofstream(dat_, std::ios::binary) << SmallFile();
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  std::string dat_;
};

TEST_F(ValfileCli, ExportWritesOneColumnPairPerSetWithRoundTripNumbers) {
  std::string csv = (dir_ / "out.csv").string();
  platform::CliRun r = platform::RunTesselCli("export " + dat_ + " -o " + csv);
  ASSERT_EQ(r.status, 0) << r.err;
  std::ifstream in(csv);
  std::string text(std::istreambuf_iterator<char>(in), {});
  // Set 4 has one tuple, so its two cells in the second row stay empty. Its label holds a comma,
  // hence the quotes around its headings.
  EXPECT_EQ(text,
            "Zeit t (Zeitfunktion PT1 ID 3),Zeitfunktion PT1 ID 3,\"x (A,B ID 4)\",\"A,B ID 4\"\n"
            "0,0.1,0,-2.5\n"
            "0.1,1e-300,,\n");
}

TEST_F(ValfileCli, DumpListsEveryTuple) {
  platform::CliRun r = platform::RunTesselCli("dump " + dat_);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("measured-value file: 2 sets"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("created 24.12.2026 16:30"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("    1: 0.1 1e-300"), std::string::npos) << r.out;
  platform::CliRun j = platform::RunTesselCli("dump --json " + dat_);
  ASSERT_EQ(j.status, 0) << j.err;
  // In the file the other set's tuple lies between these two; finding them side by side shows that
  // the rotation was undone.
  EXPECT_NE(j.out.find("\"values\":[[0,0.1],[0.1,1e-300]]"), std::string::npos) << j.out;
}

TEST_F(ValfileCli, ExportRefusals) {
  std::string cut = (dir_ / "CUT.DAT").string();
  // The second header spans bytes 472 to 838, so a cut at 600 falls inside it.
  std::ofstream(cut, std::ios::binary) << SmallFile().substr(0, 600);
  struct Case {
    const char* name;
    std::string args;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {"no output", "export " + dat_, 2, "usage:"},
      {"cut file", "export " + cut + " -o " + (dir_ / "x.csv").string(), 1, "keine g\xC3\xBCltige"},
      {"output is the input", "export " + dat_ + " -o " + dat_, 1, "Zugriff"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::CliRun r = platform::RunTesselCli(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << r.err;
  }
  // The last case names the input as its own output; the refusal must come before a byte of it is
  // changed.
  std::ifstream in(dat_, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), SmallFile());
}

}  // namespace
