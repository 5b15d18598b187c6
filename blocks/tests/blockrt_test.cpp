// BLOCKRT.DLL: fault messages, the fault dialog and its value rule, memory cells.
#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <string>
#include <vector>

using namespace blocktest;

namespace {

// ERRORFUNC appends this to the caller's text, and so does the report of a dialog that cannot be
// shown. The comparisons are exact, down to the leading blank line and the line breaks.
const char kAdvice[] =
    "\n\nBitte Simulation 'Beenden' und neu parametrieren !\n\n"
    "HINWEIS: Eine mit 'bis Ende' gestartete Simulation kann mit\n"
    "'Ctrl+Alt+Pause' angehalten und dann beendet werden !";

// Builds the entry head that the fault and memory calls take. The head is zeroed before the copy,
// so a short name ends in NUL bytes; a name that fills the field has no terminator, and a longer
// one is cut at the field size.
ParEntryHead head(const char *name, int32_t kid)
{
    ParEntryHead rhd{};
    rhd.kid = kid;
    rhd.ktyp = BLM_KTYP_BLOCK;
    std::memcpy(rhd.name, name, std::min(std::strlen(name), sizeof rhd.name));
    return rhd;
}

// Starts each test with a new run that has its own recording host and catch point. TearDown frees
// the memory cells because the run-time module keeps its table from one test to the next.
class Blockrt : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_catch_init(&catchPoint);
        INITHELPDLL(host.table(), nullptr, 0.1, &catchPoint.base);
    }
    void TearDown() override { FREEPOINTER(); }

    // Runs one fault dialog with the user's actions given as (event, id, text) rows.
    struct Action {
        int event;
        int id;
        // Field text that comes with the event; null when the action brings none.
        const char *text;
    };
    // What the host saw of one dialog; texts are copied, the dialog's own die with it.
    struct Seen {
        std::string templateName, caption, valueText, fieldAtOpen;
        std::vector<std::string> lines;
        // The -1 values differ from what a dialog delivers here, so a dialog that never ran cannot
        // pass the checks.
        int askValue = -1;
        int fieldLimit = -1;
        BlmDialogProc proc = nullptr;
        std::vector<std::string> fieldAfter;   // field text after each action
        std::vector<int> refocus;
        std::vector<int> results;
    };
    // Installs a host dialog that first copies what is shown and then passes the actions to the
    // dialog's own procedure. The first result other than BLM_DLG_CONTINUE closes the dialog and
    // is returned. Later actions are then not played, so the per-action vectors can be shorter
    // than the list.
    void script(std::vector<Action> actions)
    {
        // The actions are captured by value because the script runs only when a later call opens a
        // dialog, after this parameter is gone.
        host.dialogScript = [this, actions](BlmDialog *d) {
            // A test may run several dialogs; without the reset, lines and per-action results of
            // an earlier one would stay in front.
            seen = Seen{};
            seen.templateName = d->template_name;
            seen.caption = d->caption;
            seen.valueText = d->value_text ? d->value_text : "(null)";
            seen.fieldAtOpen = d->field_text ? d->field_text : "(null)";
            for (const char *line : d->line)
                seen.lines.emplace_back(line);
            seen.askValue = d->ask_value;
            seen.fieldLimit = d->field_limit;
            seen.proc = d->proc;
            int result = BLM_DLG_CONTINUE;
            for (const Action &a : actions) {
                result = d->proc(d, a.event, a.id, a.text);
                // Read after the procedure has returned, since a rejected text is replaced during
                // the call.
                seen.fieldAfter.emplace_back(d->field_text ? d->field_text : "(null)");
                seen.refocus.push_back(d->refocus_field);
                seen.results.push_back(result);
                if (result != BLM_DLG_CONTINUE)
                    return result;
            }
            return result;
        };
    }

    RecordingHost host;
    TestCatch catchPoint{};
    Seen seen;
};

constexpr int kLeft = BLM_DLG_FIELD_LEFT;
constexpr int kCommand = BLM_DLG_COMMAND;

}  // namespace

TEST_F(Blockrt, ErrorfuncNamesTheBlockAndAddsTheAdvice)
{
    // Not the OK that a box of this style gives without a host, so the check proves that the
    // host's answer is passed through.
    host.answer = BLM_ID_CANCEL;
    EXPECT_EQ(ERRORFUNC(head("SPRUNG", 12), BLM_BOX_ICON_STOP, "Wert falsch"), BLM_ID_CANCEL);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].caption, "Modell: SPRUNG mit der ID: 12");
    EXPECT_EQ(host.boxes[0].text, std::string("Wert falsch") + kAdvice);
    EXPECT_EQ(host.boxes[0].style, BLM_BOX_ICON_STOP);
}

