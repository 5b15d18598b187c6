// The scaling against values computed by hand for every kind of axis, and its refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "chartkit/chartkit.h"
#include "chartkit/graph.h"

namespace {

// Drives the chart scaling through tables of hand-computed cases: a Case holds the inputs, Make
// turns it into a DiagramRecord, the scaling call fills in the derived fields, and Near compares
// them with the values in Expect. Refused cases must instead return 0 and leave the record's
// encoded form unchanged. The probability axis also depends on a transform installed through the
// graph hooks, which the fixture sets before each of its tests and clears afterwards. Grid
// normalisation and the mapping from figure to axis kinds are checked directly, without a record.
struct Expect {
  long double xLow, xHigh, xFactor, yLow, yHigh, yFactor;
  int xOrigin, yOrigin;
  long double xBase, xStep, xLabel, yBase, yStep, yLabel;
};

// One table row: the figure value that selects the axis kinds, the rectangle in pixels, the data
// ranges and the origin flag. Rows are filled by position, so a new field or a changed order means
// editing each table. Refusal rows leave the expected results as {}, which zeroes them.
struct Case {
  const char* name;
  uint32_t figure;
  int16_t left, top, width, height;
  long double xMin, xMax, yMin, yMax;
  bool origin;
  bool ok;
  Expect e;
};

// Logit: strictly increasing on (0, 1), as the probability axis needs.
long double Logit(long double v) { return std::log(v / (1 - v)); }

class ScaleTest : public ::testing::Test {
 protected:
  // The hooks are set by a call that takes no record, so they outlive a single case. Installing
  // Logit here gives each test of the fixture a known transform: it is 0 at 0.5, which is why the
  // probability rows expect their y origin where 0.5 lies.
  void SetUp() override {
    chartkit::GraphHooks g;
    g.transform = Logit;
    chartkit::SetGraphHooks(g);
  }
  // Empty hooks go back in so that Logit does not leak into tests that run later in the same
  // process.
  void TearDown() override { chartkit::SetGraphHooks({}); }

  // DIAGRAM_INIT has to come first because it resets the whole record and would wipe the values
  // set after it. Fields not set here keep their initial values.
  static DiagramRecord Make(const Case& c) {
    DiagramRecord d;
    DIAGRAM_INIT(&d);
    d.flags.figure = c.figure;
    d.flags.origin = c.origin ? 1 : 0;
    d.left = c.left;
    d.top = c.top;
    d.width = c.width;
    d.height = c.height;
    d.xMin = c.xMin;
    d.xMax = c.xMax;
    d.yMin = c.yMin;
    d.yMax = c.yMax;
    // Grid values a symmetric figure must leave alone.
    d.xBase = 7;
    d.xStep = 8;
    d.xLabelStep = 9;
    return d;
  }
};

// The tolerance is absolute up to a magnitude of 1 and relative above it: 1e-9 for a wanted 0.02,
// but 1.1e-7 for a wanted 110. Both values are narrowed to double because EXPECT_NEAR works on
// doubles. The trace adds the field's name to a failure, under the case name set by the caller.
void Near(const char* what, long double got, long double want) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(static_cast<double>(got), static_cast<double>(want), 1e-9 * std::fmax(1.0, std::fabs(double(want))));
}

// A y axis of 0 ... 1 with the origin flag over 99 pixels: -0.05 ... 1.05, 90 px per unit.
constexpr long double kYLow = -0.05L, kYHigh = 1.05L, kY = 90;

