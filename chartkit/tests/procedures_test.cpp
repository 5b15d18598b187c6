// Curves, figures, flags and the presentation rectangle, with a small Graph of the test's own:
// a curve's figures are the Figure field of its set, a set with Id 99 is not usable, a curve is
// active when its set's Id is odd.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "chartkit/chartkit.h"
#include "chartkit/cursor.h"
#include "chartkit/graph.h"
#include "platform/testsupport/failing_new.h"

namespace {

// Fixture that owns the source sets and one diagram. Hooks it leaves empty take their defaults, so
// ranges come from the set header and new curves go to the end of the list.
class ProceduresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Enumeration state is shared by the process; without this a test could start in the middle of
    // an earlier one's enumeration.
    chartkit::ResetEnumerations();
    released.reserve(1000);  // the test's Graph never allocates while a shortage is being made
    chartkit::GraphHooks g;
    g.usable = [](CurveRecord* c) { return c->header->Id == 99 ? 0 : 1; };
    // Captures the fixture, so the hook must be replaced before the fixture is gone; TearDown does
    // that.
    g.release = [this](CurveRecord* c) { released.push_back(c); };
    g.active = [](CurveRecord* c) { return static_cast<int>(c->header->Id & 1); };
    g.figures = [](CurveRecord* c) { return c->header->Figure; };
    chartkit::SetGraphHooks(g);
    DIAGRAM_INIT(&d);
  }
  void TearDown() override {
    // Comes before the hooks are reset, because destroying the curves still calls this test's
    // release hook.
    DIAGRAM_DESTROY(&d);
    for (MEASUREDVALUESET& s : sets) delete[] static_cast<int16_t*>(s.hMemValueAnchor);
    chartkit::SetGraphHooks({});
    failing_new::allocationsLeft = -1;
  }

  // A set of pairs of 16-bit values 0, 1, 2, ... plus `first`, with the given figures and ranges.
  MEASUREDVALUESET& Set(uint32_t id, uint32_t figures, uint32_t count = 3, int16_t first = 0, long double xmin = 0,
                        long double xmax = 1, long double ymin = 0, long double ymax = 1) {
    MEASUREDVALUESET s{};
    s.Id = id;
    s.Figure = figures;
    s.Type = VALTYPE_INT16;
    s.bTupel = 1;
    s.Count = count;
    s.xRange = {xmin, xmax};
    s.yRange = {ymin, ymax};
    // The extra element keeps the array from being empty for a count of 0; it is not part of the
    // set.
    auto* values = new int16_t[2 * count + 1];
    // Count 3 and first 10 give 10 to 15, read as three pairs.
    for (uint32_t i = 0; i < 2 * count; ++i) values[i] = static_cast<int16_t>(first + i);
    s.hMemValueAnchor = values;
    // Callers keep the returned references, so the vector must not reallocate: a test may make up
    // to 300 sets.
    sets.reserve(300);
    sets.push_back(s);
    return sets.back();
  }

  DiagramRecord d;
  std::vector<MEASUREDVALUESET> sets;
  std::vector<CurveRecord*> released;
};

TEST_F(ProceduresTest, InitSetsTheDefaults) {
  DiagramRecord r;
  // Fills the record with junk so that a field the initialisation leaves out shows up.
  std::memset(&r, 0x33, sizeof r);
  EXPECT_EQ(DIAGRAM_INIT(&r), 1);
  EXPECT_EQ(r.curveCount, 0);
  EXPECT_EQ(r.widthPercent, 100);
  EXPECT_EQ(r.heightPercent, 100);
  // Both copies of the flags must start equal, or a change would be reported on a new diagram.
  for (const DiagramFlags* f : {&r.flags, &r.appliedFlags}) {
    EXPECT_EQ(f->visible, 0);
    EXPECT_EQ(f->scale, 1);
    EXPECT_EQ(f->figure, 0u);
    EXPECT_EQ(f->grid, 0);
    EXPECT_EQ(f->origin, 1);
    EXPECT_EQ(f->generalView, 1);
    EXPECT_EQ(f->moveAxis, 1);
    EXPECT_EQ(f->legend + f->pail + f->scrollBar, 0);
  }
  EXPECT_EQ(r.xMax, 0.0L);
  EXPECT_EQ(r.yLabelStep, 0.0L);
  EXPECT_EQ(r.firstCurve, nullptr);
}

