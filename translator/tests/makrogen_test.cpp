// The macro source generator: the text of a macro's function, written out here as the generated
// file must hold it, and its table files as hand-written bytes.
#include "translator/makrogen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/testsupport/scripted_responder.h"
#include "platform/testsupport/temp_dir.h"
#include "translator/tests/drawing_builder.h"
#include "translator/translator.h"

using platform::ScriptedResponder;
using testdraw::DrawingBuilder;

namespace {

std::string Head(const std::string& name) {
  return "/*******************************************************/ \r\n"
         "/*  Quellcode zum Layout: " + name + "                      */\r\n"
         "/*******************************************************/ \r\n"
         "#if !defined(BLMSIM_DLL) \r\n"
         "#include \"BLMBLOCK.H\" \r\n"
         "#define STAR_OP * \r\n"
         "#else \r\n"
         "#include \"PARAMSIM.H\" \r\n"
         "#define STAR_OP  \r\n"
         "#endif \r\n"
         "#if defined(BLM_DLL) \r\n"
         "#define _WINDLL \r\n"
         "#endif \r\n"
         "#ifdef BLMSIM_DLL \r\n"
         "extern LPPARTAB table_block; \r\n"
         "#endif \r\n"
         "extern long int Simulationsschritt; \r\n"
         "extern double   Schrittweite; \r\n";
}
// The function's head: its first and third line as the test gives them.
std::string Headline(const std::string& first, const std::string& third) {
  return first + "\r\n#if !defined(BLMSIM_DLL)\nLPPARAMSET  *parameter;\n#else\nLPPARAMSET parameter;\n#endif\r\n" +
         third + "\r\n"
         "{ \r\n"
         "    LPDOUBLE   signal_field; \r\n"
         "    LPPARAMSET STAR_OP param_field; \r\n";
}
const std::string kFields =
    "#if defined(BLMSIM_DLL) \r\n"
    "#include \"blmdll5.h\" \r\n"
    "#else \r\n"
    "    param_field = parameter+1; \r\n"
    "    signal_field = (LPDOUBLE)(*parameter); \r\n"
    "#endif \r\n";
const std::string kSources =
    "    /* ################################################## */\r\n"
    "    /*   Aufruf der Quellen;                              */\r\n"
    "    /* ################################################## */\r\n";
const std::string kModels =
    "    /* ################################################## */\r\n"
    "    /*   Aufruf der Simulations-Modelle;                  */\r\n"
    "    /* ################################################## */\r\n";
const std::string kSinks =
    "    /* ################################################## */\r\n"
    "    /*   Aufruf der Senken;                               */\r\n"
    "    /* ################################################## */\r\n";
std::string Guard(int i) {
  return "#ifndef IGN_ABTAST\r\n"
         "    if ((Simulationsschritt % (STAR_OP(param_field + " + std::to_string(i) +
         "))->par.Abtastvielfaches) == 0)\r\n"
         "#endif\r\n";
}
const std::string kTail = "    return; \r\n} \r\n";

struct Generated {
  int ok = 0;
  GeneratedSource g;
};
Generated Generate(const Layout& layout, const std::string& name) {
  Generated r;
  TranslatorState state;
  r.ok = s_translate(layout, /*makro=*/true, state);
  if (r.ok) r.g = m_generate_source(state, name);
  return r;
}

// Sources, a model and a sink inside a macro without input symbols (a source macro has one
// output): SPRUNG 10 -> PT1 20 -> output symbol 30; a second source IMPULS 50 feeds the sink
// SENKE 40.
void SourceMakro(DrawingBuilder& d) {
  d.Block(10, "SPRUNG", 0, 1);
  d.Block(20, "PT1", 1, 1);
  d.Symbol(30, SYM_OUTPUT, 1);
  d.Block(40, "SENKE", 1, 0);
  d.Block(50, "IMPULS", 0, 1);
  d.Line(70, 11, 21);
  d.Line(71, 22, 31);
  d.Line(72, 51, 41);
}

// Three input symbols -> MIMO 40 (three inputs, three outputs) -> three output symbols.
void ManySignals(DrawingBuilder& d) {
  for (int k = 0; k < 3; ++k) d.Symbol(static_cast<uint16_t>(10 + 2 * k), SYM_INPUT, static_cast<uint8_t>(k + 1));
  d.Block(40, "MIMO", 3, 3);
  for (int k = 0; k < 3; ++k) d.Symbol(static_cast<uint16_t>(60 + 2 * k), SYM_OUTPUT, static_cast<uint8_t>(k + 1));
  for (int k = 0; k < 3; ++k) {
    d.Line(static_cast<uint16_t>(80 + k), static_cast<uint16_t>(11 + 2 * k), static_cast<uint16_t>(41 + k));
    d.Line(static_cast<uint16_t>(90 + k), static_cast<uint16_t>(44 + k), static_cast<uint16_t>(61 + 2 * k));
  }
}

struct TextCase {
  const char* what;
  const char* name;
  std::function<void(DrawingBuilder&)> draw;
  std::string want;
  size_t records;
};

TEST(MakroSource, TextOfTheMacroFunction) {
  const std::vector<TextCase> cases = {
      {"inputs and an output: one copy line per input symbol, then the block, then the output",
       "SUMME", testdraw::TwoInputMakro,
       Head("SUMME") + Headline("void  SUMME____(parameter, i1, i2, o1)", "LPDOUBLE i1, i2, o1;") +
           "    void  ADD_BLM(); \r\n" + kFields +
           "    *(signal_field+0) = *i1; \r\n\r\n"
           "    *(signal_field+1) = *i2; \r\n\r\n" +
           kSources + kModels + Guard(0) +
           "        ADD_BLM((STAR_OP(param_field+0)),(signal_field+0),(signal_field+1),(signal_field+2));\r\n" +
           kSinks + "    *o1 = *(signal_field+2); \r\n\r\n" + kTail,
       4},
      {"a source macro: outputs only, sources and a sink with their guards",
       "QUELLE", SourceMakro,
       Head("QUELLE") + Headline("void  QUELLE___(parameter, o1)", "LPDOUBLE o1;") +
           "    void  SPRUNG_BLM(); \r\n"
           "    void  PT1_BLM(); \r\n"
           "    void  SENKE_BLM(); \r\n"
           "    void  IMPULS_BLM(); \r\n" +
           kFields + kSources + Guard(0) +
           "        SPRUNG_BLM((STAR_OP(param_field+0)),(signal_field+0));\r\n"
           "    \r\n\r\n" +
           Guard(3) +
           "        IMPULS_BLM((STAR_OP(param_field+3)),(signal_field+2));\r\n"
           "    \r\n\r\n" +
           kModels + Guard(1) + "        PT1_BLM((STAR_OP(param_field+1)),(signal_field+0),(signal_field+1));\r\n" +
           kSinks + Guard(2) +
           "        SENKE_BLM((STAR_OP(param_field+2)),(signal_field+2));\r\n"
           "    \r\n\r\n"
           "    *o1 = *(signal_field+1); \r\n\r\n" +
           kTail,
       5},
      {"six signals of one block stay on one line", "MIMO", ManySignals,
       Head("MIMO") +
           Headline("void  MIMO_____(parameter, i1, i2, i3, o1, o2, o3)", "LPDOUBLE i1, i2, i3, o1, o2, o3;") +
           "    void  MIMO_BLM(); \r\n" + kFields +
           "    *(signal_field+0) = *i1; \r\n\r\n"
           "    *(signal_field+1) = *i2; \r\n\r\n"
           "    *(signal_field+2) = *i3; \r\n\r\n" +
           kSources + kModels + Guard(0) +
           "        MIMO_BLM((STAR_OP(param_field+0)),(signal_field+0),(signal_field+1),(signal_field+2),"
           "(signal_field+3),(signal_field+4),(signal_field+5));\r\n" +
           kSinks +
           "    *o1 = *(signal_field+3); \r\n\r\n"
           "    *o2 = *(signal_field+4); \r\n\r\n"
           "    *o3 = *(signal_field+5); \r\n\r\n" +
           kTail,
       7},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedResponder responder;
    DrawingBuilder d;
    c.draw(d);
    Generated r = Generate(d.layout, c.name);
    ASSERT_EQ(r.ok, 1) << (responder.boxes.empty() ? "" : responder.boxes[0].text);
    EXPECT_EQ(r.g.text, c.want);
    EXPECT_EQ(r.g.simTable.records.size(), c.records);
    EXPECT_TRUE(responder.boxes.empty());
  }
}

TEST(MakroSource, AMacroCallInsideAMacroHasNeitherZeroingNorAlternative) {
  ScriptedResponder responder;
  TranslatorState state;
  DrawingBuilder d;
  testdraw::TwoInputMakro(d);
  ASSERT_EQ(s_translate(d.layout, true, state), 1);
  // The element becomes a macro call of the same shape (a macro drawing that holds macros is
  // refused before translation; the call text is still the generator's).
  state.elements[0].typ |= ELT_MAKRO;
  SetFieldText(state.elements[0].name, "INNER");
  std::string out;
  SimTable table;
  m_construct_makro_call(out, table, state, 0);
  EXPECT_EQ(out, "    INNER____((STAR_OP(param_field+0)),(signal_field+0),(signal_field+1),(signal_field+2)); \r\n\r\n");
  ASSERT_EQ(table.records.size(), 1u);
  EXPECT_EQ(table.records[0].Typ, SIMTAB_MAKRO);
  EXPECT_STREQ(table.records[0].name, "INNER____");
}

// Hand-written bytes of the tables of the macro SUMME (testdraw::TwoInputMakro).
std::string Name(const char* text, size_t width) {
  std::string s(text);
  s.resize(width, '\0');
  return s;
}
std::string U16(int v) { return std::string{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)}; }
std::string I32(int32_t v) { return U16(v & 0xffff) + U16((v >> 16) & 0xffff); }
std::string SimRecord(const char* name, int typ, int par, std::vector<int> in, std::vector<int> out) {
  std::string r = Name(name, 13) + static_cast<char>(typ) + U16(par) + static_cast<char>(in.size()) +
                  static_cast<char>(out.size());
  for (int s : in) r += U16(s);
  for (int s : out) r += U16(s);
  return r;
}

