// tessel-cli dump and resave on layout and macro files, run as a user runs them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/tests/layfile_fixtures.h"
#include "editor/tests/layfile_support.h"
#include "platform/files.h"
#include "platform/testsupport/run_cli.h"
#include "platform/testsupport/temp_dir.h"

using fx::Bytes;
using lftest::ReadBytes;
using lftest::TempPath;
using lftest::WriteBytes;

namespace {

using Result = platform::CliRun;
Result RunCli(const std::string& args) { return platform::RunTesselCli(args); }

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A file that loads but whose line 20 starts at a pin that does not exist.
Bytes DanglingLineStart() {
  Bytes b = fx::SmallLayout();
  // The start pin lies 10 bytes into a line record, behind the 2-byte ID and the 8-byte rectangle,
  // so the word at 306 + 10 = 316 changes from 1 to 99. Pins run from 1 to 4 and the file keeps
  // its 353 bytes: the records can still be read, and only the linking finds the fault.
  fx::Patch16(b, fx::small::LINES + 10, 99);
  return b;
}

// The umlaut is written as its two UTF-8 bytes. The l behind \xBC is no hex digit, so the escape
// ends there and the literal needs no split.
const char* const kInvalidFileText = "ist keine g\xC3\xBCltige ZEDRIX-Datei.";

}  // namespace

// A stored listing is expected where raw bytes follow a terminator, as in "AND", NUL, "xy". The
// description fills its 21 bytes and "REGLER" has only zero padding, so the next field follows
// those two directly.
TEST(LayoutCli, DumpListsEverySectionWithStoredIdentifiers) {
  std::string path = TempPath("dump.LAY");
  WriteBytes(path, fx::SmallLayout());
  Result r = RunCli("dump " + path);
  EXPECT_EQ(r.status, 0) << r.err;
  // Each fragment is searched for on its own, so the test pins down the wording and spacing of a
  // line but not the order of the lines. The 336 is where the texts begin: 306 + 2 lines of 15
  // bytes.
  for (const char* part : {
           "layout file ",
           "texts          count     1  offset        336",
           "ID 1  place 158 133 175 142  PinType 1 output  PinSide 1 right  PinToObject 1 block  hIn 10 (owner)  "
           "hOut 20 (line)  hLineOut2 0  hLineOut3 0",
           "ModelName \"AND\" [stored: 41 4e 44 00 78 79 00 00 00]",
           "ModelText \"ABCDEFGHIJKLMNOPQRSTU\"  PinCount 1",
           "PinNr 1  PinText \"y\" [stored: 79 00 7f",
           "MakroName \"REGLER\"  MakroFileDir \"/home/user/makros/\" [stored: 2f",
           "ID 21  place 235 133 285 142  hStartPin 3  hEndPin 2  direction 1 right",
           "place 115 71 204 94  TextLen 2  TextOffX 4  TextOffY 3  text \"AB\"",
           "macro symbols (0)",
           "links: all resolve",
       })
    EXPECT_TRUE(Contains(r.out, part)) << part << "\n" << r.out;
  std::remove(path.c_str());
}

