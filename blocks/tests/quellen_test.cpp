// The source blocks of QUELLEN.DLL, called through their exported names.
#include "harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace blocktest;

namespace {

class Quellen : public ::testing::Test {
protected:
    // The library is opened anew for each test; when that fails, the assertion here stops the test
    // before its body uses a null export.
    void SetUp() override { ASSERT_TRUE(lib.loaded()) << lib.error(); }
    Library lib{"QUELLEN.DLL"};
};

}  // namespace

TEST_F(Quellen, ImpulsGivesItsHeightInStepZeroOnly)
{
    // Both cases cover steps 0 to 8. With a sampling multiple of 4 that leaves three calls, and
    // only the one in step 0 gives the height.
    struct Case {
        int abtast;
        std::vector<double> expected;   // one per call
    } cases[] = {
        {1, {5.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
        {4, {5.0, 0.0, 0.0}},           // called in steps 0, 4, 8
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.abtast);
        SimRun run(lib, 0.1);
        Element e("IMPULS", {5.0}, 3, c.abtast);
        EXPECT_EQ(run.steps(lib.block("IMPULS"), e, 0, 9), c.expected);
        EXPECT_TRUE(run.host.boxes.empty());
    }
}

TEST_F(Quellen, SprungGivesItsValueInEveryStep)
{
    for (double value : {2.5, -0.0, -7.0}) {
        SimRun run(lib, 0.1);
        Element e("SPRUNG", {value});
        std::vector<double> out = run.steps(lib.block("SPRUNG"), e, 0, 4);
        // Vector equality treats -0.0 and 0.0 as the same, so the -0.0 case checks the value but
        // not its sign.
        EXPECT_EQ(out, std::vector<double>(4, value));
    }
}

TEST_F(Quellen, IpAduGivesTheValueCellOfOne)
{
    Element e("IP_ADU", {});
    // A preset other than 1.0 shows that the block really wrote the output.
    e.out[0] = -3.0;
    // The cell holds 1.0 from load on, before any run has started.
    lib.block("IP_ADU")(&e.set, nullptr, e.outPtr.data());
    EXPECT_EQ(e.out[0], 1.0);

    SimRun run(lib, 0.01);
    EXPECT_EQ(run.steps(lib.block("IP_ADU"), e, 0, 5), std::vector<double>(5, 1.0));
}

TEST_F(Quellen, DreieckRisesAndFallsOverItsPeriod)
{
    // The rise per call is the amplitude divided by half the calls per period. For the first case
    // 1.0 / 0.125 gives 8 calls, so 2.0 / 4 = 0.5. In the odd case 1.0 / 0.2 gives 5 calls and a
    // rise of 2.5 / 2.5 = 1.0: call 2 is still rising at 2.0, call 3 is past 2.5 and falls to 5 -
    // 3 = 2.0.
    struct Case {
        const char *what;
        double amplitude, period, base, stepWidth;
        int abtast;
        std::vector<double> expected;   // one per call of the block
    } cases[] = {
        // 8 calls per period, rise 0.5 per call.
        {"abtast 1", 2.0, 1.0, 0.0, 0.125, 1,
         {0.0, 0.5, 1.0, 1.5, 2.0, 1.5, 1.0, 0.5, 0.0, 0.5, 1.0, 1.5, 2.0, 1.5, 1.0, 0.5, 0.0}},
        // Called every second step: 4 calls per period, rise 1.0 per call.
        {"abtast 2", 2.0, 1.0, 0.0, 0.125, 2, {0.0, 1.0, 2.0, 1.0, 0.0, 1.0, 2.0, 1.0, 0.0}},
        {"base value", 1.0, 1.0, 3.0, 0.25, 1, {3.0, 3.5, 4.0, 3.5, 3.0, 3.5}},
        // 5 calls per period: the half period 2.5 is compared exactly.
        {"odd period", 2.5, 1.0, 0.0, 0.2, 1, {0.0, 1.0, 2.0, 2.0, 1.0, 0.0, 1.0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SimRun run(lib, c.stepWidth);
        // The four trailing zeros are room for the block's working values, behind amplitude,
        // period and base.
        Element e("DREIECK", {c.amplitude, c.period, c.base, 0, 0, 0, 0}, 4, c.abtast);
        // Scaling by the multiple yields one call per expected value: 9 values at multiple 2 take
        // 18 steps, with calls in 0, 2, up to 16.
        int steps = static_cast<int>(c.expected.size()) * c.abtast;
        EXPECT_EQ(run.steps(lib.block("DREIECK"), e, 0, steps), c.expected);
        EXPECT_TRUE(run.host.boxes.empty());
    }
}

TEST_F(Quellen, DreieckWithTenthSecondSteps)
{
    SimRun run(lib, 0.1);
    Element e("DREIECK", {2.0, 1.0, 0.0, 0, 0, 0, 0});
    std::vector<double> out = run.steps(lib.block("DREIECK"), e, 0, 21);
    const double expected[] = {0.0, 0.4, 0.8, 1.2, 1.6, 2.0, 1.6, 1.2, 0.8, 0.4};
    ASSERT_EQ(out.size(), 21u);
    // Two periods of ten calls and the first call of a third. 0.1 has no exact binary form, so the
    // comparison allows a few units in the last place.
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_DOUBLE_EQ(out[i], expected[i % 10]) << "call " << i;
    // The block's working values: 1.0 / 0.1 = 10 calls per period, half of that, and a rise of 2.0
    // / 5 = 0.4 per call.
    EXPECT_DOUBLE_EQ(e.values[3], 10.0);
    EXPECT_DOUBLE_EQ(e.values[4], 5.0);
    EXPECT_DOUBLE_EQ(e.values[5], 0.4);
}

TEST_F(Quellen, DreieckStartsAgainWithANewRun)
{
    SimRun run(lib, 0.125);
    Element e("DREIECK", {2.0, 1.0, 0.0, 0, 0, 0, 0});
    run.steps(lib.block("DREIECK"), e, 0, 3);
    // The element is kept, working values included. Without a fresh start the next call would go
    // on at 1.5 instead of 0.0.
    run.restart();
    EXPECT_EQ(run.steps(lib.block("DREIECK"), e, 0, 3), (std::vector<double>{0.0, 0.5, 1.0}));
}

TEST_F(Quellen, DreieckReportsAPeriodOfZeroOrLessOnceAndUsesOneSecond)
{
    for (double period : {-1.0, 0.0}) {
        SCOPED_TRACE(period);
        SimRun run(lib, 0.125);
        Element e("DREIECK", {2.0, period, 0.0, 0, 0, 0, 0}, 17);
        std::vector<double> out = run.steps(lib.block("DREIECK"), e, 0, 9);
        EXPECT_EQ(out, (std::vector<double>{0.0, 0.5, 1.0, 1.5, 2.0, 1.5, 1.0, 0.5, 0.0}));
        // The replacement period is written back into the parameters; at a step width of 0.125 it
        // gives the 8-call wave expected above.
        EXPECT_EQ(e.values[1], 1.0);
        ASSERT_EQ(run.host.boxes.size(), 1u);
        const Box &box = run.host.boxes[0];
        EXPECT_EQ(box.caption, "Modell: DREIECK mit der ID: 17");
        EXPECT_EQ(box.text.rfind("Periodendauer muss > Null sein !\n\n", 0), 0u) << box.text;
        EXPECT_EQ(box.style, BLM_BOX_ICON_STOP);
    }
}

TEST_F(Quellen, TooFewParametersAreReportedOnceAndDefaultsUsed)
{
    {
        SCOPED_TRACE("SPRUNG without values");
        SimRun run(lib, 0.1);
        // An empty list sets the parameter count to 0 and the value pointer to null, so the block
        // must not read through it.
        Element e("SPRUNG", {});
        EXPECT_EQ(run.steps(lib.block("SPRUNG"), e, 0, 3), std::vector<double>(3, 1.0));
        ASSERT_EQ(run.host.boxes.size(), 1u);
        EXPECT_EQ(run.host.boxes[0].caption, "Modell: SPRUNG mit der ID: 1");
        EXPECT_EQ(run.host.boxes[0].style, BLM_BOX_ICON_STOP);
    }
    {
        // The three visible values without the working values: the wave still runs on the
        // values given, and nothing is written past the three (the sanitizer build checks).
        SCOPED_TRACE("DREIECK with three values");
        SimRun run(lib, 0.125);
        Element e("DREIECK", {2.0, 1.0, 0.0});
        std::vector<double> out = run.steps(lib.block("DREIECK"), e, 0, 6);
        EXPECT_EQ(out, (std::vector<double>{0.0, 0.5, 1.0, 1.5, 2.0, 1.5}));
        EXPECT_EQ(run.host.boxes.size(), 1u);
        EXPECT_EQ(e.values, (std::vector<double>{2.0, 1.0, 0.0}));

        // A new run reports it again, once.
        run.restart();
        run.steps(lib.block("DREIECK"), e, 0, 3);
        // The host belongs to the SimRun and keeps its boxes across restart, so the count is one
        // from each run.
        EXPECT_EQ(run.host.boxes.size(), 2u);
    }
}