// The simulator hands a macro's k-th argument to its k-th MAKROIN (MAKROOUT) record, so the
// records go by symbol number even where the identifiers run the other way; the copy lines name
// their arguments and keep the identifiers' order.
TEST(MakroSource, SymbolRecordsGoBySymbolNumber) {
  ScriptedResponder responder;
  DrawingBuilder d;
  d.Symbol(10, SYM_INPUT, 2);
  d.Symbol(12, SYM_INPUT, 1);
  d.Block(20, "DUO", 2, 2);
  d.Symbol(30, SYM_OUTPUT, 2);
  d.Symbol(32, SYM_OUTPUT, 1);
  d.Line(40, 13, 21);
  d.Line(41, 11, 22);
  d.Line(42, 23, 33);
  d.Line(43, 24, 31);
  Generated r = Generate(d.layout, "DUO");
  ASSERT_EQ(r.ok, 1);
  // Signals: node 11 (symbol 10) 0, node 13 (symbol 12) 1, DUO's outputs 23 and 24: 2 and 3.
  EXPECT_NE(r.g.text.find("    *(signal_field+0) = *i2; \r\n\r\n    *(signal_field+1) = *i1; \r\n\r\n"),
            std::string::npos)
      << r.g.text;
  EXPECT_NE(r.g.text.find("    *o2 = *(signal_field+3); \r\n\r\n    *o1 = *(signal_field+2); \r\n\r\n"),
            std::string::npos)
      << r.g.text;
  const std::vector<SimTabElement>& rec = r.g.simTable.records;
  ASSERT_EQ(rec.size(), 5u);
  EXPECT_EQ(rec[0].Typ, SIMTAB_MAKROIN);
  EXPECT_EQ(rec[0].in, std::vector<int16_t>{1});
  EXPECT_EQ(rec[1].in, std::vector<int16_t>{0});
  EXPECT_EQ(rec[3].Typ, SIMTAB_MAKROOUT);
  EXPECT_EQ(rec[3].out, std::vector<int16_t>{2});
  EXPECT_EQ(rec[4].out, std::vector<int16_t>{3});
}