TEST(LayoutCli, DumpJsonCarriesTheSameFields) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* name;
    // The expected value of linksResolve. It goes with the exit status: 0 when the links resolve,
    // 1 when one does not.
    bool links;
    int status;
  } cases[] = {
      {"layout", fx::SmallLayout(), "json.LAY", true, 0},
      {"macro recognised by its signature", fx::SmallMakro(), "json.BAK", true, 0},
      {"dangling line start", DanglingLineStart(), "json2.LAY", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = TempPath(c.name);
    WriteBytes(path, c.bytes);
    Result r = RunCli("dump --json " + path);
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
    QJsonParseError perr;
    QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &perr);
    // The output must parse in the failing case too: a dangling link still gives a complete JSON
    // document on standard output, and the complaint goes to standard error.
    ASSERT_EQ(perr.error, QJsonParseError::NoError) << c.what << "\n" << r.out;
    QJsonObject o = doc.object();
    EXPECT_EQ(o["linksResolve"].toBool(), c.links) << c.what;
    EXPECT_EQ(o["directory"].toArray().size(), 6) << c.what;
    // Both fixtures have four pins, and the dangling start pin changes no count, so one number
    // serves all three cases.
    EXPECT_EQ(o["pins"].toArray().size(), 4) << c.what;
    if (c.status != 0) {
      EXPECT_TRUE(Contains(r.err, kInvalidFileText)) << c.what << "\n" << r.err;
    }
    std::remove(path.c_str());
  }

  std::string path = TempPath("fields.LAY");
  WriteBytes(path, fx::SmallLayout());
  // The exit status is not looked at here. A failed run without JSON would give an empty object,
  // and the comparisons below would fail.
  QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(RunCli("dump --json " + path).out)).object();
  EXPECT_EQ(o["kind"].toString(), "layout");
  EXPECT_EQ(o["directory"].toArray()[5].toObject()["offset"].toInt(), 336);
  QJsonObject pin = o["pins"].toArray()[0].toObject();
  EXPECT_EQ(pin["hIn"].toInt(), 10);
  EXPECT_EQ(pin["hOut"].toInt(), 20);
  EXPECT_EQ(pin["PinToObject"].toInt(), 1);
  // The rectangle is an array in the order left, top, right, bottom; index 2 of (158, 133, 175,
  // 142) is the right edge.
  EXPECT_EQ(pin["place"].toArray()[2].toInt(), 175);
  QJsonObject block = o["blocks"].toArray()[0].toObject();
  EXPECT_EQ(block["ModelName"].toString(), "AND");
  EXPECT_EQ(block["ModelNameStored"].toString(), "41 4e 44 00 78 79 00 00 00");
  EXPECT_EQ(block["pins"].toArray()[0].toObject()["hPin"].toInt(), 1);
  EXPECT_EQ(o["macros"].toArray()[0].toObject()["MakroFileDir"].toString(), "/home/user/makros/");
  EXPECT_EQ(o["lines"].toArray()[1].toObject()["hEndPin"].toInt(), 2);
  EXPECT_EQ(o["texts"].toArray()[0].toObject()["text"].toString(), "AB");
  EXPECT_TRUE(o["macroSymbols"].toArray().isEmpty());
  std::remove(path.c_str());
}

// Unlike a dangling link, these faults stop the reading itself. The first 200 bytes hold the whole
// directory, but the macro section starts at 192 and needs 114 bytes.
TEST(LayoutCli, DumpRefusesFilesTheSystemRefuses) {
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"truncated", fx::SmallLayout().substr(0, 200)},
      {"wrong signature", "X" + fx::SmallLayout().substr(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = TempPath("refused.LAY");
    WriteBytes(path, c.bytes);
    Result r = RunCli("dump " + path);
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_TRUE(Contains(r.err, "ZEDRIX  - 13: Die Datei " + path)) << c.what << "\n" << r.err;
    EXPECT_TRUE(Contains(r.err, kInvalidFileText)) << c.what << "\n" << r.err;
    std::remove(path.c_str());
  }
}

TEST(LayoutCli, ResaveWritesWhatSavingWrites) {
  struct Case {
    const char* what;
    const char* ext;  // a macro is saved under ".MAK" only
    Bytes in;
    // The bytes expected in OUT. The out-of-order file shrinks from 356 to 353 bytes, because the
    // three stray bytes between its sections belong to no record and are not written.
    Bytes out;
  } cases[] = {
      {"layout unchanged", ".LAY", fx::SmallLayout(), fx::SmallLayout()},
      {"macro unchanged", ".MAK", fx::SmallMakro(), fx::SmallMakro()},
      {"sections brought into order", ".LAY", fx::OutOfOrder(), fx::SmallLayout()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new directory for each case, so that OUT never exists beforehand; an existing OUT would be
    // refused as another document's file.
    platform::TempDir tmp("resave");
    std::string in = tmp.dir() + "IN" + c.ext;
    std::string out = tmp.dir() + "OUT" + c.ext;
    WriteBytes(in, c.in);
    Result r = RunCli("resave " + in + " -o " + out);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBytes(out), c.out);
    EXPECT_EQ(ReadBytes(in), c.in) << "Save as leaves the document's file alone";
    struct stat st;
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    // The mask drops the file type bits of st_mode; what remains must be read permission for
    // owner, group and others and nothing else.
    EXPECT_EQ(st.st_mode & 0777, 0444u) << "saved documents are read-only";
  }
}

