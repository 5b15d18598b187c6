// The cards' geometry and texts, the scroll bars they need, and reading a file's sets for them.
#include "measured/cards.h"

#include <gtest/gtest.h>

#include <cstring>

#include "measured/tests/set_bytes.h"

using namespace measured;
using mvtest::I16;
using mvtest::SetHeader;
using mvtest::SetSpec;

// The pitch of 41 is one more than the height of 40: card 0 ends at 45 and card 1 starts at 46.
// Card 1000 starts at 5 + 41 * 1000 = 41005.
TEST(Cards, SitOneUnderTheOtherFortyOnePixelsApart) {
  struct Case {
    uint32_t k;
    int top;
  } cases[] = {{0, 5}, {1, 46}, {2, 87}, {1000, 41005}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    Rect r = CardRect(c.k);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.right, 405);
    EXPECT_EQ(r.top, c.top);
    EXPECT_EQ(r.bottom, c.top + 40);
  }
}

namespace {
// The defaults print as "24.12.26   18:05", since the year counts from 1900. The parameters run
// day, month, hour, year, minute, which is not the order of the printed text, so Spec("A", 1, 2,
// 3, 5, 4) is 01.02.05 at 03:04.
SetSpec Spec(const std::string& label, uint8_t day = 24, uint8_t month = 12, uint8_t hour = 18, uint16_t year = 126,
             uint8_t minute = 5) {
  SetSpec s;
  s.label = label;
  s.day = day;
  s.month = month;
  s.hour = hour;
  s.year = year;
  s.minute = minute;
  return s;
}
}  // namespace