TEST_F(ProceduresTest, TheFirstCurveChoosesTheFirstFigureOfItsSetInTheOfferedOrder) {
  struct C {
    uint32_t figures, chosen;
  };
  // The choice follows kFigureOrder, not bit size: 1024 comes before 2, and 512 before 32768. Bit
  // 0x10000 is not in the table, so that curve is attached without a figure and stays invisible.
  const std::vector<C> cases = {{0xFFFF, 1},        {1024 | 2, 1024},   {4 | 2, 2},  {2048 | 8, 2048},
                                {32768 | 512, 512}, {16384 | 128, 128}, {0x10000, 0}};
  uint32_t id = 1;
  for (const C& c : cases) {
    SCOPED_TRACE(c.figures);
    // Frees the curve of the previous round; DIAGRAM_INIT alone would drop the pointer.
    DIAGRAM_DESTROY(&d);
    DIAGRAM_INIT(&d);
    // Cleared first, so the 1 expected below must come from the attachment.
    d.flags.scale = 0;
    EXPECT_EQ(DIAGRAM_KNOTWITHCURVE(&d, &Set(id++, c.figures)), KNOT_ATTACHED);
    EXPECT_EQ(d.flags.figure, c.chosen);
    EXPECT_EQ(d.flags.visible, c.chosen ? 1 : 0);
    EXPECT_EQ(d.flags.scale, 1);
    EXPECT_EQ(DIAGRAM_EXISTCURVE(&d), 1);
  }
}

TEST_F(ProceduresTest, LaterCurvesKeepTheFigureWhenTheyCanAndWidenTheRanges) {
  // The first curve's ranges are taken over as they are: x from 2 to 7, y from -1 to 1.
  ASSERT_EQ(DIAGRAM_KNOTWITHCURVE(&d, &Set(1, 1 | 2 | 4, 3, 0, 2, 7, -1, 1)), KNOT_ATTACHED);
  EXPECT_EQ(d.xMin, 2.0L);
  EXPECT_EQ(d.yMax, 1.0L);
  EXPECT_EQ(d.flags.figure, 1u);
  // The current figure is not possible any more: the first possible one is taken.
  ASSERT_EQ(DIAGRAM_KNOTWITHCURVE(&d, &Set(2, 2 | 4, 3, 10, 3, 9, -0.5L, 4)), KNOT_ATTACHED);
  EXPECT_EQ(d.flags.figure, 2u);
  // The current figure is possible: it stays.
  ASSERT_EQ(DIAGRAM_KNOTWITHCURVE(&d, &Set(3, 4 | 2, 3, 20, 1, 5, -2, 3)), KNOT_ATTACHED);
  EXPECT_EQ(d.flags.figure, 2u);
  EXPECT_EQ(DIAGRAM_EXISTCURVE(&d), 3);
  // The x ranges 2..7, 3..9 and 1..5 together give 1..9; the y ranges -1..1, -0.5..4 and -2..3
  // give -2..4.
  EXPECT_EQ(d.xMin, 1.0L);
  EXPECT_EQ(d.xMax, 9.0L);
  EXPECT_EQ(d.yMin, -2.0L);
  EXPECT_EQ(d.yMax, 4.0L);
}

