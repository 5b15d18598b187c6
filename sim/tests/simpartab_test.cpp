// The simulation parameter table and the simulation block, read from hand-made files.
#include <gtest/gtest.h>

#include "platform/testsupport/scripted_responder.h"
#include "sim/simpartab.h"
#include "sim/tests/simfiles.h"

namespace {

using namespace simtest;

// Base for the tests here: each writes small files into a temporary directory, loads them through
// the global table functions and checks the result. The macro tests derive from it to share the
// clean-up and the message recorder.
class SimParTabTest : public TempDirTest {
 protected:
  // The simulation block is freed before the parameter table because its elements hold pointers to
  // the table's entries and signal fields. Freed the other way round, the block would for a moment
  // point into released memory.
  void TearDown() override {
    FREESIMTAB();
    FREESIMPARTAB();
    TempDirTest::TearDown();
  }
  // Keeps the message boxes raised during a test, so that their number, caption and text can be
  // checked. Tests that loop over cases and count boxes clear it first, or earlier cases would be
  // counted too.
  platform::ScriptedResponder boxes;
};

TEST_F(SimParTabTest, BlockValuesAndStartValuesLandInTheirPlaces) {
  Write("L.LPR", ParFileBytes()
                     .block({1, "P", "1", {"1.5", "2"}, {}})
                     .block({2, "ADD", "3", {}, {"0.5", "1"}})
                     .bytes());
  // The field has 8 signals and ADD reads signals 4 and 7, so its start values 0.5 and 1 belong
  // there. P has no inputs and writes signal 0, ADD writes signal 1.
  Write("L.LSG", SignalTableBytes(8, {{1, "P", {}, {{10, 0}}}, {2, "ADD", {4, 7}, {{11, 1}}}}));
  PARTAB* t = INITPARAMTAB("L", "L", ".LPR", true);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(t[0].tcbl.All, 0);
  // Asserted rather than expected, since entries 0 and 1 are indexed below.
  ASSERT_EQ(t[0].tcbl.kcnt, 2);
  const PARAMSET& p = t[0].lpParamSetTab[0];
  ASSERT_EQ(p.rhd.pcnt, 2);
  EXPECT_EQ(p.par.lpParamWert[0], 1.5);
  EXPECT_EQ(p.par.lpParamWert[1], 2.0);
  EXPECT_EQ(t[0].lpParamSetTab[1].par.Abtastvielfaches, 3);
  // The whole field is checked, not just signals 4 and 7, so a start value that also landed
  // elsewhere would show; signals without one must read 0.
  for (int s = 0; s < 8; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(t[0].lpSignalTab[s], s == 4 ? 0.5 : s == 7 ? 1.0 : 0.0);
  }
  EXPECT_EQ(ISSIMPARTABSELECTED(), 1);
  // TearDown frees again after this, so freeing must also work when no table is loaded.
  FREESIMPARTAB();
  EXPECT_EQ(ISSIMPARTABSELECTED(), 0);
  EXPECT_EQ(SimParTab(), nullptr);
}

TEST_F(SimParTabTest, AnInvalidValueIsReportedAndTheRestOfItsEntryIsZero) {
  // Only the middle value is bad. The "4" after it is a valid number, yet v[2] is expected to be
  // 0: nothing behind the first invalid value is taken over.
  Write("L.LPR", ParFileBytes().block({1, "PT1", "1", {"2", "x", "4"}, {}}).bytes());
  Write("L.LSG", SignalTableBytes(2, {{1, "PT1", {0}, {{10, 1}}}}));
  PARTAB* t = INITPARAMTAB("L", "L", ".LPR", true);
  // A bad value costs one message but not the table, which is still returned.
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_NE(boxes.boxes[0].caption.find("310"), std::string::npos);
  const double* v = t[0].lpParamSetTab[0].par.lpParamWert;
  EXPECT_EQ(v[0], 2.0);
  EXPECT_EQ(v[1], 0.0);
  EXPECT_EQ(v[2], 0.0);
}

// The parameter-set reader takes a sampling text that is not a whole number of at least 1 as 1.
TEST_F(SimParTabTest, SamplingMultiplesBelowOneCountAsOne) {
  struct Case {
    const char* text;
    int32_t expected;
  } cases[] = {{"1", 1}, {"5", 5}, {"0", 1}, {"-3", 1}, {"7x", 1}, {"", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Write("L.LPR", ParFileBytes().block({1, "P", c.text, {"1"}, {}}).bytes());
    Write("L.LSG", SignalTableBytes(2, {{1, "P", {0}, {{10, 1}}}}));
    // Each turn loads over the table of the turn before without freeing it, so INITPARAMTAB has to
    // replace a loaded table by itself.
    PARTAB* t = INITPARAMTAB("L", "L", ".LPR", true);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t[0].lpParamSetTab[0].par.Abtastvielfaches, c.expected);
  }
}

TEST(SimNumbers, StringToLong) {
  struct Case {
    const char* text;
    int result;
    // A result of -1 still stores what could be read: "3.5" gives 3, "" and "x" give 0. Numbers
    // beyond 32 bits are no error; they are clamped to the nearest limit with result 1.
    int32_t value;
  } cases[] = {{"12", 1, 12},          {"+4", 1, 4},    {"-2", 1, -2},       {" 8", 1, 8},
               {"3.5", -1, 3},         {"", -1, 0},     {"x", -1, 0},        {"99999999999", 1, INT32_MAX},
               {"-99999999999", 1, INT32_MIN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // No case expects 77, so a call that left the variable untouched would fail.
    int32_t v = 77;
    EXPECT_EQ(STRINGTOLONG(v, c.text), c.result);
    EXPECT_EQ(v, c.value);
  }
}

TEST(SimNumbers, StringToFloatLeavesItsTextAlone) {
  // Blanks are skipped even inside the number, so this reads as 2.5, while the caller's string
  // must keep them. A decimal comma is refused with -1.
  std::string text = " 2 .5";
  double v = 0;
  EXPECT_EQ(STRINGTOFLOAT(v, text), 1);
  EXPECT_EQ(v, 2.5);
  EXPECT_EQ(text, " 2 .5");
  EXPECT_EQ(STRINGTOFLOAT(v, "2,5"), -1);
}

// A layout calling macro instance B (id 9) before A (id 3): heads are numbered in entry order
// (1 = A, 2 = B), tables in call order (1 = B, 2 = A); each record still reaches its own head.
class MacroTablesTest : public SimParTabTest {
 protected:
  // Writes a layout in which SPRUNG drives signal 0, both macros read it, MAKA writes signal 1 and
  // MAKB signal 2. The two macros differ only in their values, so a mix-up shows in the numbers
  // and not in the structure.
  void WriteLayout() {
    std::string a = dir_ + "MAKA", b = dir_ + "MAKB";
    Write("L.LPR", ParFileBytes()
                       .block({1, "SPRUNG", "1", {"1"}, {}})
                       .macro({3, "MAKA", a})
                       .macro({9, "MAKB", b})
                       .bytes());
    Write("L.LSG", SignalTableBytes(3, {{1, "SPRUNG", {}, {{2, 0}}}, {3, "MAKA", {0}, {{5, 1}}}, {9, "MAKB", {0}, {{11, 2}}}}));
    // The third field is the index of the parameter entry: MAKB comes first but names entry 2,
    // MAKA follows with entry 1. This crossing is what the tests rely on.
    Write("L.LST", SimTableBytes({{"SPRUNG_BLM", 0x00, 0, {}, {0}},
                                  {"MAKB_____", 0x20, 2, {0}, {2}},
                                  {"MAKA_____", 0x20, 1, {0}, {1}}}));
    for (const char* m : {"MAKA", "MAKB"}) {
      // A's gain is 2, B's 3; both have an input start value.
      Write(std::string(m) + ".MPR",
            ParFileBytes().block({20, "P", "1", {m[3] == 'A' ? "2" : "3"}, {m[3] == 'A' ? "0.25" : "0.75"}}).bytes());
      Write(std::string(m) + ".MSG", SignalTableBytes(2, {{20, "P", {0}, {{21, 1}}}}));
      // Inside a macro, signal 0 is the input and signal 1 the output of P; the records flagged
      // 0x01 and 0x02 mark where the caller's signals enter and leave.
      Write(std::string(m) + ".MST", SimTableBytes({{"MAKROIN", 0x01, 0, {0}, {}},
                                                    {"P_BLM", 0x00, 0, {0}, {1}},
                                                    {"MAKROOUT", 0x02, 0, {}, {1}}}));
    }
  }
};

TEST_F(MacroTablesTest, MacroRecordsReachTheirOwnParameters) {
  WriteLayout();
  PARTAB* t = INITPARAMTAB("L", "L", ".LPR", true);
  ASSERT_NE(t, nullptr);
  // Counts the macro heads only, so the valid indices of t run from 0 (the layout) to 2.
  ASSERT_EQ(t[0].tcbl.All, 2);
  EXPECT_EQ(t[1].tcbl.kid, 3);
  EXPECT_EQ(t[2].tcbl.kid, 9);
  // ParTabNr links a macro's entry in the layout to the index of its own head.
  EXPECT_EQ(t[0].lpParamSetTab[1].rhd.ParTabNr, 1);
  EXPECT_EQ(t[0].lpParamSetTab[2].rhd.ParTabNr, 2);
  EXPECT_EQ(t[1].lpParamSetTab[0].par.lpParamWert[0], 2.0);
  EXPECT_EQ(t[2].lpParamSetTab[0].par.lpParamWert[0], 3.0);
  EXPECT_EQ(t[1].lpSignalTab[0], 0.25);
  EXPECT_EQ(t[2].lpSignalTab[0], 0.75);

  SimTabHead* block = INITSIMTAB(t, "L");
  ASSERT_NE(block, nullptr);
  // Unlike All, this count includes the layout's own table: 1 + 2 macros = 3.
  ASSERT_EQ(block[0].tables, 3);
  EXPECT_EQ(block[1].parTab, 2);  // B
  EXPECT_EQ(block[2].parTab, 1);  // A
  // The macro records' entries name the heads whose tables follow them.
  EXPECT_EQ(block[0].elements[1].param->rhd.kid, 9);
  EXPECT_EQ(block[0].elements[2].param->rhd.kid, 3);
  // Each macro table's pointers lie in its own head's field and entries.
  EXPECT_EQ(block[1].elements[1].param, &t[2].lpParamSetTab[0]);
  EXPECT_EQ(block[1].elements[1].in[0], &t[2].lpSignalTab[0]);
  EXPECT_EQ(block[2].elements[1].out[0], &t[1].lpSignalTab[1]);
  // An element without inputs has a null list, so code walking the inputs must not dereference it
  // blindly.
  EXPECT_EQ(block[0].elements[0].in, nullptr);
  EXPECT_EQ(block[0].elements[0].out[0], &t[0].lpSignalTab[0]);
}

TEST_F(MacroTablesTest, AMissingMacroTableLeavesNothing) {
  WriteLayout();
  // Loading the parameters does not need this file, so the failure first appears in INITSIMTAB,
  // which must then leave neither a block nor a table count behind.
  platform::DeleteFile(dir_ + "MAKA.MST");
  PARTAB* t = INITPARAMTAB("L", "L", ".LPR", true);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(INITSIMTAB(t, "L"), nullptr);
  EXPECT_EQ(SimBlock(), nullptr);
  EXPECT_EQ(SimBlockTables(), 0);
  ASSERT_FALSE(boxes.boxes.empty());
  EXPECT_NE(boxes.boxes.back().text.find("MAKA.MST"), std::string::npos);
}

// A macro translated again after its symbols changed no longer fits the calls of its objects
// (one input and one output each): it is refused by name, whichever way it differs.
TEST_F(MacroTablesTest, AMacroWhoseSymbolsNoLongerFitItsCallIsRefused) {
  struct Case {
    const char* what;
    std::vector<SimRecord> records;
  } cases[] = {
      {"a second input",
       {{"MAKROIN", 0x01, 0, {0}, {}}, {"MAKROIN", 0x01, 0, {1}, {}}, {"P_BLM", 0x00, 0, {0}, {1}}, {"MAKROOUT", 0x02, 0, {}, {1}}}},
      {"no input", {{"P_BLM", 0x00, 0, {0}, {1}}, {"MAKROOUT", 0x02, 0, {}, {1}}}},
      {"a second output",
       {{"MAKROIN", 0x01, 0, {0}, {}}, {"P_BLM", 0x00, 0, {0}, {1}}, {"MAKROOUT", 0x02, 0, {}, {1}}, {"MAKROOUT", 0x02, 0, {}, {0}}}},
      {"no output", {{"MAKROIN", 0x01, 0, {0}, {}}, {"P_BLM", 0x00, 0, {0}, {1}}}},
  };
  WriteLayout();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.boxes.clear();
    // Only MAKA's table changes from case to case; the layout and MAKB stay as WriteLayout left
    // them, so the refusal can only come from MAKA.
    Write("MAKA.MST", SimTableBytes(c.records));
    PARTAB* t = INITPARAMTAB("L", "L", ".LPR", true);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(INITSIMTAB(t, "L"), nullptr);
    EXPECT_EQ(SimBlock(), nullptr);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "ZEDRIX  - 348");
    // The message names the macro's .MAK file, although the records that do not fit are in the
    // .MST.
    EXPECT_NE(boxes.boxes[0].text.find(dir_ + "MAKA.MAK"), std::string::npos) << boxes.boxes[0].text;
  }
}

