// The measured-value file reader against bytes built here.
#include "valfile/valreader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "valfile/format.h"
#include "valfile/tests/file_bytes.h"

namespace {

using valtest::Le;



// A header of pairs (or triples) of one type holding `count` tuples; the label is one letter.
std::string Header(char label, uint8_t type, uint32_t count, bool pairs = true) {
  // Each append stands for fields of the fixed layout, which puts the count at offset 171 and the
  // type at 253; RefusesWhatIsNotAWholeMeasuredValueFile overwrites bytes at these places. The
  // ranges stay 0 whatever values follow.
  std::string h;
  Le(h, static_cast<uint8_t>(label), 4);
  h.push_back(label);
  h.append(32, '\0');
  h.append(6, '\0');
  h.append(128, '\0');
  Le(h, count, 4);
  h.append(33 + 33 + 6 + 6, '\0');
  Le(h, type, 1);
  Le(h, pairs ? 1 : 0, 2);
  h.append(33 + 33, '\0');
  Le(h, 15, 4);
  if (!pairs) h.append(33, '\0');
  h.append(pairs ? 40 : 60, '\0');
  return h;
}

std::string I16(int a, int b) {
  std::string s;
  // The cast wraps a negative number to its 16-bit pattern: -1 becomes 0xffff and is stored as two
  // 0xff bytes.
  Le(s, static_cast<uint16_t>(a), 2);
  Le(s, static_cast<uint16_t>(b), 2);
  return s;
}

TEST(ValreaderTest, TuplesRotateOverTheSetsAndPassOverExhaustedOnes) {
  // Sets A, B, C with 2, 0 and 1 tuples: the file holds A0, C0, A1.
  std::string bytes = valtest::FileStart(3) + Header('A', 2, 2) + Header('B', 2, 0) + Header('C', 2, 1);
  bytes += I16(10, 11) + I16(30, 31) + I16(12, 13);
  valfile::MeasuredValueFile f;
  ASSERT_EQ(valfile::ParseMeasuredValueFile(bytes, f), 0);
  ASSERT_EQ(f.sets.size(), 3u);
  EXPECT_STREQ(f.sets[0].header.strLabel, "A");
  EXPECT_EQ(f.sets[0].value(0, 0), 10);
  EXPECT_EQ(f.sets[0].value(1, 1), 13);
  // A set with count 0 keeps its place in the list but takes no bytes, so C0 comes directly after
  // A0.
  EXPECT_EQ(f.sets[1].raw.size(), 0u);
  EXPECT_EQ(f.sets[2].value(0, 1), 31);
  EXPECT_EQ(f.trailingBytes, 0u);
}

TEST(ValreaderTest, SetsThatFinishInDifferentPassesKeepTheRotation) {
  // Counts 3, 0, 1, 2 and 1: pass 0 reads A, C, D, E; pass 1 A, D; pass 2 A. Each component
  // holds its set's letter and the tuple number, so a tuple read into the wrong set shows.
  struct Set {
    char label;
    uint32_t count;
  } sets[] = {{'A', 3}, {'B', 0}, {'C', 1}, {'D', 2}, {'E', 1}};
  std::string bytes = valtest::FileStart(5);
  for (const Set& s : sets) bytes += Header(s.label, 2, s.count);
  // The outer loop runs over passes up to the largest count, 3. In pass 1 only A and D still have
  // a tuple, giving 651 and 681 as their first components.
  for (uint32_t k = 0; k < 3; ++k)
    for (const Set& s : sets)
      if (k < s.count) bytes += I16(s.label * 10 + static_cast<int>(k), -static_cast<int>(k));
  valfile::MeasuredValueFile f;
  ASSERT_EQ(valfile::ParseMeasuredValueFile(bytes, f), 0);
  ASSERT_EQ(f.sets.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(sets[i].label);
    // Two 16-bit components make 4 bytes a tuple.
    ASSERT_EQ(f.sets[i].raw.size(), sets[i].count * 4u);
    for (uint32_t k = 0; k < sets[i].count; ++k) {
      EXPECT_EQ(f.sets[i].value(k, 0), sets[i].label * 10 + static_cast<int>(k));
      EXPECT_EQ(f.sets[i].value(k, 1), -static_cast<int>(k));
    }
  }
  EXPECT_EQ(f.trailingBytes, 0u);
}

TEST(ValreaderTest, TriplesAndTextFieldsWithoutTheirNul) {
  std::string h = Header('T', 8, 1, false);
  // The label field starts after the 4-byte id. All 33 bytes are filled, so the reader has to end
  // the text itself and 32 letters remain.
  std::memset(&h[4], 'x', 33);  // label without a NUL
  std::string bytes = valtest::FileStart(1) + h;
  for (double d : {1.0, 2.0, 3.0}) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    Le(bytes, bits, 8);
  }
  valfile::MeasuredValueFile f;
  ASSERT_EQ(valfile::ParseMeasuredValueFile(bytes, f), 0);
  EXPECT_EQ(std::strlen(f.sets[0].header.strLabel), 32u);
  EXPECT_EQ(f.sets[0].value(0, 2), 3);
}

TEST(ValreaderTest, RefusesWhatIsNotAWholeMeasuredValueFile) {
  // Two headers of 366 bytes and two tuples of 4 after the 106-byte start make 846 bytes. Each
  // broken variant below departs from this in one respect.
  std::string good = valtest::FileStart(2) + Header('A', 2, 1) + Header('B', 2, 1) + I16(1, 2) + I16(3, 4);
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string wrongText = good;
  wrongText[10] = 'X';
  std::string hugeCount = good;
  // The set count follows the 100 bytes of text and the two bytes 0x1A and 0. A reader that
  // reserved room for this many sets before comparing with the file's length would ask for a huge
  // amount of memory.
  hugeCount.replace(102, 4, std::string("\xff\xff\xff\xff", 4));
  std::string hugeValues = good;
  // Offset 171 of the first header is its tuple count, here raised from 1 to 0x7fffffff while the
  // values stay as they are.
  hugeValues.replace(106 + 171, 4, std::string("\xff\xff\xff\x7f", 4));
  std::string badType = good;
  badType[106 + 253] = 12;
  // The cut at 104 leaves half of the set count, and the one at 572 ends 100 bytes into the second
  // header.
  const Case cases[] = {
      {"empty", ""},
      {"identification only", good.substr(0, 104)},
      {"wrong identification", wrongText},
      {"a set count the file cannot hold", hugeCount},
      {"a header cut short", good.substr(0, 106 + 366 + 100)},
      {"values cut short", good.substr(0, good.size() - 1)},
      {"more values promised than held", hugeValues},
      {"unsupported type", badType},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    valfile::MeasuredValueFile f;
    EXPECT_EQ(valfile::ParseMeasuredValueFile(c.bytes, f), 13);
    // A refusal must leave no sets behind, even when the first header had already been read in
    // full.
    EXPECT_TRUE(f.sets.empty());
  }
  valfile::MeasuredValueFile f;
  // The unchanged bytes are accepted, so the refusals above come from the changes and not from a
  // mistake in the common start.
  EXPECT_EQ(valfile::ParseMeasuredValueFile(good, f), 0);
}

TEST(ValreaderTest, AMissingFileGivesTheSystemsNumber) {
  valfile::MeasuredValueFile f;
  // A file that cannot be opened is told apart from one with wrong content, which gives 13.
  EXPECT_EQ(valfile::ReadMeasuredValueFile("/tmp/no-such-measured-value-file.DAT", f), 2);
}

}  // namespace