TEST_F(ProceduresTest, RefusedAttachmentsLeaveTheCurvesAsTheyWere) {
  ASSERT_EQ(DIAGRAM_KNOTWITHCURVE(&d, &Set(1, 1 | 2, 3, 0)), KNOT_ATTACHED);
  // The encoded record catches a changed field that the single checks would miss.
  const std::string before = chartkit::EncodeDiagramRecord(d);
  struct C {
    const char* name;
    MEASUREDVALUESET* set;
    int result;
  };
  // A plain copy of the header; the block it came with still belongs to the fixture's set.
  MEASUREDVALUESET noValues = Set(5, 1, 3, 50);
  noValues.hMemValueAnchor = nullptr;
  const std::vector<C> cases = {
      {"the same set again", &Set(7, 1 | 2, 3, 0), KNOT_IDENTICAL},
      {"figures shared with nothing", &Set(3, 4 | 8, 3, 30), KNOT_NO_FIGURE},
      {"not usable for Graph", &Set(99, 1, 3, 40), KNOT_FAILED},
      {"no value block", &noValues, KNOT_FAILED},
      {"no set", nullptr, KNOT_FAILED},
  };
  size_t releasedBefore = released.size();
  for (const C& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DIAGRAM_KNOTWITHCURVE(&d, c.set), c.result);
    EXPECT_EQ(DIAGRAM_EXISTCURVE(&d), 1);
    EXPECT_EQ(d.firstCurve->next, nullptr);
    EXPECT_EQ(chartkit::EncodeDiagramRecord(d), before);
  }
  // Each curve made for a refused set was handed back to Graph.
  EXPECT_EQ(released.size(), releasedBefore + 4);
}

TEST_F(ProceduresTest, AMemoryShortageAtAnyAllocationFailsAndLeavesTheDiagramAsItWas) {
  // Made before the shortage, since building the set allocates too.
  MEASUREDVALUESET& s = Set(1, 1);
  const std::string before = chartkit::EncodeDiagramRecord(d);
  // The attachment allocates three times: the curve record, its header and the value block. With n
  // = 0, 1 or 2 the failure hits each in turn.
  for (long n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    failing_new::allocationsLeft = n;
    EXPECT_EQ(DIAGRAM_KNOTWITHCURVE(&d, &s), KNOT_FAILED);
    // Lifted before the checks, which may allocate.
    failing_new::allocationsLeft = -1;
    EXPECT_EQ(d.firstCurve, nullptr);
    EXPECT_EQ(chartkit::EncodeDiagramRecord(d), before);
  }
  EXPECT_EQ(DIAGRAM_KNOTWITHCURVE(&d, &s), KNOT_ATTACHED);
}

TEST_F(ProceduresTest, TheCountIs8BitSoThe256thCurveIsRefused) {
  // Pairs (0, 1), (2, 3) and so on differ from curve to curve; equal values would be refused as
  // identical and not reach the limit.
  for (int i = 0; i < 255; ++i)
    ASSERT_EQ(DIAGRAM_KNOTWITHCURVE(&d, &Set(2, 1, 1, static_cast<int16_t>(2 * i))), KNOT_ATTACHED);
  EXPECT_EQ(DIAGRAM_EXISTCURVE(&d), 255);
  // These values are new, so the refusal comes from the count alone.
  EXPECT_EQ(DIAGRAM_KNOTWITHCURVE(&d, &Set(2, 1, 1, 9999)), KNOT_FAILED);
  EXPECT_EQ(DIAGRAM_EXISTCURVE(&d), 255);
}

TEST_F(ProceduresTest, ACopiedSetHasItsOwnValuesAndNoLinks) {
  MEASUREDVALUESET& s = Set(4, 1, 2, 7);
  // A link to itself shows whether the copy drops it or takes it over.
  s.hMemNext = &s;
  MEASUREDVALUESET copy{};
  ASSERT_EQ(DIAGRAM_COPYMEASUREDVALUESET(&copy, &s), 1);
  EXPECT_EQ(copy.hMemNext, nullptr);
  ASSERT_NE(copy.hMemValueAnchor, s.hMemValueAnchor);
  EXPECT_EQ(std::memcmp(copy.hMemValueAnchor, s.hMemValueAnchor, 2 * 2 * 2), 0);
  EXPECT_EQ(copy.Count, 2u);
  delete[] static_cast<unsigned char*>(copy.hMemValueAnchor);
  MEASUREDVALUESET empty = s;
  empty.hMemValueAnchor = nullptr;
  EXPECT_EQ(DIAGRAM_COPYMEASUREDVALUESET(&copy, &empty), 0);
  MEASUREDVALUESET unknownType = s;
  // Type 12 has no component size, so the block's length cannot be worked out.
  unknownType.Type = 12;
  EXPECT_EQ(DIAGRAM_COPYMEASUREDVALUESET(&copy, &unknownType), 0);
}

