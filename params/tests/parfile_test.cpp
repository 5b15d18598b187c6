/*
 * Checks the byte format of parameter files from both sides: hand-built bytes are decoded into a
 * ParTable, and encoded tables and default sets must match hand-built bytes exactly. A changed
 * field width or order therefore shows up as a byte difference. Tests that touch the disk use a
 * fixture with its own temporary directory, read a small form file into the global FormFile()
 * state before a default set is created, and check refusals through the message boxes the
 * responder records. The last tests cover the number parser alone.
 */
#include "params/parfile.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "params/formfile.h"
#include "platform/files.h"
#include "platform/testsupport/byte_fields.h"
#include "platform/testsupport/scripted_responder.h"
#include "translator/tests/drawing_builder.h"

using platform::ScriptedResponder;

namespace {

// Bytes put together field by field.
struct Bytes : platform::ByteFields<Bytes> {
  // The length 15 takes in the literal's closing NUL after its 14 letters; without it the fields
  // behind would sit one byte early.
  Bytes& parId() { return raw(std::string("PARAMETERDATEI", 15)); }
  // A head takes 93 bytes: 2 + 2 + 4 for the numbers, 5 for the extension, 80 for the name. The
  // same layout serves as the file's own head and as the head behind a macro entry.
  Bytes& tabHead(unsigned all, unsigned kcnt, int32_t kid, const std::string& ext, const std::string& name) {
    return u16(all).u16(kcnt).i32(kid).field(ext, 5).field(name, 80);
  }
  // Writes 21 bytes. For a block (ktyp 1) the caller then adds sampling text, pcnt values, pcnt
  // names and icnt start values; for a macro (ktyp 2) a tabHead follows instead.
  Bytes& entryHead(int32_t kid, unsigned ktyp, unsigned nr, unsigned pcnt, unsigned icnt, const std::string& name) {
    return i32(kid).u16(ktyp).u16(nr).u16(pcnt).u16(icnt).field(name, 9);
  }
};

// A set of two entries: block PT1 (identifier 3: two parameters, one input) and macro REGLER
// (identifier 5) with its head.
Bytes TwoEntrySet() {
  Bytes f;
  f.parId().field("Satz eins", 30).tabHead(1, 2, 0, ".LPR", "/d/TEST");
  f.entryHead(3, 1, 0, 2, 1, "PT1").field("2", 4);
  f.field("1.5", 17).field("2", 17).field("Verstaerkung", 25).field("Zeitkonstante", 25).field("0.25", 17);
  // The stored number 7 differs from the index 1 that this head gets in the table, so a decoder
  // that kept the file's number would be noticed.
  f.entryHead(5, 2, 7, 0, 0, "REGLER").tabHead(0, 0, 5, ".M03", "/m/REGLER");
  return f;
}

// A form file with the forms PT1 (one input, two parameters) and SIN (one input, none).
std::string SmallFormFile() {
  Bytes f;
  f.raw(std::string("FORMULARDATEI", 14)).u16(2);
  // The length counts the bytes behind itself: 4 + 2 + 2 = 8 for sampling text and counts, 17 per
  // input, 17 + 25 = 42 per parameter, here 109. Each value is followed by its name, while a
  // parameter file has all values before the names.
  f.field("PT1", 9).u16(8 + 17 + 2 * 42).field("1", 4).u16(1).u16(2).field("0.5", 17);
  f.field("1", 17).field("Verstaerkung K", 25).field("0", 17).field("RESERVIERT", 25);
  f.field("SIN", 9).u16(8 + 17).field("3", 4).u16(1).u16(0).field("0", 17);
  return f.b;
}

class ParFileTest : public ::testing::Test {
 public:
  void SetUp() override {
    // mkdtemp overwrites the six X in place, so this has to be a writable array.
    char tmpl[] = "/tmp/tessel-parfile-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = std::string(tmpl) + "/";
  }
  void TearDown() override {
    // rmdir takes only an empty directory, so the files go first. A test that nests a directory in
    // here has to empty and remove it itself.
    for (const std::string& n : platform::ListDirectory(dir)) platform::DeleteFile(dir + n);
    ::rmdir(dir.c_str());
    // The form table is global; emptying it keeps one test's forms from being found by the next.
    FormFile() = FormFileState{};
  }
  // The small form file, read as the program reads its own.
  void UseForms() {
    Write(dir + "PANELS.FRM", SmallFormFile());
    FormFile().FormPath = dir + "PANELS.FRM";
    ASSERT_EQ(READFORMTAB(FormFile().FormPath), 0);
  }
  void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string dir;
  ScriptedResponder responder;
};

TEST(ParFileDecode, ReadsEveryFieldOfBlocksAndMacros) {
  char comment[PARCOMMENT_LEN];
  ParTable t;
  ASSERT_EQ(DecodeParFile(TwoEntrySet().b, comment, t), 0);
  EXPECT_STREQ(comment, "Satz eins");
  ASSERT_EQ(t.heads.size(), 2u);
  EXPECT_EQ(t.heads[0].All, 1);
  EXPECT_EQ(t.heads[0].kcnt, 2);
  EXPECT_STREQ(t.heads[0].tabext, ".LPR");
  EXPECT_STREQ(t.heads[0].tabname, "/d/TEST");
  ASSERT_EQ(t.entries.size(), 2u);
  const ParSetEntry& b = t.entries[0];
  EXPECT_EQ(b.rhd.kid, 3);
  EXPECT_EQ(b.rhd.ktyp, 1);
  EXPECT_EQ(b.rhd.pcnt, 2);
  EXPECT_EQ(b.rhd.icnt, 1);
  EXPECT_STREQ(b.rhd.name, "PT1");
  EXPECT_STREQ(b.AbtastText, "2");
  EXPECT_EQ(ParWertAt(b.Werte, 0), "1.5");
  EXPECT_EQ(ParWertAt(b.Werte, 1), "2");
  EXPECT_EQ(ParNameAt(b.Names, 1), "Zeitkonstante");
  EXPECT_EQ(ParWertAt(b.InWerte, 0), "0.25");
  const ParSetEntry& m = t.entries[1];
  EXPECT_EQ(m.rhd.ktyp, 2);
  EXPECT_EQ(m.rhd.ParTabNr, 1) << "a macro entry names the head read behind it";
  EXPECT_EQ(t.heads[1].kid, 5);
  EXPECT_STREQ(t.heads[1].tabext, ".M03");
  EXPECT_STREQ(t.heads[1].tabname, "/m/REGLER");
}

TEST(ParFileDecode, EncodingGivesBackTheSameBytes) {
  char comment[PARCOMMENT_LEN];
  ParTable t;
  std::string bytes = TwoEntrySet().b;
  ASSERT_EQ(DecodeParFile(bytes, comment, t), 0);
  // The file's own ParTabNr (7) is not what the table names; the written file names head 1.
  std::string expected = bytes;
  // Offset of the macro entry's number: 138 bytes up to the first entry, 126 for PT1 (21 + 4 + 34
  // + 50 + 17), then 6 for identifier and kind, together 270. The low byte comes first, so this
  // one byte turns 7 into 1.
  size_t nrAt = 15 + 30 + 93 + 21 + 4 + 2 * 17 + 2 * 25 + 17 + 6;
  expected[nrAt] = 1;
  EXPECT_EQ(EncodeParFile(comment, t), expected);
}

TEST(ParFileDecode, EntriesOfAnUnknownKindAreSkippedAndTrailingBytesIgnored) {
  Bytes f;
  f.parId().field("", 30).tabHead(0, 2, 0, ".LPR", "X");
  // Kind 4 is neither block nor macro. The entry is just its 21-byte head, so decoding has to go
  // on with the next byte, and the count in the head drops from 2 to 1 to match what was kept.
  f.entryHead(9, 4, 0, 0, 0, "ODD");
  f.entryHead(11, 1, 0, 0, 0, "SIN").field("1", 4);
  f.raw("trailing");
  char comment[PARCOMMENT_LEN];
  ParTable t;
  ASSERT_EQ(DecodeParFile(f.b, comment, t), 0);
  ASSERT_EQ(t.entries.size(), 1u);
  EXPECT_EQ(t.entries[0].rhd.kid, 11);
  EXPECT_EQ(t.heads[0].kcnt, 1);
}

TEST(ParFileDecode, DamagedFilesAreRefused) {
  const std::string good = TwoEntrySet().b;
  struct Case {
    const char* what;
    std::string bytes;
  };
  auto patched = [&](size_t at, char c) {
    std::string s = good;
    s[at] = c;
    return s;
  };
  auto noNul = [&](size_t at, size_t width) {
    std::string s = good;
    for (size_t i = 0; i < width; ++i) s[at + i] = 'x';
    return s;
  };
  // Start offsets of the parts of TwoEntrySet, each the one before plus its size, such as 45 + 93
  // = 138 and 138 + 21 = 159. A changed field width moves the offsets behind it.
  const size_t comment = 15, head0 = 45, entry1 = 138, abtast = 159, werte = 163, names = 197, inwerte = 247,
               entry2 = 264, head1 = 285;
  Bytes huge;
  // Claims 65535 parameters of 42 bytes and as many inputs of 17, about 3.9 million bytes, while
  // the data ends at byte 163. The counts have to be held against the bytes that are left.
  huge.parId().field("", 30).tabHead(0, 1, 0, ".LPR", "X").entryHead(1, 1, 0, 65535, 65535, "P").field("1", 4);
  std::vector<Case> cases = {
      {"empty", ""},
      {"identifier", patched(0, 'p')},
      {"identifier without its NUL", patched(14, 'X')},
      {"comment without NUL", noNul(comment, 30)},
      {"tabext without NUL", noNul(head0 + 8, 5)},
      {"tabname without NUL", noNul(head0 + 13, 80)},
      {"name without NUL", noNul(entry1 + 12, 9)},
      {"sampling text without NUL", noNul(abtast, 4)},
      {"value without NUL", noNul(werte + 17, 17)},
      {"parameter name without NUL", noNul(names, 25)},
      {"start value without NUL", noNul(inwerte, 17)},
      {"macro head without NUL", noNul(head1 + 13, 80)},
      {"counts larger than the file", huge.b},
  };
  // Each cut ends one byte short of a part: 14 of the 15 identifier bytes, 44 where the comment
  // ends at 45, up to 377 of the full 378.
  for (size_t cut : {size_t{14}, comment + 29, head0 + 92, entry1 + 20, abtast + 3, werte + 33, names + 49,
                     inwerte + 16, entry2 + 20, head1 + 92})
    cases.push_back({"cut", good.substr(0, cut)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    char cm[PARCOMMENT_LEN];
    ParTable t;
    // The error code outlives a call; resetting it proves that the 13 below was set by this case.
    platform::SetFileError(0);
    EXPECT_EQ(DecodeParFile(c.bytes, cm, t), -1) << c.what << " " << c.bytes.size();
    EXPECT_EQ(platform::FileError(), 13) << c.what;
    // In the later cases PT1 is complete before the damage comes, so this also demands that no
    // half-read table reaches the caller.
    EXPECT_TRUE(t.entries.empty()) << c.what;
  }
}

TEST_F(ParFileTest, ReadingReportsForeignAndDamagedFiles) {
  char comment[PARCOMMENT_LEN];
  ParTable t;
  Write(dir + "A.LPR", "FORMULARDATEI\0...");
  EXPECT_EQ(READPARTAB(dir + "A.LPR", comment, t), -1);
  Write(dir + "B.LPR", TwoEntrySet().b.substr(0, 100));
  EXPECT_EQ(READPARTAB(dir + "B.LPR", comment, t), -1);
  EXPECT_EQ(READPARTAB(dir + "MISSING.LPR", comment, t), -1);
  // One box for each failure, in the order of the calls: the wrong identifier is known by its
  // text, the cut file by code 13, the missing file by code 2.
  ASSERT_EQ(responder.boxes.size(), 3u);
  EXPECT_NE(responder.boxes[0].text.find("keine Parameter-Datei"), std::string::npos);
  EXPECT_NE(responder.boxes[1].caption.find("- 13"), std::string::npos);
  EXPECT_NE(responder.boxes[2].caption.find("- 2"), std::string::npos);
  Write(dir + "C.LPR", TwoEntrySet().b);
  EXPECT_EQ(READPARTAB(dir + "C.LPR", comment, t), 0);
  EXPECT_EQ(t.entries.size(), 2u);
}

TEST(SortParamTab, SortsByIdentifierAndKeepsMacroHeads) {
  ParTable t;
  t.heads.resize(3);
  for (int32_t kid : {9, -4, 7, 3, 5, 1}) {
    ParSetEntry e;
    e.rhd.kid = kid;
    e.rhd.ktyp = kid == 7 || kid == 3 ? 2 : 1;
    // Macros 7 and 3 name heads 1 and 2. The number has to move along with its entry: after
    // sorting, 3 sits at index 2 and still names head 2, and 7 sits at index 4 with head 1.
    e.rhd.ParTabNr = kid == 7 ? 1 : kid == 3 ? 2 : 0;
    t.entries.push_back(e);
  }
  SORT_PARAMTAB(t);
  std::vector<int32_t> order;
  for (auto& e : t.entries) order.push_back(e.rhd.kid);
  EXPECT_EQ(order, (std::vector<int32_t>{-4, 1, 3, 5, 7, 9}));
  EXPECT_EQ(t.entries[2].rhd.ParTabNr, 2);
  EXPECT_EQ(t.entries[4].rhd.ParTabNr, 1);
}

TEST_F(ParFileTest, DefaultSetOfBlocksAndAMacroMatchesTheBytes) {
  UseForms();
  std::string mdir = dir + "M/";
  ASSERT_EQ(::mkdir(mdir.c_str(), 0755), 0);
  // The content is no parameter set, yet the call below succeeds without a message: the macro's
  // default set only has to exist.
  Write(mdir + "REGLER.MPR", "present");

  testdraw::DrawingBuilder d;
  d.Block(7, "PT1", 1, 1);   // B1
  d.Block(3, "SIN", 1, 1);   // B2
  d.Makro(5, "REGLER", 1, 1, mdir.c_str());
  ASSERT_EQ(CREATEDEFPARFILE(dir + "LAY", true, d.layout), 1);
  EXPECT_TRUE(responder.boxes.empty());

  Bytes want;
  // Drawn as 7, 3, 5 but written by rising identifier; the head counts 1 macro and 3 entries.
  want.parId().field("DefaultParameter", 30).tabHead(1, 3, 0, ".LPR", dir + "LAY");
  want.entryHead(3, 1, 0, 0, 1, "SIN").field("3", 4).field("0", 17);
  want.entryHead(5, 2, 1, 0, 0, "REGLER").tabHead(0, 0, 5, ".MPR", mdir + "REGLER");
  want.entryHead(7, 1, 0, 2, 1, "PT1").field("1", 4);
  want.field("1", 17).field("0", 17).field("Verstaerkung K", 25).field("RESERVIERT", 25).field("0.5", 17);
  auto got = platform::ReadWholeFile(dir + "LAY.LPR");
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, want.b);
  platform::DeleteFile(mdir + "REGLER.MPR");
  ::rmdir(mdir.c_str());
}

// A text field of `width` bytes: `text`, its NUL, then `junk` where zeros would be.
std::string Junked(const std::string& text, size_t width, char junk) {
  // The text must be shorter than width, or resize would cut off its NUL. Junked("1", 4, 'Z')
  // gives '1', NUL, 'Z', 'Z'.
  std::string f = text + '\0';
  f.resize(width, junk);
  return f;
}

TEST_F(ParFileTest, BytesAfterANulAreWrittenAsZeros) {
  Bytes forms;
  forms.raw(std::string("FORMULARDATEI", 14)).u16(1);
  forms.field("PT1", 9).u16(8 + 17 + 42).raw(Junked("1", 4, 'Z')).u16(1).u16(1).raw(Junked("0.5", 17, 'Y'));
  forms.raw(Junked("2", 17, 'X')).raw(Junked("Verstaerkung K", 25, 'W'));
  Write(dir + "PANELS.FRM", forms.b);
  FormFile().FormPath = dir + "PANELS.FRM";
  ASSERT_EQ(READFORMTAB(FormFile().FormPath), 0);
  testdraw::DrawingBuilder d;
  d.Block(7, "PT1", 1, 1);
  ASSERT_EQ(CREATEDEFPARFILE(dir + "LAY", true, d.layout), 1);
  // The junk came in through the form file, so these zeros show that stored bytes behind a NUL are
  // not copied out.
  Bytes want;
  want.parId().field("DefaultParameter", 30).tabHead(0, 1, 0, ".LPR", dir + "LAY");
  want.entryHead(7, 1, 0, 1, 1, "PT1").field("1", 4).field("2", 17).field("Verstaerkung K", 25).field("0.5", 17);
  EXPECT_EQ(platform::ReadWholeFile(dir + "LAY.LPR").value_or(""), want.b);

  // The same for a table read from a file with bytes after its NULs.
  char comment[PARCOMMENT_LEN];
  ParTable t;
  Bytes junked;
  junked.parId().raw(Junked("Satz", 30, 'V')).u16(0).u16(1).i32(0).raw(Junked(".L01", 5, 'U')).raw(Junked("/d/X", 80, 'T'));
  junked.i32(7).u16(1).u16(0).u16(0).u16(0).raw(Junked("PT1", 9, 'S')).raw(Junked("1", 4, 'R'));
  ASSERT_EQ(DecodeParFile(junked.b, comment, t), 0);
  Bytes clean;
  clean.parId().field("Satz", 30).tabHead(0, 1, 0, ".L01", "/d/X").entryHead(7, 1, 0, 0, 0, "PT1").field("1", 4);
  EXPECT_EQ(EncodeParFile(comment, t), clean.b);
  EXPECT_TRUE(responder.boxes.empty());
}

TEST_F(ParFileTest, DefaultSetRefusals) {
  UseForms();
  {  // an empty drawing: nothing written, no message
    testdraw::DrawingBuilder d;
    // A node alone gives no entry. The result is -1 without a message, while the refusals below
    // give 0 and a box each.
    d.Node(1);
    EXPECT_EQ(CREATEDEFPARFILE(dir + "E", true, d.layout), -1);
    EXPECT_FALSE(platform::FileExists(dir + "E.LPR"));
  }
  {  // a block without a form
    testdraw::DrawingBuilder d;
    d.Block(2, "NIXDA", 1, 1);
    EXPECT_EQ(CREATEDEFPARFILE(dir + "F", true, d.layout), 0);
    ASSERT_EQ(responder.boxes.size(), 1u);
    EXPECT_NE(responder.boxes.back().text.find("NIXDA"), std::string::npos);
    EXPECT_FALSE(platform::FileExists(dir + "F.LPR"));
  }
  {  // a macro whose default set is missing is selected and reported with its path
    testdraw::DrawingBuilder d;
    d.Block(2, "SIN", 1, 1);
    d.Makro(9, "FEHLT", 1, 1, dir.c_str());
    std::vector<uint16_t> selected;
    DefParHooks hooks;
    hooks.selectObject = [&](uint16_t id) { selected.push_back(id); };
    EXPECT_EQ(CREATEDEFPARFILE(dir + "G", false, d.layout, hooks), 0);
    ASSERT_EQ(responder.boxes.size(), 2u);
    EXPECT_NE(responder.boxes.back().caption.find("- 2"), std::string::npos);
    EXPECT_NE(responder.boxes.back().text.find(dir + "FEHLT.MPR"), std::string::npos);
    EXPECT_EQ(selected, std::vector<uint16_t>{9});
    EXPECT_FALSE(platform::FileExists(dir + "G.MPR"));
  }
  {  // a base that does not fit the 80-byte name field is refused, never cut
    testdraw::DrawingBuilder d;
    d.Block(2, "SIN", 1, 1);
    EXPECT_EQ(CREATEDEFPARFILE(dir + std::string(80, 'L'), true, d.layout), 0);
    ASSERT_EQ(responder.boxes.size(), 3u);
    EXPECT_NE(responder.boxes.back().caption.find("- 3"), std::string::npos);
  }
}

TEST(StringToDouble, ValidatesTypedNumbers) {
  // result is 1 for a number and -1 for a refusal, and value counts only with 1. packed is the
  // text after the call: " 1 .5e3 " loses its spaces, becomes "1.5e3" and gives 1500.
  struct Case {
    const char* text;
    int result;
    double value;
    const char* packed;
  };
  // Blank text counts as 0. Too small a number becomes 0 but too large a one is refused: 1e-400
  // passes, 1e400 does not. inf, nan and 0x10, which strtod would take, are refused too.
  const Case cases[] = {
      {" 1 .5e3 ", 1, 1500.0, "1.5e3"},
      {"", 1, 0.0, ""},
      {"   ", 1, 0.0, ""},
      {"-2.25", 1, -2.25, "-2.25"},
      {"+7", 1, 7.0, "+7"},
      {"1e-400", 1, 0.0, "1e-400"},
      {"1,5", -1, 0.0, "1,5"},
      {"1.5x", -1, 0.0, "1.5x"},
      {"1.5.", -1, 0.0, "1.5."},
      {"1e400", -1, 0.0, "1e400"},
      {"-1e400", -1, 0.0, "-1e400"},
      {"inf", -1, 0.0, "inf"},
      {"nan", -1, 0.0, "nan"},
      {"0x10", -1, 0.0, "0x10"},
      {"e5", -1, 0.0, "e5"},
      {"-", -1, 0.0, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    // 99 is no expected value, so a call that returns 1 without storing a result is noticed.
    double v = 99.0;
    EXPECT_EQ(STRINGTODOUBLE(v, text), c.result) << c.text;
    EXPECT_EQ(text, c.packed) << c.text;
    if (c.result == 1) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
}

TEST(StringToDouble, DoesNotDependOnTheLocale) {
  const char* old = setlocale(LC_NUMERIC, nullptr);
  // The returned pointer may be overwritten by the next setlocale call, so the name is copied
  // first.
  std::string keep = old ? old : "C";
  if (!setlocale(LC_NUMERIC, "de_DE.UTF-8") && !setlocale(LC_NUMERIC, "de_DE")) FAIL() << "no German locale (scripts/deps.sh generates de_DE.UTF-8)";
  std::string a = "2.5", b = "2,5";
  double v = 0;
  // A parser following the German locale would stop at the point in 2.5 and accept 2,5; the
  // results have to stay the other way round.
  EXPECT_EQ(STRINGTODOUBLE(v, a), 1);
  EXPECT_DOUBLE_EQ(v, 2.5);
  EXPECT_EQ(STRINGTODOUBLE(v, b), -1);
  setlocale(LC_NUMERIC, keep.c_str());
}

}  // namespace