// OUT is FILE: Save. The new version replaces the file, the old one becomes the writable backup.
TEST(LayoutCli, ResaveOntoItselfSavesWithABackup) {
  platform::TempDir tmp("resave-self");
  std::string in = tmp.dir() + "IN.LAY";
  // The input has to differ from what saving makes of it. With SmallLayout the new file and the
  // backup would hold the same bytes, and the test could not tell them apart.
  WriteBytes(in, fx::OutOfOrder());
  Result r = RunCli("resave " + in + " -o " + in);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadBytes(in), fx::SmallLayout());
  EXPECT_EQ(ReadBytes(tmp.dir() + "IN.BAK"), fx::OutOfOrder());
  struct stat st;
  ASSERT_EQ(::stat(in.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  ASSERT_EQ(::stat((tmp.dir() + "IN.BAK").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IWUSR);
}

// What saving refuses, resave refuses: another document's file, a macro under ".LAY", an empty
// drawing. Nothing is written.
TEST(LayoutCli, ResaveRefusesWhatSavingRefuses) {
  struct Case {
    const char* what;
    Bytes in;
    const char* out;
    // Says both whether OUT is planted before the run and whether it must be there afterwards.
    bool outExists;
    const char* message;
  } cases[] = {
      {"another document's file", fx::SmallLayout(), "OUT.LAY", true, "ZEDRIX  - 206: "},
      {"a macro under .LAY", fx::SmallMakro(), "OUT.LAY", false, "ZEDRIX  - 205: "},
      {"an empty drawing", fx::EmptyDrawing(), "OUT.LAY", false, "ZEDRIX  - 212: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::TempDir tmp("resave-refused");
    std::string in = tmp.dir() + "IN.LAY";
    std::string out = tmp.dir() + c.out;
    WriteBytes(in, c.in);
    if (c.outExists) WriteBytes(out, "old contents");
    Result r = RunCli("resave " + in + " -o " + out);
    EXPECT_EQ(r.status, 1) << r.err;
    // Only the program name and the message number are compared, which is enough to tell the three
    // refusals apart.
    EXPECT_TRUE(Contains(r.err, c.message)) << r.err;
    EXPECT_EQ(platform::FileExists(out), c.outExists);
    if (c.outExists) {
      EXPECT_EQ(ReadBytes(out), "old contents");
    }
    EXPECT_EQ(ReadBytes(in), c.in);
  }
}

// A refused file leaves OUT as it was: absent, or with its old contents.
TEST(LayoutCli, ResaveOfARefusedFileWritesNothing) {
  // Both cases share this directory, so IN is overwritten each time and OUT has to be deleted at
  // the end of each round.
  platform::TempDir tmp("resave");
  std::string dir = tmp.path();
  std::string in = dir + "/IN.LAY";
  std::string out = dir + "/OUT.LAY";
  struct Case {
    const char* what;
    Bytes in;
    bool outExists;
  } cases[] = {
      {"dangling line start, no OUT yet", DanglingLineStart(), false},
      {"truncated, OUT exists", fx::SmallLayout().substr(0, 100), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(in, c.in);
    if (c.outExists) WriteBytes(out, "old contents");
    Result r = RunCli("resave " + in + " -o " + out);
    // A file that exists but cannot be used gives status 1, whether the reading or the linking
    // refused it; the missing file below gives 2.
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_TRUE(Contains(r.err, "ZEDRIX  - 13: Die Datei " + in)) << c.what << "\n" << r.err;
    EXPECT_EQ(platform::FileExists(out), c.outExists) << c.what;
    if (c.outExists) {
      EXPECT_EQ(ReadBytes(out), "old contents") << c.what;
    }
    std::vector<std::string> entries = platform::ListDirectory(dir);
    EXPECT_EQ(entries.size(), c.outExists ? 2u : 1u) << c.what;  // no temporary file left behind
    // Without this, OUT from one case would still be there for the next, or for the run on the
    // missing file below.
    platform::DeleteFile(out);
  }
  Result missing = RunCli("resave " + dir + "/NONE.LAY -o " + out);
  EXPECT_EQ(missing.status, 2);  // unreadable input
  EXPECT_TRUE(Contains(missing.err, "ZEDRIX  - 2: Die Datei " + dir + "/NONE.LAY existiert nicht.")) << missing.err;
}

// None of these runs names a file that was created here. A missing input also ends with status 2,
// so the message is what shows that the arguments were the reason.
TEST(LayoutCli, ResaveUsage) {
  struct Case {
    const char* args;
    const char* contains;
  } cases[] = {
      {"resave", "no file given"},
      {"resave A.LAY", "no output file given"},
      {"resave A.LAY -o", "-o needs a file"},
      {"resave A.LAY B.LAY -o C.LAY", "more than one file"},
      {"resave --frob A.LAY -o C.LAY", "unknown option"},
  };
  for (const Case& c : cases) {
    // The cases have no description, so the trace gives their index, found by subtracting
    // addresses. That works only while c is a reference into the array; a copy would have an
    // unrelated address.
    SCOPED_TRACE(testing::Message() << "case " << (&c - &cases[0]));
    Result r = RunCli(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_TRUE(Contains(r.err, c.contains)) << c.args << "\n" << r.err;
  }
}