TEST_F(ProceduresTest, DestroyReleasesEveryCurveAndNoCursorOutlivesThem) {
  EXPECT_EQ(DIAGRAM_DESTROY(&d), 0);
  EXPECT_EQ(DIAGRAM_DESTROY(nullptr), 0);
  // First values 10, 30 and 40 keep the sets distinct; ids 1 and 3 are active.
  for (uint32_t id : {1u, 3u, 4u})
    ASSERT_EQ(DIAGRAM_KNOTWITHCURVE(&d, &Set(id, 1, 2, static_cast<int16_t>(id * 10))), KNOT_ATTACHED);
  CurveRecord* first = DIAGRAM_GETACTIVECURVES(&d, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->header->Id, 1u);
  EXPECT_EQ(DIAGRAM_DESTROY(&d), 1);
  EXPECT_EQ(released.size(), 3u);
  EXPECT_EQ(d.firstCurve, nullptr);
  EXPECT_EQ(DIAGRAM_EXISTCURVE(&d), 0);
  // Continuing the enumeration starts afresh instead of following the freed curve.
  ASSERT_EQ(DIAGRAM_KNOTWITHCURVE(&d, &Set(5, 1)), KNOT_ATTACHED);
  // Without restart, yet it gives the first curve: freeing the curve under the cursor had set it
  // to null.
  CurveRecord* again = DIAGRAM_GETACTIVECURVES(&d, 0);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->header->Id, 5u);
}

TEST_F(ProceduresTest, ActiveCurvesAreEnumeratedInListOrder) {
  for (uint32_t id : {1u, 2u, 3u, 5u})
    ASSERT_EQ(DIAGRAM_KNOTWITHCURVE(&d, &Set(id, 1, 2, static_cast<int16_t>(id * 10))), KNOT_ATTACHED);
  std::vector<uint32_t> ids;
  // Restart on the first call and none after it is the pattern for one full pass.
  for (CurveRecord* c = DIAGRAM_GETACTIVECURVES(&d, 1); c; c = DIAGRAM_GETACTIVECURVES(&d, 0))
    ids.push_back(c->header->Id);
  EXPECT_EQ(ids, (std::vector<uint32_t>{1, 3, 5}));
  DiagramRecord none;
  DIAGRAM_INIT(&none);
  EXPECT_EQ(DIAGRAM_GETACTIVECURVES(&none, 1), nullptr);
}

TEST_F(ProceduresTest, PossibleFiguresComeInTheOfferedOrderUntilARestart) {
  ASSERT_EQ(DIAGRAM_KNOTWITHCURVE(&d, &Set(1, 0xFFFF, 2, 0)), KNOT_ATTACHED);
  ASSERT_EQ(DIAGRAM_KNOTWITHCURVE(&d, &Set(2, 0xFFFF & ~(4u | 256u), 2, 10)), KNOT_ATTACHED);
  std::vector<uint32_t> got;
  // Restart 0 works for the first call because attaching a curve asked for a new computation.
  for (uint32_t f = DIAGRAM_GETPOSSIBLEFIGURES(&d, 0); f; f = DIAGRAM_GETPOSSIBLEFIGURES(&d, 0)) got.push_back(f);
  EXPECT_EQ(got, (std::vector<uint32_t>{1, 1024, 2, 2048, 8, 4096, 16, 8192, 32, 64, 128, 16384, 512, 32768}));
  // Without the closing restart the set stays used up; with it the next enumeration starts afresh.
  EXPECT_EQ(DIAGRAM_GETPOSSIBLEFIGURES(&d, 0), 0u);
  // Still 0: the restart is noted for the next call, which then gives 1.
  EXPECT_EQ(DIAGRAM_GETPOSSIBLEFIGURES(&d, 1), 0u);
  EXPECT_EQ(DIAGRAM_GETPOSSIBLEFIGURES(&d, 0), 1u);
  DiagramRecord none;
  DIAGRAM_INIT(&none);
  // This answer still comes from the other diagram's figures; the call is made for its restart,
  // after which the empty diagram gives 0.
  DIAGRAM_GETPOSSIBLEFIGURES(&none, 1);
  EXPECT_EQ(DIAGRAM_GETPOSSIBLEFIGURES(&none, 0), 0u);
}