class MakroControl : public ::testing::Test {
 protected:
  platform::TempDir tmp{"makrogen"};
  std::string dir = tmp.dir();
  ScriptedResponder responder;
};

TEST_F(MakroControl, WritesTheSourceAndBothTablesInTheMacrosDirectory) {
  DrawingBuilder d;
  testdraw::TwoInputMakro(d);
  ASSERT_EQ(m_control_c(dir, "SUMME", d.layout), 1);
  EXPECT_EQ(platform::ListDirectory(dir), (std::vector<std::string>{"SUMME.MC", "SUMME.MSG", "SUMME.MST"}));
  Generated r = Generate(d.layout, "SUMME");
  EXPECT_EQ(platform::ReadWholeFile(dir + "SUMME.MC").value_or(""), r.g.text);

  std::string mst = std::string("SIMULATIONSTABELLE", 19) + U16(4) + SimRecord("MAKROIN", 0x01, 0, {0}, {}) +
                    SimRecord("MAKROIN", 0x01, 0, {1}, {}) + SimRecord("ADD_BLM", 0x00, 0, {0, 1}, {2}) +
                    SimRecord("MAKROOUT", 0x02, 0, {}, {2});
  EXPECT_EQ(platform::ReadWholeFile(dir + "SUMME.MST").value_or(""), mst);
  // One record, ADD (20): inputs signals 0 and 1, output pin 23 with signal 2.
  std::string msg = std::string("SIGNALTABDATEI", 15) + U16(3) + U16(1) + I32(20) + Name("ADD", 9) + U16(2) + U16(0) +
                    U16(1) + U16(0xffff) + U16(1) + I32(23) + U16(2) + U16(0) + I32(-1) + U16(0) + U16(0);
  EXPECT_EQ(platform::ReadWholeFile(dir + "SUMME.MSG").value_or(""), msg);
  EXPECT_TRUE(responder.boxes.empty());
}

