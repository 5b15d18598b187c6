// The standard blocks of BLOCKSET.DLL.
#include "harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace blocktest;

namespace {

// Loads the library anew for each test. A failed load is a fatal failure in SetUp, so the test
// body does not run with missing blocks.
class Blockset : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(lib.loaded()) << lib.error(); }

    // Runs one single-input block over the inputs, one per step.
    std::vector<double> runInputs(SimRun &run, const char *block, Element &e, std::vector<double> in)
    {
        // The input is chosen by simulation step, but one output comes back per call of the block.
        // With a sampling multiple of 2, five inputs give three outputs, from steps 0, 2 and 4.
        return run.steps(lib.block(block), e, 0, static_cast<int>(in.size()),
                         [&](int step, Element &el) { el.in[0] = in[step]; });
    }

    Library lib{"BLOCKSET.DLL"};
};

}  // namespace

TEST_F(Blockset, PMultipliesByItsGain)
{
    SimRun run(lib, 0.1);
    // The arguments after the name are the parameter values, the identifier, the sampling multiple
    // and the number of inputs.
    Element e("P", {3.0}, 1, 1, 1);
    EXPECT_EQ(runInputs(run, "P", e, {2.0, -0.5, 0.0}), (std::vector<double>{6.0, -1.5, 0.0}));
}

TEST_F(Blockset, IIntegratesFromItsStartValue)
{
    struct Case {
        const char *what;
        double stepWidth;
        int abtast;
        // The output is one call behind the input. In the first row 2 * 0.5 * 1 is added per call,
        // giving 1, 2, 3, 4, and the -2 then lowers it to 2; the last input never shows. In the
        // second row the 9.0 inputs fall on steps without a call.
        std::vector<double> in, out;
    } cases[] = {
        // out = y, then y += K * T * in with K = 2, y0 = 1.
        {"abtast 1", 0.5, 1, {1.0, 1.0, 1.0, -2.0, 0.0}, {1.0, 2.0, 3.0, 4.0, 2.0}},
        // T = 2 * 0.25: the same sequence per call.
        {"abtast 2", 0.25, 2, {1.0, 9.0, 1.0, 9.0, 1.0}, {1.0, 2.0, 3.0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SimRun run(lib, c.stepWidth);
        Element e("I", {2.0, 1.0, 0.0}, 1, c.abtast, 1);
        EXPECT_EQ(runInputs(run, "I", e, c.in), c.out);
    }
}

TEST_F(Blockset, IStartsAgainFromY0InANewRun)
{
    SimRun run(lib, 0.5);
    Element e("I", {2.0, 1.0, 0.0}, 1, 1, 1);
    runInputs(run, "I", e, {1.0, 1.0, 1.0});
    // The element keeps its parameter set, so its integral would go on at 4.0; step zero has to
    // load y0 = 1 again.
    run.restart();
    EXPECT_EQ(runInputs(run, "I", e, {1.0, 1.0}), (std::vector<double>{1.0, 2.0}));
}

TEST_F(Blockset, DDifferentiatesAndGivesZeroInStepZero)
{
    SimRun run(lib, 0.5);
    // The 123.0 must not reach an output: step zero gives 0, and the next step already uses the
    // input of step zero, 2 * (2 - 1) / 0.5 = 4.
    Element e("D", {2.0, 123.0}, 1, 1, 1);
    EXPECT_EQ(runInputs(run, "D", e, {1.0, 2.0, 4.0, 4.0, 3.0}),
              (std::vector<double>{0.0, 4.0, 8.0, 0.0, -4.0}));
}

TEST_F(Blockset, Pt1FollowsTheFirstOrderStepResponse)
{
    // Unit step with K = 2: y after n calls is K (1 - exp(-n T / T1)).
    struct Case {
        double stepWidth;
        int abtast;
        double t1;
    } cases[] = {{0.1, 1, 0.1}, {0.1, 1, 0.5}, {0.05, 2, 0.3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.stepWidth << " x" << c.abtast << " T1=" << c.t1);
        SimRun run(lib, c.stepWidth);
        Element e("PT1", {2.0, c.t1, 0.0, 0.0}, 1, c.abtast, 1);
        std::vector<double> out = runInputs(run, "PT1", e, std::vector<double>(10, 1.0));
        // The block sees the time between its calls, not the step width: 0.05 with a multiple of 2
        // gives T = 0.1.
        double T = c.stepWidth * c.abtast;
        // Unlike the integrator, this block answers in the same call, so out[0] is already the
        // value after one sampling time, hence n + 1. With T = T1 that is 2 * (1 - exp(-1)), about
        // 1.264.
        for (size_t n = 0; n < out.size(); ++n)
            EXPECT_NEAR(out[n], 2.0 * (1.0 - std::exp(-(n + 1.0) * T / c.t1)), 1e-12) << n;
        EXPECT_TRUE(run.host.boxes.empty());
    }
}

TEST_F(Blockset, Pt1WithATimeConstantOfZeroOrLessUsesTheSamplingTime)
{
    for (double t1 : {0.0, -2.0}) {
        SCOPED_TRACE(t1);
        SimRun run(lib, 0.25);
        Element e("PT1", {1.0, t1, 0.0, 0.0}, 8, 1, 1);
        std::vector<double> out = runInputs(run, "PT1", e, {1.0, 1.0});
        // The block writes the replacement into the parameter set. The second call finds a valid
        // value there, which is why two calls show only one box.
        EXPECT_EQ(e.values[1], 0.25);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_NEAR(out[1], 1.0 - std::exp(-2.0), 1e-12);
        ASSERT_EQ(run.host.boxes.size(), 1u);
        EXPECT_EQ(run.host.boxes[0].caption, "Modell: PT1 mit der ID: 8");
        EXPECT_EQ(run.host.boxes[0].style, BLM_BOX_ICON_STOP);
    }
}

TEST_F(Blockset, TwoInputArithmetic)
{
    SimRun run(lib, 0.1);
    // The blocks are called directly here, without the step loop, so the step number has to be set
    // by hand.
    lib.initSimStep(0);
    struct Case {
        const char *block;
        double in1, in2, out;
    } cases[] = {
        {"ADD", 1.5, 2.25, 3.75},   {"ADD", -1.0, 1.0, 0.0},
        {"SUB", 1.5, 2.25, -0.75},  {"SUB", 2.0, 2.0, 0.0},
        {"MULT", 1.5, -4.0, -6.0},  {"MULT", 0.0, 7.0, 0.0},
        {"DIVID", 3.0, 4.0, 0.75},  {"DIVID", -9.0, 3.0, -3.0},
        {"DIVID", 1.0, 0.0, INFINITY},  // only with the trap disarmed, see below
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.block << " " << c.in1 << " " << c.in2);
        Element e(c.block, {}, 1, 1, 2);
        e.in = {c.in1, c.in2};
        lib.block(c.block)(&e.set, e.inPtr.data(), e.outPtr.data());
        // Exact comparison works because these operands and results are representable in binary
        // without rounding.
        EXPECT_EQ(e.out[0], c.out);
    }
}

TEST_F(Blockset, DivisionByZeroRaisesTheTrappedFault)
{
    SimRun run(lib, 0.1);
    lib.initSimStep(0);
    Element e("DIVID", {}, 1, 1, 2);
    e.in = {1.0, 0.0};
    // The helper calls the block with the traps armed and returns 1 when one fired. The second
    // call must then return 0, so a caught trap leaves nothing behind that disturbs the next
    // division.
    EXPECT_EQ(test_call_trapped(lib.block("DIVID"), &e.set, e.inPtr.data(), e.outPtr.data()), 1);
    e.in = {1.0, 2.0};
    EXPECT_EQ(test_call_trapped(lib.block("DIVID"), &e.set, e.inPtr.data(), e.outPtr.data()), 0);
    EXPECT_EQ(e.out[0], 0.5);
}

TEST_F(Blockset, SinAndWurzel)
{
    SimRun run(lib, 0.1);
    struct Case {
        const char *block;
        double in, out;
        // Number of message boxes expected: one for a negative argument, which is computed with
        // its absolute value, so -9 gives 3.
        size_t boxes;
    } cases[] = {
        {"SIN", 0.0, 0.0, 0},       {"SIN", M_PI / 2, 1.0, 0},    {"SIN", -M_PI / 2, -1.0, 0},
        {"WURZEL", 4.0, 2.0, 0},    {"WURZEL", 2.25, 1.5, 0},     {"WURZEL", 0.0, 0.0, 0},
        {"WURZEL", -9.0, 3.0, 1},   {"WURZEL", -0.25, 0.5, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.block << " " << c.in);
        // All rows share one run, so the boxes of the row before must go first.
        run.host.boxes.clear();
        Element e(c.block, {}, 1, 1, 1);
        std::vector<double> out = runInputs(run, c.block, e, {c.in});
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0], c.out);
        EXPECT_EQ(run.host.boxes.size(), c.boxes);
    }
}

