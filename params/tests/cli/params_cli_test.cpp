// tessel-cli params: listing a set, changing it from a script, a new set from a layout; and the
// changed value as a later open of the set in the program and a later simulation see it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "editor/datamod.h"
#include "params/formdlg.h"
#include "params/formfile.h"
#include "params/parsets.h"
#include "platform/files.h"
#include "platform/testsupport/byte_fields.h"
#include "platform/testsupport/run_cli.h"
#include "platform/testsupport/scripted_responder.h"
#include "translator/tests/drawing_builder.h"
#include "translator/workfiles.h"
#include "valfile/valreader.h"

namespace {

// Builds the bytes of a numbered set file in order: the head first, then one entry per block. The
// third and fourth 16-bit numbers of an entry are its parameter and input counts (PT1 2 and 1, SIN
// 0 and 1), so they must agree with the 17-byte value fields that follow.
struct Bytes : platform::ByteFields<Bytes> {
  Bytes& head(const std::string& comment, unsigned kcnt, const std::string& base) {
    // The length 15 takes in the string's closing NUL, as the word itself has 14 letters. The head
    // comes to 15 + 30 + 93 = 138 bytes, a sum that an offset in a test below relies on.
    raw(std::string("PARAMETERDATEI", 15)).field(comment, 30);
    return u16(0).u16(kcnt).i32(0).field(".LPR", 5).field(base, 80);
  }
  Bytes& pt1(int32_t kid, const std::string& k, const std::string& abtast, const std::string& in) {
    i32(kid).u16(1).u16(0).u16(2).u16(1).field("PT1", 9).field(abtast, 4).field(k, 17).field("0", 17);
    // Both values come before both names here, and the input's start value is last. The form file
    // further down pairs each value with its name instead.
    return field("Verstaerkung K", 25).field("RESERVIERT", 25).field(in, 17);
  }
  Bytes& sin(int32_t kid, const std::string& in) {
    return i32(kid).u16(1).u16(0).u16(0).u16(1).field("SIN", 9).field("3", 4).field(in, 17);
  }
};

// Gives each test a directory of its own with a two-entry set TEST.L00 for the command line
// program to work on. The bytes stay in `set`, so a test can show that a refused command left the
// file as it was.
class ParamsCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tessel-paramscli-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = std::string(pattern) + "/";
    set = Bytes{};
    set.head("Versuch", 2, dir + "TEST").sin(3, "0").pt1(7, "1", "1", "0.5");
    ASSERT_TRUE(platform::WriteFileAtomically(dir + "TEST.L00", set.b));
  }
  void TearDown() override {
    // rmdir takes just an empty directory, so the files go first, including those the program
    // wrote.
    for (const std::string& n : platform::ListDirectory(dir)) platform::DeleteFile(dir + n);
    rmdir(dir.c_str());
  }
  platform::CliRun Params(const std::string& options) {
    // The path is quoted here, but the options are passed as given, so a caller has to quote a
    // value that contains blanks.
    return platform::RunTesselCli("params '" + dir + "TEST.L00' " + options);
  }
  // An unreadable file gives an empty text, so the caller's comparison fails instead of reading an
  // empty optional.
  std::string Read() { return platform::ReadWholeFile(dir + "TEST.L00").value_or(""); }
  std::string dir;
  Bytes set;
};

}  // namespace

TEST_F(ParamsCliTest, ListsEveryEntryWithItsValues) {
  platform::CliRun r = Params("");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "parameter set " + dir + "TEST.L00: \"Versuch\", 2 entries\n"
                   "id 3  SIN  sampling 3\n"
                   "  input 1 = 0\n"
                   "id 7  PT1  sampling 1\n"
                   "  parameter 1  Verstaerkung K = 1\n"
                   "  parameter 2  RESERVIERT = 0  (not shown in the form)\n"
                   "  input 1 = 0.5\n");
}