// Every index a file gives is checked before a pointer is formed from it.
TEST_F(SimParTabTest, IndicesOutsideTheirTablesAreRefused) {
  // Each case breaks one rule against the files below, which have one parameter entry (index 0)
  // and two signals (0 and 1). Index 5 and signals 4 and 9 are therefore outside.
  struct Case {
    const char* what;
    std::vector<SimRecord> records;
  } cases[] = {
      {"ParIndex beyond the entries", {{"P_BLM", 0x00, 5, {0}, {1}}}},
      {"input signal beyond the field", {{"P_BLM", 0x00, 0, {4}, {1}}}},
      {"output signal beyond the field", {{"P_BLM", 0x00, 0, {0}, {9}}}},
      {"a macro record on a block entry", {{"P________", 0x20, 0, {0}, {1}}}},
      {"a macro input without its signal", {{"MAKROIN", 0x01, 0, {}, {}}}},
  };
  Write("L.LPR", ParFileBytes().block({1, "P", "1", {"1"}, {}}).bytes());
  Write("L.LSG", SignalTableBytes(2, {{1, "P", {0}, {{10, 1}}}}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.boxes.clear();
    Write("L.LST", SimTableBytes(c.records));
    PARTAB* t = INITPARAMTAB("L", "L", ".LPR", true);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(INITSIMTAB(t, "L"), nullptr);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].caption.find("13"), std::string::npos);
  }
}

