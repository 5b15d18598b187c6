// tessel-cli dump of parameter set files, made field by field here, run as a user runs it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>

#include "platform/files.h"
#include "platform/testsupport/byte_fields.h"
#include "platform/testsupport/run_cli.h"

namespace {

// Deriving from ByteFields<Bytes> lets the base's calls return Bytes, so tableHead and entryHead
// can be chained among them.
struct Bytes : platform::ByteFields<Bytes> {
  Bytes& tableHead(unsigned all, unsigned kcnt, int kid, const std::string& ext, const std::string& name) {
    return u16(all).u16(kcnt).i32(kid).field(ext, 5).field(name, 80);
  }
  Bytes& entryHead(int kid, unsigned ktyp, unsigned parTabNr, unsigned pcnt, unsigned icnt, const std::string& name) {
    return i32(kid).u16(ktyp).u16(parTabNr).u16(pcnt).u16(icnt).field(name, 9);
  }
};

// A layout's set: a block with two parameters and one start value, and a macro instance.
std::string LayoutSet() {
  Bytes b;
  b.field("PARAMETERDATEI", 15).field("Versuch 3", 30).tableHead(1, 2, 0, "", "");
  // pcnt 2 calls for two values and then two names, icnt 1 for one start value; a count changed
  // here needs its fields changed too.
  b.entryHead(4, 1, 0, 2, 1, "PT1").field("2", 4);
  b.field("1.5", 17).field("0.25", 17);          // values
  b.field("Verst\xE4rkung", 25).field("T1", 25);  // names, Windows-1252
  b.field("-3", 17);                             // start value
  // With both counts 0 no parameter fields follow. The macro's own table head comes directly
  // after, and ParTabNr 1 is its index, the layout's head being 0.
  b.entryHead(7, 2, 1, 0, 0, "REGLER").tableHead(0, 0, 7, ".M02", "/home/ing/REGLER");
  return b.b;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The process id keeps test runs at the same time from using one another's files.
std::string Temp(const std::string& name) {
  return ::testing::TempDir() + "tessel_parfile_" + std::to_string(::getpid()) + "_" + name;
}

TEST(ParFileCli, DumpListsEveryFieldOfEverySetFile) {
  // The same bytes go under every name. set.bin shows that the contents are enough when the
  // extension says nothing.
  for (const char* name : {"A.LPR", "A.L00", "A.L09", "M.MPR", "M.M05", "set.bin"}) {
    SCOPED_TRACE(name);
    std::string path = Temp(name);
    ASSERT_TRUE(platform::WriteFileAtomically(path, LayoutSet()));
    platform::CliRun r = platform::RunTesselCli("dump " + path);
    EXPECT_EQ(r.status, 0) << r.err;
    // Each part is searched for on its own, so the order of the lines is not checked. The ä was
    // stored as the single byte E4 and must come out as C3 A4.
    for (const char* part : {
             "comment \"Versuch 3\"",
             "table head 0  All 1  kcnt 2  kid 0  tabext \"\"  tabname \"\"",
             "table head 1  All 0  kcnt 0  kid 7  tabext \".M02\"  tabname \"/home/ing/REGLER\"",
             "entry 0  kid 4  ktyp 1 block  ParTabNr 0  pcnt 2  icnt 1  name \"PT1\"",
             "  AbtastText \"2\"",
             "  param 0  value \"1.5\"  name \"Verst\xC3\xA4rkung\"",
             "  param 1  value \"0.25\"  name \"T1\"",
             "  input 0  start value \"-3\"",
             "entry 1  kid 7  ktyp 2 macro  ParTabNr 1  pcnt 0  icnt 0  name \"REGLER\"",
         })
      EXPECT_TRUE(Contains(r.out, part)) << part << "\n" << r.out;
    platform::DeleteFile(path);
  }
}

TEST(ParFileCli, JsonDumpCarriesTheSameFields) {
  std::string path = Temp("J.LPR");
  ASSERT_TRUE(platform::WriteFileAtomically(path, LayoutSet()));
  platform::CliRun r = platform::RunTesselCli("dump --json " + path);
  ASSERT_EQ(r.status, 0) << r.err;
  QJsonParseError perr;
  QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &perr).object();
  ASSERT_EQ(perr.error, QJsonParseError::NoError) << r.out;
  EXPECT_EQ(o["kind"].toString(), "parameter set");
  EXPECT_EQ(o["comment"].toString(), "Versuch 3");
  EXPECT_EQ(o["heads"].toArray().size(), 2);
  EXPECT_EQ(o["heads"].toArray()[1].toObject()["tabname"].toString(), "/home/ing/REGLER");
  QJsonObject block = o["entries"].toArray()[0].toObject();
  EXPECT_EQ(block["AbtastText"].toString(), "2");
  EXPECT_EQ(block["parameters"].toArray()[0].toObject()["name"].toString(), QString::fromUtf8("Verstärkung"));
  EXPECT_EQ(block["startValues"].toArray()[0].toString(), "-3");
  EXPECT_EQ(o["entries"].toArray()[1].toObject()["ktyp"].toInt(), 2);
  platform::DeleteFile(path);
}

// The reader's own messages: another identifier is 326, a cut file 13.
TEST(ParFileCli, RefusedFilesShowTheReadersMessage) {
  std::string wrong = LayoutSet();
  // Only the first byte differs, so nothing but the identifier can cause the refusal.
  wrong[0] = 'X';
  // The cut at 160 falls inside the first entry: identifier and comment take 15 + 30 = 45 bytes,
  // the table head 2 + 2 + 4 + 5 + 80 = 93 and the entry head 4 + 2 + 2 + 2 + 2 + 9 = 21, together
  // 159. One byte of the next field is left.
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"another identifier", wrong, "ZEDRIX  - 326: Diese Datei ist keine Parameter-Datei !"},
      {"cut short", LayoutSet().substr(0, 160), "ZEDRIX  - 13: Die Datei "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The extension .L01 lets even the file with the wrong identifier reach the reader, so the
    // status is 1 and not the 2 of an unknown file.
    std::string path = Temp("R.L01");
    ASSERT_TRUE(platform::WriteFileAtomically(path, c.bytes));
    platform::CliRun r = platform::RunTesselCli("dump " + path);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(Contains(r.err, c.message)) << r.err;
    platform::DeleteFile(path);
  }
}

}  // namespace
