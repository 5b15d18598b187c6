// The block library reader against hand-written library texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "documents/biblio.h"
#include "editor/modelbmps.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "platform/testsupport/gui_app.h"

namespace {

// "NAME|description|I1L2:label,O1R2:label" for every block, in table order.
std::vector<std::string> Summary(const BlockLibrary& lib) {
  std::vector<std::string> out;
  // Runs to count, not to the table size: the table has one slot for each unit of capacity, and
  // the slots past count hold no entry.
  for (size_t i = 0; i < lib.count; ++i) {
    const BlockTemplate& t = lib.table[i];
    std::string s = std::string(t.name) + "|" + t.description + "|";
    // The side code is the index into these letters, so code 1 gives 'R' and code 3 gives 'B'. The
    // mask with 3 keeps an odd code from reading past the four letters.
    static const char kSides[] = "LRTB";
    for (int k = 0; k < t.pinCount; ++k) {
      const PinTemplate& p = t.pins[k];
      if (k) s += ",";
      s += p.direction == PINDIR_OUTPUT ? 'O' : 'I';
      s += std::to_string(p.number);
      s += kSides[p.side & 3];
      s += std::to_string(p.position);
      s += ":";
      s += p.label;
    }
    out.push_back(s);
  }
  return out;
}

// One library text and what reading it must give. rc is 0 or the message number; blocks is in the
// form of Summary and stays empty for a text that is refused.
struct Case {
  const char* what;
  std::string text;
  int rc;
  std::vector<std::string> blocks;
};

// An array rather than a std::string, because building a string from the bare literal would stop
// at the NUL. The case that uses it passes sizeof minus 1, which keeps the inner NUL and drops the
// closing one.
const char kWithNul[] = "MODELCOUNTER 1\nBITMAP a\0junk\nOUT 1 R2\n";
// Both entries end in a line break, so they can be joined in any order, and their last pin line
// counts: a line without a break is ignored.
const std::string kEntryA = "BITMAP a \"Block A\"\nOUT 1 R2 \"y\"\n";
const std::string kEntryB = "BITMAP b \"Block B\"\nIN 1 L2 \"u\"\nOUT 1 R2 \"y\"\n";

// n pins with numbers of their own: inputs 0 to 9, then outputs 0, 1, ...
std::string Pins(int n) {
  // Numbers stay within 0 to 9 and positions within 0 to 4, so up to 20 pins nothing but their
  // count can make an entry invalid. Pins(12) ends with "OUT 0 L0" and "OUT 1 L1".
  std::string s;
  for (int i = 0; i < n; ++i)
    s += (i < 10 ? "IN " : "OUT ") + std::to_string(i % 10) + " L" + std::to_string(i % 5) + "\n";
  return s;
}

// Some expected values need arithmetic. Capacities 258 and -255 become 2 and 1, their value modulo
// 256. Lines hold 127 characters: ';' and 126 'x' fill one exactly, so the BITMAP text behind them
// starts the next. In the long pin line, 10 + 117 characters fill the line and the closing quote
// is left over as a line of its own, which drops the entry.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // Capacity.
      {"capacity 3, five entries",
       "MODELCOUNTER 3\nBITMAP a\nOUT 1 R2\nBITMAP b\nOUT 1 R2\nBITMAP c\nOUT 1 R2\nBITMAP d\nOUT 1 R2\nBITMAP e\nOUT 1 R2\n",
       0, {"A||O1R2:", "B||O1R2:", "C||O1R2:"}},
      {"capacity 0", "MODELCOUNTER 0\n" + kEntryA, 202, {}},
      {"no capacity line", kEntryA, 202, {}},
      {"capacity 258 is 2", "MODELCOUNTER 258\n" + kEntryA + kEntryB + kEntryA, 0,
       {"A|Block A|O1R2:y", "B|Block B|I1L2:u,O1R2:y"}},
      {"capacity -255 is 1", "MODELCOUNTER -255\n" + kEntryA + kEntryB, 0, {"A|Block A|O1R2:y"}},
      {"keyword in any case, '=' standing free", "modelCounter = 1\n" + kEntryA, 0, {"A|Block A|O1R2:y"}},
      {"comma and '=' before the value", "MODELCOUNTER,=,1\n" + kEntryA, 0, {"A|Block A|O1R2:y"}},
      {"'=' right after the keyword is no capacity line", "MODELCOUNTER=1\n" + kEntryA, 202, {}},
      {"capacity line without value is skipped", "MODELCOUNTER\nMODELCOUNTER 1\n" + kEntryA, 0, {"A|Block A|O1R2:y"}},
      {"lines before the capacity line are not entries", kEntryB + "MODELCOUNTER 2\n" + kEntryA, 0,
       {"A|Block A|O1R2:y"}},
      {"capacity but no complete entry", "MODELCOUNTER 4\nBITMAP a\n", 202, {}},
      {"non-numeric capacity is 0", "MODELCOUNTER drei\n" + kEntryA, 202, {}},
      // Pins.
      {"12 pins are kept", "MODELCOUNTER 1\nBITMAP x\n" + Pins(12), 0,
       {"X||I0L0:,I1L1:,I2L2:,I3L3:,I4L4:,I5L0:,I6L1:,I7L2:,I8L3:,I9L4:,O0L0:,O1L1:"}},
      {"13 pins drop the entry, the next one takes its slot", "MODELCOUNTER 2\nBITMAP x\n" + Pins(13) + kEntryA, 0,
       {"A|Block A|O1R2:y"}},
      {"pin number 10", "MODELCOUNTER 2\nBITMAP x\nIN 10 L1\n" + kEntryA, 0, {"A|Block A|O1R2:y"}},
      {"position 5", "MODELCOUNTER 2\nBITMAP x\nIN 1 L1\nIN 2 L5\n" + kEntryA, 0, {"A|Block A|O1R2:y"}},
      {"side letter X", "MODELCOUNTER 2\nBITMAP x\nIN 1 X1\n" + kEntryA, 0, {"A|Block A|O1R2:y"}},
      {"side letter without position", "MODELCOUNTER 2\nBITMAP x\nIN 1 L\n" + kEntryA, 0, {"A|Block A|O1R2:y"}},
      {"no number", "MODELCOUNTER 2\nBITMAP x\nIN\n" + kEntryA, 0, {"A|Block A|O1R2:y"}},
      {"no side", "MODELCOUNTER 2\nBITMAP x\nOUT 1\n" + kEntryA, 0, {"A|Block A|O1R2:y"}},
      {"two inputs with one number drop the entry", "MODELCOUNTER 2\nBITMAP x\nIN 1 L1\nIN 1 L2\n" + kEntryA, 0,
       {"A|Block A|O1R2:y"}},
      {"two outputs with one number drop the entry", "MODELCOUNTER 2\nBITMAP x\nOUT 2 R1\nIN 1 L1\nOUT 2 R3\n" + kEntryA,
       0, {"A|Block A|O1R2:y"}},
      {"negative number", "MODELCOUNTER 2\nBITMAP x\nIN -1 L1\n" + kEntryA, 0, {"A|Block A|O1R2:y"}},
      {"letters read as 0", "MODELCOUNTER 1\nBITMAP x\nin eins b\xFC\nout 2x t3\n", 0, {"X||I0B0:,O2T3:"}},
      {"sides in any case, tabs and commas separate", "MODELCOUNTER 1\nBITMAP\tx,\"D\"\nIN,1,l1\nIN\t2\tb4\nOUT 1 r2\nOUT 2 T0\n",
       0, {"X|D|I1L1:,I2B4:,O1R2:,O2T0:"}},
      // Lines between pins.
      {"blank-only line between pins drops the entry", "MODELCOUNTER 2\nBITMAP x\nIN 1 L1\n   \nOUT 1 R2\n" + kEntryA, 0,
       {"A|Block A|O1R2:y"}},
      {"comment and empty lines between pins do not", "MODELCOUNTER 1\nBITMAP x\nIN 1 L1\n;note\n\r\n\nOUT 1 R2\n", 0,
       {"X||I1L1:,O1R2:"}},
      {"other line after the pins drops the entry", "MODELCOUNTER 2\n" + kEntryA + "ENDE\n" + kEntryB, 0,
       {"B|Block B|I1L2:u,O1R2:y"}},
      {"other line after the name drops it", "MODELCOUNTER 2\nBITMAP x\nENDE\nIN 1 L1\n" + kEntryA, 0,
       {"A|Block A|O1R2:y"}},
      {"BITMAP without name counts as other line", "MODELCOUNTER 2\nBITMAP x\nIN 1 L1\nBITMAP\n" + kEntryA, 0,
       {"A|Block A|O1R2:y"}},
      {"BITMAP naming only an extension counts as other line", "MODELCOUNTER 2\nBITMAP .bmp\nIN 1 L1\n" + kEntryA, 0,
       {"A|Block A|O1R2:y"}},
      {"two BITMAP lines in a row: the first is dropped", "MODELCOUNTER 2\nBITMAP x \"X\"\nBITMAP y \"Y\"\nIN 1 L1\n", 0,
       {"Y|Y|I1L1:"}},
      {"pins before any BITMAP line are ignored", "MODELCOUNTER 1\nIN 1 L1\n" + kEntryA, 0, {"A|Block A|O1R2:y"}},
      // End of the file.
      {"an unterminated only pin line leaves no entry", "MODELCOUNTER 1\nBITMAP x\nIN 1 L1", 202, {}},
      {"unterminated last line is ignored", "MODELCOUNTER 2\n" + kEntryA + "BITMAP x\nIN 1 L1\nIN 2 L3", 0,
       {"A|Block A|O1R2:y", "X||I1L1:"}},
      {"CR alone ends lines", "MODELCOUNTER 1\rBITMAP x\rIN 1 L1\r", 0, {"X||I1L1:"}},
      {"CR LF ends lines", "MODELCOUNTER 1\r\nBITMAP x\r\nIN 1 L1\r\n", 0, {"X||I1L1:"}},
      {"header only at the end is dropped", "MODELCOUNTER 2\n" + kEntryA + "BITMAP x\n", 0, {"A|Block A|O1R2:y"}},
      // Names, descriptions, labels.
      {"name ends at '.', upper case", "MODELCOUNTER 1\nBITMAP impuls.bmp \"Impuls\"\nOUT 1 R2 \"y\"\n", 0,
       {"IMPULS|Impuls|O1R2:y"}},
      {"names cut to 8, descriptions to 20, labels to 10",
       "MODELCOUNTER 1\nBITMAP abcdefghijk \"123456789012345678901234567890\"\nOUT 1 R2 \"Ausgang 1234\"\n", 0,
       {"ABCDEFGH|12345678901234567890|O1R2:Ausgang 12"}},
      {"text between the first and the last quote", "MODELCOUNTER 1\nBITMAP a \"x \"y\" z\"\nIN 1 L1 \"p\" q \"r\"\n", 0,
       {"A|x \"y\" z|I1L1:p\" q \"r"}},
      {"one quote gives an empty text", "MODELCOUNTER 1\nBITMAP a \"open\nIN 1 L1 \"\n", 0, {"A||I1L1:"}},
      // Long lines.
      {"a long line goes on as the next line",
       "MODELCOUNTER 1\n;" + std::string(126, 'x') + "BITMAP long \"L\"\nOUT 1 R2\n", 0, {"LONG|L|O1R2:"}},
      {"127 characters are still one line", "MODELCOUNTER 1\nBITMAP a \"" + std::string(116, 'd') + "\"\nOUT 1 R2\n", 0,
       {"A|dddddddddddddddddddd|O1R2:"}},
      {"the rest of a long pin line is a line of its own",
       "MODELCOUNTER 2\nBITMAP a\nOUT 1 R2 \"" + std::string(117, 'l') + "\"\nIN 1 L1\n" + kEntryA, 0,
       {"A|Block A|O1R2:y"}},
      {"NUL ends what a line shows", std::string(kWithNul, sizeof kWithNul - 1), 0, {"A||O1R2:"}},
  };
  return cases;
}

}  // namespace

