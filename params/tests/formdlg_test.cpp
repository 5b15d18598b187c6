/*
 * Checks the dialog descriptions that the builder functions produce, and the form dialog's
 * behaviour, without opening a window. The layout tests build a small record or row list, call a
 * builder and compare ids, classes and positions. The behaviour tests queue a handler that plays
 * the user, run the dialog, and then look at the record and the set's changed mark. That mark is
 * state shared between tests, so the fixture clears it first. The global allocation operators are
 * replaced for the whole test program, with a countdown that is armed just around a builder call.
 */
#include "params/formdlg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <tuple>

#include "params/parfile.h"
#include "platform/testsupport/scripted_responder.h"
#include "translator/workfiles.h"

using platform::DialogDescription;
using platform::DialogItem;
using platform::ItemClass;
using platform::ModalDialog;
using platform::ScriptedResponder;
using platform::ScrollCode;

// One allocation, the n-th from now, fails; the ones after it succeed again, so the builder's
// box can be shown.
namespace oneFailure {
// Number of allocations that still succeed before one fails; -1 switches the countdown off. With
// 2, two allocations pass and the third throws.
long allocationsLeft = -1;
// Tells a test whether the armed failure was really reached, as a builder may need fewer
// allocations than the countdown allows.
bool failed = false;
void* Allocate(std::size_t n) {
  if (allocationsLeft == 0) {
    // Disarmed before the throw, because the code handling the failure allocates again for its
    // message box.
    allocationsLeft = -1;
    failed = true;
    throw std::bad_alloc();
  }
  if (allocationsLeft > 0) --allocationsLeft;
  // malloc(0) may return null, which would look like exhausted memory, so at least one byte is
  // requested.
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace oneFailure

// These replacements also serve the test framework and the standard library. All forms of new and
// delete are replaced together, because memory from malloc has to go back through free.
void* operator new(std::size_t n) { return oneFailure::Allocate(n); }
void* operator new[](std::size_t n) { return oneFailure::Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
// The compiler may call the sized forms, so they release memory in the same way; the size isn't
// needed.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// A form record with `pcnt` parameters "P1" ... (values "1", "2", ...), the one at `reserved`
// (1-based, 0 none) named "RESERVIERT", and `icnt` inputs with start values "0.1", "0.2", ...
FormularRecord Form(int pcnt, int icnt, int reserved = 0) {
  FormularRecord f;
  std::strcpy(f.name, "PT1");
  std::strcpy(f.AbtastText, "3");
  f.pcnt = static_cast<uint16_t>(pcnt);
  f.icnt = static_cast<uint16_t>(icnt);
  // Names and values are flat arrays of fixed-width fields, with row i starting at i times the
  // field length. Filling them with NULs first leaves no stray bytes behind a short text.
  f.Names.assign(size_t(pcnt) * FORMPARNAME_LEN, '\0');
  f.Werte.assign(size_t(pcnt) * FORMWERT_LEN, '\0');
  f.InWerte.assign(size_t(icnt) * FORMWERT_LEN, '\0');
  for (int i = 0; i < pcnt; ++i) {
    // `reserved` counts from 1 and `i` from 0. Form(7, 0, 4) gives P1, P2, P3, RESERVIERT, P5, P6,
    // P7, with the values 1 to 7 throughout.
    std::string name = i + 1 == reserved ? "RESERVIERT" : "P" + std::to_string(i + 1);
    SetParField(f.Names.data() + i * FORMPARNAME_LEN, FORMPARNAME_LEN, name);
    SetParField(f.Werte.data() + i * FORMWERT_LEN, FORMWERT_LEN, std::to_string(i + 1));
  }
  for (int i = 0; i < icnt; ++i)
    SetParField(f.InWerte.data() + i * FORMWERT_LEN, FORMWERT_LEN, "0." + std::to_string(i + 1));
  return f;
}

struct Geometry {
  int id;
  ItemClass cls;
  int x, y, cx, cy;
};

// Checks just the items listed, so surplus items pass unnoticed; tests that care about absence ask
// for a null item or count. A missing item ends this helper early, but not the calling test.
void ExpectItems(const DialogDescription& d, const std::vector<Geometry>& want) {
  for (const Geometry& g : want) {
    SCOPED_TRACE("item " + std::to_string(g.id));
    const DialogItem* it = d.item(g.id);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->cls, g.cls);
    EXPECT_EQ(std::tie(it->x, it->y, it->cx, it->cy), std::tie(g.x, g.y, g.cx, g.cy));
  }
}

int CountClass(const DialogDescription& d, ItemClass cls) {
  int n = 0;
  for (const DialogItem& it : d.items) n += it.cls == cls;
  return n;
}

}  // namespace

TEST(FormDialogLayout, HeightsRowsAndScrollBarsFollowTheCounts) {
  struct Case {
    const char* name;
    int pcnt, icnt, reserved;
    int height, visible, paramRows, inputRows;
    bool paramScroll, inputScroll;
  };
  // The height is 42, plus 26 and 14 per row for each list that has rows, with at most 5 parameter
  // rows and 3 input rows. For 8 and 5 that is 42 + (26 + 70) + (26 + 42) = 206. Parameters from
  // the first RESERVIERT on don't count as visible, so 7 with the fourth reserved leaves 3.
  const Case cases[] = {
      {"7 parameters, the fourth RESERVIERT", 7, 0, 4, 3 * 14 + 68, 3, 3, 0, false, false},
      {"8 visible and 5 inputs", 8, 5, 0, 206, 8, 5, 3, true, true},
      {"no parameters, no inputs", 0, 0, 0, 42, 0, 0, 0, false, false},
      {"inputs only", 0, 2, 0, 28 + 42 + 26, 0, 0, 2, false, false},
      {"first parameter RESERVIERT", 3, 1, 1, 14 + 42 + 26, 0, 0, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormularRecord f = Form(c.pcnt, c.icnt, c.reserved);
    DialogDescription d;
    ASSERT_EQ(SHOWFORMULAR(d, f), 1);
    // The builder also writes to the record: it stores how many parameters come before the first
    // RESERVIERT.
    EXPECT_EQ(f.visible, c.visible);
    EXPECT_EQ(std::tie(d.x, d.y, d.cx, d.cy), std::make_tuple(24, 20, 180, c.height));
    EXPECT_EQ(d.caption, "Dialogbox");
    EXPECT_TRUE(d.centred);
    int paramEdits = 0, inputEdits = 0;
    for (const DialogItem& it : d.items) {
      // Each comparison adds 0 or 1. The rows have consecutive ids, five for parameters and three
      // for inputs, so an id range is enough to count them.
      paramEdits += it.id >= FORMDLG_PARWERT && it.id < FORMDLG_PARWERT + 5;
      inputEdits += it.id >= FORMDLG_INWERT && it.id < FORMDLG_INWERT + 3;
    }
    EXPECT_EQ(paramEdits, c.paramRows);
    EXPECT_EQ(inputEdits, c.inputRows);
    // A scroll bar is expected just when a list has more entries than rows: 8 against 5, or 5
    // against 3.
    EXPECT_EQ(d.item(FORMDLG_PARSCROLL) != nullptr, c.paramScroll);
    EXPECT_EQ(d.item(FORMDLG_INSCROLL) != nullptr, c.inputScroll);
    // The buttons sit on the last 18 units, whatever the counts.
    ExpectItems(d, {{FORMDLG_ABTAST, ItemClass::Edit, 115, 3, 18, 12},
                    {1, ItemClass::DefButton, 5, c.height - 18, 50, 14},
                    {2, ItemClass::Button, 65, c.height - 18, 50, 14},
                    {FORMDLG_WEITER, ItemClass::Button, 125, c.height - 18, 50, 14}});
  }
}

// Checks the first and last row of each list. Rows are 14 units apart, so the fifth name is at 36
// + 4 * 14 = 92 and the third input label at 132 + 2 * 14 = 160. Each scroll bar starts at the
// right edge of its edits, 104 + 68 = 172 and 86 + 68 = 154.
TEST(FormDialogLayout, EightParametersAndFiveInputsPlaceEveryRow) {
  FormularRecord f = Form(8, 5);
  DialogDescription d;
  ASSERT_EQ(SHOWFORMULAR(d, f), 1);
  // O = P = 70.
  ExpectItems(d, {{FORMDLG_PARSCROLL, ItemClass::ScrollBar, 172, 24, 8, 84},
                  {FORMDLG_PARNAME, ItemClass::Static, 2, 36, 100, 10},
                  {FORMDLG_PARWERT, ItemClass::Edit, 104, 35, 68, 12},
                  {FORMDLG_PARNAME + 4, ItemClass::Static, 2, 92, 100, 10},
                  {FORMDLG_PARWERT + 4, ItemClass::Edit, 104, 91, 68, 12},
                  {FORMDLG_INSCROLL, ItemClass::ScrollBar, 154, 120, 8, 56},
                  {FORMDLG_INLABEL, ItemClass::Static, 20, 132, 40, 10},
                  {FORMDLG_INWERT, ItemClass::Edit, 86, 131, 68, 12},
                  {FORMDLG_INLABEL + 2, ItemClass::Static, 20, 160, 40, 10},
                  {FORMDLG_INWERT + 2, ItemClass::Edit, 86, 159, 68, 12}});
  EXPECT_EQ(d.item(FORMDLG_INLABEL + 2)->text, "3.Eingang :");
  // One frame for each list; a list without rows gets none, as the next test shows.
  EXPECT_EQ(CountClass(d, ItemClass::GroupBox), 2);
}

TEST(FormDialogLayout, WithoutParametersOnlyTheSamplingFieldAndTheButtons) {
  FormularRecord f = Form(0, 0);
  DialogDescription d;
  ASSERT_EQ(SHOWFORMULAR(d, f), 1);
  // The five items are the sampling label, its edit field and the three buttons.
  ASSERT_EQ(d.items.size(), 5u);
  EXPECT_EQ(d.items[0].text, "Abtastvielfaches :");
  EXPECT_EQ(CountClass(d, ItemClass::GroupBox), 0);
}

TEST(SetListLayout, BothModes) {
  // The rows skip sets 1 and 2 on purpose: a button's id follows the row (1000, 1001), while its
  // text follows the digit in the extension ("Satz 0", "Satz 3").
  std::vector<ParFileRow> rows = {{".L00", "erster"}, {".L03", "dritter"}};
  struct Case {
    bool deletion;
    const char* caption;
    int height;
    int cancelY;
  };
  // Each row takes 16 units. Choosing has one row more than deleting, for the default set, so both
  // the height and the cancel button's position grow by 16.
  for (const Case& c : {Case{true, "Parametersatz löschen...", 16 * 2 + 41, 48},
                        Case{false, "Parametersatz wählen...", 16 * 2 + 57, 64}}) {
    SCOPED_TRACE(c.caption);
    DialogDescription d;
    ASSERT_EQ(SHOWPARFILE(rows, c.deletion, d), 1);
    EXPECT_EQ(d.caption, c.caption);
    EXPECT_EQ(std::tie(d.x, d.y, d.cx, d.cy), std::make_tuple(11, 17, 158, c.height));
    ExpectItems(d, {{1000, ItemClass::Button, 4, 7, 34, 14},
                    {1015, ItemClass::Edit, 46, 8, 112, 12},
                    {1001, ItemClass::Button, 4, 23, 34, 14},
                    {1016, ItemClass::Edit, 46, 24, 112, 12},
                    {2, ItemClass::Button, 44, c.cancelY, 70, 14}});
    EXPECT_EQ(d.item(1000)->text, "Satz 0");
    EXPECT_EQ(d.item(1001)->text, "Satz 3");
    EXPECT_EQ(d.item(1016)->text, "dritter");
    if (c.deletion) {
      // The default set isn't offered for deletion, so the id after the last row must be absent.
      EXPECT_EQ(d.item(1002), nullptr);
    } else {
      ExpectItems(d, {{1002, ItemClass::Button, 4, 39, 34, 14}, {1017, ItemClass::Edit, 46, 40, 112, 12}});
      EXPECT_EQ(d.item(1002)->text, "DEF");
      EXPECT_EQ(d.item(1017)->text, "Default Parametertabelle");
    }
  }
}

TEST(SimulationDialogLayout, OutputSelectionAndNodeValues) {
  DialogDescription sel;
  ASSERT_EQ(SHOWSELNODE(3, sel), 1);
  EXPECT_EQ(sel.caption, "Ausgänge selektieren");
  EXPECT_EQ(std::tie(sel.x, sel.y, sel.cx, sel.cy), std::make_tuple(100, 40, 121, 76));
  // Check boxes are 12 units apart with ids from 1031, so the third is at 5 + 2 * 12 = 29.
  ExpectItems(sel, {{1031, ItemClass::CheckBox, 20, 5, 84, 12},
                    {1033, ItemClass::CheckBox, 20, 29, 84, 12},
                    {1, ItemClass::DefButton, 40, 51, 40, 15}});
  EXPECT_EQ(sel.item(1033)->text, "Ausgang 3");
  EXPECT_TRUE(sel.item(1031)->textLeft);

  DialogDescription node;
  ASSERT_EQ(FORMSHOWNODEWERT(node, NodeWertElement{"PT1", 12, 2, 1}), 1);
  EXPECT_EQ(node.caption, "Ein-/Ausgangswerte");
  EXPECT_EQ(std::tie(node.x, node.y, node.cx, node.cy), std::make_tuple(140, 72, 150, 91));
  // The counts 2 and 1 of the element give two value fields from id 1060 and one from id 1072,
  // placed 15 units apart across both groups.
  ExpectItems(node, {{1060, ItemClass::Static, 80, 25, 60, 8},
                     {1061, ItemClass::Static, 80, 40, 60, 8},
                     {1072, ItemClass::Static, 80, 55, 60, 8},
                     {1084, ItemClass::Button, 40, 70, 70, 14}});
  EXPECT_EQ(node.item(1072)->text, "-100000000E-100");
  EXPECT_EQ(node.items[0].text, "Element : PT1    id : 12 ");
  EXPECT_EQ(node.items[1].text, std::string(69, '-'));
  // With a count of 1, the second group must end after its first field.
  EXPECT_EQ(node.item(1073), nullptr);
}

TEST(DescriptionBuilder, ControlKindsMapToTheirClasses) {
  struct Case {
    int kind;
    ItemClass cls;
  };
  for (const Case& c : {Case{3, ItemClass::ScrollBar}, Case{6, ItemClass::Static}, Case{9, ItemClass::GroupBox},
                        Case{11, ItemClass::CheckBox}, Case{12, ItemClass::Button}, Case{13, ItemClass::DefButton},
                        Case{17, ItemClass::Edit}, Case{18, ItemClass::Edit}}) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(SETDLGITEMSTYLE(c.kind).cls, c.cls);
  }
  // Kinds 17 and 18 are both edit fields, and automatic scrolling is what tells them apart.
  EXPECT_TRUE(SETDLGITEMSTYLE(18).autoScroll);
  EXPECT_FALSE(SETDLGITEMSTYLE(17).autoScroll);
}

TEST(DescriptionBuilder, OutOfMemoryShowsTheBuildersBox) {
  struct Case {
    const char* name;
    std::function<int(DialogDescription&)> build;
    const char* headerText;
    const char* itemText;
    const char* itemCaption;
  };
  // The builders below hold references to these objects, which therefore have to outlive the loop.
  // They are also created before the countdown is armed, so their own allocations can't be the
  // ones that fail.
  FormularRecord form = Form(2, 1);
  const std::vector<ParFileRow> rows = {{".L00", "a"}};
  const NodeWertElement element{"SIN", 3, 1, 1};
  const Case cases[] = {
      {"form dialog", [&form](DialogDescription& d) { return SHOWFORMULAR(d, form); }, "Nicht genügend Speicher",
       "Nicht genuegend Speicher", "Dialog-Item"},
      {"set list", [&rows](DialogDescription& d) { return SHOWPARFILE(rows, false, d); },
       "Nicht genuegend Speicher", "Nicht genuegend Speicher", "Dialog-Item"},
      {"output selection", [](DialogDescription& d) { return SHOWSELNODE(20, d); }, "Nicht genuegend Speicher",
       "Nicht genuegend Speicher", "Dialog-Item"},
      {"node values", [&element](DialogDescription& d) { return FORMSHOWNODEWERT(d, element); },
       "Nicht genügend Speicher", "Nicht genügend Speicher", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool sawHeader = false, sawItem = false;
    // Fail the n-th allocation for growing n until the builder gets through.
    for (long n = 0;; ++n) {
      // A fresh responder for each attempt, so the box count below belongs to this one failure.
      ScriptedResponder r;
      DialogDescription d;
      oneFailure::failed = false;
      // Armed as the last step before the call, so that n counts the builder's allocations and not
      // those of the test.
      oneFailure::allocationsLeft = n;
      int rc = c.build(d);
      // A builder that needed fewer than n + 1 allocations leaves the countdown running, and the
      // checks below would then run into the failure.
      oneFailure::allocationsLeft = -1;
      if (rc == 1) {
        // Success with the failure reached would mean that the builder had swallowed it and
        // returned an incomplete description.
        EXPECT_FALSE(oneFailure::failed);
        EXPECT_TRUE(r.boxes.empty());
        break;
      }
      ASSERT_EQ(r.boxes.size(), 1u) << "allocation " << n;
      const platform::MessageBoxRequest& box = r.boxes[0];
      EXPECT_EQ(box.style & platform::BOX_ICONMASK, 0u);
      // The box's caption tells which stage ran out of memory. Which n belongs to which stage
      // isn't fixed here, so a builder may change its number of allocations.
      if (box.caption == "Dialog-Header") {
        sawHeader = true;
        EXPECT_EQ(box.text, c.headerText);
      } else {
        sawItem = true;
        EXPECT_EQ(box.caption, c.itemCaption);
        EXPECT_EQ(box.text, c.itemText);
      }
      // Ends the search if a builder keeps failing whatever the countdown.
      ASSERT_LT(n, 200);
    }
    // Without these two checks the loop could pass without having met one of the failure stages.
    EXPECT_TRUE(sawHeader);
    EXPECT_TRUE(sawItem);
  }
}

// ---- The form dialog's behaviour, driven without a window -------------------------------------

class FormDialogTest : public ::testing::Test {
 public:
  void SetUp() override {
    // The changed mark lives outside the dialog and would carry over from an earlier test, so it
    // is set to 0 after the work-file state is initialised.
    INIT_FILENEW();
    SETPARTABCHANGED(0);
  }
  // Runs the form dialog on `form`; `drive` acts as the user.
  int Run(FormularRecord& form, std::function<void(ModalDialog&)> drive) {
    // The handler is queued first because RunFormDialog returns only when the dialog has ended.
    // Each handler therefore finishes with a command: 1, 2 or FORMDLG_WEITER.
    responder.onDialog(std::move(drive));
    return RunFormDialog(nullptr, form);
  }
  ScriptedResponder responder;
};

TEST_F(FormDialogTest, OpensWithTheFormsTextsAndTheFocusOnTheSamplingField) {
  FormularRecord f = Form(8, 5);
  Run(f, [](ModalDialog& d) {
    EXPECT_EQ(d.description().caption, "Formular : PT1");
    EXPECT_EQ(d.itemText(FORMDLG_ABTAST), "3");
    EXPECT_EQ(d.itemText(FORMDLG_PARNAME + 4), "P5");
    EXPECT_EQ(d.itemText(FORMDLG_PARWERT + 4), "5");
    EXPECT_EQ(d.itemText(FORMDLG_INWERT + 2), "0.3");
    EXPECT_EQ(d.focus(), FORMDLG_ABTAST);
    int lo, hi;
    ASSERT_TRUE(d.scrollRange(FORMDLG_PARSCROLL, lo, hi));
    // The highest position is the number of entries minus the number of rows: 8 - 5 = 3, and 5 - 3
    // = 2 for the inputs.
    EXPECT_EQ(std::tie(lo, hi), std::make_tuple(0, 3));
    ASSERT_TRUE(d.scrollRange(FORMDLG_INSCROLL, lo, hi));
    EXPECT_EQ(std::tie(lo, hi), std::make_tuple(0, 2));
    // Two characters hold a sampling factor up to 99. The limit of 15 for values stays below the
    // 17-byte field, leaving room for the closing NUL.
    EXPECT_EQ(d.textLimit(FORMDLG_ABTAST), 2);
    EXPECT_EQ(d.textLimit(FORMDLG_PARWERT), 15);
    d.command(2);
  });
}

TEST_F(FormDialogTest, InvalidTextIsResetOnFocusLossAndValidTextKept) {
  struct Case {
    const char* name;
    int id;
    const char* typed;
    const char* shown;  // after the focus loss
  };
  // A refused text gives way to the one the field had before: "1,5" in the second row becomes "2"
  // again. "123" isn't refused, because the limit of two characters has already cut it to "12".
  // Blanks are dropped from a number, and an empty value stays empty.
  const Case cases[] = {
      {"letters in a value", FORMDLG_PARWERT, "abc", "1"},
      {"comma as decimal separator", FORMDLG_PARWERT + 1, "1,5", "2"},
      {"blanks around a number", FORMDLG_PARWERT, " 1 .5e3 ", "1.5e3"},
      {"sampling 123 keeps 12", FORMDLG_ABTAST, "123", "12"},
      {"sampling 0 is refused", FORMDLG_ABTAST, "0", "3"},
      {"sampling letters", FORMDLG_ABTAST, "x", "3"},
      {"an input value", FORMDLG_INWERT + 1, "-2.5", "-2.5"},
      {"an empty value is 0", FORMDLG_INWERT, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormularRecord f = Form(8, 5);
    Run(f, [&](ModalDialog& d) {
      // Gaining the focus, typing and losing the focus follow the order of real use; the check of
      // the text happens at the last step.
      d.focusGained(c.id);
      d.typeText(c.id, c.typed);
      d.focusLost(c.id);
      EXPECT_EQ(d.itemText(c.id), c.shown);
      d.command(2);
    });
    EXPECT_TRUE(responder.boxes.empty()) << "invalid input is reset silently";
  }
}

TEST_F(FormDialogTest, OkTakesTheEditsAndMarksTheSetChanged) {
  FormularRecord f = Form(8, 5);
  int r = Run(f, [](ModalDialog& d) {
    d.focusGained(FORMDLG_PARWERT + 1);
    d.typeText(FORMDLG_PARWERT + 1, "4.25");
    d.focusLost(FORMDLG_PARWERT + 1);
    d.focusGained(FORMDLG_ABTAST);
    d.typeText(FORMDLG_ABTAST, "7");
    d.command(1);  // the field being left commits first
  });
  EXPECT_EQ(r, FORMDLG_OK);
  EXPECT_EQ(FormWertAt(f.Werte, 1), "4.25");
  EXPECT_STREQ(f.AbtastText, "7");
  EXPECT_EQ(ISPARTABCHANGED(), 1);
  // The field keeps nothing of the longer text it held before.
  EXPECT_EQ(std::string(f.Werte.data() + FORMWERT_LEN, FORMWERT_LEN), std::string("4.25") + std::string(13, '\0'));
}

TEST_F(FormDialogTest, OkWithoutChangesLeavesTheMarkAlone) {
  FormularRecord f = Form(2, 1);
  // Leaving by FORMDLG_WEITER accepts the form just as OK does, but returns FORMDLG_NEXT. The mark
  // depends on an actual change, not on the way out.
  EXPECT_EQ(Run(f, [](ModalDialog& d) { d.command(FORMDLG_WEITER); }), FORMDLG_NEXT);
  EXPECT_EQ(ISPARTABCHANGED(), 0);
}

TEST_F(FormDialogTest, AbbrechenLeavesTheEntryAndTheChangedMarkUntouched) {
  FormularRecord f = Form(8, 5);
  FormularRecord before = f;
  int r = Run(f, [](ModalDialog& d) {
    d.focusGained(FORMDLG_PARWERT);
    d.typeText(FORMDLG_PARWERT, "99");
    // This edit is already committed within the dialog, while the sampling text below is still
    // being typed. Cancelling has to drop both, so the record may be written only on acceptance.
    d.focusLost(FORMDLG_PARWERT);
    d.typeText(FORMDLG_ABTAST, "5");
    d.command(2);
  });
  EXPECT_EQ(r, FORMDLG_CANCEL);
  EXPECT_EQ(f.Werte, before.Werte);
  EXPECT_STREQ(f.AbtastText, "3");
  EXPECT_EQ(ISPARTABCHANGED(), 0);
}

TEST_F(FormDialogTest, ScrollingMovesTheRowsAndKeepsHiddenEdits) {
  FormularRecord f = Form(8, 5);
  Run(f, [](ModalDialog& d) {
    // An edit in the first row, then a line down: the edit is committed before the rows move.
    d.focusGained(FORMDLG_PARWERT);
    d.typeText(FORMDLG_PARWERT, "10");
    // No focus loss is sent before scrolling, so the scroll itself has to commit the "10".
    // Otherwise the text would be lost or end up with the parameter that moves into the row.
    d.scroll(FORMDLG_PARSCROLL, ScrollCode::LineDown);
    EXPECT_EQ(d.scrollPos(FORMDLG_PARSCROLL), 1);
    EXPECT_EQ(d.itemText(FORMDLG_PARNAME), "P2");
    // At position 1 the fifth row shows the sixth parameter, so names and values have to move
    // together.
    EXPECT_EQ(d.itemText(FORMDLG_PARWERT + 4), "6");
    d.scroll(FORMDLG_PARSCROLL, ScrollCode::PageDown);  // + (5 - 1), kept at the maximum 3
    EXPECT_EQ(d.scrollPos(FORMDLG_PARSCROLL), 3);
    EXPECT_EQ(d.itemText(FORMDLG_PARNAME + 4), "P8");
    d.scroll(FORMDLG_PARSCROLL, ScrollCode::ThumbTrack, 2);
    EXPECT_EQ(d.itemText(FORMDLG_PARNAME), "P3");
    d.scroll(FORMDLG_PARSCROLL, ScrollCode::Top);
    // The first row was out of view in between, so its text must come from the stored edits and
    // not from the field.
    EXPECT_EQ(d.itemText(FORMDLG_PARWERT), "10");
    // The input list by one line: rows labelled 2, 3 and 4.
    d.scroll(FORMDLG_INSCROLL, ScrollCode::LineDown);
    EXPECT_EQ(d.itemText(FORMDLG_INLABEL), "2.Eingang :");
    EXPECT_EQ(d.itemText(FORMDLG_INLABEL + 2), "4.Eingang :");
    EXPECT_EQ(d.itemText(FORMDLG_INWERT + 2), "0.4");
    d.scroll(FORMDLG_INSCROLL, ScrollCode::LineUp);
    // The second step up starts at position 0 and must stay there.
    d.scroll(FORMDLG_INSCROLL, ScrollCode::LineUp);
    EXPECT_EQ(d.scrollPos(FORMDLG_INSCROLL), 0);
    d.scroll(FORMDLG_INSCROLL, ScrollCode::Bottom);
    EXPECT_EQ(d.itemText(FORMDLG_INLABEL), "3.Eingang :");
    d.command(1);
  });
  EXPECT_EQ(FormWertAt(f.Werte, 0), "10");
  // The last parameter was scrolled into view but not edited, so moving the rows must leave its
  // value as it was.
  EXPECT_EQ(FormWertAt(f.Werte, 7), "8");
}

TEST_F(FormDialogTest, HiddenParametersKeepTheirValues) {
  FormularRecord f = Form(7, 0, 4);
  Run(f, [](ModalDialog& d) {
    EXPECT_EQ(d.itemText(FORMDLG_PARNAME + 2), "P3");
    d.focusGained(FORMDLG_PARWERT + 2);
    d.typeText(FORMDLG_PARWERT + 2, "33");
    d.command(1);
  });
  EXPECT_EQ(FormWertAt(f.Werte, 2), "33");
  // Covers the RESERVIERT entry and the three behind it. They have no row in the dialog, yet
  // accepting must write them back unchanged and in place.
  for (int i = 3; i < 7; ++i) EXPECT_EQ(FormWertAt(f.Werte, size_t(i)), std::to_string(i + 1));
}

TEST(TypedValueChecks, SamplingAndValues) {
  struct Case {
    const char* typed;
    int sampling;  // CommitSamplingText's result
    int value;     // CommitValueText's result
  };
  // A sampling factor must lie in 1 to 99, so "0", "00" and "100" fail there but pass as values.
  // An empty text is a valid value but not a valid factor. "1234567890123456" has 16 characters,
  // one more than a value may have, and hexadecimal or "inf" is refused by both checks.
  const Case cases[] = {{"1", 1, 1}, {"99", 1, 1}, {"0", -1, 1}, {"00", -1, 1}, {"100", -1, 1},
                        {"-1", -1, 1}, {"", -1, 1}, {" 4 ", 1, 1}, {"1e400", -1, -1},
                        {"1234567890123456", -1, -1}, {"0x10", -1, -1}, {"inf", -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string s, v;
    EXPECT_EQ(CommitSamplingText(c.typed, s), c.sampling);
    EXPECT_EQ(CommitValueText(c.typed, v), c.value);
  }
}