TEST(Cards, LabelAndDateAreFormattedAsTheSystemShowsThem) {
  // A label is one blank plus exactly 32 characters, padded or cut. The year is taken modulo 100,
  // so 126 and 2026 both show as 26 and 65535 as 35. The other numbers have at least two digits
  // but are not cut, which is why 255 appears in full.
  struct Case {
    const char* name;
    SetSpec set;
    std::string label;
    std::string date;
  } cases[] = {
      {"usual", Spec("Zeitfunktion"), " Zeitfunktion                    ", "24.12.26   18:05"},
      {"single digits", Spec("A", 1, 2, 3, 5, 4), " A                               ", "01.02.05   03:04"},
      {"a year of the last century", Spec("A", 1, 2, 3, 95, 4), " A                               ", "01.02.95   03:04"},
      {"a year written in full", Spec("A", 1, 2, 3, 2026, 4), " A                               ", "01.02.26   03:04"},
      {"label of 40 characters is cut to 32", Spec("0123456789012345678901234567890123456789"),
       " 01234567890123456789012345678901", "24.12.26   18:05"},
      {"no NUL in the field", Spec(std::string(33, 'x')), " " + std::string(32, 'x'), "24.12.26   18:05"},
      {"largest numbers", Spec("", 255, 255, 255, 65535, 255), " " + std::string(32, ' '), "255.255.35   255:255"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MEASUREDVALUESET s{};
    std::string bytes = SetHeader(c.set);
    // All 33 label bytes are copied from offset 4 of the header. With 33 times 'x' there is no NUL
    // among them, so CardLabel must stop at the size of the field by itself.
    std::memcpy(s.strLabel, bytes.data() + 4, 33);
    // The date is filled in from the spec and not read from the bytes, in the order day, month,
    // year, hour, minute.
    s.CreateDate = {c.set.day, c.set.month, c.set.year, c.set.hour, c.set.minute};
    EXPECT_EQ(CardLabel(s), c.label);
    EXPECT_EQ(CardDate(s), c.date);
  }
}

TEST(Cards, ScrollBarsAppearWhereACardLiesOutsideAndReachTheLastCard) {
  // Builds the cards where they lie after scrolling down by offsetY. The same offset must be
  // passed to EvaluateScrollBars, which adds it back to find the unscrolled reach.
  auto cards = [](uint32_t n, int offsetY = 0) {
    std::vector<Rect> v;
    for (uint32_t k = 0; k < n; ++k) {
      Rect r = CardRect(k);
      v.push_back({r.left, r.top - offsetY, r.right, r.bottom - offsetY});
    }
    return v;
  };
  // Card 2 covers the rows 87 to 126, so a height of 127 would just hold it and 126 needs the bar.
  // One pixel of reach would be a single position, but the range never falls below 100. In the
  // last case the offset of 10 moves the first card's top from 5 to -5, and that alone asks for
  // the vertical bar.
  struct Case {
    const char* name;
    std::vector<Rect> cards;
    int width, height, offsetY;
    int state, vertMax;
  } cases[] = {
      {"no cards", {}, 500, 300, 0, BARS_NONE, 100},
      {"three fit", cards(3), 500, 300, 0, BARS_NONE, 100},
      {"last card one pixel beyond", cards(3), 500, 126, 0, BARS_VERT, 100},
      {"too narrow", cards(1), 300, 300, 0, BARS_HORZ, 100},
      {"both", cards(10), 300, 100, 0, BARS_BOTH, 100},
      // 1000 cards end at 41004: with 300 pixels shown, 40704 pixels lie beyond, 8141 positions
      // of 5 pixels, not 100 (which would leave all but the first dozen out of reach).
      {"many sets", cards(1000), 500, 300, 0, BARS_VERT, 8141},
      {"scrolled: the range stays the same", cards(1000, 500), 500, 300, 500, BARS_VERT, 8141},
      {"scrolled so far that the first is above", cards(2, 10), 500, 300, 10, BARS_VERT, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScrollNeed need = EvaluateScrollBars(c.cards, c.width, c.height, 0, c.offsetY);
    EXPECT_EQ(need.state, c.state);
    EXPECT_EQ(need.vertMax, c.vertMax);
  }
  // With the last position the last card is wholly in view.
  ScrollNeed need = EvaluateScrollBars(cards(1000), 500, 300, 0, 0);
  // The last card ends at 41004, and 8141 positions of 5 pixels move it to 299, within the 300
  // shown. One position fewer would leave it at 304.
  EXPECT_LE(CardRect(999).bottom - 5 * need.vertMax, 300);
}

namespace {
// Packs the components one after the other, so the same helper builds the value section of a file
// and the string a card is expected to hold.
std::string Values(std::initializer_list<int> v) {
  std::string s;
  for (int x : v) s += I16(x);
  return s;
}
}  // namespace

// Values lie in the file by rounds, one from each set that still has some. A holds two pairs and C
// one, so the second pair in the file belongs to C; reading set by set would give A the components
// 1, 2, 30, 40.
TEST(Cards, SetsAreReadInRotationAndKeepTheirComponentsAsStored) {
  SetSpec a, b, c;
  a.label = "A";
  a.count = 2;
  b.label = "B";
  c.label = "C";
  c.count = 1;
  // A0, C0, A1: the set without values is finished from the start.
  std::string file = valtest::FileStart(3) + SetHeader(a) + SetHeader(b) + SetHeader(c) +
                     Values({1, 2}) + Values({30, 40}) + Values({3, 4});
  std::vector<std::unique_ptr<CardSet>> sets;
  // The checks below index into sets, so the test has to stop here when loading fails.
  ASSERT_EQ(LoadCardSets(file, sets), 0);
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_STREQ(sets[0]->header.strLabel, "A");
  EXPECT_EQ(sets[0]->values, Values({1, 2, 3, 4}));
  EXPECT_EQ(sets[1]->values, "");
  EXPECT_EQ(sets[2]->values, Values({30, 40}));
  // The headers are chained in file order and point at their values.
  EXPECT_EQ(sets[0]->header.hMemNext, &sets[1]->header);
  EXPECT_EQ(sets[1]->header.hMemNext, &sets[2]->header);
  EXPECT_EQ(sets[2]->header.hMemNext, nullptr);
  // The anchor must point into the set's own string, so LoadCardSets sets it only after the values
  // have been moved there.
  EXPECT_EQ(sets[0]->header.hMemValueAnchor, sets[0]->values.data());
}

// One value of a triple set is three components, so a count of 1 takes all of 1, 2, 3.
TEST(Cards, TriplesHaveTheirZAxisAndThreeComponents) {
  SetSpec t;
  t.pairs = false;
  t.count = 1;
  std::string file = valtest::FileStart(1) + SetHeader(t) + Values({1, 2, 3});
  std::vector<std::unique_ptr<CardSet>> sets;
  ASSERT_EQ(LoadCardSets(file, sets), 0);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_STREQ(sets[0]->header.strZAxis, "z");
  EXPECT_EQ(sets[0]->values, Values({1, 2, 3}));
}

// Each case spoils one thing in a file that otherwise loads, so the message can be traced to a
// single check.
TEST(Cards, AFileThatDoesNotHoldWhatItPromisesIsRefusedWithItsMessage) {
  SetSpec one;
  one.count = 2;
  std::string good = valtest::FileStart(1) + SetHeader(one) + Values({1, 2, 3, 4});
  std::string hugeCount = good;
  // Bytes 102 to 105 are the set count. It is compared with the number of headers the file could
  // hold before memory is reserved for that many sets.
  hugeCount[102] = hugeCount[103] = hugeCount[104] = hugeCount[105] = '\xFF';
  std::string hugeValues = good;
  // The first header starts at 106 and its Count at 171 within it; byte 3 is the highest in
  // little-endian order. The count of 2 becomes 0x7F000002, while the headers themselves still
  // read well, so the refusal comes from the check of the value section.
  hugeValues[106 + 171 + 3] = '\x7F';  // Count of the set near 2^31
  SetSpec odd;
  odd.type = 12;
  // Cutting at 104 leaves only half of the set count. The two header cuts leave 300 and 340 bytes
  // of the header. Type 12 fails while its header is read, before values matter. A file with a
  // count of 0 is valid and gives an empty list.
  struct Case {
    const char* name;
    std::string bytes;
    int message;
  } cases[] = {
      {"good", good, 0},
      {"no set count", good.substr(0, 104), MSG_SHORT_READ},
      {"a count of 4 billion sets", hugeCount, MSG_SHORT_READ},
      {"header cut in its fields", good.substr(0, 106 + 300), MSG_SHORT_READ},
      {"header cut in its ranges", good.substr(0, 106 + 340), MSG_SHORT_READ},
      {"last value cut", good.substr(0, good.size() - 1), MSG_SHORT_READ},
      {"a count of 2 billion values", hugeValues, MSG_SHORT_READ},
      {"a type the format does not have", valtest::FileStart(1) + SetHeader(odd), MSG_NOT_MEASURED},
      {"no sets at all", valtest::FileStart(0), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::unique_ptr<CardSet>> sets;
    EXPECT_EQ(LoadCardSets(c.bytes, sets), c.message);
    if (c.message) {
      // Sets are handed over only once everything has been read, so a failure must not leave the
      // ones read before it in the caller's list.
      EXPECT_TRUE(sets.empty());
    }
  }
}

TEST(Cards, TheLibrarysTextsAreItsOwn) {
  EXPECT_EQ(MeasuredText(104), "Meßwertdatei");
  EXPECT_EQ(MeasuredText(107), "Sie haben kein Diagrammfenster angeklickt !");
  // Text 105 is the identification in the file's own bytes, not UTF-8 like the messages, so only
  // its start and its last character are compared.
  EXPECT_EQ(MeasuredText(105).substr(0, 8), "Windows ");
  EXPECT_EQ(MeasuredText(105).back(), 'i');  // "...Me\xE1wertdatei", the DOS byte for ß
}
