// The logic blocks of LOGIK.DLL and the nonlinear blocks of SHAPERS.DLL.
#include "harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace blocktest;

namespace {

// Calls a block once per row with the row's inputs and returns the outputs.
double callOnce(BlmBlockFunc fn, Element &e, std::vector<double> inputs)
{
    for (size_t i = 0; i < inputs.size(); ++i)
        e.in[i] = inputs[i];
    // The preset -99.0 exposes a block that returns without writing its output, which a preset of
    // 0.0 would hide. The call is made directly, without arming the catch point, so an abort_run
    // would be counted but would not jump.
    e.out[0] = -99.0;
    fn(&e.set, e.inPtr.data(), e.outPtr.data());
    return e.out[0];
}

}  // namespace

TEST(Logik, LogicValuesAndTheThreshold)
{
    Library lib("LOGIK.DLL");
    ASSERT_TRUE(lib.loaded()) << lib.error();
    // Declared after lib and so destroyed before it, while the library is still open.
    SimRun run(lib, 0.1);
    lib.initSimStep(0);
    struct Case {
        const char *block;
        std::vector<double> in;
        double out;
    } cases[] = {
        {"AND", {1e-11, 5.0}, 0.0},
        {"AND", {5.0, 1e-11}, 0.0},
        {"AND", {1e-10, 1.0}, 1.0},       // exactly the threshold counts as true
        {"AND", {-1e-10, -1e-10}, 1.0},
        {"AND", {-3.0, 2.0}, 1.0},
        {"AND", {0.0, 0.0}, 0.0},
        {"AND", {9.999999999999999e-11, 1.0}, 0.0},
        {"OR", {-3.0, 0.0}, 1.0},
        {"OR", {0.0, -3.0}, 1.0},
        {"OR", {1e-11, -1e-11}, 0.0},
        {"OR", {-1e-10, 0.0}, 1.0},
        {"OR", {0.0, -0.0}, 0.0},
        {"NOT", {-1e-9}, 0.0},
        {"NOT", {1e-11}, 1.0},
        {"NOT", {1e-10}, 0.0},
        {"NOT", {-0.0}, 1.0},
        {"NOT", {42.0}, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.block) + " " + testing::PrintToString(c.in));
        // The row sets the number of inputs: two for AND and OR, one for NOT.
        Element e(c.block, {}, 1, 1, static_cast<int>(c.in.size()));
        double out = callOnce(lib.block(c.block), e, c.in);
        EXPECT_EQ(out, c.out);
        // EXPECT_EQ takes -0.0 as equal to 0.0, so the sign needs its own check.
        EXPECT_FALSE(std::signbit(out));
    }
    EXPECT_TRUE(run.host.boxes.empty());
}

class Shapers : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test calls through the null
    // pointers of a library that did not load.
    void SetUp() override { ASSERT_TRUE(lib.loaded()) << lib.error(); }
    Library lib{"SHAPERS.DLL"};
};

TEST_F(Shapers, AbsgClearsTheSign)
{
    SimRun run(lib, 0.1);
    lib.initSimStep(0);
    struct Case {
        double in, out;
    } cases[] = {{-0.0, 0.0}, {-2.5, 2.5}, {2.5, 2.5}, {0.0, 0.0}, {-INFINITY, INFINITY}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        Element e("ABSG", {}, 1, 1, 1);
        double out = callOnce(lib.block("ABSG"), e, {c.in});
        EXPECT_EQ(out, c.out);
        EXPECT_FALSE(std::signbit(out));
    }
}

TEST_F(Shapers, BegrenzLimitsItsInput)
{
    SimRun run(lib, 0.1);
    Element e("BEGRENZ", {2.0, -1.0}, 5, 1, 1);
    // The limits are 2.0 above and -1.0 below. Inputs equal to a limit pass unchanged, and
    // 2.0000000000000004, the next double above 2.0, must already come back as 2.0. The final -0.0
    // is compared by value only, so its sign is not tested.
    const std::vector<double> in = {3.0, -4.0, 0.5, 2.0, -1.0, 2.0000000000000004, -0.0};
    std::vector<double> out = run.steps(lib.block("BEGRENZ"), e, 0, static_cast<int>(in.size()),
                                        [&](int step, Element &el) { el.in[0] = in[step]; });
    EXPECT_EQ(out, (std::vector<double>{2.0, -1.0, 0.5, 2.0, -1.0, 2.0, -0.0}));
    EXPECT_TRUE(run.host.boxes.empty());
}

TEST_F(Shapers, BegrenzWithLimitsInTheWrongOrderUsesOneAndMinusOne)
{
    // Equal limits count as wrong too: the pair 1.0 / 1.0 is reported just like -1.0 / 2.0.
    struct Case {
        double upper, lower;
    } cases[] = {{1.0, 1.0}, {-1.0, 2.0}, {0.0, 0.5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.upper << " / " << c.lower);
        SimRun run(lib, 0.1);
        Element e("BEGRENZ", {c.upper, c.lower}, 9, 1, 1);
        const std::vector<double> in = {5.0, -5.0, 0.25, 1.0};
        std::vector<double> out = run.steps(lib.block("BEGRENZ"), e, 0, 4,
                                            [&](int step, Element &el) { el.in[0] = in[step]; });
        EXPECT_EQ(out, (std::vector<double>{1.0, -1.0, 0.25, 1.0}));
        // The block writes the replacement limits into the element's own parameter storage. Four
        // calls still leave a single box.
        EXPECT_EQ(e.values, (std::vector<double>{1.0, -1.0}));
        ASSERT_EQ(run.host.boxes.size(), 1u);
        EXPECT_EQ(run.host.boxes[0].caption, "Modell: BEGRENZ mit der ID: 9");
        // rfind with position 0 matches only at the start, so whatever text follows the message is
        // left open.
        EXPECT_EQ(run.host.boxes[0].text.rfind("Obergrenze muss > Untergrenze sein !", 0), 0u);
        EXPECT_EQ(run.host.boxes[0].style, BLM_BOX_ICON_STOP);
    }
}

TEST_F(Shapers, BegrenzWithOneValueTakesTheDefaultLowerLimit)
{
    SimRun run(lib, 0.1);
    // The given upper limit stays in force and only the lower one is defaulted: 3.0 is cut to 0.5
    // and -3.0 to -1.0.
    Element e("BEGRENZ", {0.5}, 2, 1, 1);
    const std::vector<double> in = {3.0, -3.0};
    std::vector<double> out = run.steps(lib.block("BEGRENZ"), e, 0, 2,
                                        [&](int step, Element &el) { el.in[0] = in[step]; });
    EXPECT_EQ(out, (std::vector<double>{0.5, -1.0}));
    EXPECT_EQ(run.host.boxes.size(), 1u);
}
