// Graph's drawing, probed pixel by pixel on small pictures: the axes where the scaling puts the
// value 0, curve pixels where known values map, the grid and the legend only when asked for.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <vector>

#include "chartkit/chartkit.h"
#include "outside/graph/graph.h"
#include "outside/graph/hooks.h"
#include "platform/testsupport/gui_app.h"

namespace {

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kFirstCurve = 0x0000C0, kSecondCurve = 0xC00000;

class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::EnsureGuiApplicationForTests();
    graph::InstallGraph();
    chartkit::ResetEnumerations();
    DIAGRAM_INIT(&d);
    image = QImage(400, 300, QImage::Format_RGB32);
    image.fill(0x123456);
  }
  void TearDown() override {
    DIAGRAM_DESTROY(&d);
    chartkit::SetGraphHooks({});
  }
  void Attach(std::vector<double> xy, const char* label = "") {
    sets.reserve(8);
    values.reserve(8);
    values.push_back(std::move(xy));
    MEASUREDVALUESET s{};
    s.Type = VALTYPE_DOUBLE;
    s.bTupel = 1;
    s.Count = static_cast<uint32_t>(values.back().size() / 2);
    s.hMemValueAnchor = values.back().data();
    std::snprintf(s.strLabel, sizeof s.strLabel, "%s", label);
    sets.push_back(s);
    ASSERT_EQ(DIAGRAM_KNOTWITHCURVE(&d, &sets.back()), KNOT_ATTACHED);
  }
  bool Draw(uint32_t figure) {
    DIAGRAM_SETFIGUREFLAG(&d, figure);
    DIAGRAM_SETPRESENTATIONRANGE(&d, {0, 0, 400, 300});
    if (DIAGRAM_COMPUTATETHESCALE(&d) != 1) return false;
    return GraphDrawDiagram(&image, &d) == 1;
  }
  uint32_t At(int x, int y) const { return image.pixel(x, y) & 0xFFFFFF; }

  DiagramRecord d;
  QImage image;
  std::vector<std::vector<double>> values;
  std::vector<MEASUREDVALUESET> sets;
};

// x 0 ... 10 and y -1 ... 1 in 400 x 300 pixels: x low -0.5, x high 10.5, 330 / 11 = 30 pixels per
// unit, the value 0 at x 70 + 15 = 85; y low -1.1, y high 1.1, 265 / 2.2 pixels per unit, the
// value 0 at trunc(-1.1 * 265 / 2.2) + 265 = 133.
TEST_F(DrawTest, LinearAxesAndCurveWhereTheScalingPutsThem) {
  Attach({0, -1, 2, 0.5, 6, 0.5, 10, 1});
  ASSERT_TRUE(Draw(1));
  ASSERT_EQ(d.xOrigin, 85);
  ASSERT_EQ(d.yOrigin, 133);
  EXPECT_EQ(At(300, 133), kBlack) << "the x axis through y = 0";
  EXPECT_EQ(At(85, 40), kBlack) << "the y axis through x = 0";
  // y = 0.5 lies 60.2 pixels above the x axis: row 73, from x = 2 (145) to x = 6 (265).
  EXPECT_EQ(At(205, 73), kFirstCurve);
  EXPECT_EQ(At(145, 73), kFirstCurve);
  EXPECT_EQ(At(205, 70), kWhite);
  // The frame of the plot area: 70 pixels in from the left, 35 up from the bottom; outside the
  // plot area white.
  EXPECT_EQ(At(70, 20), kBlack);
  EXPECT_EQ(At(200, 0), kBlack);
  EXPECT_EQ(At(399, 100), kBlack);
  EXPECT_EQ(At(200, 265), kBlack);
  EXPECT_EQ(At(200, 266), kWhite);
  EXPECT_EQ(At(30, 290), kWhite);
  // No grid without the grid flag: the label grid line at x = 5 (235) stays white.
  EXPECT_EQ(At(235, 30), kWhite);
}