TEST_F(ProceduresTest, EachFlagSetterReturnsThePreviousValueAndTouchesNothingElse) {
  struct F {
    const char* name;
    // One wide signature for flags of 8, 16 and 32 bits, so that a single loop can test them.
    std::function<uint32_t(DiagramRecord*, uint32_t)> set;
    std::function<uint32_t(const DiagramRecord*)> get;
    // The value differs from the initial one, so a setter that does nothing is caught.
    uint32_t initial, value;
  };
  const std::vector<F> cases = {
      {"visible", [](DiagramRecord* r, uint32_t v) { return DIAGRAM_SETVISIBLEFLAG(r, uint16_t(v)); },
       DIAGRAM_ISVISIBLE, 0, 1},
      {"scale", [](DiagramRecord* r, uint32_t v) { return DIAGRAM_SETSCALEFLAG(r, uint16_t(v)); }, DIAGRAM_GETSCALEFLAG,
       1, 0},
      {"figure", DIAGRAM_SETFIGUREFLAG, DIAGRAM_GETFIGUREFLAG, 0, 0x80000000u},
      {"grid", [](DiagramRecord* r, uint32_t v) { return uint32_t(DIAGRAM_SETGRIDFLAG(r, uint8_t(v))); },
       [](const DiagramRecord* r) { return uint32_t(DIAGRAM_GETGRIDFLAG(r)); }, 0, 0xFF},
      {"origin", [](DiagramRecord* r, uint32_t v) { return DIAGRAM_SETORIGINFLAG(r, uint16_t(v)); },
       DIAGRAM_GETORIGINFLAG, 1, 0},
      {"general view", [](DiagramRecord* r, uint32_t v) { return DIAGRAM_SETGENERALVIEWFLAG(r, uint16_t(v)); },
       DIAGRAM_GETGENERALVIEWFLAG, 1, 0},
      {"move axis", [](DiagramRecord* r, uint32_t v) { return DIAGRAM_SETMOVEAXISFLAG(r, uint16_t(v)); },
       DIAGRAM_GETMOVEAXISFLAG, 1, 0},
      {"legend", [](DiagramRecord* r, uint32_t v) { return DIAGRAM_SETLEGENDFLAG(r, uint16_t(v)); },
       DIAGRAM_GETLEGENDFLAG, 0, 0xFFFF},
      {"pail", [](DiagramRecord* r, uint32_t v) { return DIAGRAM_SETPAILFLAG(r, uint16_t(v)); }, DIAGRAM_GETPAILFLAG, 0,
       2},
      {"scroll bar", [](DiagramRecord* r, uint32_t v) { return DIAGRAM_SETSCROLLBARFLAG(r, uint16_t(v)); },
       DIAGRAM_GETSCROLLBARFLAG, 0, 1},
  };
  for (const F& f : cases) {
    SCOPED_TRACE(f.name);
    DiagramRecord r;
    DIAGRAM_INIT(&r);
    std::string before = chartkit::EncodeDiagramRecord(r);
    EXPECT_EQ(f.get(&r), f.initial);
    EXPECT_EQ(f.set(&r, f.value), f.initial);
    EXPECT_EQ(f.get(&r), f.value);
    EXPECT_EQ(f.set(&r, f.initial), f.value);
    // Setting the flag back must give the same encoded record, so a setter that also wrote
    // elsewhere would show.
    EXPECT_EQ(chartkit::EncodeDiagramRecord(r), before);
  }
}

