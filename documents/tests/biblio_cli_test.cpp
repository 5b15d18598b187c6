// tessel-cli dump on block libraries, run as a user runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "platform/testsupport/run_cli.h"

namespace {

using Result = platform::CliRun;
// Exit status, standard output and standard error come back as separate fields, so a test can
// demand that a refused file leaves the output empty while its message stands in err.
Result RunCli(const std::string& args) { return platform::RunTesselCli(args); }

// Returns the path even when writing fails: EXPECT_TRUE records the failure and the test goes on.
// The tests share one temporary directory, so each passes a file name of its own.
std::string Write(const std::string& name, const std::string& bytes) {
  std::string path = platform::JoinPath(testing::TempDir(), name);
  EXPECT_TRUE(platform::WriteFileAtomically(path, bytes));
  return path;
}

// \xFC is the single Latin-1 byte of a small u with umlaut; both dumps are expected to give it as
// the two UTF-8 bytes C3 BC. Capacity 3 with two entries keeps capacity and block count apart in
// the results.
const char kLibrary[] =
    "MODELCOUNTER 3\r\n"
    "BITMAP impuls.bmp \"Impuls \xFC\"\r\nOUT 1 R2 \"y\"\r\n"
    "BITMAP foo\r\nIN 1 L1\r\nIN 2 t3 \"b\"\r\n";

}  // namespace

TEST(BlockLibraryCli, DumpListsEveryBlockWithEveryPin) {
  std::string path = Write("DUMP.BIB", kLibrary);
  Result r = RunCli("dump " + path);
  EXPECT_EQ(r.status, 0) << r.err;
  // The whole text is compared, spacing included. FOO has no picture of its own and shows
  // DEFMODEL, "t3" is read as side T, position 3, and missing texts appear as empty quotes.
  EXPECT_EQ(r.out,
            "block library " + path +
                "\ncapacity 3  blocks 2\n"
                "block 0  name \"IMPULS\"  description \"Impuls \xC3\xBC\"  picture IMPULS  pins 1\n"
                "  pin 0  OUT  number 1  side R  position 2  label \"y\"\n"
                "block 1  name \"FOO\"  description \"\"  picture DEFMODEL  pins 2\n"
                "  pin 0  IN   number 1  side L  position 1  label \"\"\n"
                "  pin 1  IN   number 2  side T  position 3  label \"b\"\n");
}

TEST(BlockLibraryCli, JsonDump) {
  std::string path = Write("JSON.BIB", kLibrary);
  Result r = RunCli("dump --json " + path);
  ASSERT_EQ(r.status, 0) << r.err;
  QJsonParseError e;
  QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &e);
  ASSERT_EQ(e.error, QJsonParseError::NoError) << r.out;
  QJsonObject o = doc.object();
  EXPECT_EQ(o["kind"].toString(), "block library");
  EXPECT_EQ(o["capacity"].toInt(), 3);
  QJsonArray blocks = o["blocks"].toArray();
  // Fatal, because the lines below index into the array and would otherwise report missing values
  // instead of the wrong count.
  ASSERT_EQ(blocks.size(), 2);
  EXPECT_EQ(blocks[0].toObject()["description"].toString(), QString::fromUtf8("Impuls \xC3\xBC"));
  EXPECT_EQ(blocks[1].toObject()["picture"].toString(), "DEFMODEL");
  QJsonArray pins = blocks[1].toObject()["pins"].toArray();
  ASSERT_EQ(pins.size(), 2);
  QJsonObject pin = pins[1].toObject();
  EXPECT_EQ(pin["direction"].toString(), "IN");
  EXPECT_EQ(pin["number"].toInt(), 2);
  EXPECT_EQ(pin["side"].toString(), "T");
  EXPECT_EQ(pin["position"].toInt(), 3);
  EXPECT_EQ(pin["label"].toString(), "b");
}

TEST(BlockLibraryCli, InvalidLibraryIsRefusedWithItsMessage) {
  // Two well-formed entry lines without a MODELCOUNTER line, so the missing capacity is the one
  // reason for the refusal.
  std::string path = Write("NOCOUNT.BIB", "BITMAP a\nOUT 1 R2\n");
  Result r = RunCli("dump " + path);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("ZEDRIX  - 202: Die Datei " + path), std::string::npos) << r.err;
}
