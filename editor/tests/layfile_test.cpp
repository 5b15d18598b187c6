/*
 * Checks the reading, linking and writing of layout files against byte strings put together by
 * hand. LoadBytes puts the bytes into a temporary file and reads the records, which still carry
 * stored identifiers; CREATECHAINLAYOUT then turns these into pointers, and SaveBytes writes the
 * drawing out for comparison with the fixture. The order matters, since pointers between records
 * exist only after linking, and a refusal in either step must leave the Layout empty. Many failure
 * cases patch one field of a good fixture at a computed offset. The file error number outlives a
 * call, so the tables that check it clear it for each case.
 */
#include "editor/layfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "editor/datamod.h"
#include "editor/tests/layfile_fixtures.h"
#include "editor/tests/layfile_support.h"
#include "platform/testsupport/file_size_limit.h"

using namespace std::string_literals;
using fx::Bytes;
using lftest::AnchorEmpty;
using lftest::Count;
using lftest::Hex;
using lftest::LoadBytes;
using lftest::Nth;
using lftest::SaveBytes;

namespace {

// Loads and links a fixture; fails the test if either step refuses it.
struct Loaded {
  // Linking runs only if the reading succeeded, and rc keeps the result of the last step that ran.
  // The constructor itself reports nothing: a test must check rc before it follows a pointer.
  explicit Loaded(const Bytes& bytes) {
    rc = LoadBytes(bytes, layout);
    if (rc == 0) rc = CREATECHAINLAYOUT(layout);
  }
  // Frees the records also when an ASSERT leaves the test early. After a refused load the anchor
  // is already empty.
  ~Loaded() { FREELAYOUT(layout); }
  Layout layout;
  int rc = 0;
};

}  // namespace