TEST_F(ParamsCliTest, ChangesGoThroughTheFormDialogsChecks) {
  // One call carries four changes to two entries. The last value is typed with blanks and is
  // expected in the file as "1e2".
  platform::CliRun r = Params("--set 7:1=2.5 --sampling 7=4 --start 3:1=-1 --start 7:1=' 1 e2'");
  ASSERT_EQ(r.status, 0) << r.err;
  Bytes want;
  want.head("Versuch", 2, dir + "TEST").sin(3, "-1").pt1(7, "2.5", "4", "1e2");
  EXPECT_EQ(Read(), want.b);
  // By name as well.
  ASSERT_EQ(Params("--set '7:Verstaerkung K=3'").status, 0);
  // The offset skips the head (138 bytes), the SIN entry (42), and the PT1 entry's id (4) and its
  // counts, name and sampling text (21). Byte 205 is therefore where the first PT1 value starts.
  EXPECT_EQ(Read().substr(15 + 30 + 93 + 42 + 21 + 4, 4), std::string("3\0\0\0", 4));
}

TEST_F(ParamsCliTest, AnInvalidChangeChangesNothing) {
  struct Case {
    const char* options;
    int status;
    const char* err;
  };
  // Status 1 stands for a change the set refuses, status 2 for an option that can't be parsed. The
  // first case puts a valid change before an invalid one, so the valid one must not reach the file
  // either. Parameter 2 of block 7 is the RESERVIERT one: it is listed, but can't be set.
  const Case cases[] = {
      {"--set 7:1=2.5 --set 7:1=abc", 1, "Block PT1 (ID 7): Parameter 1 \"abc\""},
      {"--set 7:1=1,5", 1, "310"},
      {"--set 7:1=1234567890123456", 1, "310"},
      {"--sampling 7=0", 1, "Abtastvielfaches \"0\""},
      {"--sampling 7=100", 1, "310"},
      {"--set 7:2=1", 1, "kein Parameter 2"},
      {"--set 3:1=1", 1, "kein Parameter 1"},
      {"--start 7:2=1", 1, "kein Eingang 2"},
      {"--set 9:1=1", 1, "kein Block mit der ID 9"},
      {"--set 7=1", 2, "--set needs ID:WHAT=VALUE"},
      {"--sampling x=1", 2, "--sampling needs ID=N"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    platform::CliRun r = Params(c.options);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    EXPECT_EQ(Read(), set.b);
  }
}

TEST_F(ParamsCliTest, DefaultSetsAndForeignFilesAreRefused) {
  // The content is that of a good set, so the refusal comes from the extension alone.
  ASSERT_TRUE(platform::WriteFileAtomically(dir + "TEST.LPR", set.b));
  platform::CliRun r = platform::RunTesselCli("params '" + dir + "TEST.LPR' --set 7:1=2");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("331"), std::string::npos);
  ASSERT_TRUE(platform::WriteFileAtomically(dir + "TEST.L01", "PARAMETERDATEX"));
  r = platform::RunTesselCli("params '" + dir + "TEST.L01'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("326"), std::string::npos);
  r = platform::RunTesselCli("params '" + dir + "TEST.L05'");
  EXPECT_EQ(r.status, 2);
}

// What the script changed is what the program shows when it opens the set.
TEST_F(ParamsCliTest, TheProgramOpensTheChangedValue) {
  ASSERT_EQ(Params("--set 7:1=2.5").status, 0);
  const char* programDir = std::getenv("TESSEL_PROGRAM_DIR");
  ASSERT_NE(programDir, nullptr);
  FormFile() = FormFileState{};
  // The forms of this set as the form file of the test.
  Bytes forms;
  forms.raw(std::string("FORMULARDATEI", 14)).u16(2);
  // The size counts what follows it: 8 bytes for the sampling text and two counts, 17 for the one
  // start value, and 17 + 25 = 42 for each parameter's value and name. The input count precedes
  // the parameter count, the reverse of a set entry.
  forms.field("PT1", 9).u16(8 + 17 + 2 * 42).field("1", 4).u16(1).u16(2).field("0.5", 17);
  forms.field("1", 17).field("Verstaerkung K", 25).field("0", 17).field("RESERVIERT", 25);
  forms.field("SIN", 9).u16(8 + 17).field("3", 4).u16(1).u16(0).field("0", 17);
  ASSERT_TRUE(platform::WriteFileAtomically(dir + "PANELS.FRM", forms.b));
  FormFile().FormPath = dir + "PANELS.FRM";
  ASSERT_EQ(READFORMTAB(FormFile().FormPath), 0);

  testdraw::DrawingBuilder drawing;
  // The blocks match the set's entries in id and type, so opening the set has nothing to bring up
  // to date and shows no box, as checked at the end.
  drawing.Block(3, "SIN", 1, 1);
  drawing.Block(7, "PT1", 1, 1);
  DataMod().layout = drawing.layout;
  WorkFileHooks wh;
  wh.openDirectory = [this] { return dir; };
  SetWorkFileHooks(wh);
  INIT_FILENEW();
  SETLOADFILENAME("TEST", 0);
  SETPARTABEXIST(1);
  SetParFile(0);
  ParSetHooks ph;
  ph.openDirectory = [this] { return dir; };
  ph.layout = [&drawing] { return drawing.layout; };
  ph.selectedObject = [](uint16_t& id) {
    id = 7;
    return 1;
  };
  SetParSetHooks(ph);
  platform::ScriptedResponder responder;
  // Presses the first set button, which is row 0 and so the result expected from GETPARAMETERFILE.
  responder.onDialog([](platform::ModalDialog& d) { d.command(PARFILEDLG_BUTTON); });
  ASSERT_EQ(GETPARAMETERFILE(), 0);
  std::string shown;
  responder.onDialog([&shown](platform::ModalDialog& d) {
    shown = d.itemText(FORMDLG_PARWERT);
    d.command(2);
  });
  SETPARAMSET();
  EXPECT_EQ(shown, "2.5");
  EXPECT_TRUE(responder.boxes.empty());
  // The set is released while the hooks are still in place. They refer to `drawing` and the
  // fixture, so they are cleared before those go out of scope.
  QUERYFREEPARTAB();
  DataMod().layout = Layout{};
  SetParSetHooks({});
  SetWorkFileHooks({});
}

// A new numbered set of the example layout, changed by the script, is what the simulation runs.
TEST_F(ParamsCliTest, ANewSetChangedByTheScriptIsWhatTheSimulationRuns) {
  const char* src = std::getenv("TESSEL_SOURCE_DIR");
  ASSERT_NE(src, nullptr);
  // Works on a copy, so the new set and the result file land in the test's directory and are
  // removed with it.
  ASSERT_TRUE(platform::WriteFileAtomically(dir + "REGELK.LAY", *platform::ReadWholeFile(std::string(src) + "/examples/REGELK.LAY")));
  std::string lay = "'" + dir + "REGELK.LAY'";
  platform::CliRun r = platform::RunTesselCli("params " + lay + " --new 2 --comment 'Hoher Sprung'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "wrote " + dir + "REGELK.L02\n");
  r = platform::RunTesselCli("params " + lay + " --new 2");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("206"), std::string::npos) << "an existing set is never replaced";
  // The step of the example (block 2) jumps to 3 instead of 1.
  r = platform::RunTesselCli("params '" + dir + "REGELK.L02' --set 2:1=3");
  ASSERT_EQ(r.status, 0) << r.err;
  // Here --set takes the number of a set, whereas in the params command it takes ID:WHAT=VALUE.
  r = platform::RunTesselCli("simulate " + lay + " -D 5 -W 0.1 --set 2 --record 5 --out HOCH.DAT --yes");
  ASSERT_EQ(r.status, 0) << r.err;
  valfile::MeasuredValueFile f;
  ASSERT_EQ(valfile::ReadMeasuredValueFile(dir + "HOCH.DAT", f), 0);
  ASSERT_EQ(f.sets.size(), 1u);
  // The PT1 follows the higher step: past the old step's height.
  EXPECT_GT(f.sets[0].value(f.sets[0].header.Count - 1, 1), 1.5L);
}