TEST_F(Blockset, WurzelShowsOneBoxPerNegativeArgument)
{
    SimRun run(lib, 0.1);
    Element e("WURZEL", {}, 1, 1, 1);
    // The box comes again with each negative argument, here for -4 and -16. It is not limited to
    // once per run, as there is no parameter to correct.
    EXPECT_EQ(runInputs(run, "WURZEL", e, {-4.0, 16.0, -16.0}),
              (std::vector<double>{2.0, 4.0, 4.0}));
    ASSERT_EQ(run.host.boxes.size(), 2u);
    for (const Box &box : run.host.boxes) {
        EXPECT_EQ(box.text,
                  "Negativer Wert als Argument der Wurzelfunktion.\n"
                  "Berechnung erfolgt mit dem Betrag des Wertes");
        EXPECT_EQ(box.caption, "Fehler bei der Berechnung der Wurzel");
        EXPECT_EQ(box.style, BLM_BOX_ICON_INFORMATION);
    }
    EXPECT_EQ(run.aborted, 0);
}

TEST_F(Blockset, IpDauLeavesItsInputAlone)
{
    SimRun run(lib, 0.1);
    // The last argument gives the element no outputs.
    Element e("IP_DAU", {}, 1, 1, 1, 0);
    e.in[0] = 4.5;
    run.steps(lib.block("IP_DAU"), e, 0, 2);
    EXPECT_EQ(e.in[0], 4.5);
}

TEST_F(Blockset, TooFewParametersKeepStatePerElement)
{
    // Two integrators with the same identifier (as in two instances of one macro) and no
    // values: each reports once and integrates on its own with K = 1, y0 = 0.
    SimRun run(lib, 0.5);
    Element a("I", {}, 4, 1, 1);
    Element b("I", {}, 4, 1, 1);
    for (int step = 0; step < 3; ++step) {
        lib.initSimStep(step);
        a.in[0] = 2.0;
        // Opposite inputs make shared state visible: with separate state each output moves by 0.5
        // * 2 per call, to 2 and -2 at the third call, while a common integral would mix the two.
        b.in[0] = -2.0;
        lib.block("I")(&a.set, a.inPtr.data(), a.outPtr.data());
        lib.block("I")(&b.set, b.inPtr.data(), b.outPtr.data());
    }
    EXPECT_EQ(a.out[0], 2.0);
    EXPECT_EQ(b.out[0], -2.0);
    // Two boxes for six calls: the missing values are reported once per element.
    EXPECT_EQ(run.host.boxes.size(), 2u);
}