// The same diagram in a rectangle 20 pixels in and 10 down: everything moves with it, and what
// lies outside the rectangle is left alone.
TEST_F(DrawTest, ThePresentationRectanglePlacesTheDiagram) {
  Attach({0, -1, 2, 0.5, 6, 0.5, 10, 1});
  image = QImage(440, 320, QImage::Format_RGB32);
  image.fill(0x123456);
  DIAGRAM_SETPRESENTATIONRANGE(&d, {20, 10, 420, 310});
  ASSERT_EQ(DIAGRAM_COMPUTATETHESCALE(&d), 1);
  ASSERT_EQ(GraphDrawDiagram(&image, &d), 1);
  EXPECT_EQ(d.xOrigin, 105);
  EXPECT_EQ(d.yOrigin, 143);
  EXPECT_EQ(At(320, 143), kBlack) << "the x axis";
  EXPECT_EQ(At(105, 50), kBlack) << "the y axis";
  EXPECT_EQ(At(225, 83), kFirstCurve);
  EXPECT_EQ(At(10, 5), 0x123456u);
  EXPECT_EQ(At(430, 315), 0x123456u);
  EXPECT_EQ(At(21, 11), kWhite);
}

// The four linear figures draw the same values (0, -1), (2, 0.5), (6, -0.5), (10, 1) their own
// way. With the scaling above x = 2 and 6 are columns 145 and 265, y = 0.5 and -0.5 rows 73 and
// 193.
TEST_F(DrawTest, TheLinearFiguresDrawTheirOwnWay) {
  Attach({0, -1, 2, 0.5, 6, -0.5, 10, 1});
  struct Probe {
    int x, y;
    bool curve = true;
  };
  struct Case {
    const char* name;
    uint32_t figure;
    std::vector<Probe> probes;
  } cases[] = {
      // The line from (2, 0.5) to (6, -0.5) crosses x = 4 (column 205) on the x axis.
      {"lines", 1, {{205, 133}, {205, 73, false}, {265, 150, false}}},
      // Held at 0.5 until x = 6, then down to -0.5.
      {"steps", 256, {{205, 73}, {265, 150}, {205, 133, false}}},
      // Bars from the x axis up or down to the value.
      {"bars", 16384, {{145, 100}, {265, 160}, {205, 73, false}, {145, 60, false}}},
      // Marks of 3 x 3 pixels and nothing between them.
      {"points", 1024, {{145, 73}, {146, 74}, {144, 72}, {205, 73, false}, {205, 133, false}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    image.fill(0x123456);
    ASSERT_TRUE(Draw(k.figure));
    ASSERT_EQ(d.yOrigin, 133);
    for (const Probe& p : k.probes) EXPECT_EQ(At(p.x, p.y) == kFirstCurve, p.curve) << p.x << "," << p.y;
  }
}

// A value that no line reaches, here (6, 0.5) between two values the axes cannot place, is marked
// 3 x 3 around column 265, row 73 in the figures that join values; a value a line reaches is not.
TEST_F(DrawTest, AValueNoLineReachesIsMarked) {
  const double nan = std::nan("");
  Attach({0, -1, 2, nan, 6, 0.5, 8, nan, 9, 0, 10, 1});
  struct Case {
    const char* name;
    uint32_t figure;
  } cases[] = {{"lines", 1}, {"steps", 256}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    image.fill(0x123456);
    ASSERT_TRUE(Draw(k.figure));
    ASSERT_EQ(d.xOrigin, 85);
    ASSERT_EQ(d.yOrigin, 133);
    for (auto [x, y] : {std::pair{265, 73}, {264, 72}, {266, 74}, {264, 74}, {266, 72}})
      EXPECT_EQ(At(x, y), kFirstCurve) << x << "," << y;
    EXPECT_EQ(At(267, 73), kWhite);
    // From (9, 0) to (10, 1): joined, so no mark left of the line's start at column 355, row 133.
    EXPECT_NE(At(354, 132), kFirstCurve);
  }
}

TEST_F(DrawTest, GridOnlyWithTheGridFlag) {
  Attach({0, -1, 10, 1});
  DIAGRAM_SETGRIDFLAG(&d, 1);
  ASSERT_TRUE(Draw(1));
  // Steps of 0.5 (15 pixels), labels every 2.5: x = 5 is a label line, x = 5.5 (250) a step line.
  const uint32_t label = At(235, 30), step = At(250, 30);
  EXPECT_NE(label, kWhite);
  EXPECT_NE(step, kWhite);
  EXPECT_NE(label, step);
  EXPECT_EQ(At(242, 30), kWhite);
}

TEST_F(DrawTest, LegendOnlyWithTheLegendFlag) {
  Attach({0, 0, 10, 1}, "Sprung");
  Attach({0, 1, 10, 0}, "Antwort");
  ASSERT_TRUE(Draw(1));
  auto legendPixels = [&] {
    int n = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 250; x < 400; ++x) n += At(x, y) == kSecondCurve;
    return n;
  };
  const int without = legendPixels();
  DIAGRAM_SETLEGENDFLAG(&d, 1);
  ASSERT_TRUE(Draw(1));
  // The sample of the second curve: 20 pixels wide, 2 high.
  EXPECT_GE(legendPixels() - without, 30);
}

// Twenty curves have more legend rows than the plot area's 265 pixels hold: the legend ends inside
// the plot area, so the frame's lower edge (row 265) and the x labels below it stay visible; the
// curves that do not fit are counted in its last row.
TEST_F(DrawTest, ALegendLongerThanThePlotAreaEndsInsideIt) {
  for (int k = 0; k < 20; ++k) Attach({0, -1, 10, 0.05 * k}, "Kurve");
  DIAGRAM_SETLEGENDFLAG(&d, 1);
  ASSERT_TRUE(Draw(1));
  for (int x : {300, 350, 390}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(At(x, 265), kBlack) << "the frame's lower edge";
  }
}

TEST_F(DrawTest, HiddenCurvesAreNotDrawn) {
  Attach({2, 0.5, 6, 0.5});
  d.firstCurve->attributes[GRAPH_ATTR_FLAGS] = GRAPH_HIDDEN;
  ASSERT_TRUE(Draw(1));
  for (int x = 100; x < 380; ++x) ASSERT_NE(At(x, d.yOrigin - 60), kFirstCurve);
}

TEST_F(DrawTest, EveryKindOfAxisPlacesItsValues) {
  struct Case {
    const char* name;
    uint32_t figure;
    std::vector<double> xy;
    double x, y;  // a value on the curve, drawn as a point
  } cases[] = {
      {"logarithmic x", 2048, {1, 1, 10, 2, 100, 3}, 10, 2},
      {"double logarithmic", 4096, {1, 1, 10, 30, 100, 1000}, 10, 30},
      {"probability", 64, {0, 0.1, 1, 0.5, 2, 0.9}, 1, 0.5},
      {"symmetric", 512, {-1, -2, 0, 0, 1, 2}, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    DIAGRAM_DESTROY(&d);
    DIAGRAM_INIT(&d);
    Attach(k.xy);
    ASSERT_TRUE(Draw(k.figure));
    const long double ux = k.figure == 64 || k.figure == 512 ? k.x : std::log10(static_cast<long double>(k.x));
    long double uy = k.y;
    if (k.figure == 4096) uy = std::log10(uy);
    if (k.figure == 64) uy = GraphProbability(uy);
    const int px = static_cast<int>(std::lround(d.xOrigin + ux * d.xFactor));
    const int py = static_cast<int>(std::lround(d.yOrigin - uy * d.yFactor));
    EXPECT_EQ(At(px, py), kFirstCurve) << px << "," << py;
    if (k.figure != 64) {
      EXPECT_EQ(At(px + 1, py + 1), kFirstCurve) << "points are 3 x 3";
    }
  }
  // The symmetric figure has its value 0 in the middle, with both axes through it.
  EXPECT_EQ(d.xOrigin, 200);
  EXPECT_EQ(d.yOrigin, 150);
  EXPECT_EQ(At(200, 20), kBlack);
  EXPECT_EQ(At(60 + 200, 150), kBlack);
}

// Ranges far from 0, tiny or huge are drawn (the frame at least) without a tick loop running away.
TEST_F(DrawTest, FarTinyAndHugeRangesAreDrawn) {
  const std::vector<double> cases[] = {
      {1e20, 0, 1e20 + 1e6, 1}, {0, 1e-300, 1, 2e-300}, {-1e300, -1e300, 1e300, 1e300}, {1e-5, 1e-5, 1e-5, 1e-5}};
  for (const std::vector<double>& xy : cases) {
    SCOPED_TRACE(xy[0]);
    DIAGRAM_DESTROY(&d);
    DIAGRAM_INIT(&d);
    DIAGRAM_SETORIGINFLAG(&d, 0);
    Attach(xy);
    ASSERT_TRUE(Draw(1));
    EXPECT_EQ(At(70, 100), kBlack) << "the frame";
  }
}

TEST_F(DrawTest, NothingDrawnWithoutAScaling) {
  Attach({0, 0, 1, 1});
  EXPECT_EQ(GraphDrawDiagram(&image, &d), 0);  // not scaled yet: factors 0
  EXPECT_EQ(At(200, 150), 0x123456u);
  EXPECT_EQ(GraphDrawDiagram(nullptr, &d), 0);
  EXPECT_EQ(GraphDrawDiagram(&image, nullptr), 0);
}

}  // namespace
