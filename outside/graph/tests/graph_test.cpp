// Graph's curve side: component sizes and reading, ranges and figure sets of curves, the curve
// list, the probability transform, and Graph installed under the diagram procedures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "chartkit/chartkit.h"
#include "outside/graph/graph.h"
#include "outside/graph/hooks.h"

namespace {

// A curve over a set of pairs of doubles (x, y).
struct TestCurve {
  explicit TestCurve(std::vector<double> xy, uint16_t tupel = 1) : values(std::move(xy)) {
    set.Type = VALTYPE_DOUBLE;
    set.bTupel = tupel;
    set.Count = static_cast<uint32_t>(values.size() / (tupel ? 2 : 3));
    set.hMemValueAnchor = values.data();
    GraphInitCurve(&curve);
    curve.header = &set;
  }
  std::vector<double> values;
  MEASUREDVALUESET set{};
  CurveRecord curve{};
};

TEST(GraphTest, ComponentSizesOfEveryType) {
  // Integers by their width, float 4, double 8, extended 10, the complex types as their parts;
  // 10 to 15 and beyond 17 have no stored form.
  const int expected[20] = {1, 1, 2, 2, 2, 4, 4, 4, 8, 10, 0, 0, 0, 0, 0, 0, 8, 10, 0, 0};
  for (int type = 0; type < 20; ++type) {
    SCOPED_TRACE(type);
    EXPECT_EQ(GraphComponentSize(static_cast<uint8_t>(type)), expected[type]);
  }
  EXPECT_EQ(GraphComponentSize(255), 0);
}

TEST(GraphTest, ComponentReadsTheNthComponentOfItsType) {
  // int16 components -2, 300, 7 (little-endian) and a double 2.5.
  const unsigned char shorts[] = {0xFE, 0xFF, 0x2C, 0x01, 0x07, 0x00};
  unsigned char work[10] = {};
  EXPECT_EQ(GraphComponent(shorts, 0, VALTYPE_INT16, work), -2.0L);
  EXPECT_EQ(GraphComponent(shorts, 1, VALTYPE_INT16, work), 300.0L);
  EXPECT_EQ(GraphComponent(shorts, 2, VALTYPE_INT16, work), 7.0L);
  // The work buffer holds the extended real 7: mantissa 0xE0.. with exponent 0x4001.
  const unsigned char seven[10] = {0, 0, 0, 0, 0, 0, 0, 0xE0, 0x01, 0x40};
  EXPECT_EQ(std::memcmp(work, seven, 10), 0);
  const unsigned char d[] = {0, 0, 0, 0, 0, 0, 0x04, 0x40};  // 2.5
  EXPECT_EQ(GraphComponent(d, 0, VALTYPE_DOUBLE, work), 2.5L);
  EXPECT_TRUE(std::isnan(GraphComponent(d, 0, 12, work)));
}

TEST(GraphTest, RangesAreThoseOfTheFiniteValues) {
  TestCurve c({1, 5, -2, 0.5, NAN, 100, 3, -4});
  EXPECT_EQ(GraphCurveUsable(&c.curve), 1);
  EXPECT_EQ(GraphCurveXMin(&c.curve), -2.0L);
  EXPECT_EQ(GraphCurveXMax(&c.curve), 3.0L);
  EXPECT_EQ(GraphCurveYMin(&c.curve), -4.0L);
  EXPECT_EQ(GraphCurveYMax(&c.curve), 5.0L);
  // Triples: z is not part of the ranges.
  TestCurve t({1, 2, 1000, 3, 4, -1000}, 0);
  EXPECT_EQ(GraphCurveYMax(&t.curve), 4.0L);
  EXPECT_EQ(GraphCurveXMax(&t.curve), 3.0L);
}

TEST(GraphTest, CurvesWithoutDrawableValuesAreNotUsable) {
  TestCurve empty({});
  TestCurve onlyNaN({NAN, 1, 2, NAN});
  TestCurve noBlock({1, 2});
  noBlock.set.hMemValueAnchor = nullptr;
  TestCurve badType({1, 2});
  badType.set.Type = 11;
  CurveRecord noSet{};
  for (CurveRecord* c : {&empty.curve, &onlyNaN.curve, &noBlock.curve, &badType.curve, &noSet}) {
    EXPECT_EQ(GraphCurveUsable(c), 0);
    EXPECT_EQ(GraphCurveFigures(c), 0u);
    EXPECT_TRUE(std::isnan(GraphCurveXMin(c)));
  }
}

TEST(GraphTest, FigureSetsFollowTheRanges) {
  const uint32_t linear = 1 | 256 | 1024 | 16384, logX = 4 | 2048, logY = 2, logBoth = 8 | 16 | 4096 | 8192,
                 prob = 64, probLogX = 128, symmetric = 32 | 512 | 32768;
  struct Case {
    const char* name;
    std::vector<double> xy;
    uint32_t figures;
  } cases[] = {
      {"x from 0, y negative", {0, -1, 5, 3}, linear},
      {"both positive, y beyond 1", {1, 2, 50, 30}, linear | logX | logY | logBoth},
      {"x from 0, y in [0, 1]", {0, 0, 5, 1}, linear | prob},
      {"x positive, y in (0, 1)", {0.5, 0.2, 5, 0.9}, linear | logX | logY | logBoth | prob | probLogX},
      {"inside +-ymax", {-1, -2, 1.5, 2}, linear | symmetric},
      {"x beyond ymax", {-3, -2, 1.5, 2}, linear},
      {"y max 0", {0, 0, 0, 0}, linear | prob},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TestCurve c(k.xy);
    EXPECT_EQ(GraphCurveFigures(&c.curve), k.figures);
  }
}

TEST(GraphTest, EveryKnownFigureHasAName) {
  uint32_t named = 0;
  for (int bit = 0; bit < 32; ++bit)
    if (*GraphFigureName(1u << bit)) named |= 1u << bit;
  EXPECT_EQ(named, 0xFFFFu);
  EXPECT_STREQ(GraphFigureName(1), "Linien");
  EXPECT_STREQ(GraphFigureName(3), "");
}

TEST(GraphTest, ActiveUnlessHidden) {
  TestCurve c({1, 2});
  EXPECT_EQ(GraphCurveActive(&c.curve), 1);
  c.curve.attributes[GRAPH_ATTR_FLAGS] = GRAPH_HIDDEN;
  EXPECT_EQ(GraphCurveActive(&c.curve), 0);
  // A new curve gets zero attributes: shown, coloured by its place.
  std::memset(c.curve.attributes, 0x5A, sizeof c.curve.attributes);
  GraphInitCurve(&c.curve);
  for (unsigned char b : c.curve.attributes) EXPECT_EQ(b, 0);
}

TEST(GraphTest, LinkAppendsAndUnlinkRemoves) {
  CurveRecord a{}, b{}, c{};
  CurveRecord* first = GraphLinkCurve(&a, nullptr);
  first = GraphLinkCurve(&b, first);
  first = GraphLinkCurve(&c, first);
  ASSERT_EQ(first, &a);
  EXPECT_EQ(a.next, &b);
  EXPECT_EQ(b.next, &c);
  EXPECT_EQ(c.next, nullptr);
  first = GraphUnlinkCurve(&b, first);
  EXPECT_EQ(first, &a);
  EXPECT_EQ(a.next, &c);
  EXPECT_EQ(b.next, nullptr);
  first = GraphUnlinkCurve(&a, first);
  EXPECT_EQ(first, &c);
  first = GraphUnlinkCurve(&b, first);  // not in the list: nothing changes
  EXPECT_EQ(first, &c);
  EXPECT_EQ(GraphUnlinkCurve(&c, first), nullptr);
}

TEST(GraphTest, ProbabilityTransformIsTheNormalQuantile) {
  // Phi(1) = 0.841344746068543, Phi(2) = 0.977249868051821, Phi(-3) = 0.00134989803163009.
  struct Case {
    long double v, t;
  } cases[] = {{0.5L, 0}, {0.841344746068542948585L, 1}, {0.977249868051820792800L, 2},
               {0.001349898031630094526L, -3}, {0.158655253931457051415L, -1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<double>(k.v));
    EXPECT_NEAR(static_cast<double>(GraphProbability(k.v)), static_cast<double>(k.t), 1e-12);
  }
  // The ends the probability scaling uses: T(1e-9) = -5.997807..., T(1 - 1e-10) = 6.361340...
  EXPECT_NEAR(static_cast<double>(GraphProbability(1e-9L)), -5.997807015, 1e-8);
  EXPECT_NEAR(static_cast<double>(GraphProbability(0.9999999999L)), 6.361340902, 1e-8);
  for (long double v : {0.0L, 1.0L, -0.5L, 2.0L, static_cast<long double>(NAN)}) EXPECT_TRUE(std::isnan(GraphProbability(v)));
  // Strictly increasing, also between close values in the tails.
  long double last = GraphProbability(1e-9L);
  for (long double v : {2e-9L, 1e-6L, 0.01L, 0.3L, 0.5L, 0.50000001L, 0.9L, 0.999999L, 0.9999999999L}) {
    long double t = GraphProbability(v);
    EXPECT_GT(t, last) << static_cast<double>(v);
    last = t;
  }
}

TEST(GraphTest, InstalledUnderTheDiagramProcedures) {
  graph::InstallGraph();
  chartkit::ResetEnumerations();
  DiagramRecord d;
  DIAGRAM_INIT(&d);
  // x 1 ... 10, y 0.2 ... 0.9: every figure but the symmetric ones; the first offered is 1.
  std::vector<double> xy = {1, 0.2, 10, 0.9};
  MEASUREDVALUESET set{};
  set.Type = VALTYPE_DOUBLE;
  set.bTupel = 1;
  set.Count = 2;
  set.hMemValueAnchor = xy.data();
  ASSERT_EQ(DIAGRAM_KNOTWITHCURVE(&d, &set), KNOT_ATTACHED);
  EXPECT_EQ(DIAGRAM_GETFIGUREFLAG(&d), 1u);
  EXPECT_EQ(d.xMin, 1.0L);
  EXPECT_EQ(d.yMax, static_cast<long double>(0.9));
  EXPECT_EQ(DIAGRAM_GETACTIVECURVES(&d, 1), d.firstCurve);
  // A probability figure is scaled with Graph's transform.
  DIAGRAM_SETFIGUREFLAG(&d, 64);
  DIAGRAM_SETPRESENTATIONRANGE(&d, {0, 0, 400, 300});
  ASSERT_EQ(DIAGRAM_COMPUTATETHESCALE(&d), 1);
  long double yHigh = 1 - 0.5L * (1 - static_cast<long double>(0.9));
  EXPECT_NEAR(static_cast<double>(d.yFactor),
              static_cast<double>(265 / (GraphProbability(yHigh) - GraphProbability(1e-9L))), 1e-9);
  DIAGRAM_DESTROY(&d);
  chartkit::SetGraphHooks({});
}

}  // namespace
