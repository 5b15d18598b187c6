// tessel-cli macro-info on macro files written byte by byte here, run as a user runs it: what the
// macro information dialog shows, and its refusals.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>

#include "editor/tests/layfile_fixtures.h"
#include "platform/files.h"
#include "platform/testsupport/run_cli.h"
#include "platform/testsupport/temp_dir.h"

namespace {

// One input symbol and one output symbol with their pins.
fx::Bytes OneInOneOut() {
  return fx::Signature() + fx::Directory({{2, 61}, {0, 99}, {0, 99}, {2, 99}, {0, 127}, {0, 127}}) +
         fx::Pin(1, 100, 10, 117, 19, 0x69, 11, 0) + fx::Pin(2, 300, 10, 317, 19, 0x60, 0, 12) +
         fx::Symbol(11, 80, 0, 103, 23, 0, 1, 1) + fx::Symbol(12, 320, 0, 343, 23, 1, 1, 2);
}

class MacroInfoCli : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::WriteFileAtomically(path("REGLER.MAK"), OneInOneOut())); }
  std::string path(const std::string& name) const { return tmp.dir() + name; }
  platform::TempDir tmp{"macroinfo"};
};

TEST_F(MacroInfoCli, AMacroNoLayoutUsesHasNoLayouts) {
  platform::CliRun r = platform::RunTesselCli("macro-info " + path("REGLER.MAK"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "macro file: " + path("REGLER.MAK") + "\nused in 0 layout files\n");
  EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST_F(MacroInfoCli, AUsedMacroListsItsLayoutsSorted) {
  ASSERT_TRUE(platform::WriteFileAtomically(
      path("REGLER.MID"), "[ZEDRIX - Makrobenutzung]\r\nLAYCOUNTER=2\r\n/work/Z.LAY=1\r\n/work/A.LAY=3\r\n"));
  platform::CliRun r = platform::RunTesselCli("macro-info " + path("REGLER.MAK"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "macro file: " + path("REGLER.MAK") + "\nused in 2 layout files\n  /work/A.LAY\n  /work/Z.LAY\n");

  r = platform::RunTesselCli("macro-info --json " + path("REGLER.MAK"));
  ASSERT_EQ(r.status, 0) << r.err;
  QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
  EXPECT_EQ(o["kind"].toString(), "macro info");
  EXPECT_EQ(o["file"].toString().toStdString(), path("REGLER.MAK"));
  EXPECT_EQ(o["layouts"].toInt(), 2);
  QJsonArray paths = o["paths"].toArray();
  ASSERT_EQ(paths.size(), 2);
  EXPECT_EQ(paths[0].toString(), "/work/A.LAY");
  EXPECT_EQ(paths[1].toString(), "/work/Z.LAY");
}

TEST_F(MacroInfoCli, RefusalsAreTheDialogsMessages) {
  ASSERT_TRUE(platform::WriteFileAtomically(path("LEER.MAK"), fx::Signature() + fx::Directory({{0, 61}, {0, 61}, {0, 61}, {0, 61}, {0, 61}, {0, 61}})));
  ASSERT_TRUE(platform::WriteFileAtomically(path("REGLER.LAY"), OneInOneOut()));
  struct Case {
    const char* name;
    std::string args, message;
    int status;
  } cases[] = {
      {"missing", path("FEHLT.MAK"), "2", 1},
      {"no symbol", path("LEER.MAK"), "209", 1},
      {"a layout's extension", path("REGLER.LAY"), "205", 1},
      {"no file", "", "usage", 2},
      {"two files", path("REGLER.MAK") + " " + path("REGLER.MAK"), "usage", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::CliRun r = platform::RunTesselCli("macro-info " + c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

}  // namespace
