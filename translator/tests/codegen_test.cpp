/*
 * Compares the C text generated for a layout with text written out by hand, then tests the step
 * that puts that text and its two tables on disk. The first tests pass a drawing through
 * s_translate and s_generate_source and build the wanted text from shared pieces in the order
 * sources, models, sinks. The later ones call s_control_c on a temporary directory and look at the
 * files left there. A ScriptedResponder lives in each test and holds the message boxes shown, so a
 * test can also require that there were none.
 */
#include "translator/codegen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/testsupport/scripted_responder.h"
#include "translator/makrogen.h"
#include "translator/simtable.h"
#include "translator/tests/drawing_builder.h"
#include "translator/translator.h"

using platform::ScriptedResponder;
using testdraw::DrawingBuilder;

namespace {

// The pieces every layout's text shares, written out as the generated file must hold them.
std::string Head(const std::string& name) {
  // The mix of line ends is part of the expected text: a bare \n in the preamble, a blank and \r\n
  // after it. A fixed run of blanks follows the name, so a longer name moves the closing star.
  return "#include \"zedrix.h\"\n#ifndef BLMSIM_DLL\n#include \"" + name + ".H\"\n#endif\n"
         "/*******************************************************/ \r\n"
         "/*  Quellcode zum Layout: " + name + "                      */\r\n"
         "/*******************************************************/ \r\n"
         "#include HEADER1 \r\n"
         "int pascal SimulationFunc(long int sim) \r\n"
         "{ \r\n"
         "#include HEADER2 \r\n";
}
// Outside the BLMSIM_DLL build the layout's signals are set to 0.0 in step 0, ahead of the first
// call that could read one.
const std::string kHeader3AndZeroing =
    "#include HEADER3 \r\n"
    "\n#if !defined(BLMSIM_DLL)\n{\n\tint i;\n\n\tif (Simulationsschritt == 0L)\n"
    "\t{\n\t\tfor (i=0; i<L0SignalCount; i++) *(signal_field+i)=0.0;\n\t}\n}\n#endif\n";
// The headings of all three sections are written even when a section has no calls, as the layout
// with sources only shows.
const std::string kSources =
    "            /* ################################################## */ \r\n"
    "            /*   Aufruf der Quellen;                              */ \r\n"
    "            /* ################################################## */ \r\n";
const std::string kModels =
    "            /* ################################################## */ \r\n"
    "            /*   Aufruf der Simulations-Modelle;                  */ \r\n"
    "            /* ################################################## */ \r\n";
const std::string kSinks =
    "            /* ################################################## */ \r\n"
    "            /*   Aufruf der Senken;                               */ \r\n"
    "            /* ################################################## */ \r\n";
std::string Guard(int n) {
  // The number n is the block's position in param_field, counted from 1. With an Abtastvielfaches
  // of 4 the call runs in steps 0, 4, 8 and so on. The if has no braces and governs just the next
  // statement, so the call must follow directly.
  return "#ifndef IGN_ABTAST\r\n"
         "            if ((Simulationsschritt % (STAR_OP(param_field + " + std::to_string(n) +
         "))->par.Abtastvielfaches) == 0)\r\n"
         "#endif\r\n";
}
const std::string kAfterCall = "             \r\n\r\n";
std::string Tail(const std::string& name) {
  // The return and the brace close the function opened in Head. The entry points take their names
  // from the layout: KETTE gives KETTE, KETTEExecute, KETTEReset, KETTEInit and KETTEClean.
  return "   return(0); \r\n"
         "} \r\n"
         "#ifdef HOSTSIM_DLL\nint FAR PASCAL " + name + "\n#endif\n#include HEADER4 \r\n"
         "#ifdef HOSTSIM_DLL\nint FAR PASCAL " + name + "Execute\n#endif\n#include HEADER5\n"
         "#ifdef HOSTSIM_DLL\nint FAR PASCAL " + name + "Reset\n#endif\n#include HEADER6\n"
         "#ifdef HOSTSIM_DLL\nGLOBALHANDLE FAR PASCAL " + name + "Init\n#endif\n#include HEADER7\n"
         "#ifdef HOSTSIM_DLL\nVOID FAR PASCAL " + name + "Clean\n#endif\n#include HEADER8\n";
}

struct Generated {
  int ok = 0;
  GeneratedSource g;
};
// Source text is generated only from a state that s_translate filled successfully. On failure ok
// stays 0 and g stays empty, so callers assert ok before they look at g.
Generated Generate(const Layout& layout, const std::string& name) {
  Generated r;
  TranslatorState s;
  r.ok = s_translate(layout, false, s);
  if (r.ok) {
    r.g = s_generate_source(s, name);
    // The records follow the calls of the text; the translator's own order must agree.
    SimTable own = s_build_simtable(s, false);
    // Comparing the encoded bytes covers the whole table, including the order of its records.
    EXPECT_EQ(EncodeSimTable(r.g.simTable), EncodeSimTable(own));
  }
  return r;
}

// Source SPRUNG (10) -> PT1 (20) -> sink IP_DAU (30).
void Chain(DrawingBuilder& d) {
  // The pins are 11 (source output), 21 and 22 (PT1 input and output) and 31 (sink input). Two
  // outputs make two signals.
  d.Block(10, "SPRUNG", 0, 1);
  d.Block(20, "PT1", 1, 1);
  d.Block(30, "IP_DAU", 1, 0);
  d.Line(40, 11, 21);
  d.Line(41, 22, 31);
}

TEST(SourceText, AChainCallsSourceModelAndSink) {
  ScriptedResponder responder;
  DrawingBuilder d;
  Chain(d);
  Generated r = Generate(d.layout, "KETTE");
  ASSERT_EQ(r.ok, 1);
  // Parameters are numbered in call order from 1, signals from 0. SPRUNG writes signal 0, PT1
  // reads 0 and writes 1, IP_DAU reads 1. Source and sink calls end with a blank before \r\n, the
  // model call does not.
  std::string want = Head("KETTE") +
                     "    void  SPRUNG_BLM(); \r\n"
                     "    void  PT1_BLM(); \r\n"
                     "    void  IP_DAU_BLM(); \r\n" +
                     kHeader3AndZeroing + kSources + Guard(1) +
                     "                SPRUNG_BLM((STAR_OP(param_field+1)),(signal_field+0)); \r\n" + kAfterCall +
                     kModels + Guard(2) +
                     "                PT1_BLM((STAR_OP(param_field+2)),(signal_field+0),(signal_field+1));\r\n" +
                     kAfterCall + kSinks + Guard(3) +
                     "                IP_DAU_BLM((STAR_OP(param_field+3)),(signal_field+1)); \r\n" + kAfterCall +
                     Tail("KETTE");
  EXPECT_EQ(r.g.text, want);
  ASSERT_EQ(r.g.simTable.records.size(), 3u);
  EXPECT_STREQ(r.g.simTable.records[1].name, "PT1_BLM");
  // The table counts parameter sets from 0 and the text from 1, so PT1 has 1 here and
  // param_field+2 in its call.
  EXPECT_EQ(r.g.simTable.records[1].ParIndex, 1);
  EXPECT_TRUE(responder.boxes.empty());
}

// Three sources feed MIMO (40) with `inputs` inputs; its outputs go to sinks.
void Mimo(DrawingBuilder& d, int inputs, int outputs) {
  // One source is made per input. For 3 inputs and 3 outputs the source pins are 11, 13, 15, the
  // MIMO pins 41 to 43 and 44 to 46, and the sink pins 61, 63, 65. More than 15 inputs would run
  // into identifier 40.
  for (int k = 0; k < inputs; ++k) d.Block(static_cast<uint16_t>(10 + 2 * k), "SPRUNG", 0, 1);
  d.Block(40, "MIMO", inputs, outputs);
  for (int k = 0; k < outputs; ++k) d.Block(static_cast<uint16_t>(60 + 2 * k), "IP_DAU", 1, 0);
  uint16_t line = 100;
  for (int k = 0; k < inputs; ++k) d.Line(line++, static_cast<uint16_t>(11 + 2 * k), static_cast<uint16_t>(41 + k));
  for (int k = 0; k < outputs; ++k)
    d.Line(line++, static_cast<uint16_t>(41 + inputs + k), static_cast<uint16_t>(61 + 2 * k));
}

TEST(SourceText, ArgumentsWrapAfterEveryFifthSignal) {
  struct Case {
    int inputs, outputs;
    std::string call;
  };
  const std::string lead = "                MIMO_BLM((STAR_OP(param_field+";
  const std::string wrap = "\r\n                      ";
  // Six signals break after the fifth, and the comma opens the new line. Exactly five also break,
  // which leaves only the closing bracket on the next line. Three stay on one line.
  const Case cases[] = {
      {3, 3,
       lead + "4)),(signal_field+0),(signal_field+1),(signal_field+2),(signal_field+3),(signal_field+4)" + wrap +
           ",(signal_field+5));\r\n"},
      {2, 3,
       lead + "3)),(signal_field+0),(signal_field+1),(signal_field+2),(signal_field+3),(signal_field+4)" + wrap +
           ");\r\n"},
      {2, 1, lead + "3)),(signal_field+0),(signal_field+1),(signal_field+2));\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    ScriptedResponder responder;
    DrawingBuilder d;
    Mimo(d, c.inputs, c.outputs);
    Generated r = Generate(d.layout, "M");
    ASSERT_EQ(r.ok, 1) << c.inputs << "/" << c.outputs;
    // The sources take the first parameter positions, so MIMO comes right after them: 4 for three
    // inputs.
    int n = c.inputs + 1;
    // The piece runs from the models heading to the sinks heading, which proves that MIMO is the
    // only call between them.
    std::string piece = kModels + Guard(n) + c.call + kAfterCall + kSinks;
    EXPECT_NE(r.g.text.find(piece), std::string::npos) << c.inputs << "/" << c.outputs << "\n" << r.g.text;
  }
}

TEST(SourceText, TwoBlocksOfOneNameAreDeclaredOnce) {
  ScriptedResponder responder;
  DrawingBuilder d;
  d.Block(10, "SPRUNG", 0, 1);
  d.Block(12, "SPRUNG", 0, 1);
  d.Block(20, "ADD", 2, 1);
  d.Block(30, "IP_DAU", 1, 0);
  d.Line(40, 11, 21);
  d.Line(41, 13, 22);
  d.Line(42, 23, 31);
  Generated r = Generate(d.layout, "ZWEI");
  ASSERT_EQ(r.ok, 1);
  // The text is matched from HEADER2 through HEADER3, so a second declaration of SPRUNG_BLM would
  // break the match.
  std::string decl = "{ \r\n#include HEADER2 \r\n"
                     "    void  SPRUNG_BLM(); \r\n"
                     "    void  ADD_BLM(); \r\n"
                     "    void  IP_DAU_BLM(); \r\n"
                     "#include HEADER3 \r\n";
  EXPECT_NE(r.g.text.find(decl), std::string::npos) << r.g.text;
}

TEST(SourceText, ALayoutOfSourcesOnly) {
  ScriptedResponder responder;
  DrawingBuilder d;
  d.Block(10, "SPRUNG", 0, 1);
  d.Block(20, "IMPULS", 0, 1);
  // No flow line is needed when the layout holds nothing but sources, and each source still gets a
  // signal of its own.
  Generated r = Generate(d.layout, "QQ");
  ASSERT_EQ(r.ok, 1);
  std::string want = Head("QQ") +
                     "    void  SPRUNG_BLM(); \r\n"
                     "    void  IMPULS_BLM(); \r\n" +
                     kHeader3AndZeroing + kSources + Guard(1) +
                     "                SPRUNG_BLM((STAR_OP(param_field+1)),(signal_field+0)); \r\n" + kAfterCall +
                     Guard(2) + "                IMPULS_BLM((STAR_OP(param_field+2)),(signal_field+1)); \r\n" +
                     kAfterCall + kModels + kSinks + Tail("QQ");
  EXPECT_EQ(r.g.text, want);
  EXPECT_EQ(r.g.simTable.records.size(), 2u);
}

TEST(SourceText, MacroCallsUseTheirIdentifiersAndSourcesTakeThePlainArgument) {
  ScriptedResponder responder;
  DrawingBuilder d;
  d.Makro(10, "QM", 0, 1);     // macro source
  d.Makro(20, "PID", 1, 1);    // two instances of one macro
  d.Makro(30, "PID", 1, 1);
  d.Makro(40, "SM", 1, 0);     // macro sink
  d.Line(50, 11, 21);
  d.Line(51, 22, 31);
  d.Line(52, 32, 41);
  Generated r = Generate(d.layout, "MAK");
  ASSERT_EQ(r.ok, 1);
  // A macro model has no sampling guard. Outside the BLMSIM_DLL build it clears its own signals in
  // step 0 and passes its own parameter set, both named after the element's identifier. That keeps
  // the two PID instances apart: M20 and M30.
  auto makroCall = [](const std::string& id, int n, const std::string& sig) {
    return "\n#if !defined(BLMSIM_DLL)\n{\n\tint i;\n\n\tif (Simulationsschritt == 0L)\n"
           "\t{\n\t\tfor (i=0; i<M" + id + "SignalCount; i++) *(signal_field+i)=0.0;\n\t}\n}\n#endif\n"
           "            PID______(\n#ifdef BLMSIM_DLL\n(STAR_OP(param_field+" + std::to_string(n) +
           "))\n#else\nM" + id + "ParSetPtr\n#endif\n" + sig + "); \r\n\r\n";
  };
  // PID is declared once though it is called twice. The signals run through the chain: QM writes
  // 0, the first PID turns 0 into 1, the second 1 into 2, and SM reads 2.
  std::string want = Head("MAK") +
                     "    void  QM_______(); \r\n"
                     "    void  PID______(); \r\n"
                     "    void  SM_______(); \r\n" +
                     kHeader3AndZeroing + kSources +
                     "            QM_______((STAR_OP(param_field+1)),(signal_field+0)); \r\n\r\n" + kModels +
                     makroCall("20", 2, ",(signal_field+0),(signal_field+1)") +
                     makroCall("30", 3, ",(signal_field+1),(signal_field+2)") + kSinks +
                     "            SM_______((STAR_OP(param_field+4)),(signal_field+2)); \r\n\r\n" + Tail("MAK");
  EXPECT_EQ(r.g.text, want);
  ASSERT_EQ(r.g.simTable.records.size(), 4u);
  EXPECT_EQ(r.g.simTable.records[1].Typ, SIMTAB_MAKRO);
}

class ControlTest : public ::testing::Test {
 public:
  void SetUp() override {
    char tmpl[] = "/tmp/tessel-codegen-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    // The slash at the end matters, because file names are appended to dir without a separator.
    dir = std::string(tmpl) + "/";
  }
  void TearDown() override {
    ::chmod(dir.c_str(), 0755);
    for (const std::string& n : platform::ListDirectory(dir)) platform::DeleteFile(dir + n);
    ::rmdir(dir.c_str());
  }
  std::string dir;
  ScriptedResponder responder;
};

TEST_F(ControlTest, WritesSourceAndBothTables) {
  DrawingBuilder d;
  Chain(d);
  ASSERT_EQ(s_control_c("KETTE", dir, d.layout), 1);
  EXPECT_EQ(platform::ListDirectory(dir), (std::vector<std::string>{"KETTE.LC", "KETTE.LSG", "KETTE.LST"}));
  SimTable st;
  // Here 0 means success, while s_control_c reports success with 1.
  ASSERT_EQ(ReadSimTableFile(dir + "KETTE.LST", st), 0);
  ASSERT_EQ(st.records.size(), 3u);
  EXPECT_STREQ(st.records[0].name, "SPRUNG_BLM");
  auto text = platform::ReadWholeFile(dir + "KETTE.LC");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->rfind(Head("KETTE"), 0), 0u);
  EXPECT_TRUE(responder.boxes.empty());
}

// The layout's object of PID has one input and one output; the macro's last translation decides
// whether it still fits.
TEST_F(ControlTest, AMacroObjectThatNoLongerFitsItsMacroStopsTheRun) {
  struct Case {
    const char* what;
    void (*makro)(DrawingBuilder&);  // null: the macro was never translated
    int result;
  } cases[] = {
      {"the macro has one input and one output",
       [](DrawingBuilder& m) {
         m.Symbol(10, SYM_INPUT, 1);
         m.Block(20, "P", 1, 1);
         m.Symbol(30, SYM_OUTPUT, 1);
         m.Line(40, 11, 21);
         m.Line(41, 22, 31);
       },
       1},
      {"the macro has two inputs now", testdraw::TwoInputMakro, 0},
      {"the macro is a source now",
       [](DrawingBuilder& m) {
         // A block without inputs has its output at the first pin, so the line starts at 21.
         m.Block(20, "SPRUNG", 0, 1);
         m.Symbol(30, SYM_OUTPUT, 1);
         m.Line(40, 21, 31);
       },
       0},
      {"the macro has no table yet", nullptr, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Tables left by the previous case would decide this one, above all the last case, which needs
    // a macro without a table. An old L.LC would also spoil the check for that file.
    for (const std::string& n : platform::ListDirectory(dir)) platform::DeleteFile(dir + n);
    responder.boxes.clear();
    if (c.makro) {
      DrawingBuilder m;
      c.makro(m);
      // m_control_c takes the directory first and the name second, s_control_c the other way
      // round. Both are strings, so the compiler does not notice a swap.
      ASSERT_EQ(m_control_c(dir, "PID", m.layout), 1);
    }
    DrawingBuilder d;
    d.Block(10, "SPRUNG", 0, 1);
    // The object must point to the directory where m_control_c has just written, not to the
    // builder's default.
    d.Makro(20, "PID", 1, 1, dir.c_str());
    d.Block(30, "SENKE", 1, 0);
    d.Line(40, 11, 21);
    d.Line(41, 22, 31);
    EXPECT_EQ(s_control_c("L", dir, d.layout), c.result);
    EXPECT_EQ(platform::FileExists(dir + "L.LC"), c.result == 1);
    if (c.result == 1) {
      EXPECT_TRUE(responder.boxes.empty());
      continue;
    }
    ASSERT_EQ(responder.boxes.size(), 1u);
    EXPECT_EQ(responder.boxes[0].caption, "ZEDRIX  - 348");
    EXPECT_NE(responder.boxes[0].text.find(dir + "PID.MAK"), std::string::npos) << responder.boxes[0].text;
  }
}

TEST_F(ControlTest, NamesThatAreNoIdentifiersStopTheRunBeforeAnythingIsWritten) {
  DrawingBuilder d;
  d.Block(10, "SP-RUNG", 0, 1);
  // Both blocks are sources, so the drawing needs no line and only the names can stop the run.
  // Each bad name gets its own message; the first one does not end the check.
  d.Block(20, "2X", 0, 1);
  EXPECT_EQ(s_control_c("N", dir, d.layout), 0);
  EXPECT_TRUE(platform::ListDirectory(dir).empty());
  ASSERT_EQ(responder.boxes.size(), 2u);
  EXPECT_NE(responder.boxes[0].text.find("SP-RUNG"), std::string::npos);
  EXPECT_FALSE(IsCIdentifier(""));
  EXPECT_TRUE(IsCIdentifier("_A1"));
  EXPECT_FALSE(IsCIdentifier("A$"));
}

TEST_F(ControlTest, AFailingWriteLeavesNoPartialFile) {
  // A directory that is a regular file stops every write, also one made as root.
  DrawingBuilder d;
  Chain(d);
  ASSERT_TRUE(platform::WriteFileAtomically(dir + "PLAIN", "file"));
  EXPECT_EQ(s_control_c("KETTE", dir + "PLAIN/", d.layout), 0);
  EXPECT_EQ(platform::ListDirectory(dir), std::vector<std::string>{"PLAIN"});
  // A single box shows that the run ends at the first file it cannot open.
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_EQ(responder.boxes[0].text, "Error opening " + dir + "PLAIN/KETTE.LC.");
}

TEST_F(ControlTest, AFileThatCannotBeCreatedLeavesTheEarlierFilesAsTheyWere) {
  struct Case {
    const char* blocked;  // a directory of this name stands where the file should go
    const char* message;
  } cases[] = {
      {"KETTE.LC", nullptr},  // "Error opening <path>."
      {"KETTE.LSG", "Error opening ElementTabellenFile."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blocked);
    responder.boxes.clear();
    for (const std::string& n : platform::ListDirectory(dir)) platform::DeleteFile(dir + n);
    DrawingBuilder d;
    Chain(d);
    // A directory in the file's place makes just this one output fail, while the other two could
    // still be written.
    ASSERT_EQ(::mkdir((dir + c.blocked).c_str(), 0755), 0);
    for (const char* name : {"KETTE.LC", "KETTE.LST", "KETTE.LSG"}) {
      if (std::string(name) != c.blocked) {
        ASSERT_TRUE(platform::WriteFileAtomically(dir + name, "old"));
      }
    }
    EXPECT_EQ(s_control_c("KETTE", dir, d.layout), 0);
    EXPECT_EQ(platform::ListDirectory(dir), (std::vector<std::string>{"KETTE.LC", "KETTE.LSG", "KETTE.LST"}));
    for (const char* name : {"KETTE.LC", "KETTE.LST", "KETTE.LSG"}) {
      if (std::string(name) != c.blocked) {
        // The other outputs must keep their old content whichever file fails. Otherwise a new
        // source text could stand beside tables of an earlier run.
        EXPECT_EQ(platform::ReadWholeFile(dir + name).value_or(""), "old") << name;
      }
    }
    ASSERT_EQ(responder.boxes.size(), 1u);
    // A null message stands for the text that contains the path, which is known only at run time.
    EXPECT_EQ(responder.boxes[0].text, c.message ? std::string(c.message) : "Error opening " + dir + c.blocked + ".");
    ::rmdir((dir + c.blocked).c_str());
  }
}

TEST_F(ControlTest, AFailingCheckWritesNothing) {
  DrawingBuilder d;
  d.Block(10, "SPRUNG", 0, 1);
  d.Block(30, "IP_DAU", 1, 0);  // no flow line
  // The drawing is checked before any output is created, so a refused one leaves the directory
  // empty and at least one message.
  EXPECT_EQ(s_control_c("X", dir, d.layout), 0);
  EXPECT_TRUE(platform::ListDirectory(dir).empty());
  EXPECT_FALSE(responder.boxes.empty());
}

}  // namespace