TEST(LayoutSignature, WrittenAndChecked) {
  std::string path = lftest::TempPath("sig");
  {
    // The block ends the File's life before the bytes are read back through another stream.
    platform::File f = platform::File::Create(path);
    ASSERT_EQ(WriteSignature(f), 0);
  }
  EXPECT_EQ(lftest::ReadBytes(path), fx::Signature());

  // The signature has 25 bytes: 19 characters of text, the line feed at index 19, and the
  // terminating zero at index 24. The cases damage the first byte, these two places and the
  // length.
  Bytes good = fx::Signature();
  struct Case {
    const char* what;
    Bytes bytes;
    int rc;
  } cases[] = {
      {"exact", good, 0},
      {"followed by more bytes", good + "xyz", 0},
      {"lower-case letter", "l" + good.substr(1), -1},
      {"line feed missing", good.substr(0, 19) + " " + good.substr(20), -1},
      {"terminator not zero", good.substr(0, 24) + "X", -1},
      {"24 bytes only", good.substr(0, 24), -1},
      {"empty file", "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lftest::WriteBytes(path, c.bytes);
    platform::File f = platform::File::Open(path);
    // Cleared after opening, so that an error number seen below comes from CheckSignature and not
    // from an earlier call.
    platform::SetFileError(0);
    EXPECT_EQ(CheckSignature(f), c.rc) << c.what;
    if (c.rc != 0) {
      EXPECT_EQ(platform::FileError(), platform::SYSERR_INVALID_DATA) << c.what;
    }
    // The check on bytes in memory must agree with the check on an open file in every case,
    // including the empty one.
    EXPECT_EQ(IsLayoutSignature(c.bytes.data(), c.bytes.size()), c.rc == 0) << c.what;
  }
  std::remove(path.c_str());
}

// Files that were read and written again without edits come back byte for byte.
TEST(LayoutFile, ReadAndWrittenAgainIsIdentical) {
  struct Case {
    const char* what;
    Bytes bytes;
    // The expected number of records in each list. Counting them catches a reader and a writer
    // that both lose the same records.
    int pins, models, makros, symbols, lines, texts;
  } cases[] = {
      {"empty drawing", fx::EmptyDrawing(), 0, 0, 0, 0, 0, 0},
      {"one node", fx::OneNode(), 1, 0, 0, 0, 0, 0},
      {"text AB", fx::TextAB(), 0, 0, 0, 0, 0, 1},
      {"layout with raw bytes after terminators", fx::SmallLayout(), 4, 1, 1, 0, 2, 1},
      {"macro drawing", fx::SmallMakro(), 4, 1, 0, 2, 2, 0},
      {"text whose terminator is not zero",
       fx::Signature() + fx::Directory({{0, 61}, {0, 61}, {0, 61}, {0, 61}, {0, 61}, {1, 61}}) +
           fx::Text(16, 16, 38, 39, 2, 0, 0, "ABC"s),
       0, 0, 0, 0, 0, 1},
      {"block without pins and empty text",
       fx::Signature() + fx::Directory({{0, 61}, {1, 61}, {0, 102}, {0, 102}, {0, 102}, {1, 102}}) +
           fx::Model(1, 16, 16, 61, 61, "X", "", 0) + fx::Text(0, 0, 0, 0, 0, 0, 0, "\0"s),
       0, 1, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Loaded d(c.bytes);
    ASSERT_EQ(d.rc, 0) << c.what;
    EXPECT_EQ(Count(d.layout.hPinFirst), c.pins) << c.what;
    EXPECT_EQ(Count(d.layout.hModelFirst), c.models) << c.what;
    EXPECT_EQ(Count(d.layout.hMakroFirst), c.makros) << c.what;
    EXPECT_EQ(Count(d.layout.hMakroIOSymFirst), c.symbols) << c.what;
    EXPECT_EQ(Count(d.layout.hLineFirst), c.lines) << c.what;
    EXPECT_EQ(Count(d.layout.hTextFirst), c.texts) << c.what;
    Bytes again = SaveBytes(d.layout);
    // Compares whole files, so bytes that mean nothing to the drawing must survive as well: what
    // follows a terminator inside a field, and the "C" that stands where the zero behind "AB" is
    // expected.
    EXPECT_EQ(again, c.bytes) << c.what << "\nwritten:\n" << Hex(again) << "\nexpected:\n" << Hex(c.bytes);
  }
}

// Drawings made in memory give the bytes of the format.
TEST(LayoutFile, DrawingsMadeInMemoryGiveTheFormatsBytes) {
  Layout empty;
  EXPECT_EQ(SaveBytes(empty), fx::EmptyDrawing());

  Layout node;
  // Only ID, type and place are set. The fixture's byte 0x02 and its zero links therefore also
  // check that a new pin starts without side, owner and lines.
  PinStruct* p = APPENDPINSTRUCT(node.hPinFirst, node.hPinLast);
  p->info.ID = 1;
  p->info.PinType = PIN_NODE;
  p->info.place = Rect16{12, 12, 21, 21};
  EXPECT_EQ(SaveBytes(node), fx::OneNode());
  FREELAYOUT(node);

  Layout text;
  auto* t = new TextStruct;
  t->info.place = Rect16{16, 16, 38, 39};
  t->info.TextLen = 2;
  t->info.TextOffX = 3;
  t->info.TextOffY = 4;
  t->hText = "AB"s + '\0';
  // From here on the drawing owns the record, and FREELAYOUT deletes it. The pointer t stays
  // usable until then and is used again below.
  AppendRecord(text.hTextFirst, text.hTextLast, t);
  Bytes bytes = SaveBytes(text);
  EXPECT_EQ(bytes, fx::TextAB());
  // The length follows the 8-byte rectangle and is stored low byte first; the characters begin
  // behind the 14-byte head of the record.
  EXPECT_EQ(bytes.substr(61 + 8, 2), "\x02\x00"s);
  EXPECT_EQ(bytes.substr(61 + 14), "AB\0"s);

  // A buffer shorter than its length still occupies TextLen + 1 bytes.
  t->hText = "AB";
  // The missing third byte is written as zero, so the file has the same 78 bytes as before.
  EXPECT_EQ(SaveBytes(text), fx::TextAB());
  FREELAYOUT(text);
}

TEST(LayoutFile, RecordsCarryEveryFieldAndLink) {
  Loaded d(fx::SmallLayout());
  ASSERT_EQ(d.rc, 0);
  const Layout& l = d.layout;
  PinStruct* p1 = Nth(l.hPinFirst, 0);
  PinStruct* p2 = Nth(l.hPinFirst, 1);
  PinStruct* p3 = Nth(l.hPinFirst, 2);
  PinStruct* p4 = Nth(l.hPinFirst, 3);
  ModelStruct* block = l.hModelFirst;
  MakroStruct* makro = l.hMakroFirst;
  LineStruct* l20 = Nth(l.hLineFirst, 0);
  LineStruct* l21 = Nth(l.hLineFirst, 1);
  // Nth returns null past the end of a list, so a fourth pin proves the first three and a second
  // line proves the first.
  ASSERT_TRUE(p4 && block && makro && l21);
  EXPECT_EQ(l.hPinLast, p4);
  EXPECT_EQ(l.hLineLast, l21);
  EXPECT_EQ(l.hModelLast, block);

  // Pins: the bits of byte 10 and the links by pin type.
  EXPECT_EQ(p1->info.ID, 1);
  EXPECT_EQ(p1->info.place, (Rect16{158, 133, 175, 142}));
  // Pin 1 stores 0x29, which is 001 01 001 in binary: owner kind 1 in the upper three bits, side 1
  // in the middle two and type 1 in the lower three.
  EXPECT_EQ(p1->info.PinType, PIN_OUTPUT);
  EXPECT_EQ(p1->info.PinSide, SIDE_RIGHT);
  EXPECT_EQ(p1->info.PinToObject, KIND_MODEL);
  // What hIn and hOut point at depends on the pin type. An output pin has its owner in hIn and its
  // line in hOut, an input pin the reverse, and a node has lines in both.
  EXPECT_EQ(p1->info.hIn, block);
  EXPECT_EQ(p1->info.hOut, l20);
  EXPECT_EQ(p2->info.PinType, PIN_INPUT);
  EXPECT_EQ(p2->info.PinToObject, KIND_MAKRO);
  EXPECT_EQ(p2->info.hIn, l21);
  EXPECT_EQ(p2->info.hOut, makro);
  EXPECT_EQ(p3->info.PinType, PIN_NODE);
  EXPECT_EQ(p3->info.PinToObject, 0);
  EXPECT_EQ(p3->info.hIn, l20);
  EXPECT_EQ(p3->info.hOut, l21);
  EXPECT_EQ(p3->info.hLineOut2, nullptr);
  EXPECT_EQ(p4->info.hIn, makro);
  EXPECT_EQ(p4->info.hOut, nullptr);
  for (PinStruct* p = l.hPinFirst; p; p = p->hNext) {
    EXPECT_EQ(p->UndoState, UNDO_COMMITTED);
    EXPECT_EQ(p->select, 0);
  }

  // The block: terminated reading of every text field, raw bytes kept behind it.
  EXPECT_EQ(block->info.ID, 10);
  EXPECT_EQ(block->info.place, (Rect16{115, 115, 160, 160}));
  EXPECT_EQ(FieldText(block->info.ModelName), "AND");
  // The length is given explicitly because a C string would end at the first zero and hide the
  // "xy" behind it.
  EXPECT_EQ(std::string(block->info.ModelName, MODELNAME_LEN), "AND\0xy\0\0\0"s);
  EXPECT_EQ(FieldText(block->info.ModelText), "ABCDEFGHIJKLMNOPQRSTU");  // no terminator in the field
  EXPECT_EQ(block->info.PinCount, 1);
  ASSERT_EQ(block->hModelPins.size(), 1u);
  EXPECT_EQ(block->hModelPins[0].PinNr, 1);
  EXPECT_EQ(FieldText(block->hModelPins[0].PinText), "y");
  EXPECT_EQ(block->hModelPins[0].PinText[2], '\x7f');
  EXPECT_EQ(block->hModelPins[0].hPin, p1);
  EXPECT_EQ(block->hBmp, nullptr);
  EXPECT_EQ(block->UndoState, UNDO_COMMITTED);

  EXPECT_EQ(makro->info.ID, 11);
  EXPECT_EQ(FieldText(makro->info.MakroName), "REGLER");
  EXPECT_EQ(FieldText(makro->info.MakroFileDir), "/home/user/makros/");
  // The path has 18 characters, so its terminator is at index 18 and the first raw byte at 19.
  EXPECT_EQ(makro->info.MakroFileDir[19], 'Z');
  EXPECT_EQ(makro->info.PinCount, 2);
  ASSERT_EQ(makro->hMakroPins.size(), 2u);
  EXPECT_EQ(makro->hMakroPins[0].hPin, p2);
  // Entries keep their stored order: the first names pin 2, the second pin 4.
  EXPECT_EQ(makro->hMakroPins[1].hPin, p4);
  EXPECT_EQ(makro->SaveState, SAVE_REGISTERED);
  EXPECT_EQ(makro->UndoState, UNDO_COMMITTED);

  EXPECT_EQ(l20->info.ID, 20);
  EXPECT_EQ(l20->info.place, (Rect16{175, 133, 226, 142}));
  EXPECT_EQ(l20->info.hStartPin, p1);
  EXPECT_EQ(l20->info.hEndPin, p3);
  EXPECT_EQ(l20->info.direction, DIR_RIGHT);
  EXPECT_EQ(l20->HelpType, 0);
  EXPECT_EQ(l21->info.hStartPin, p3);
  EXPECT_EQ(l21->info.hEndPin, p2);

  const TextStruct* t = l.hTextFirst;
  ASSERT_TRUE(t);
  EXPECT_EQ(t->info.place, (Rect16{115, 71, 204, 94}));
  EXPECT_EQ(t->info.TextLen, 2);
  EXPECT_EQ(t->info.TextOffX, 4);
  EXPECT_EQ(t->info.TextOffY, 3);
  // hText holds TextLen + 1 bytes with the terminator; text() leaves the terminator out.
  EXPECT_EQ(t->hText, "AB\0"s);
  EXPECT_EQ(t->text(), "AB");
}

TEST(LayoutFile, MacroSymbolsAndTheirPins) {
  Loaded d(fx::SmallMakro());
  ASSERT_EQ(d.rc, 0);
  const Layout& l = d.layout;
  MakroIOSymStruct* in = l.hMakroIOSymFirst;
  MakroIOSymStruct* out = l.hMakroIOSymLast;
  // Two different ends show that the list has at least two symbols, so the checks below do not
  // look at the same record twice.
  ASSERT_TRUE(in && out && in != out);
  PinStruct* p1 = Nth(l.hPinFirst, 0);
  PinStruct* p4 = Nth(l.hPinFirst, 3);
  EXPECT_EQ(in->info.SymbolType, SYM_INPUT);
  EXPECT_EQ(in->info.SymbolNr, 1);
  EXPECT_EQ(in->info.place, (Rect16{49, 115, 72, 138}));
  EXPECT_EQ(in->info.hPin, p1);
  EXPECT_EQ(out->info.SymbolType, SYM_OUTPUT);
  EXPECT_EQ(out->info.hPin, p4);
  EXPECT_EQ(p1->info.PinToObject, KIND_MAKROIOSYM);
  EXPECT_EQ(p1->info.hIn, in);  // an output pin names its owner in hIn
  EXPECT_EQ(p4->info.hOut, out);
  // Pin 4 is an input pin, so PinOwner has to take the owner from hOut; for pin 1 it would be in
  // hIn.
  EXPECT_EQ(PinOwner(p4), out);
  EXPECT_EQ(FieldText(l.hModelFirst->info.ModelName), "PT1");
}

// The reader follows the directory, not the order in which the sections happen to be stored.
TEST(LayoutFile, SectionsAreFoundByTheirOffsets) {
  Loaded d(fx::OutOfOrder());
  ASSERT_EQ(d.rc, 0);
  EXPECT_EQ(Count(d.layout.hPinFirst), 4);
  EXPECT_EQ(FieldText(d.layout.hModelFirst->info.ModelName), "AND");
  EXPECT_EQ(FieldText(d.layout.hMakroFirst->info.MakroName), "REGLER");
  EXPECT_EQ(d.layout.hTextFirst->text(), "AB");
  // The lines are stored in front of the pins here, so a start pin can be found only once all
  // sections have been read.
  EXPECT_EQ(d.layout.hLineFirst->info.hStartPin, d.layout.hPinFirst);
  // Written back, the sections come in directory order behind each other.
  EXPECT_EQ(SaveBytes(d.layout), fx::SmallLayout());
}

TEST(LayoutFile, DirectoryAndSectionReadersOnTheirOwn) {
  std::string path = lftest::TempPath("sections.MAK");
  lftest::WriteBytes(path, fx::SmallMakro());
  platform::File f = platform::File::Open(path);
  // Signature and directory are read in file order with no seek between them; after that, each
  // section needs a seek to its own offset.
  ASSERT_EQ(CheckSignature(f), 0);
  LayoutDirectory dir;
  ASSERT_EQ(ReadLayoutDirectory(f, dir), 0);
  EXPECT_TRUE(dir.isMakro());
  EXPECT_EQ(dir.section[SECTION_PINS].count, 4);
  EXPECT_EQ(dir.section[SECTION_MODELS].offset, 137u);
  // The macro section is empty and starts at 206 too: an empty section takes the offset at which
  // the next one begins.
  EXPECT_EQ(dir.section[SECTION_MAKROIOSYMS].offset, 206u);
  EXPECT_EQ(dir.section[SECTION_TEXTS].offset, 264u);

  ASSERT_TRUE(f.seek(dir.section[SECTION_MAKROIOSYMS].offset));
  MakroIOSymStruct *first = nullptr, *last = nullptr;
  ASSERT_EQ(READMAKROIOSYMSTRUCTLIST(f, dir.section[SECTION_MAKROIOSYMS].count, first, last), 0);
  ASSERT_EQ(Count(first), 2);
  // Before linking a record has only the stored identifier of its pin. CREATECHAINLAYOUT is never
  // called in this test, so hPin is not looked at.
  EXPECT_EQ(first->storedPin, 1);
  EXPECT_EQ(last->storedPin, 4);
  EXPECT_EQ(last->info.ID, 9);
  // Two symbols of 14 bytes from 206 on end at 234.
  EXPECT_EQ(f.tell(), 234);  // behind the section, where the lines begin
  // Sets only the pointer it is given to null. The variable last still holds the address of a
  // freed record and must not be used again.
  FREEMAKROIOSYMSTRUCTLIST(first);
  EXPECT_EQ(first, nullptr);

  // Asking for more records than the rest of the file holds allocates nothing and refuses.
  ASSERT_TRUE(f.seek(dir.section[SECTION_LINES].offset));
  LineStruct *lf = nullptr, *ll = nullptr;
  // From 234 to the end at 264 there are 30 bytes, room for two lines of 15; three would need 45.
  EXPECT_EQ(READLINESTRUCTLIST(f, 3, lf, ll), -1);
  EXPECT_EQ(platform::FileError(), platform::SYSERR_INVALID_DATA);
  EXPECT_EQ(lf, nullptr);
  EXPECT_EQ(ll, nullptr);
  std::remove(path.c_str());
}

// Files the reader refuses: -1, error 13 and nothing left behind.
TEST(LayoutFile, ShortOrInvalidFilesAreRefused) {
  // Takes the fixture by value, so each case damages its own copy.
  auto patched = [](Bytes b, std::function<void(Bytes&)> f) {
    f(b);
    return b;
  };
  const Bytes sig = fx::Signature();
  // All 13 entries are really stored, so the file is not too short and the pin count itself has to
  // be the reason for the refusal. The macro with 19 pins works the same way.
  Bytes blockWith13Pins = sig + fx::Directory({{0, 61}, {1, 61}, {0, 61}, {0, 61}, {0, 61}, {0, 61}}) +
                          fx::Model(1, 0, 0, 45, 45, "AND", "", 13);
  for (int i = 0; i < 13; ++i) blockWith13Pins += fx::Entry(1, "", 0);
  Bytes makroWith19Pins = sig + fx::Directory({{0, 61}, {0, 61}, {1, 61}, {0, 61}, {0, 61}, {0, 61}}) +
                          fx::Makro(1, 0, 0, 78, 45, "M", "", 19);
  for (int i = 0; i < 19; ++i) makroWith19Pins += fx::Entry(1, "", 0);
  // The cases stop the reader at different depths. An offset of 62 in a file of 61 bytes is
  // refused even for an empty section, while 61, exactly the end, is accepted elsewhere. The patch
  // at 25 + 24 hits the fifth directory entry: 65535 lines would need 983025 bytes.
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"directory promises a pin the file does not hold",
       sig + fx::Directory({{1, 61}, {0, 61}, {0, 61}, {0, 61}, {0, 61}, {0, 61}})},
      {"last pin cut short", fx::OneNode().substr(0, 79)},
      {"directory cut short", fx::EmptyDrawing().substr(0, 50)},
      {"signature only", sig},
      {"offset behind the end of the file",
       sig + fx::Directory({{0, 61}, {0, 61}, {0, 61}, {0, 61}, {0, 61}, {0, 62}})},
      {"offset far outside the file",
       sig + fx::Directory({{0, 61}, {0, 0xFFFFFFFF}, {0, 61}, {0, 61}, {0, 61}, {0, 61}})},
      {"count far beyond the file", patched(fx::SmallLayout(), [](Bytes& b) { fx::Patch16(b, 25 + 24, 0xFFFF); })},
      {"pin type 3", patched(fx::OneNode(), [](Bytes& b) { fx::Patch8(b, 61 + 10, 0x03); })},
      {"pin type 7", patched(fx::OneNode(), [](Bytes& b) { fx::Patch8(b, 61 + 10, 0xFF); })},
      {"block with 13 pins", blockWith13Pins},
      {"macro with 19 pins", makroWith19Pins},
      {"block promises more pin entries than stored",
       sig + fx::Directory({{0, 61}, {1, 61}, {0, 116}, {0, 116}, {0, 116}, {0, 116}}) +
           fx::Model(1, 0, 0, 45, 45, "AND", "", 2) + fx::Entry(1, "", 0)},
      {"text longer than the file",
       patched(fx::TextAB(), [](Bytes& b) { fx::Patch16(b, 61 + 8, 100); })},
      {"text length 65535", patched(fx::TextAB(), [](Bytes& b) { fx::Patch16(b, 61 + 8, 0xFFFF); })},
      {"text terminator missing", fx::TextAB().substr(0, 77)},
      {"wrong signature", "X" + fx::SmallLayout().substr(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Layout l;
    platform::SetFileError(0);
    EXPECT_EQ(LoadBytes(c.bytes, l), -1) << c.what;
    EXPECT_EQ(platform::FileError(), platform::SYSERR_INVALID_DATA) << c.what;
    EXPECT_EQ(LoadFailureMessage(-1), 13) << c.what;
    // Some cases fail only after records were read, such as the block with too few entries; those
    // must be gone as well. The test frees nothing itself.
    EXPECT_TRUE(AnchorEmpty(l)) << c.what;
  }
}

// Links that every record of the kind must have: the drawing is refused when one does not resolve.
TEST(LayoutFile, UnresolvableMandatoryLinksRefuseTheDrawing) {
  using fx::small::LINES;
  using fx::small::MAKROS;
  using fx::small::MODELS;
  using fx::small::PINS;
  struct Case {
    const char* what;
    Bytes (*base)();
    // A section start plus whole records plus the place inside the record. MAKROS + 86 + 14 + 12,
    // for example, skips the macro's head, its first pin entry, and the number and text of the
    // second, and lands on that entry's pin.
    size_t at;
    int width;  // bytes patched: 1 or 2
    // For an identifier, one that no record of the wanted kind carries: 21 exists, but as a line,
    // so it does not serve as a pin. For the pin's bits, 0x20 turns the owner of pin 2 from a
    // macro into a block, and there is no block 11.
    int value;
  } cases[] = {
      {"line start pin unknown", fx::SmallLayout, LINES + 10, 2, 99},
      {"line end pin unknown", fx::SmallLayout, LINES + 15 + 12, 2, 99},
      {"line start pin zero", fx::SmallLayout, LINES + 10, 2, 0},
      {"line end names a line, not a pin", fx::SmallLayout, LINES + 12, 2, 21},
      {"block pin entry unknown", fx::SmallLayout, MODELS + 41 + 12, 2, 99},
      {"macro pin entry unknown", fx::SmallLayout, MAKROS + 86 + 14 + 12, 2, 99},
      {"output pin's owner unknown", fx::SmallLayout, PINS + 11, 2, 99},
      {"input pin's owner unknown", fx::SmallLayout, PINS + 19 + 13, 2, 99},
      {"input pin's owner kind is block, but 11 is a macro", fx::SmallLayout, PINS + 19 + 10, 1, 0x20},
      {"owner kind 0 on an input pin", fx::SmallLayout, PINS + 19 + 10, 1, 0x00},
      {"owner kind 4 on an output pin", fx::SmallLayout, PINS + 10, 1, 0x89},
      {"symbol pin unknown", fx::SmallMakro, 206 + 12, 2, 99},
      {"symbol pin's owner unknown", fx::SmallMakro, 61 + 11, 2, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = c.base();
    // The pin's bits fill a single byte. A 16-bit patch there would also overwrite the low byte of
    // hIn behind it and damage a second field.
    if (c.width == 1) fx::Patch8(bytes, c.at, c.value);
    else fx::Patch16(bytes, c.at, c.value);
    Layout l;
    // Reading has to succeed, because it does not follow identifiers; otherwise the case would
    // never reach the linking it is meant to test.
    ASSERT_EQ(LoadBytes(bytes, l), 0) << c.what;
    platform::SetFileError(0);
    EXPECT_EQ(CREATECHAINLAYOUT(l), -1) << c.what;
    EXPECT_EQ(platform::FileError(), platform::SYSERR_INVALID_DATA) << c.what;
    // A failed linking frees the records that were read before it, so the caller has nothing left
    // to release.
    EXPECT_TRUE(AnchorEmpty(l)) << c.what;
  }
}

TEST(LayoutFile, ANodeKeepsItsThreeLeavingLinesInTheirSlots) {
  const Bytes bytes = fx::ThreeWayNode();
  // Checks the hand-made offsets: 137 bytes up to the end of the pins, and 3 lines of 15.
  ASSERT_EQ(bytes.size(), 182u);
  Loaded d(bytes);
  ASSERT_EQ(d.rc, 0);
  const Layout& l = d.layout;
  PinStruct* node = Nth(l.hPinFirst, 0);
  ASSERT_TRUE(node && Nth(l.hLineFirst, 2));
  EXPECT_EQ(node->info.hIn, nullptr);
  EXPECT_EQ(node->info.hOut, Nth(l.hLineFirst, 0));
  EXPECT_EQ(node->info.hLineOut2, Nth(l.hLineFirst, 1));
  EXPECT_EQ(node->info.hLineOut3, Nth(l.hLineFirst, 2));
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(Nth(l.hLineFirst, k)->info.hStartPin, node) << k;
    EXPECT_EQ(Nth(l.hLineFirst, k)->info.hEndPin, Nth(l.hPinFirst, k + 1)) << k;
  }
  EXPECT_EQ(SaveBytes(l), bytes);
}

// A pin's lines are optional: identifiers that name no line load as "no line".
TEST(LayoutFile, DanglingLinesOfAPinBecomeNull) {
  using fx::small::PINS;
  struct Case {
    const char* what;
    size_t at;
    int value;
    // Index in the list, not the identifier: 1 means the second pin, whose ID is 2.
    int pin;
    // Picks the link to examine. It returns a plain address because the links have different
    // types, and hIn and hOut can point at a line or at an owner.
    std::function<const void*(const PinData&)> link;
  } cases[] = {
      {"input pin's entering line", PINS + 19 + 11, 99, 1, [](const PinData& d) { return d.hIn; }},
      {"output pin's leaving line", PINS + 13, 98, 0, [](const PinData& d) { return d.hOut; }},
      {"node's entering line names a pin", PINS + 38 + 11, 1, 2, [](const PinData& d) { return d.hIn; }},
      {"node's second leaving line", PINS + 38 + 15, 97, 2,
       [](const PinData& d) { return static_cast<const void*>(d.hLineOut2); }},
      {"node's third leaving line names the block", PINS + 38 + 17, 10, 2,
       [](const PinData& d) { return static_cast<const void*>(d.hLineOut3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = fx::SmallLayout();
    fx::Patch16(bytes, c.at, c.value);
    Loaded d(bytes);
    // This is the difference from owners and line ends: an unknown identifier there refuses the
    // whole drawing, here only the one link is lost.
    ASSERT_EQ(d.rc, 0) << c.what;
    EXPECT_EQ(c.link(Nth(d.layout.hPinFirst, c.pin)->info), nullptr) << c.what;
    // Everything else is still linked.
    EXPECT_EQ(d.layout.hModelFirst->hModelPins[0].hPin, d.layout.hPinFirst) << c.what;
    // Written again, the link that went nowhere is stored as "none".
    Bytes again = SaveBytes(d.layout);
    // Turns the input into the expected output. A null link is written as 0, so this word is the
    // only one that may differ from the damaged file.
    fx::Patch16(bytes, c.at, 0);
    EXPECT_EQ(again, bytes) << c.what;
  }
}

// Identifiers are meant to be unique; when a file repeats one, the first record carrying it wins.
TEST(LayoutFile, FirstRecordWithAnIdentifierWins) {
  using fx::small::LINES;
  using fx::small::PINS;
  Bytes bytes = fx::SmallLayout();
  fx::Patch16(bytes, LINES + 15, 20);      // line 21 now also carries 20
  fx::Patch16(bytes, PINS + 19 + 11, 20);  // pin 2's entering line is "20"
  fx::Patch16(bytes, PINS + 38 + 13, 20);  // the node's leaving line too
  Loaded d(bytes);
  ASSERT_EQ(d.rc, 0);
  LineStruct* first = d.layout.hLineFirst;
  EXPECT_EQ(Nth(d.layout.hPinFirst, 1)->info.hIn, first);
  EXPECT_EQ(Nth(d.layout.hPinFirst, 2)->info.hOut, first);
  // The second line is not dropped. It stays in the list and is written with its repeated
  // identifier.
  EXPECT_EQ(SaveBytes(d.layout), bytes);
}

TEST(LayoutFile, WriteFailuresReportTheSystemsErrorNumber) {
  Loaded d(fx::SmallLayout());
  ASSERT_EQ(d.rc, 0);
  // A full disk: the file may hold 10 bytes, so the signature (25) and the drawing cannot go in.
  std::string path = lftest::TempPath("full.LAY");
  // The limit applies in a child process, so this process can still write its files. The child
  // reports through its return value: 10 if the file cannot be created, 1 to 3 for the check that
  // failed, 0 if all held.
  int status = platform::InChildWithFileSizeLimit(10, [&] {
    platform::File full = platform::File::Create(path);
    if (!full) return 10;
    platform::SetFileError(0);
    if (WRITELAYOUT(full, d.layout) != -1) return 1;
    if (platform::FileError() != platform::SYSERR_DISK_FULL) return 2;
    if (WriteSignature(full) != -1) return 3;
    return 0;
  });
  EXPECT_EQ(status, 0);
  std::remove(path.c_str());
}

TEST(LayoutFile, ReadFailureMessages) {
  Layout l;
  EXPECT_EQ(ReadLayoutFile(lftest::TempPath("no-such-file.LAY"), l), -1);
  // The argument is -1 both times, yet the messages differ: the number comes from the last file
  // error. The call must therefore follow the failed read before any other file operation.
  EXPECT_EQ(LoadFailureMessage(-1), platform::SYSERR_FILE_NOT_FOUND);
  EXPECT_EQ(ReadLayoutFile("/no/such/dir/X.LAY", l), -1);
  EXPECT_EQ(LoadFailureMessage(-1), platform::SYSERR_PATH_NOT_FOUND);
  // For -2 the answer is the fixed message 208, whatever file error is still set from the reads
  // above.
  EXPECT_EQ(LoadFailureMessage(-2), 208);
  EXPECT_TRUE(AnchorEmpty(l));
}

// The fuzzing seeds are these hand-made files; TESSEL_WRITE_SEEDS=1 writes them afresh.
TEST(LayoutSeeds, CommittedSeedsAreTheHandMadeFiles) {
  // The seeds lie in the source tree, so whoever starts the test has to set this variable; without
  // it the test fails instead of passing over the files.
  const char* src = std::getenv("TESSEL_SOURCE_DIR");
  ASSERT_TRUE(src);
  std::string dir = std::string(src) + "/fuzz/seeds/layout/";
  // Being set is enough: the value is not looked at, so even 0 turns writing on.
  bool write = std::getenv("TESSEL_WRITE_SEEDS") != nullptr;
  for (const fx::NamedFile& f : fx::SeedFiles()) {
    if (write) lftest::WriteBytes(dir + f.name, f.make());
    // Runs after writing too, so a write that failed is noticed. A missing seed reads as an empty
    // string and fails, since even the smallest fixture has 61 bytes.
    EXPECT_EQ(lftest::ReadBytes(dir + f.name), f.make()) << f.name;
  }
}