TEST_F(SimParTabTest, ParameterAndSignalFilesThatDisagreeAreRefused) {
  struct Case {
    const char* what;
    std::string signals;
  } cases[] = {
      {"another identifier", SignalTableBytes(2, {{4, "P", {0}, {{10, 1}}}})},
      {"fewer records than entries", SignalTableBytes(2, {})},
  };
  Write("L.LPR", ParFileBytes().block({1, "P", "1", {"1"}, {"2"}}).bytes());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.boxes.clear();
    Write("L.LSG", c.signals);
    EXPECT_EQ(INITPARAMTAB("L", "L", ".LPR", true), nullptr);
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_NE(boxes.boxes.back().caption.find("328"), std::string::npos);
    EXPECT_EQ(SimParTab(), nullptr);
  }
}

TEST_F(SimParTabTest, AMissingParameterFileIsReportedWith328) {
  Write("L.LSG", SignalTableBytes(2, {}));
  EXPECT_EQ(INITPARAMTAB("L", "L", ".LPR", true), nullptr);
  // Two boxes in this order: the first names the file that could not be had, the second reports
  // the failed load as a whole.
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_NE(boxes.boxes[0].text.find("L.LPR"), std::string::npos);
  EXPECT_NE(boxes.boxes[1].caption.find("328"), std::string::npos);
}

}  // namespace