TEST_F(Blockrt, ErrorfuncKeepsNamesAndTextsWhole)
{
    // A name of all nine bytes has no NUL; a long text is not cut.
    std::string text(2000, 'w');
    ERRORFUNC(head("ABCDEFGHI", -5), BLM_BOX_ICON_STOP | BLM_BOX_OKCANCEL, text.c_str());
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].caption, "Modell: ABCDEFGHI mit der ID: -5");
    EXPECT_EQ(host.boxes[0].text, text + kAdvice);
    EXPECT_EQ(host.boxes[0].style, BLM_BOX_ICON_STOP | BLM_BOX_OKCANCEL);
}

TEST_F(Blockrt, WithoutAHostBoxesAnswerWithTheirDefaultButton)
{
    // With no host table the answer depends on the style alone: OK for a plain box, Yes for
    // BLM_BOX_YESNO.
    INITHELPDLL(nullptr, nullptr, 0.1, &catchPoint.base);
    EXPECT_EQ(ERRORFUNC(head("P", 1), BLM_BOX_ICON_STOP, "x"), BLM_ID_OK);
    EXPECT_EQ(ERRORFUNC(head("P", 1), BLM_BOX_YESNO, "x"), BLM_ID_YES);
    // An older host whose table ends before message_box is not called.
    RecordingHost old;
    // The declared size now ends just before message_box, so the entry counts as absent whatever
    // it holds.
    old.table()->size = offsetof(BlmHost, message_box);
    INITHELPDLL(old.table(), nullptr, 0.1, &catchPoint.base);
    EXPECT_EQ(ERRORFUNC(head("P", 1), BLM_BOX_OKCANCEL, "x"), BLM_ID_OK);
    EXPECT_TRUE(old.boxes.empty());
}

TEST_F(Blockrt, ValueDialogIsDescribedForTheHost)
{
    script({{kCommand, BLM_DLG_ID_END, "1"}});
    // Four lines of text and an old value of 7.0: the dialog has room for three lines, so "vier"
    // is dropped, and when a value is asked for the field opens with "1", not with the old value.
    ERRORFUNCRETVAL(head("DREIECK", 3), "eins\nzwei\ndrei\nvier", 1, 7.0);
    ASSERT_EQ(host.dialogs, 1);
    EXPECT_EQ(seen.templateName, "ERRORMESSAGERET");
    EXPECT_EQ(seen.caption, "Modell: DREIECK mit der ID: 3");
    EXPECT_EQ(seen.lines, (std::vector<std::string>{"eins", "zwei", "drei"}));
    EXPECT_EQ(seen.askValue, 1);
    EXPECT_EQ(seen.fieldAtOpen, "1");
    EXPECT_EQ(seen.fieldLimit, 15);
    EXPECT_EQ(seen.proc, &ERRORPROCDLG);
    EXPECT_TRUE(host.dialogTrapsHeld);
}

TEST_F(Blockrt, FaultDialogShowsTheCurrentValue)
{
    struct Case {
        double old;
        // The shown text is rounded, 123456789.5 to 123456790, while the call still returns the
        // old value exactly.
        const char *shown;
    } cases[] = {{0.1, "0.1"}, {1e20, "1e+20"}, {-2.5, "-2.5"}, {123456789.5, "123456790"}};
    for (const Case &c : cases) {
        script({{kCommand, BLM_DLG_ID_OK, nullptr}});
        // The flag 0 means that no value is asked for: OK carries no text and hands back the old
        // value, and the run goes on.
        EXPECT_EQ(ERRORFUNCRETVAL(head("X", 1), "eine Zeile", 0, c.old), c.old);
            EXPECT_EQ(seen.templateName, "ERRORMESSAGE");
        EXPECT_EQ(seen.askValue, 0);
        EXPECT_EQ(seen.valueText, c.shown);
        EXPECT_EQ(seen.lines, (std::vector<std::string>{"eine Zeile", "", ""}));
    }
    EXPECT_EQ(catchPoint.aborts, 0);
}

