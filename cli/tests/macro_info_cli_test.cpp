// tessel-cli macro-info on macro files written byte by byte here, run as a user runs it: what the
// macro information dialog shows, and its refusals.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>
#include <vector>

#include "documents/tests/makroview_fixtures.h"
#include "editor/tests/layfile_fixtures.h"
#include "platform/files.h"
#include "platform/testsupport/run_cli.h"
#include "platform/testsupport/temp_dir.h"

namespace {

// One input symbol and one output symbol with their pins.
fx::Bytes OneInOneOut() {
  // Each directory pair holds a count and a position: two pins fill 61 to 99, two symbols 99 to
  // 127, and an empty section repeats the position where the next one starts. The records also
  // refer to each other, pin 1 to symbol 11 and back, pin 2 to symbol 12 and back, so change their
  // numbers together.
  return fx::Signature() + fx::Directory({{2, 61}, {0, 99}, {0, 99}, {2, 99}, {0, 127}, {0, 127}}) +
         fx::Pin(1, 100, 10, 117, 19, 0x69, 11, 0) + fx::Pin(2, 300, 10, 317, 19, 0x60, 0, 12) +
         fx::Symbol(11, 80, 0, 103, 23, 0, 1, 1) + fx::Symbol(12, 320, 0, 343, 23, 1, 1, 2);
}

// Every test starts in its own directory with REGLER.MAK alone; a registry, REGLER.MID, exists
// there only once a test or a command it runs has written it.
class MacroInfoCli : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs without its macro.
  void SetUp() override { ASSERT_TRUE(platform::WriteFileAtomically(path("REGLER.MAK"), OneInOneOut())); }
  std::string path(const std::string& name) const { return tmp.dir() + name; }
  platform::TempDir tmp{"macroinfo"};
};

TEST_F(MacroInfoCli, AMacroNoLayoutUsesHasNoLayouts) {
  // With no REGLER.MID beside the macro, the answer is a count of 0 and success, not an error.
  platform::CliRun r = platform::RunTesselCli("macro-info " + path("REGLER.MAK"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "macro file: " + path("REGLER.MAK") + "\nused in 0 layout files\n");
  EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST_F(MacroInfoCli, AUsedMacroListsItsLayoutsSorted) {
  // Z stands before A, so output in file order would fail. The values 1 and 3 are not added up:
  // two entries give 2 layouts, not 4.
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
  // Fatal, because indexing the array below needs both elements to be there.
  ASSERT_EQ(paths.size(), 2);
  EXPECT_EQ(paths[0].toString(), "/work/A.LAY");
  EXPECT_EQ(paths[1].toString(), "/work/Z.LAY");
}

TEST_F(MacroInfoCli, RefusalsAreTheDialogsMessages) {
  ASSERT_TRUE(platform::WriteFileAtomically(path("LEER.MAK"), fx::Signature() + fx::Directory({{0, 61}, {0, 61}, {0, 61}, {0, 61}, {0, 61}, {0, 61}})));
  // These are the bytes accepted as REGLER.MAK, so only the extension can cause the refusal.
  ASSERT_TRUE(platform::WriteFileAtomically(path("REGLER.LAY"), OneInOneOut()));
  // Status 1 goes with a file that is refused, 2 with a wrong number of arguments.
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

// Saving layouts with tessel-cli keeps the macro's registry as the program's saving does, and a
// used macro is not saved over: each step's registry bytes as they must stand afterwards.
TEST_F(MacroInfoCli, ResaveKeepsTheUsageRegistry) {
  const std::string dir = tmp.dir();
  const std::string makro = platform::ReadWholeFile(path("REGLER.MAK")).value_or("");
  // Written directly rather than by resave, so L.LAY itself never appears in the expected
  // registry.
  ASSERT_TRUE(platform::WriteFileAtomically(path("L.LAY"), mvfx::LayoutWithMakro("REGLER", dir)));
  // Builds the whole expected file, so the order of the keys counts: A.LAY and B.LAY give
  // LAYCOUNTER=2, then one line each ending in =1.
  auto registry = [&dir](std::vector<const char*> keys) {
    std::string r = "[ZEDRIX - Makrobenutzung]\r\nLAYCOUNTER=" + std::to_string(keys.size()) + "\r\n";
    for (const char* k : keys) r += dir + k + "=1\r\n";
    return r;
  };
  // The steps share one directory and depend on their order: the second reads the A.LAY that the
  // first saved, the third the B.LAY of the second.
  struct Step {
    const char* what;
    std::string args;
    int status;
    std::string message;  // in standard error
    std::string registry;
  } steps[] = {
      {"save as a new file registers it", "L.LAY -o A.LAY", 0, "", registry({"A.LAY"})},
      {"save as another new file adds it", "A.LAY -o B.LAY", 0, "", registry({"A.LAY", "B.LAY"})},
      {"save onto its own file changes no count", "B.LAY -o B.LAY", 0, "", registry({"A.LAY", "B.LAY"})},
      {"the used macro is not saved over", "REGLER.MAK -o REGLER.MAK", 1, "ZEDRIX  - 207", registry({"A.LAY", "B.LAY"})},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    std::string args = s.args;
    // Puts the directory before each word that is not an option: "L.LAY -o A.LAY" gets it twice,
    // and -o stays as it is.
    for (size_t at = 0; (at = args.find_first_not_of(' ', at)) != std::string::npos; at = args.find(' ', at)) {
      if (args[at] == '-') continue;
      args.insert(at, dir);
      // Steps over the inserted text, so the search for the next blank goes on in the original
      // word.
      at += dir.size();
    }
    platform::CliRun r = platform::RunTesselCli("resave " + args);
    EXPECT_EQ(r.status, s.status) << r.err;
    // An empty message demands a silent standard error, not just any text.
    if (s.message.empty()) EXPECT_TRUE(r.err.empty()) << r.err;
    else EXPECT_NE(r.err.find(s.message), std::string::npos) << r.err;
    // The substitute text keeps a registry that was never created apart from an empty one.
    EXPECT_EQ(platform::ReadWholeFile(path("REGLER.MID")).value_or("(none)"), s.registry);
  }
  // Neither the registrations nor the refused last step may change a byte of the macro.
  EXPECT_EQ(platform::ReadWholeFile(path("REGLER.MAK")).value_or(""), makro);
}

}  // namespace