TEST(BlockLibraryReader, HandWrittenLibraries) {
  for (const Case& c : Cases()) {
    // A new library for each case, so nothing read from one text can show up in the result of the
    // next.
    BlockLibrary lib;
    EXPECT_EQ(ParseBlockLibrary(c.text, lib), c.rc) << c.what;
    EXPECT_EQ(Summary(lib), c.blocks) << c.what;
    // On success the table is as long as the capacity even when fewer entries were found. After a
    // refusal no entry may be left, though some were perhaps read before the error showed.
    if (c.rc == 0) EXPECT_EQ(lib.table.size(), lib.capacity) << c.what;
    else EXPECT_EQ(lib.count, 0) << c.what;
  }
}

TEST(BlockLibraryReader, LongLineRestIsTheNextLine) {
  // 201 characters before the line break: the first line takes 127 and the remaining 74 become the
  // second. The views do not own their characters, so the text is held in a variable for as long
  // as they are used.
  std::string text = "a" + std::string(200, 'b') + "\nshort\r\n";
  std::vector<std::string_view> lines = SplitLibraryLines(text);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].size(), 127u);
  EXPECT_EQ(lines[1], std::string(74, 'b'));
  EXPECT_EQ(lines[2], "short");
  // A text without any line break yields no line at all, the same rule that makes the reader
  // ignore an unterminated last line.
  EXPECT_TRUE(SplitLibraryLines("no line break at all").empty());
}