TEST_F(ProceduresTest, ChangedFlagsCompareWithTheLastAppliedOnesUntilTheyArePut) {
  struct C {
    const char* name;
    std::function<void(DiagramRecord&)> change;
    int figure, origin, grid, moveAxis;
  };
  const std::vector<C> cases = {
      {"nothing", [](DiagramRecord&) {}, 0, 0, 0, 0},
      {"figure", [](DiagramRecord& r) { DIAGRAM_SETFIGUREFLAG(&r, 4); }, 1, 0, 0, 0},
      {"origin", [](DiagramRecord& r) { DIAGRAM_SETORIGINFLAG(&r, 0); }, 0, 1, 0, 0},
      {"grid", [](DiagramRecord& r) { DIAGRAM_SETGRIDFLAG(&r, 1); }, 0, 0, 1, 0},
      {"move axis", [](DiagramRecord& r) { DIAGRAM_SETMOVEAXISFLAG(&r, 0); }, 0, 0, 0, 1},
      {"legend is not asked for", [](DiagramRecord& r) { DIAGRAM_SETLEGENDFLAG(&r, 1); }, 0, 0, 0, 0},
  };
  for (const C& c : cases) {
    SCOPED_TRACE(c.name);
    DiagramRecord r;
    DIAGRAM_INIT(&r);
    c.change(r);
    EXPECT_EQ(DIAGRAM_FIGUREFLAGCHANGED(&r), c.figure);
    EXPECT_EQ(DIAGRAM_ORIGINFLAGCHANGED(&r), c.origin);
    EXPECT_EQ(DIAGRAM_GRIDFLAGCHANGED(&r), c.grid);
    EXPECT_EQ(DIAGRAM_MOVEAXISFLAGCHANGED(&r), c.moveAxis);
    // Both start at 1 and would each make RepaintErases true; cleared, the result depends on the
    // four changes.
    r.flags.scale = 0;
    r.flags.generalView = 0;
    EXPECT_EQ(chartkit::RepaintErases(r), c.figure + c.origin + c.grid + c.moveAxis > 0);
    // Takes the current flags as applied, so the queries fall back to 0.
    EXPECT_EQ(DIAGRAM_PUTDIAGRAMFLAGS(&r), 1);
    EXPECT_EQ(DIAGRAM_FIGUREFLAGCHANGED(&r) + DIAGRAM_ORIGINFLAGCHANGED(&r) + DIAGRAM_GRIDFLAGCHANGED(&r) +
                  DIAGRAM_MOVEAXISFLAGCHANGED(&r),
              0);
    EXPECT_FALSE(chartkit::RepaintErases(r));
    // General view is not compared with the applied flags: being 1 is enough.
    r.flags.generalView = 1;
    EXPECT_TRUE(chartkit::RepaintErases(r));
  }
}

TEST_F(ProceduresTest, ThePresentationRectangleKeepsItsPercentagesAsTheSystemComputesThem) {
  struct C {
    DiagramRect rect;
    int16_t width, height, widthPercent, heightPercent;
  };
  // Percentages are taken of 1000 by 600 pixels and cut toward zero: 5 of 1000 gives 0, -200 of
  // 600 gives -33. The width of the last case, 60000, is held at 32767, which is 3276 percent.
  const std::vector<C> cases = {
      {{0, 0, 1000, 600}, 1000, 600, 100, 100},
      {{10, 20, 310, 320}, 300, 300, 30, 50},
      {{0, 0, 999, 599}, 999, 599, 99, 99},
      {{0, 0, 5, 5}, 5, 5, 0, 0},
      {{0, 0, 9, 6}, 9, 6, 0, 1},
      {{300, 200, 0, 0}, -300, -200, -30, -33},
      {{-30000, 0, 30000, 0}, 32767, 0, 3276, 0},
  };
  for (const C& c : cases) {
    SCOPED_TRACE(c.width);
    DiagramRecord r;
    DIAGRAM_INIT(&r);
    EXPECT_EQ(DIAGRAM_SETPRESENTATIONRANGE(&r, c.rect), 1);
    EXPECT_EQ(r.left, c.rect.left);
    EXPECT_EQ(r.top, c.rect.top);
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.height, c.height);
    EXPECT_EQ(r.widthPercent, c.widthPercent);
    EXPECT_EQ(r.heightPercent, c.heightPercent);
    DiagramRect back = DIAGRAM_GETPRESENTATIONRANGE(&r);
    EXPECT_EQ(back.left, c.rect.left);
    EXPECT_EQ(back.top, c.rect.top);
    // Left plus the clamped width: in the last case -30000 + 32767 = 2767, not the 30000 that was
    // set.
    EXPECT_EQ(back.right, static_cast<int16_t>(c.rect.left + c.width));
    EXPECT_EQ(back.bottom, static_cast<int16_t>(c.rect.top + c.height));
  }
}