TEST_F(MakroControl, ASourceMacrosTableStartsWithItsSourcesAndEndsWithItsOutputs) {
  DrawingBuilder d;
  SourceMakro(d);
  ASSERT_EQ(m_control_c(dir, "QUELLE", d.layout), 1);
  std::string mst = std::string("SIMULATIONSTABELLE", 19) + U16(5) + SimRecord("SPRUNG_BLM", 0, 0, {}, {0}) +
                    SimRecord("IMPULS_BLM", 0, 3, {}, {2}) + SimRecord("PT1_BLM", 0, 1, {0}, {1}) +
                    SimRecord("SENKE_BLM", 0, 2, {2}, {}) + SimRecord("MAKROOUT", 0x02, 0, {}, {1});
  EXPECT_EQ(platform::ReadWholeFile(dir + "QUELLE.MST").value_or(""), mst);
}

TEST_F(MakroControl, ANameThatIsNoIdentifierOrAFailedCheckWritesNothing) {
  struct Case {
    const char* what;
    const char* name;
    std::function<void(DrawingBuilder&)> draw;
  };
  const Case cases[] = {
      {"macro name with a minus", "PI-1", testdraw::TwoInputMakro},
      {"block name with a blank", "GUT", [](DrawingBuilder& d) {
         testdraw::TwoInputMakro(d);
         SetFieldText(d.layout.hModelFirst->info.ModelName, "A B");
       }},
      {"a layout is not a macro", "LAY", testdraw::LoopWithSink},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    responder.boxes.clear();
    DrawingBuilder d;
    c.draw(d);
    EXPECT_EQ(m_control_c(dir, c.name, d.layout), 0);
    EXPECT_TRUE(platform::ListDirectory(dir).empty());
    EXPECT_FALSE(responder.boxes.empty());
  }
}

TEST_F(MakroControl, AFileThatCannotBeWrittenLeavesTheEarlierSetAsItWas) {
  DrawingBuilder d;
  testdraw::TwoInputMakro(d);
  ASSERT_EQ(m_control_c(dir, "SUMME", d.layout), 1);
  auto before = platform::ReadWholeFile(dir + "SUMME.MC");
  ASSERT_TRUE(platform::DeleteFile(dir + "SUMME.MSG"));
  ASSERT_EQ(::mkdir((dir + "SUMME.MSG").c_str(), 0755), 0);
  SetFieldText(d.layout.hModelFirst->info.ModelName, "SUB");
  EXPECT_EQ(m_control_c(dir, "SUMME", d.layout), 0);
  EXPECT_EQ(platform::ReadWholeFile(dir + "SUMME.MC"), before);
  EXPECT_FALSE(responder.boxes.empty());
  ::rmdir((dir + "SUMME.MSG").c_str());
}

}  // namespace