namespace {
// The files of these tests lie in the shared temporary directory, so the names must differ. A
// failed write is recorded here, and the caller still gets the path.
std::string TempFile(const std::string& name, const std::string& bytes) {
  std::string dir = testing::TempDir();
  std::string path = platform::JoinPath(dir, name);
  EXPECT_TRUE(platform::WriteFileAtomically(path, bytes));
  return path;
}
}  // namespace

TEST(BlockLibraryReader, FileLoadsPicturesByNameWithFallback) {
  platform::EnsureGuiApplicationForTests();
  RegisterBlankModelPictures();
  // Taken after the blank pictures are registered, so that the later comparisons see just what
  // reading and freeing the library changes.
  int before = platform::LivePictureCount();
  std::string path = TempFile("PICS.BIB", "MODELCOUNTER 2\nBITMAP foo.bmp\nOUT 1 R2\nBITMAP impuls.bmp\nOUT 1 R2\n");
  BlockLibrary lib;
  ASSERT_EQ(ReadBlockLibrary(path, lib), 0);
  ASSERT_EQ(lib.count, 2);
  // Fatal, because the next lines follow the pointer.
  ASSERT_NE(lib.table[0].bitmap, nullptr);
  EXPECT_STREQ(lib.table[0].name, "FOO");
  EXPECT_EQ(lib.table[0].bitmap->name(), "DEFMODEL");
  EXPECT_EQ(lib.table[1].bitmap->name(), "IMPULS");
  EXPECT_EQ(BlockPictureName("FOO"), "DEFMODEL");
  EXPECT_EQ(BlockPictureName("IMPULS"), "IMPULS");
  // Two more than before: each of the two blocks holds a live picture, also FOO, which fell back
  // to DEFMODEL. FreeBlockLibrary must give back both, or the count below stays too high.
  EXPECT_EQ(platform::LivePictureCount(), before + 2);
  FreeBlockLibrary(lib);
  EXPECT_EQ(platform::LivePictureCount(), before);
  EXPECT_EQ(lib.count, 0);
}

TEST(BlockLibraryReader, FileErrors) {
  // One library serves all three calls, so the checks at the end also show that failed reads leave
  // neither entries nor table slots behind. 201 stands for a path that cannot be read as a file,
  // 202 for a file whose text is no usable library.
  BlockLibrary lib;
  EXPECT_EQ(ReadBlockLibrary(platform::JoinPath(testing::TempDir(), "MISSING.BIB"), lib), 201);
  EXPECT_EQ(ReadBlockLibrary(testing::TempDir(), lib), 201);  // a directory is no file
  std::string bad = TempFile("BAD.BIB", "BITMAP a\nOUT 1 R2\n");
  EXPECT_EQ(ReadBlockLibrary(bad, lib), 202);
  EXPECT_EQ(lib.count, 0);
  EXPECT_TRUE(lib.table.empty());
}
