// The library frame, linked in directly: set-up entries, checked math and the fault handler.
#include "frame.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <string>

using namespace blocktest;

namespace {

// The frame keeps its state in the one global blm_lib, so each test sets it up anew. TearDown
// replaces it with nulls, because the host and the catch point it refers to are members that die
// with the test.
class Frame : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_catch_init(&catchPoint);
        InitSimDll(host.table(), nullptr, 0.1, &catchPoint.base, "/tmp", "TEST");
        InitSimStep(0);
    }
    void TearDown() override { InitSimDll(nullptr, nullptr, 0.0, nullptr, nullptr, nullptr); }

    RecordingHost host;
    TestCatch catchPoint{};
};

const char kFatalText[] = "Korrektur nicht moeglich, Simulation wird beendet";
const char kLogText[] =
    "Negativer Wert als Argument der Logarithmusfunktion.\nBerechnung erfolgt mit dem Betrag des Wertes";
const char kLogCaption[] = "Fehler bei der Berechnung des Logarithmus";
const char kSqrtText[] =
    "Negativer Wert als Argument der Wurzelfunktion.\nBerechnung erfolgt mit dem Betrag des Wertes";
const char kSqrtCaption[] = "Fehler bei der Berechnung der Wurzel";

// The math helper takes functions of one argument, so these wrappers fix the name, the function
// and, for two arguments, the second value: pow(x, -1) has a pole at 0, and hypot(3, 4) is 5.
double checkedLog(double x) { return blm_checked1("log", std::log, x); }
double checkedExp(double x) { return blm_checked1("exp", std::exp, x); }
double checkedAcos(double x) { return blm_checked1("acos", std::acos, x); }
double checkedPowMinusOne(double x) { return blm_checked2("pow", std::pow, x, -1.0); }
double checkedHypot(double x) { return blm_checked2("hypot", std::hypot, x, 4.0); }

}  // namespace

TEST_F(Frame, InitSimDllKeepsItsOwnCopiesAndReturnsTheCatchPoint)
{
    char directory[] = "/home/user/layouts";
    char name[] = "MOTOR";
    EXPECT_EQ(InitSimDll(host.table(), nullptr, 0.25, &catchPoint.base, directory, name),
              &catchPoint.base);
    // Overwriting the caller's buffers shows whether the frame kept copies or just the pointers.
    // The last byte is left alone, so both stay terminated.
    std::memset(directory, 'x', sizeof directory - 1);
    std::memset(name, 'y', sizeof name - 1);
    EXPECT_STREQ(blm_lib.directory, "/home/user/layouts");
    EXPECT_STREQ(blm_lib.layoutName, "MOTOR");
    EXPECT_EQ(blm_lib.Schrittweite, 0.25);
    EXPECT_EQ(blm_lib.hWndD, host.table());

    // Texts longer than the old fixed fields are kept whole.
    std::string longDirectory(300, 'd');
    // A null layout name is stored as an empty text.
    InitSimDll(host.table(), nullptr, 0.25, &catchPoint.base, longDirectory.c_str(), nullptr);
    EXPECT_EQ(blm_lib.directory, longDirectory);
    EXPECT_STREQ(blm_lib.layoutName, "");

    InitSimStep(41);
    EXPECT_EQ(blm_lib.Simulationsschritt, 41);
    EXPECT_EQ(blm_lib.valueCell, 1.0);
}

TEST_F(Frame, NegativeArgumentsAreComputedWithTheirAbsoluteValue)
{
    struct Case {
        const char *what;
        double (*fn)(double);
        double in, out;
        const char *text;
        const char *caption;
    } cases[] = {
        {"sqrt", blm_sqrt, -9.0, 3.0, kSqrtText, kSqrtCaption},
        {"sqrt", blm_sqrt, -0.25, 0.5, kSqrtText, kSqrtCaption},
        {"log", blm_log, -1.0, 0.0, kLogText, kLogCaption},
        {"log10", blm_log10, -1000.0, 3.0, kLogText, kLogCaption},
        {"checked log", checkedLog, -1.0, 0.0, kLogText, kLogCaption},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        host.boxes.clear();
        // No row expects -1, so a call that never stored its result is noticed.
        double result = -1.0;
        // A return of 0 means that the call came back normally: a negative argument is reported
        // and corrected, and the run continues. The logarithm of -1000 to base 10 is thus that of
        // 1000, which is 3.
        EXPECT_EQ(test_call_math1(&catchPoint, c.fn, c.in, &result), 0);
        EXPECT_EQ(result, c.out);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, c.text);
        EXPECT_EQ(host.boxes[0].caption, c.caption);
        EXPECT_EQ(host.boxes[0].style, BLM_BOX_ICON_INFORMATION);
    }
}

