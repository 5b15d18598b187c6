// Path helpers and little-endian fields: the edge cases every caller relies on.
#include <gtest/gtest.h>

#include <string>

#include "platform/bytes.h"
#include "platform/paths.h"

namespace {

TEST(Paths, ExtensionBelongsToTheLastComponentOnly) {
  // In every row the path without its extension, followed by the extension, gives the path again.
  // The stem is that first part without its directory. A dot in a directory name starts no
  // extension, and a final dot is one by itself.
  struct Case {
    const char* path;
    const char* extension;
    const char* without;
    const char* stem;
  };
  const Case cases[] = {
      {"/a/b/TEST.LAY", ".LAY", "/a/b/TEST", "TEST"},
      {"/a.dir/TEST", "", "/a.dir/TEST", "TEST"},
      {"name.tar.gz", ".gz", "name.tar", "name.tar"},
      {"dir.x/", "", "dir.x/", ""},
      {"TRAIL.", ".", "TRAIL", "TRAIL"},
      {".LAY", ".LAY", "", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(platform::ExtensionOf(c.path), c.extension);
    EXPECT_EQ(platform::WithoutExtension(c.path), c.without);
    EXPECT_EQ(platform::StemOf(c.path), c.stem);
  }
}

TEST(Paths, SlashesAndDirectories) {
  EXPECT_EQ(platform::WithSlash(""), "") << "no directory stays none";
  EXPECT_EQ(platform::WithSlash("/a"), "/a/");
  EXPECT_EQ(platform::WithSlash("/a/"), "/a/");
  // The relative name is put after the base and then resolved: "/a/b/../c/" becomes "/a/c",
  // without the final slash.
  EXPECT_EQ(platform::NormalDirectory("b/../c/", "/a"), "/a/c");
  EXPECT_EQ(platform::NormalDirectory("..", "/"), "/");
  // An absolute name ignores the base, and doubled slashes count as one.
  EXPECT_EQ(platform::NormalDirectory("/x//y/", "/a"), "/x/y");
  EXPECT_EQ(platform::NormalDirectory("b", ""), "/b") << "no base is the root";
  EXPECT_EQ(platform::AbsolutePath(""), "");
  EXPECT_EQ(platform::AbsolutePath("/a/./b/../c"), "/a/c");
  EXPECT_EQ(platform::AbsolutePath("x"), platform::JoinPath(platform::CurrentDirectory(), "x"));
}

TEST(Paths, UpperCaseTouchesAsciiLettersOnly) {
  // Bytes of Windows-1252 text above 0x7F stay as they are whatever the locale says.
  EXPECT_EQ(platform::UpperCase(std::string("ab\xe4z09_.-")), std::string("AB\xe4Z09_.-"));
  EXPECT_EQ(platform::UpperCase('q'), 'Q');
  EXPECT_EQ(platform::UpperCase('\xfc'), '\xfc');
}

TEST(Bytes, FieldsAreLittleEndianAndTheReaderStopsAtTheEnd) {
  std::string out;
  platform::PutU8(out, 0x01);
  platform::PutU16(out, 0x0302);
  platform::PutI16(out, -2);
  platform::PutI32(out, -0x789abcdf);
  // Low bytes come first: 0x0302 is stored as 02 03, and -2, which is 0xFFFE, as FE FF.
  // -0x789abcdf is 0x87654321 in two's complement, so its bytes are 21 43 65 87.
  EXPECT_EQ(out, std::string("\x01\x02\x03\xfe\xff\x21\x43\x65\x87", 9));
  // Overwrites the two bytes at offset 1 in place; the length stays 9.
  platform::StoreU16(out, 1, 0xbeef);
  EXPECT_EQ(platform::LoadU16(out.data() + 1), 0xbeef);
  EXPECT_EQ(platform::LoadI32(out.data() + 5), -0x789abcdf);

  platform::ByteReader r(out);
  uint8_t u8 = 0;
  uint16_t u16 = 0;
  int16_t i16 = 0;
  int32_t i32 = 0;
  // These reads take 1, 2 and 2 bytes, which ends at offset 5, where the 32-bit field starts.
  ASSERT_TRUE(r.u8(u8) && r.u16(u16) && r.i16(i16));
  EXPECT_EQ(u8, 1);
  EXPECT_EQ(u16, 0xbeef);
  EXPECT_EQ(i16, -2);
  // Of the first 8 bytes, 3 remain after offset 5.
  platform::ByteReader shortOne(std::string_view(out).substr(0, 8), 5);
  EXPECT_FALSE(shortOne.i32(i32)) << "three bytes are no 32-bit field";
  EXPECT_EQ(shortOne.pos(), 5u) << "a refused read takes nothing";
  // A start beyond the end leaves 0 bytes, not the huge number that an unsigned 9 - 20 would give.
  platform::ByteReader past(out, 20);
  EXPECT_EQ(past.left(), 0u);
  EXPECT_FALSE(past.u8(u8));
}

}  // namespace

TEST(Paths, PatternsMatchWithoutRegardToCase) {
  // A star may take dots as well, so "*.DAT" matches "A.B.DAT". The dot in the pattern must be
  // there, which rules out "DAT", and a question mark stands for exactly one character.
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"DATEN.DAT", "*.DAT", true}, {"daten.dat", "*.DAT", true}, {"DATEN.TXT", "*.DAT", false},
      {"A.DAT", "?.DAT", true},     {"AB.DAT", "?.DAT", false},   {"DATEN.DAT", "DATEN.DAT", true},
      {"X", "*", true},             {"A.B.DAT", "*.DAT", true},   {"DAT", "*.DAT", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.pattern);
    EXPECT_EQ(platform::MatchesPattern(c.name, c.pattern), c.matches);
  }
}
