// The stored form of a diagram record against bytes written out here field by field.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chartkit/chartkit.h"
#include "platform/testsupport/byte_fields.h"

namespace {

struct Bytes : platform::ByteFields<Bytes> {
  Bytes& zeros(size_t n) { return raw(std::string(n, '\0')); }
  // An extended real given by its 64-bit mantissa and its sign and exponent.
  Bytes& real(uint64_t mantissa, unsigned signExp) {
    for (int i = 0; i < 8; ++i) u8(static_cast<unsigned>(mantissa >> (8 * i)));
    return u16(signExp);
  }
  Bytes& defaultFlags() { return u16(0).u16(1).i32(0).u8(0).u16(1).u16(1).u16(1).u16(0).u16(0).u16(0); }
};

TEST(DiagramRecordTest, AnInitialisedDiagramIsStoredAsTheseBytes) {
  DiagramRecord d;
  std::memset(&d, 0x5A, sizeof d);
  ASSERT_EQ(DIAGRAM_INIT(&d), 1);
  Bytes want;
  want.zeros(33).u8(0);                // title, curve count
  want.zeros(2 * 37).zeros(126);       // header groups, host data
  want.defaultFlags().defaultFlags();  // current and applied flags
  want.zeros(40);                      // ranges
  want.zeros(8).u16(100).u16(100);     // rectangle, percentages
  want.zeros(60).zeros(4).zeros(60);   // scaling, origins, grid
  ASSERT_EQ(want.b.size(), 452u);
  EXPECT_EQ(chartkit::EncodeDiagramRecord(d), want.b);
  EXPECT_EQ(d.firstCurve, nullptr);
  EXPECT_EQ(d.openFile, nullptr);
  EXPECT_EQ(d.fileName[0], '\0');
}

// Every field in its place: distinct values, read back from the same bytes and written again.
TEST(DiagramRecordTest, EveryFieldHasItsOffsetAndTextsKeepTheirBytesAfterTheNul) {
  Bytes b;
  b.raw(std::string("Sprung\0xy", 9)).zeros(24).u8(3);
  b.u16(0x1122).u16(0x3344).field("Gruppe 1", 33);
  b.u16(0x5566).u16(0x7788).field("Gruppe 2", 33);
  for (int i = 0; i < 126; ++i) b.u8(i);
  b.u16(1).u16(0).i32(2048).u8(1).u16(0).u16(0).u16(1).u16(1).u16(1).u16(1);
  b.u16(0).u16(1).i32(4).u8(0).u16(1).u16(1).u16(0).u16(0).u16(0).u16(0);
  b.real(0xC000000000000000ull, 0x3FFF);  // x min 1.5
  b.real(0x8000000000000000ull, 0x4002);  // x max 8
  b.real(0x8000000000000000ull, 0xBFFF);  // y min -1
  b.real(0xA000000000000000ull, 0x4001);  // y max 5
  b.u16(10).u16(20).u16(600).u16(static_cast<uint16_t>(-400)).u16(60).u16(66);
  for (unsigned e = 0; e < 6; ++e) b.real(0x8000000000000000ull, 0x3FFF + e);  // 1, 2, 4, ... 32
  b.u16(static_cast<uint16_t>(-7)).u16(300);
  for (unsigned e = 0; e < 6; ++e) b.real(0xC000000000000000ull, 0x3FFF + e);  // 1.5, 3, 6, ... 48
  ASSERT_EQ(b.b.size(), 452u);

  DiagramRecord d;
  DIAGRAM_INIT(&d);
  chartkit::DecodeDiagramRecord(reinterpret_cast<const unsigned char*>(b.b.data()), d);
  EXPECT_STREQ(d.title, "Sprung");
  EXPECT_EQ(d.curveCount, 3);
  EXPECT_EQ(d.group1.value1, 0x1122);
  EXPECT_EQ(d.group1.value2, 0x3344);
  EXPECT_STREQ(d.group2.text, "Gruppe 2");
  EXPECT_EQ(d.group2.value2, 0x7788);
  EXPECT_EQ(d.hostData[125], 125);
  EXPECT_EQ(d.flags.visible, 1);
  EXPECT_EQ(d.flags.figure, 2048u);
  EXPECT_EQ(d.flags.grid, 1);
  EXPECT_EQ(d.flags.moveAxis, 1);
  EXPECT_EQ(d.flags.scrollBar, 1);
  EXPECT_EQ(d.appliedFlags.figure, 4u);
  EXPECT_EQ(d.appliedFlags.generalView, 1);
  EXPECT_EQ(d.appliedFlags.moveAxis, 0);
  EXPECT_EQ(d.xMin, 1.5L);
  EXPECT_EQ(d.xMax, 8.0L);
  EXPECT_EQ(d.yMin, -1.0L);
  EXPECT_EQ(d.yMax, 5.0L);
  EXPECT_EQ(d.left, 10);
  EXPECT_EQ(d.height, -400);
  EXPECT_EQ(d.widthPercent, 60);
  EXPECT_EQ(d.heightPercent, 66);
  EXPECT_EQ(d.xLow, 1.0L);
  EXPECT_EQ(d.xFactor, 4.0L);
  EXPECT_EQ(d.yFactor, 8.0L);
  EXPECT_EQ(d.yHigh, 32.0L);
  EXPECT_EQ(d.xOrigin, -7);
  EXPECT_EQ(d.yOrigin, 300);
  EXPECT_EQ(d.xBase, 1.5L);
  EXPECT_EQ(d.yStep, 12.0L);
  EXPECT_EQ(d.yLabelStep, 48.0L);
  EXPECT_EQ(chartkit::EncodeDiagramRecord(d), b.b);
}

}  // namespace