TEST_F(Frame, ArgumentsInsideTheDomainShowNothing)
{
    // Zero is still inside the domain of the square root, while the logarithms have a pole there
    // and end the run.
    struct Case {
        double (*fn)(double);
        double in, out;
    } cases[] = {
        {blm_sqrt, 16.0, 4.0}, {blm_sqrt, 0.0, 0.0}, {blm_log, 1.0, 0.0},
        {blm_log10, 100.0, 2.0}, {checkedExp, 0.0, 1.0}, {checkedHypot, 3.0, 5.0},
    };
    for (const Case &c : cases) {
        double result = -1.0;
        EXPECT_EQ(test_call_math1(&catchPoint, c.fn, c.in, &result), 0);
        EXPECT_EQ(result, c.out);
    }
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(catchPoint.aborts, 0);
}

// Faults that the absolute value cannot cure show the fatal text and leave through the catch
// point. Negative zero belongs here: it is equal to zero, so it counts as a pole and not as a
// negative argument.
TEST_F(Frame, OtherMathFaultsEndTheRunWithOne)
{
    struct Case {
        const char *what;
        double (*fn)(double);
        double in;
        const char *caption;
    } cases[] = {
        {"log(0)", blm_log, 0.0, "Fehler bei der Berechnug der logFunktion"},
        {"log10(-0)", blm_log10, -0.0, "Fehler bei der Berechnug der log10Funktion"},
        {"checked log(0)", checkedLog, 0.0, "Fehler bei der Berechnug der logFunktion"},
        {"exp overflow", checkedExp, 1000.0, "Fehler bei der Berechnug der expFunktion"},
        {"acos domain", checkedAcos, 2.0, "Fehler bei der Berechnug der acosFunktion"},
        {"pow pole", checkedPowMinusOne, 0.0, "Fehler bei der Berechnug der powFunktion"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        host.boxes.clear();
        double result = -1.0;
        EXPECT_EQ(test_call_math1(&catchPoint, c.fn, c.in, &result), BLM_ABORT_FAULT);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, kFatalText);
        EXPECT_EQ(host.boxes[0].caption, c.caption);
        EXPECT_EQ(host.boxes[0].style, BLM_BOX_ICON_INFORMATION);
    }
}

TEST_F(Frame, ALongFunctionNameIsNotCutFromTheCaption)
{
    double result;
    // The handler is called directly, as none of the checked functions has so long a name.
    blm_math_fault(BLM_MATH_OVERFLOW, "a_function_with_a_rather_long_name", 1.0, 0.0, &result);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].caption,
              "Fehler bei der Berechnug der a_function_with_a_rather_long_nameFunktion");
}

TEST_F(Frame, WithoutACatchPointTheFaultGivesNotANumber)
{
    // With no catch point there is nowhere to leave to, so after its box the call returns to the
    // caller, and NaN marks the result as unusable.
    InitSimDll(host.table(), nullptr, 0.1, nullptr, "", "");
    EXPECT_TRUE(std::isnan(blm_log(0.0)));
    EXPECT_EQ(host.boxes.size(), 1u);
}

TEST_F(Frame, CheckedCallsWorkWithTheTrapsArmedAndLeaveThemArmed)
{
    const int traps = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
    // Flags left from earlier calculations are cleared before the traps are armed.
    feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(traps);
    double corrected = blm_checked1("log", std::log, -1.0);
    double root = blm_sqrt(-4.0);
    double fine = blm_checked2("pow", std::pow, 2.0, 10.0);
    double result = 0.0;
    // This call leaves through the catch point instead of returning, and the traps must be armed
    // after that way out too.
    int aborted = test_call_math1(&catchPoint, checkedExp, 1000.0, &result);
    // The mask is read before it is cleared, and the results wait in variables, so the checks
    // themselves run with the traps off.
    int stillArmed = fegetexcept();
    fedisableexcept(FE_ALL_EXCEPT);
    feclearexcept(FE_ALL_EXCEPT);

    EXPECT_EQ(corrected, 0.0);
    EXPECT_EQ(root, 2.0);
    EXPECT_EQ(fine, 1024.0);
    EXPECT_EQ(aborted, BLM_ABORT_FAULT);
    EXPECT_EQ(stillArmed, traps);
    // One box each for log(-1), sqrt(-4) and the overflow of exp(1000); pow(2, 10) shows none.
    ASSERT_EQ(host.boxes.size(), 3u);
    for (const Box &box : host.boxes)
        EXPECT_TRUE(box.trapsHeld) << box.caption;
}

TEST_F(Frame, SampleTimeIsTheMultipleOfTheStepWidth)
{
    PARAMSET p{};
    InitSimDll(host.table(), nullptr, 0.25, &catchPoint.base, "", "");
    // Multiples below 1 count as 1: 4 gives 4 * 0.25 = 1.0, while 0 and -3 give the plain step
    // width and never a zero or negative sampling time.
    for (auto [multiple, expected] : {std::pair{1, 0.25}, {4, 1.0}, {0, 0.25}, {-3, 0.25}}) {
        p.par.Abtastvielfaches = multiple;
        EXPECT_EQ(blm_sample_time(&p), expected) << multiple;
    }
}