TEST_F(ScaleTest, ComputesEveryKindOfAxisAsTheSystemDoes) {
  // The first row by hand: the origin flag turns 2 ... 7 into 0 ... 7, and 5% on each side gives
  // -0.35 ... 7.35. Of 1070 pixels 70 are margin, so 1000 / 7.7 = 129.87 px per unit. Value 0 lies
  // 0.35 * 129.87 = 45.45 px into the axis, cut to 45, hence x origin 70 + 45 = 115. Vertically
  // the margin is 35 and pixels count downwards: 99 - 4 = 95. Symmetric rows use the smaller free
  // side for both axes, 400 - 35 = 365 or 300 - 70 = 230, and put the origin in the middle of the
  // rectangle.
  const std::vector<Case> cases = {
      {"linear, origin pulls the minimum to 0",
       1,
       0,
       0,
       1070,
       134,
       2,
       7,
       0,
       1,
       true,
       true,
       {-0.35L, 7.35L, 1000 / 7.7L, kYLow, kYHigh, kY, 115, 95, 0, 0.1L, 0.5L, 0, 0.2L, 1}},
      {"linear, equal ends widen downwards",
       1,
       0,
       0,
       1070,
       134,
       3,
       3,
       0,
       1,
       false,
       true,
       {1.95L, 3.05L, 1000 / 1.1L, -0.05L, 1.05L, kY, -1702, 95, 0, 0.02L, 0.1L, 0, 0.2L, 1}},
      {"unknown figure scales linearly",
       0x10000,
       0,
       0,
       1070,
       134,
       3,
       3,
       0,
       1,
       false,
       true,
       {1.95L, 3.05L, 1000 / 1.1L, -0.05L, 1.05L, kY, -1702, 95, 0, 0.02L, 0.1L, 0, 0.2L, 1}},
      {"logarithmic x",
       4,
       0,
       0,
       1070,
       134,
       1,
       100,
       0,
       1,
       true,
       true,
       {0.8L, 110, 467.6606361005662L, kYLow, kYHigh, kY, 115, 95, 1, 0.1L, 0.5L, 0, 0.2L, 1}},
      {"logarithmic y",
       2,
       0,
       0,
       1070,
       435,
       0,
       1,
       1,
       1000,
       false,
       true,
       {-0.05L, 1.05L, 1000 / 1.1L, 0.9L, 1100, 129.56933651821865L, 115, 395, 0, 0.02L, 0.1L, 1, 0.1L, 0.5L}},
      {"probability y",
       64,
       0,
       0,
       1070,
       435,
       0,
       1,
       0,
       0.8L,
       false,
       true,
       {-0.05L, 1.05L, 1000 / 1.1L, 1e-9L, 0.9L, 17.45163357273527L, 115, 39, 0, 0.02L, 0.1L, 0.5L, 0.1L, 0.5L}},
      {"probability y, ymax 1 is capped",
       64,
       0,
       0,
       1070,
       435,
       0,
       1,
       0,
       1,
       false,
       true,
       {-0.05L, 1.05L, 1000 / 1.1L, 1e-9L, 0.9999999999L, 9.1430417245088727L, 115, 211, 0, 0.02L, 0.1L, 0.5L, 0.1L,
        0.5L}},
      {"symmetric, wider than high",
       32,
       10,
       20,
       600,
       400,
       0,
       0,
       0,
       -2,
       false,
       true,
       {-2.1L, 2.1L, 365 / 4.2L, -2.1L, 2.1L, 365 / 4.2L, 310, 220, 7, 8, 9, 0, 0.2L, 1}},
      {"symmetric, higher than wide",
       512,
       10,
       20,
       300,
       500,
       0,
       0,
       0,
       2,
       false,
       true,
       {-2.1L, 2.1L, 230 / 4.2L, -2.1L, 2.1L, 230 / 4.2L, 160, 270, 7, 8, 9, 0, 0.2L, 1}},
      {"far from 0 the origin holds at the 16-bit edge",
       1,
       0,
       0,
       1070,
       134,
       1e6L,
       1e6L + 1,
       0,
       1,
       false,
       true,
       {1e6L - 0.05L, 1e6L + 1.05L, 1000 / 1.1L, kYLow, kYHigh, kY, -32768, 95, 0, 0.02L, 0.1L, 0, 0.2L, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DiagramRecord d = Make(c);
    // A fatal check, since after a refusal the derived fields compared below would mean nothing.
    ASSERT_EQ(DIAGRAM_COMPUTATETHESCALE(&d), 1);
    Near("x low", d.xLow, c.e.xLow);
    Near("x high", d.xHigh, c.e.xHigh);
    Near("x factor", d.xFactor, c.e.xFactor);
    Near("y low", d.yLow, c.e.yLow);
    Near("y high", d.yHigh, c.e.yHigh);
    Near("y factor", d.yFactor, c.e.yFactor);
    // Origins are whole pixels and are compared exactly, so a change from cutting to rounding
    // shows up: in the logarithmic y row the offset is 5.93 px and 400 - 5 = 395 is expected, not
    // 394.
    EXPECT_EQ(d.xOrigin, c.e.xOrigin);
    EXPECT_EQ(d.yOrigin, c.e.yOrigin);
    Near("x base", d.xBase, c.e.xBase);
    Near("x step", d.xStep, c.e.xStep);
    Near("x label step", d.xLabelStep, c.e.xLabel);
    Near("y base", d.yBase, c.e.yBase);
    Near("y step", d.yStep, c.e.yStep);
    Near("y label step", d.yLabelStep, c.e.yLabel);
    // The data ranges are working copies only.
    EXPECT_EQ(d.xMin, c.xMin);
    EXPECT_EQ(d.xMax, c.xMax);
  }
}

TEST_F(ScaleTest, RefusesRangesTheFigureCannotShowAndLeavesTheRecordAsItWas) {
  const long double inf = std::numeric_limits<long double>::infinity();
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  // Each row breaks one condition. The pixel rows follow from the margins: 70 - 70 leaves no
  // width, and 20 - 35 is negative. The NaN row matters because each ordered comparison with NaN
  // is false, so a plain test for max below min would let it through.
  const std::vector<Case> cases = {
      {"logarithmic x from 0", 4, 0, 0, 1070, 134, 0, 100, 0, 1, true, false, {}},
      {"logarithmic x from below 0", 8, 0, 0, 1070, 134, -1, 100, 1, 10, false, false, {}},
      {"logarithmic y from 0", 2, 0, 0, 1070, 134, 0, 1, 0, 10, false, false, {}},
      {"logarithmic x falling", 4, 0, 0, 1070, 134, 100, 1, 0, 1, false, false, {}},
      {"probability above 1", 64, 0, 0, 1070, 134, 0, 1, 0, 1.2L, false, false, {}},
      {"probability below 0", 128, 0, 0, 1070, 134, 1, 10, -0.1L, 0.5L, false, false, {}},
      {"symmetric with ymax 0", 32768, 0, 0, 600, 400, 0, 5, 0, 0, false, false, {}},
      {"no pixels for the x axis", 1, 0, 0, 70, 134, 0, 1, 0, 1, false, false, {}},
      {"fewer pixels than the margin", 1, 0, 0, 1070, 20, 0, 1, 0, 1, false, false, {}},
      {"a range that is not a number", 1, 0, 0, 1070, 134, nan, 1, 0, 1, false, false, {}},
      {"an infinite range", 1, 0, 0, 1070, 134, 0, 1, -inf, inf, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DiagramRecord d = Make(c);
    // Comparing encoded bytes covers the stored fields in one step and also works for the NaN row,
    // where comparing the field with itself would fail.
    const std::string before = chartkit::EncodeDiagramRecord(d);
    EXPECT_EQ(DIAGRAM_COMPUTATETHESCALE(&d), 0);
    EXPECT_EQ(chartkit::EncodeDiagramRecord(d), before);
  }
}

TEST_F(ScaleTest, WithoutGraphAProbabilityAxisIsRefused) {
  // Undoes what SetUp installed. The ranges and rectangle are those of the accepted probability
  // row above, so the missing transform is the only reason left for a refusal.
  chartkit::SetGraphHooks({});
  Case c{"probability", 64, 0, 0, 1070, 435, 0, 1, 0, 0.8L, false, true, {}};
  DiagramRecord d = Make(c);
  EXPECT_EQ(DIAGRAM_COMPUTATETHESCALE(&d), 0);
}

TEST(GridTest, StepsEndBetween10And25PixelsWithLabelsEvery5Steps) {
  struct G {
    long double factor, step, label;
  };
  // 500 px per unit: 1 (500 px) shrinks to 0.1 (50 px) and is then taken by 0.2.
  const std::vector<G> cases = {{500, 0.02L, 0.1L}, {100, 0.1L, 0.5L}, {30, 0.5L, 2.5L},
                                {15, 1, 5},         {5, 2, 10},        {0.0011L, 10000, 50000}};
  for (const G& g : cases) {
    SCOPED_TRACE(static_cast<double>(g.factor));
    // Step and label go in as 1 and 5 and are changed in place. With 30 px per unit a step of 1 is
    // too wide, so 0.5 (15 px) is taken; with 5 px it grows to 2 (10 px). The label stays five
    // times the step.
    long double s = 1, l = 5;
    chartkit::NormaliseGrid(s, l, g.factor);
    Near("step", s, g.step);
    Near("label", l, g.label);
    // The bounds are slightly wider than 10 and 25 because products such as 0.02 * 500 may land
    // just beside the exact limit.
    EXPECT_GE(s * g.factor, 9.999L);
    EXPECT_LT(s * g.factor, 25.001L);
  }
}

TEST(FigureTest, AxesFollowTheFigureBit) {
  using chartkit::AxisKind;
  struct F {
    uint32_t figure;
    AxisKind x, y;
  };
  // The last three rows fix the fallback: no bit, two bits together (3 = 1 + 2), and a known bit
  // combined with one outside the known figures all give linear axes. The value is therefore
  // matched as a whole, not tested bit by bit.
  const std::vector<F> cases = {
      {1, AxisKind::Linear, AxisKind::Linear},
      {256, AxisKind::Linear, AxisKind::Linear},
      {1024, AxisKind::Linear, AxisKind::Linear},
      {16384, AxisKind::Linear, AxisKind::Linear},
      {2, AxisKind::Linear, AxisKind::Logarithmic},
      {4, AxisKind::Logarithmic, AxisKind::Linear},
      {2048, AxisKind::Logarithmic, AxisKind::Linear},
      {8, AxisKind::Logarithmic, AxisKind::Logarithmic},
      {16, AxisKind::Logarithmic, AxisKind::Logarithmic},
      {4096, AxisKind::Logarithmic, AxisKind::Logarithmic},
      {8192, AxisKind::Logarithmic, AxisKind::Logarithmic},
      {64, AxisKind::Linear, AxisKind::Probability},
      {128, AxisKind::Logarithmic, AxisKind::Probability},
      {32, AxisKind::Symmetric, AxisKind::Symmetric},
      {512, AxisKind::Symmetric, AxisKind::Symmetric},
      {32768, AxisKind::Symmetric, AxisKind::Symmetric},
      {0, AxisKind::Linear, AxisKind::Linear},
      {3, AxisKind::Linear, AxisKind::Linear},
      {0x10002, AxisKind::Linear, AxisKind::Linear},
  };
  for (const F& f : cases) {
    SCOPED_TRACE(f.figure);
    chartkit::FigureAxes a = chartkit::AxesOfFigure(f.figure);
    EXPECT_EQ(a.x, f.x);
    EXPECT_EQ(a.y, f.y);
  }
}

}  // namespace