TEST_F(Blockrt, TheValueFieldTakesDecimalNumbersOfAtLeastOne)
{
    // Accepted is a finite decimal number of at least 1 that fills the whole text, in at most 15
    // characters: "123456789012345" just fits, and one more digit is refused although the number
    // is valid. Hexadecimal, "inf", "nan", surrounding blanks and the overflowing "1e400" are
    // refused too, though strtod would read them or part of them.
    struct Case {
        const char *typed;
        bool accepted;
    } cases[] = {
        {"1", true},          {"2.5", true},         {"1.0", true},       {"1e3", true},
        {"+4", true},         {"15.000000000001", true},   {"123456789012345", true},
        {"0.5", false},       {"2,5", false},        {"", false},         {"abc", false},
        {"-3", false},        {"0.99999", false},    {"inf", false},      {"nan", false},
        {"0x10", false},      {" 2", false},         {"2 ", false},       {"1e400", false},
        {"1234567890123456", false},                 {"2.5x", false},     {".", false},
        {"1e", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // The first action is the one under test. The second only closes the dialog, so index 0
        // below is the state right after leaving the field.
        script({{kLeft, BLM_DLG_ID_FIELD, c.typed}, {kCommand, BLM_DLG_ID_END, nullptr}});
        ERRORFUNCRETVAL(head("X", 1), "Text", 1, 0.0);
            EXPECT_EQ(seen.fieldAfter[0], c.accepted ? c.typed : "1");
        EXPECT_EQ(seen.refocus[0], c.accepted ? 0 : 1);
        EXPECT_EQ(seen.results[0], BLM_DLG_CONTINUE);
    }
}

TEST_F(Blockrt, AnInvalidTextGivesBackTheLastAcceptedOne)
{
    // "3" is accepted and becomes the fallback. "0.5" on leaving the field and "2,5" with OK both
    // bring "3" back, ask for the focus and keep the dialog open; the last OK closes it with
    // result 1.
    script({{kLeft, BLM_DLG_ID_FIELD, "3"},
            {kLeft, BLM_DLG_ID_FIELD, "0.5"},
            {kCommand, BLM_DLG_ID_OK, "2,5"},
            {kCommand, BLM_DLG_ID_OK, "3"}});
    EXPECT_EQ(ERRORFUNCRETVAL(head("X", 1), "Text", 1, 0.0), 3.0);
    EXPECT_EQ(seen.fieldAfter, (std::vector<std::string>{"3", "3", "3", "3"}));
    EXPECT_EQ(seen.refocus, (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(seen.results, (std::vector<int>{BLM_DLG_CONTINUE, BLM_DLG_CONTINUE,
                                              BLM_DLG_CONTINUE, 1}));
}

TEST_F(Blockrt, OkReturnsTheTypedValue)
{
    // OK checks the text it brings itself: the refused "0.5" had put "1" back, yet 2.5 is returned
    // without another leave event.
    script({{kLeft, BLM_DLG_ID_FIELD, "0.5"}, {kCommand, BLM_DLG_ID_OK, "2.5"}});
    EXPECT_EQ(ERRORFUNCRETVAL(head("X", 1), "Text", 1, 0.0), 2.5);
}

TEST_F(Blockrt, EscapeReturnsTheValueProposedWhenTheDialogOpened)
{
    // Ends a first dialog with 2.5, so that a value carried over into the next one would be
    // noticed.
    script({{kCommand, BLM_DLG_ID_OK, "2.5"}});
    EXPECT_EQ(ERRORFUNCRETVAL(head("X", 1), "Text", 1, 0.0), 2.5);

    // Neither the value of the earlier dialog nor one accepted in this one.
    script({{kLeft, BLM_DLG_ID_FIELD, "7"}, {kCommand, BLM_DLG_ID_END, "7"}});
    EXPECT_EQ(ERRORFUNCRETVAL(head("X", 1), "Text", 1, 0.0), 1.0);
    EXPECT_EQ(seen.fieldAtOpen, "1");
}

TEST_F(Blockrt, LocaleOfTheHostDoesNotChangeTheNumbers)
{
    // setlocale may reuse the storage behind its result, so the name is copied before the locale
    // is changed.
    const char *previous = std::setlocale(LC_ALL, nullptr);
    std::string saved = previous ? previous : "C";
    bool german = false;
    // Systems spell the locale differently; the first spelling that can be set is used.
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
        if (std::setlocale(LC_ALL, name) != nullptr) {
            german = true;
            break;
        }
    // Nothing needs restoring here, as a failed setlocale leaves the locale as it was.
    if (!german)
        FAIL() << "no German locale (scripts/deps.sh generates de_DE.UTF-8)";
    // Under a German locale strtod would read "2,5" as a number and stop at the point in "2.5", so
    // parsing that followed the locale would turn both results round.
    script({{kLeft, BLM_DLG_ID_FIELD, "2,5"}, {kCommand, BLM_DLG_ID_OK, "2.5"}});
    double value = ERRORFUNCRETVAL(head("X", 1), "Text", 1, 0.0);
    // Copied now because the next dialog resets what was seen.
    std::string fieldAfterComma = seen.fieldAfter[0];
    script({{kCommand, BLM_DLG_ID_OK, nullptr}});
    ERRORFUNCRETVAL(head("X", 1), "Text", 0, 0.5);
    std::string shown = seen.valueText;
    // Restored before the checks, so a failing one cannot leave the German locale to later tests.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(fieldAfterComma, "1");
    EXPECT_EQ(value, 2.5);
    EXPECT_EQ(shown, "0.5");
}

TEST_F(Blockrt, SimulationBeendenEndsTheRunWithOne)
{
    script({{kCommand, BLM_DLG_ID_END, nullptr}});
    double result = 0.0;
    // When no value is asked for, the end command leaves through the catch point and the call does
    // not return normally. The helper therefore gives the abort code as its result, 0 for a normal
    // return, and the value through the pointer.
    EXPECT_EQ(test_call_retval(&catchPoint, head("X", 1), "Text", 0, 4.0, &result),
              BLM_ABORT_FAULT);
    EXPECT_EQ(host.dialogs, 1);

    script({{kCommand, BLM_DLG_ID_OK, nullptr}});
    EXPECT_EQ(test_call_retval(&catchPoint, head("X", 1), "Text", 0, 4.0, &result), 0);
    EXPECT_EQ(result, 4.0);
}

TEST_F(Blockrt, ADialogTheHostCannotShowIsReported)
{
    // Without a script the recording host cannot show a dialog. The call then falls back to 1 when
    // a value was asked for and to the old value otherwise, with one box each and no abort.
    host.dialogScript = nullptr;
    EXPECT_EQ(ERRORFUNCRETVAL(head("KURVE", 2), "Text", 1, 0.0), 1.0);
    EXPECT_EQ(ERRORFUNCRETVAL(head("KURVE", 2), "Text", 0, 6.5), 6.5);
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[0].caption, "Modell: KURVE mit der ID: 2");
    EXPECT_EQ(host.boxes[0].text, std::string("ZUWENIGSPEICHER ") + kAdvice);
    EXPECT_EQ(catchPoint.aborts, 0);
}

TEST_F(Blockrt, TheProcedureIgnoresCallsWithoutAnOpenDialog)
{
    // No ERRORFUNCRETVAL is running, so the procedure has no dialog to work on and must return
    // before it uses its argument, which may even be null.
    BlmDialog stray{};
    EXPECT_EQ(ERRORPROCDLG(&stray, kCommand, BLM_DLG_ID_OK, "5"), BLM_DLG_CONTINUE);
    EXPECT_EQ(ERRORPROCDLG(nullptr, kLeft, BLM_DLG_ID_FIELD, "5"), BLM_DLG_CONTINUE);
}

TEST_F(Blockrt, CellsStartAtZeroAndAreFoundByIdentifier)
{
    // Two requests under one identifier give separate blocks; the lookup below finds the first of
    // them.
    double *first = GETDOUBLEMEM(head("TOT", 5), 4);
    double *second = GETDOUBLEMEM(head("TOT", 5), 2);
    double *other = GETDOUBLEMEM(head("TOT", 6), 3);
    ASSERT_TRUE(first && second && other);
    EXPECT_NE(first, second);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(first[i], 0.0);
    first[3] = 9.0;
    second[1] = 8.0;
    EXPECT_EQ(GETPOINTERTOMEM(head("TOT", 5)), first);
    EXPECT_EQ(GETPOINTERTOMEM(head("TOT", 6)), other);
    EXPECT_EQ(GETPOINTERTOMEM(head("TOT", 7)), nullptr);
    // A request for zero cells gives null and leaves no entry, so the lookup that follows finds
    // nothing. No box is shown for it.
    EXPECT_EQ(GETDOUBLEMEM(head("TOT", 8), 0), nullptr);
    EXPECT_EQ(GETPOINTERTOMEM(head("TOT", 8)), nullptr);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(Blockrt, FreeingLeavesNothingToFind)
{
    FREEPOINTER();   // empty table: nothing happens
    GETDOUBLEMEM(head("TOT", 5), 4);
    FREEPOINTER();
    EXPECT_EQ(GETPOINTERTOMEM(head("TOT", 5)), nullptr);
    FREEPOINTER();

    // A new run starts without the cells of a run that was never freed.
    GETDOUBLEMEM(head("TOT", 6), 4);
    INITHELPDLL(host.table(), nullptr, 0.1, &catchPoint.base);
    EXPECT_EQ(GETPOINTERTOMEM(head("TOT", 6)), nullptr);
}