TEST_F(ProceduresTest, HeaderCopyCopiesEveryFieldAndTextsUpToTheirNul) {
  DiagramRecord src;
  DIAGRAM_INIT(&src);
  // Ten bytes with text after the NUL, to see whether the copy goes past it.
  std::memcpy(src.title, "Titel\0rest", 10);
  std::strcpy(src.group1.text, "eins");
  src.group2.value2 = 42;
  src.hostData[100] = 7;
  src.flags.figure = 64;
  src.yMax = 3.5L;
  src.heightPercent = 12;
  src.yLabelStep = 0.25L;
  std::strcpy(src.fileName, "TEST.DIA");
  std::strcpy(src.directory, "/tmp/x");
  DiagramRecord dst;
  std::memset(&dst, 'Q', sizeof dst);
  EXPECT_EQ(DIAGRAM_HEADERCOPY(&dst, &src), 1);
  EXPECT_STREQ(dst.title, "Titel");
  EXPECT_EQ(dst.title[6], 'Q');  // a string copy stops at the NUL
  EXPECT_STREQ(dst.group1.text, "eins");
  EXPECT_EQ(dst.group2.value2, 42);
  EXPECT_EQ(dst.hostData[100], 7);
  EXPECT_EQ(dst.flags.figure, 64u);
  EXPECT_EQ(dst.yMax, 3.5L);
  EXPECT_EQ(dst.heightPercent, 12);
  EXPECT_EQ(dst.yLabelStep, 0.25L);
  EXPECT_STREQ(dst.fileName, "TEST.DIA");
  EXPECT_STREQ(dst.directory, "/tmp/x");
}

}  // namespace

namespace {

// The wait cursor is shown while a set is attached and the arrow cursor is back at every exit.
TEST_F(ProceduresTest, AttachingShowsTheWaitCursorUntilItEnds) {
  std::vector<bool> shown;
  shown.reserve(8);  // the hook never allocates while a shortage is being made
  // Holds a reference to a local of this test, so the hooks are cleared at its end.
  chartkit::SetCursorHooks({[&](bool wait) { shown.push_back(wait); }});
  const std::vector<bool> once = {true, false};
  struct Case {
    const char* name;
    uint32_t id, figures;
    int16_t first;  // values first, first + 1, ...
    int result;
  } cases[] = {
      {"attached", 1, 1, 0, KNOT_ATTACHED},
      {"identical", 1, 1, 0, KNOT_IDENTICAL},
      {"not usable", 99, 1, 10, KNOT_FAILED},
      {"no common figure", 3, 2, 20, KNOT_NO_FIGURE},
  };
  // The order matters: the curve of the first case stays attached and makes the second identical
  // and the fourth without a common figure.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    shown.clear();
    EXPECT_EQ(DIAGRAM_KNOTWITHCURVE(&d, &Set(k.id, k.figures, 3, k.first)), k.result);
    EXPECT_EQ(shown, once);
  }
  MEASUREDVALUESET& later = Set(5, 1, 3, 30);
  shown.clear();
  // The first allocation fails, after the wait cursor was set up, so both calls to the hook still
  // come.
  failing_new::allocationsLeft = 0;
  EXPECT_EQ(DIAGRAM_KNOTWITHCURVE(&d, &later), KNOT_FAILED);
  failing_new::allocationsLeft = -1;
  EXPECT_EQ(shown, once) << "memory shortage";
  // Inside an operation that shows it already, the cursor is left to that operation.
  shown.clear();
  {
    chartkit::WaitCursor outer;
    DIAGRAM_KNOTWITHCURVE(&d, &Set(7, 1, 3, 40));
    // No second true and no false yet: the inner operation left the cursor alone.
    EXPECT_EQ(shown, std::vector<bool>{true});
  }
  EXPECT_EQ(shown, once);
  chartkit::SetCursorHooks({});
}

}  // namespace
