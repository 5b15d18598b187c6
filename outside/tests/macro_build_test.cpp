// A layout with two instances of one macro, built in every variant with the macro objects their
// make runs made: a cascade control whose outer and inner controller are both the macro PI
// (P and I of the error added). The engine's block-model run (every block function and macro
// table called in calculation order) is the reference; the modules built with blmsim and simfunc
// run in the engine's compiled mode, the programs print their recorded outputs and the host module
// is stepped through its entries, and every step must give the same signal values, bit for bit.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>

#include "params/formfile.h"
#include "params/parfile.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/progdir.h"
#include "platform/testsupport/scripted_responder.h"
#include "sim/engine.h"
#include "sim/savelist.h"
#include "sim/simtime.h"
#include "platform/testsupport/temp_dir.h"
#include "translator/codegen.h"
#include "translator/makrogen.h"
#include "translator/simtable.h"
#include "translator/tests/drawing_builder.h"
#include "translator/workfiles.h"

namespace {

using testdraw::DrawingBuilder;

constexpr int32_t kSteps = 400;
constexpr double kStep = 0.01;

// The macro PI: input symbol 10 -> P 20 and I 30 -> ADD 40 -> output symbol 50.
void PiMakro(DrawingBuilder& d) {
  d.Symbol(10, SYM_INPUT, 1);
  d.Block(20, "P", 1, 1);
  d.Block(30, "I", 1, 1);
  d.Block(40, "ADD", 2, 1);
  d.Symbol(50, SYM_OUTPUT, 1);
  d.Line(60, 11, 21);
  d.Line(61, 11, 31);
  d.Line(62, 22, 41);
  d.Line(63, 32, 42);
  d.Line(64, 43, 51);
}

// SPRUNG 1 -> SUB 3 -> PI 7 -> SUB 10 -> PI 14 -> PT1 17 (x) -> PT1 20 (y) -> IP_DAU 23; x back
// into SUB 10, y back into SUB 3.
void Kaskade(DrawingBuilder& d, const std::string& makroDir) {
  d.Block(1, "SPRUNG", 0, 1);
  d.Block(3, "SUB", 2, 1);
  d.Makro(7, "PI", 1, 1, makroDir.c_str());
  d.Block(10, "SUB", 2, 1);
  d.Makro(14, "PI", 1, 1, makroDir.c_str());
  d.Block(17, "PT1", 1, 1);
  d.Block(20, "PT1", 1, 1);
  d.Block(23, "IP_DAU", 1, 0);
  d.Line(25, 2, 4);
  d.Line(26, 6, 8);
  d.Line(27, 9, 11);
  d.Line(28, 13, 15);
  d.Line(29, 16, 18);
  d.Line(30, 19, 21);
  d.Line(31, 19, 12);
  d.Line(32, 22, 24);
  d.Line(33, 22, 5);
}

using Fields = std::vector<std::vector<double>>;

class MacroBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    INIT_FILENEW();
    WorkFileHooks work;
    work.openDirectory = [this] { return dir_; };
    SetWorkFileHooks(work);
    prog_ = platform::ProgramDirectory();
    FormFile().FormPath = prog_ + "PANELS.FRM";
    ASSERT_EQ(READFORMTAB(FormFile().FormPath), 0);
    INIT_SIMTIME();
    SimTime().D.value = kSteps * kStep;
    SimTime().W.value = kStep;

    PiMakro(makro_);
    ASSERT_EQ(m_control_c(dir_, "PI", makro_.layout), 1);
    ASSERT_EQ(CREATEDEFPARFILE(dir_ + "PI", false, makro_.layout), 1);
    // P gains 2 and I 0.5 in both instances; the I starts from 0.25.
    char comment[PARCOMMENT_LEN];
    ParTable pars;
    ASSERT_EQ(READPARTAB(dir_ + "PI.MPR", comment, pars), 0);
    ASSERT_EQ(std::string(pars.entries[0].rhd.name), "P");
    ASSERT_TRUE(SetParField(pars.entries[0].Werte.data(), PARWERT_LEN, "2"));
    ASSERT_EQ(std::string(pars.entries[1].rhd.name), "I");
    ASSERT_TRUE(SetParField(pars.entries[1].Werte.data(), PARWERT_LEN, "0.5"));
    ASSERT_TRUE(SetParField(pars.entries[1].Werte.data() + PARWERT_LEN, PARWERT_LEN, "0.25"));
    ASSERT_EQ(WRITEPARTAB(dir_ + "PI.MPR", comment, pars), 1);

    Kaskade(layout_, dir_);
    ASSERT_EQ(s_control_c("KASKADE", dir_, layout_.layout), 1);
    ASSERT_EQ(CREATEDEFPARFILE(dir_ + "KASKADE", true, layout_.layout), 1);
    // The program prints both controllers' and both lags' outputs.
    ASSERT_EQ(RewriteSignalSaveFlags(dir_ + "KASKADE.LSG",
                                     [](int32_t node) { return node == 9 || node == 16 || node == 19 || node == 22; }),
              0);

    INIT_FILENEW();
    SETLOADFILENAME("KASKADE", 0);
    SETSAVEWERTENAME("SaveDat");
    SETPARTABEXIST(1);
    SETCHANGEPAR(0);
    SimHooks hooks;
    hooks.getLayout = [this](Layout& out) { out = layout_.layout; };
    SetSimHooks(hooks);
    FreeSelectedNode();
  }
  void TearDown() override {
    StopSim();
    StopSim_dll();
    QueryFreeLibrary();
    SetSimHooks(SimHooks{});
    SetWorkFileHooks(WorkFileHooks{});
  }

  // The layout's signal field after every step of a run in one mode.
  Fields Run(bool compiled) {
    Fields fields;
    EXPECT_EQ(compiled ? StartSimulation_dll() : StartSimulation(), 1);
    if (!SimRunning()) return fields;
    for (int32_t s = 0; s < kSteps; ++s) {
      EXPECT_EQ(compiled ? Schleife_dll(1, 0) : Schleife(1, 0), 1);
      fields.emplace_back(SimSignalField(), SimSignalField() + SimSignalFieldSize());
    }
    if (compiled) StopSim_dll();
    else StopSim();
    // A module stays loaded between runs; the next build replaces its file.
    QueryFreeLibrary();
    return fields;
  }

  int Make(const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"NMK.COM", "/X", "error.dat"};
    args.insert(args.end(), extra.begin(), extra.end());
    platform::ProgramId id = platform::StartProgram(prog_ + "NMK.COM", args);
    return id == 0 ? -1 : platform::WaitProgram(id);
  }
  std::string ErrorFile() { return platform::ReadWholeFile(dir_ + "error.dat").value_or(""); }
  std::string LastLine() {
    std::string t = ErrorFile();
    while (!t.empty() && t.back() == '\n') t.pop_back();
    return t.substr(t.rfind('\n') + 1);
  }

  platform::TempDir tmp_{"macrobuild"};
  std::string dir_ = tmp_.dir();
  std::string prog_;
  DrawingBuilder makro_, layout_;
  platform::ScriptedResponder boxes_;
};

TEST_F(MacroBuildTest, EveryVariantComputesWhatTheBlockModelRunComputes) {
  Fields want = Run(false);
  ASSERT_EQ(want.size(), static_cast<size_t>(kSteps));
  SignalTable sig;
  ASSERT_EQ(ReadSignalTableFile(dir_ + "KASKADE.LSG", sig), 0);
  // The signals of the outputs the program prints: PI 7, PI 14, PT1 17, PT1 20 (element order).
  std::vector<int> printed;
  for (const SignalTabElement& e : sig.elements)
    for (const SignalTabOutput& o : e.output)
      if (o.save) printed.push_back(o.sig_ind);
  ASSERT_EQ(printed.size(), 4u);
  // The run is not trivial: both controllers act and the outer lag moves.
  EXPECT_NE(want[10][printed[0]], want[300][printed[0]]);
  EXPECT_NE(want[10][printed[1]], want[300][printed[1]]);
  EXPECT_NE(want[50][printed[3]], want[350][printed[3]]);

  struct Variant {
    const char* makro;
    const char* layout;
    bool program;
  };
  for (const Variant& v : {Variant{"makboj.nmk", "blmsim.nmk", false}, Variant{"makfoj.nmk", "simfunc.nmk", false},
                           Variant{"makdoj.nmk", "dosexe.nmk", true}, Variant{"makeoj.nmk", "targoexe.nmk", true}}) {
    SCOPED_TRACE(v.layout);
    ASSERT_EQ(Make({"Mak=" + dir_ + "PI", "/F", v.makro}), 0) << ErrorFile();
    EXPECT_EQ(LastLine(), "NMK: built " + dir_ + "PI.OBJ");
    ASSERT_EQ(Make({"Sim=" + dir_ + "KASKADE", "ParFileExt=.LPR", "/F", v.layout}), 0) << ErrorFile();
    if (!v.program) {
      Fields got = Run(true);
      ASSERT_EQ(got.size(), want.size());
      for (int32_t s = 0; s < kSteps; ++s)
        ASSERT_EQ(std::memcmp(got[s].data(), want[s].data(), want[s].size() * sizeof(double)), 0) << "step " << s;
      continue;
    }
    platform::StartOptions opt;
    opt.outputFile = dir_ + "out.csv";
    platform::DeleteFile(opt.outputFile);
    platform::ProgramId id =
        platform::StartProgram(dir_ + "KASKADE.EXE", {"KASKADE.EXE", std::to_string(kSteps * kStep), std::to_string(kStep)}, opt);
    ASSERT_NE(id, 0);
    ASSERT_EQ(platform::WaitProgram(id), 0);
    std::istringstream lines(platform::ReadWholeFile(dir_ + "out.csv").value_or(""));
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "t,PI_7.1,PI_14.1,PT1_17.1,PT1_20.1");
    int32_t step = 0;
    while (std::getline(lines, line)) {
      ASSERT_LT(step, kSteps);
      double t, v1, v2, v3, v4;
      ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%lf,%lf,%lf", &t, &v1, &v2, &v3, &v4), 5) << line;
      const std::vector<double>& f = want[step];
      EXPECT_TRUE(v1 == f[printed[0]] && v2 == f[printed[1]] && v3 == f[printed[2]] && v4 == f[printed[3]])
          << "step " << step << ": " << line;
      ++step;
    }
    EXPECT_EQ(step, kSteps);
  }

  // The module for an outside host, with the macro objects of the builds with linked code.
  ASSERT_EQ(Make({"Mak=" + dir_ + "PI", "/F", "makfoj.nmk"}), 0) << ErrorFile();
  ASSERT_EQ(Make({"Sim=" + dir_ + "KASKADE", "ParFileExt=.LPR", "/F", "hostsim.nmk"}), 0) << ErrorFile();
  void* m = dlopen((dir_ + "KASKADE.DLL").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(m, nullptr) << dlerror();
  auto init = reinterpret_cast<void* (*)(double)>(dlsym(m, "KASKADEInit"));
  auto execute = reinterpret_cast<int (*)(long)>(dlsym(m, "KASKADEExecute"));
  auto clean = reinterpret_cast<void (*)()>(dlsym(m, "KASKADEClean"));
  ASSERT_TRUE(init && execute && clean);
  auto* field = static_cast<double*>(init(kStep));
  ASSERT_NE(field, nullptr);
  for (int32_t s = 0; s < kSteps; ++s) {
    ASSERT_EQ(execute(1), 0);
    ASSERT_EQ(std::memcmp(field, want[s].data(), want[s].size() * sizeof(double)), 0) << "step " << s;
  }
  clean();
  dlclose(m);
  EXPECT_TRUE(boxes_.boxes.empty()) << boxes_.boxes[0].caption << ": " << boxes_.boxes[0].text;
}

// A macro whose input symbols' identifiers run against their numbers: argument 1 is still
// symbol 1 in both modes. DIFF computes input 1 minus input 2; the layout feeds it a step (1)
// and a triangle (2).
TEST_F(MacroBuildTest, MacroArgumentsMeetTheirSymbolsByNumberInBothModes) {
  DrawingBuilder diff;
  diff.Symbol(10, SYM_INPUT, 2);
  diff.Symbol(12, SYM_INPUT, 1);
  diff.Block(20, "SUB", 2, 1);
  diff.Symbol(30, SYM_OUTPUT, 1);
  diff.Line(40, 13, 21);
  diff.Line(41, 11, 22);
  diff.Line(42, 23, 31);
  ASSERT_EQ(m_control_c(dir_, "DIFF", diff.layout), 1);
  ASSERT_EQ(CREATEDEFPARFILE(dir_ + "DIFF", false, diff.layout), 1);
  DrawingBuilder lay;
  lay.Block(1, "SPRUNG", 0, 1);
  lay.Makro(3, "DIFF", 2, 1, dir_.c_str());
  lay.Block(7, "DREIECK", 0, 1);
  lay.Block(9, "IP_DAU", 1, 0);
  lay.Line(11, 2, 4);
  lay.Line(12, 8, 5);
  lay.Line(13, 6, 10);
  ASSERT_EQ(s_control_c("DIFFLAY", dir_, lay.layout), 1);
  ASSERT_EQ(CREATEDEFPARFILE(dir_ + "DIFFLAY", true, lay.layout), 1);
  SETLOADFILENAME("DIFFLAY", 0);
  SETPARTABEXIST(1);
  SETCHANGEPAR(0);
  SimHooks hooks;
  hooks.getLayout = [&lay](Layout& out) { out = lay.layout; };
  SetSimHooks(hooks);

  SignalTable sig;
  ASSERT_EQ(ReadSignalTableFile(dir_ + "DIFFLAY.LSG", sig), 0);
  ASSERT_EQ(sig.elements.size(), 4u);
  const int step = sig.elements[0].output[0].sig_ind, out = sig.elements[1].output[0].sig_ind,
            triangle = sig.elements[2].output[0].sig_ind;
  Fields want = Run(false);
  ASSERT_EQ(want.size(), static_cast<size_t>(kSteps));
  for (int32_t s = 0; s < kSteps; ++s)
    ASSERT_EQ(want[s][out], want[s][step] - want[s][triangle]) << "step " << s;
  EXPECT_NE(want[25][triangle], 0.0);

  ASSERT_EQ(Make({"Mak=" + dir_ + "DIFF", "/F", "makboj.nmk"}), 0) << ErrorFile();
  ASSERT_EQ(Make({"Sim=" + dir_ + "DIFFLAY", "/F", "blmsim.nmk"}), 0) << ErrorFile();
  Fields got = Run(true);
  ASSERT_EQ(got.size(), want.size());
  for (int32_t s = 0; s < kSteps; ++s) ASSERT_EQ(got[s], want[s]) << "step " << s;
}

TEST_F(MacroBuildTest, AMacroObjectOfAnotherKindOfBuildIsNeverLinkedIn) {
  struct Case {
    const char* makro;
    const char* layout;
    const char* needed;
  };
  for (const Case& c : {Case{"makfoj.nmk", "blmsim.nmk", "makboj.nmk"}, Case{"makboj.nmk", "simfunc.nmk", "makfoj.nmk"},
                        Case{"makboj.nmk", "dosexe.nmk", "makdoj.nmk"}}) {
    SCOPED_TRACE(c.layout);
    ASSERT_EQ(Make({"Mak=" + dir_ + "PI", "/F", c.makro}), 0) << ErrorFile();
    EXPECT_EQ(Make({"Sim=" + dir_ + "KASKADE", "ParFileExt=.LPR", "/F", c.layout}), 1);
    EXPECT_NE(LastLine().find("PI.OBJ was made for another kind of build; make the macro again with " +
                              std::string(c.needed)),
              std::string::npos)
        << LastLine();
    EXPECT_FALSE(platform::FileExists(dir_ + "KASKADE.DLL"));
    EXPECT_FALSE(platform::FileExists(dir_ + "KASKADE.EXE"));
  }
  // An object made before the macro was translated again is not linked either: it was written
  // for signal fields of another shape. Made again, it is.
  ASSERT_EQ(Make({"Mak=" + dir_ + "PI", "/F", "makboj.nmk"}), 0) << ErrorFile();
  DrawingBuilder changed;
  PiMakro(changed);
  changed.Block(70, "PT1", 1, 1);
  changed.layout.hLineLast->info.hEndPin = changed.Pin(71);  // ADD -> PT1 instead of the symbol
  changed.Pin(71)->info.hIn = changed.layout.hLineLast;
  changed.Pin(51)->info.hIn = nullptr;
  changed.Line(65, 72, 51);
  ASSERT_EQ(m_control_c(dir_, "PI", changed.layout), 1);
  ASSERT_EQ(CREATEDEFPARFILE(dir_ + "PI", false, changed.layout), 1);
  EXPECT_EQ(Make({"Sim=" + dir_ + "KASKADE", "/F", "blmsim.nmk"}), 1);
  EXPECT_NE(LastLine().find("PI.OBJ was made from another translation of the macro; make the macro again with makboj.nmk"),
            std::string::npos)
      << LastLine();
  ASSERT_EQ(Make({"Mak=" + dir_ + "PI", "/F", "makboj.nmk"}), 0) << ErrorFile();
  EXPECT_EQ(Make({"Sim=" + dir_ + "KASKADE", "/F", "blmsim.nmk"}), 0) << ErrorFile();
  ASSERT_TRUE(platform::DeleteFile(dir_ + "KASKADE.DLL"));

  // Without its object the layout is not built either.
  ASSERT_TRUE(platform::DeleteFile(dir_ + "PI.OBJ"));
  EXPECT_EQ(Make({"Sim=" + dir_ + "KASKADE", "/F", "blmsim.nmk"}), 1);
  EXPECT_NE(LastLine().find("macro object missing: " + dir_ + "PI.OBJ; make the macro with makboj.nmk"), std::string::npos)
      << LastLine();
  EXPECT_EQ(Make({"Sim=" + dir_ + "KASKADE", "ParFileExt=.LPR", "/F", "dosexe.nmk"}), 1);
  EXPECT_NE(LastLine().find("macro object missing: " + dir_ + "PI.OBJ; make the macro with makdoj.nmk"), std::string::npos)
      << LastLine();
}

// The macro translated again after its symbols changed: the layout's objects of it still have one
// input and one output. Neither a build of the layout nor its block-model run goes ahead; each
// names the macro.
TEST_F(MacroBuildTest, AMacroWhoseSymbolsChangedIsNeitherBuiltIntoTheLayoutNorSimulated) {
  struct Case {
    const char* what;
    void (*draw)(DrawingBuilder&);
    const char* counts;
  } cases[] = {
      {"two inputs",
       [](DrawingBuilder& d) {
         d.Symbol(10, SYM_INPUT, 1);
         d.Symbol(12, SYM_INPUT, 2);
         d.Block(20, "ADD", 2, 1);
         d.Symbol(30, SYM_OUTPUT, 1);
         d.Line(40, 11, 21);
         d.Line(41, 13, 22);
         d.Line(42, 23, 31);
       },
       "has 2 inputs and 1 outputs, its object in the layout 1 and 1"},
      {"a source",
       [](DrawingBuilder& d) {
         d.Block(20, "SPRUNG", 0, 1);
         d.Symbol(30, SYM_OUTPUT, 1);
         d.Line(40, 21, 31);
       },
       "has 0 inputs and 1 outputs, its object in the layout 1 and 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawingBuilder changed;
    c.draw(changed);
    ASSERT_EQ(m_control_c(dir_, "PI", changed.layout), 1);
    ASSERT_EQ(CREATEDEFPARFILE(dir_ + "PI", false, changed.layout), 1);
    const std::string why = "the macro " + dir_ + "PI.MAK " + c.counts + "; translate the macro and place it in the layout again";
    for (const char* makro : {"makboj.nmk", "makdoj.nmk"}) {
      const bool blmsim = std::string(makro) == "makboj.nmk";
      SCOPED_TRACE(makro);
      ASSERT_EQ(Make({"Mak=" + dir_ + "PI", "/F", makro}), 0) << ErrorFile();
      EXPECT_EQ(Make({"Sim=" + dir_ + "KASKADE", "ParFileExt=.LPR", "/F", blmsim ? "blmsim.nmk" : "dosexe.nmk"}), 1);
      EXPECT_NE(LastLine().find(why), std::string::npos) << LastLine();
      EXPECT_FALSE(platform::FileExists(dir_ + (blmsim ? "KASKADE.DLL" : "KASKADE.EXE")));
    }
    boxes_.boxes.clear();
    EXPECT_EQ(StartSimulation(), 0);
    EXPECT_FALSE(SimRunning());
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].caption, "ZEDRIX  - 348");
    EXPECT_NE(boxes_.boxes[0].text.find(dir_ + "PI.MAK"), std::string::npos) << boxes_.boxes[0].text;
  }
}

// A build that compiles in a numbered set finds the layout's macros in that set: the default set
// need not be there.
TEST_F(MacroBuildTest, ABuildWithANumberedSetNeedsNoDefaultSet) {
  auto set = platform::ReadWholeFile(dir_ + "KASKADE.LPR");
  ASSERT_TRUE(set);
  ASSERT_TRUE(platform::WriteFileAtomically(dir_ + "KASKADE.L01", *set));
  ASSERT_TRUE(platform::DeleteFile(dir_ + "KASKADE.LPR"));
  ASSERT_EQ(Make({"Mak=" + dir_ + "PI", "/F", "makdoj.nmk"}), 0) << ErrorFile();
  EXPECT_EQ(Make({"Sim=" + dir_ + "KASKADE", "ParFileExt=.L01", "/F", "dosexe.nmk"}), 0) << ErrorFile();
  EXPECT_TRUE(platform::FileExists(dir_ + "KASKADE.EXE"));
}

// A module runs with the parameter tables its layout and macros had when it was built. After the
// layout or one of its macros is translated again, the module is not run but reported as out of
// date; built again, it runs.
TEST_F(MacroBuildTest, AModuleOlderThanATranslationIsNotRun) {
  struct Case {
    const char* what;
    std::function<void()> translateAgain;
    const char* named;
  } cases[] = {
      {"the macro", [this] { ASSERT_EQ(m_control_c(dir_, "PI", makro_.layout), 1); }, "KASKADE.DLL"},
      {"the layout", [this] { ASSERT_EQ(s_control_c("KASKADE", dir_, layout_.layout), 1); }, "KASKADE.DLL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_.boxes.clear();
    ASSERT_EQ(Make({"Mak=" + dir_ + "PI", "/F", "makboj.nmk"}), 0) << ErrorFile();
    ASSERT_EQ(Make({"Sim=" + dir_ + "KASKADE", "/F", "blmsim.nmk"}), 0) << ErrorFile();
    SETDLLSIMCODE(1);
    c.translateAgain();
    EXPECT_EQ(StartSimulation_dll(), 0);
    EXPECT_FALSE(SimRunning());
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].caption, "ZEDRIX  - 349");
    EXPECT_NE(boxes_.boxes[0].text.find(dir_ + c.named), std::string::npos) << boxes_.boxes[0].text;
    EXPECT_EQ(ISDLLSIMCODE(), 0);

    ASSERT_EQ(Make({"Mak=" + dir_ + "PI", "/F", "makboj.nmk"}), 0) << ErrorFile();
    ASSERT_EQ(Make({"Sim=" + dir_ + "KASKADE", "/F", "blmsim.nmk"}), 0) << ErrorFile();
    EXPECT_EQ(Run(true).size(), static_cast<size_t>(kSteps));
    EXPECT_EQ(boxes_.boxes.size(), 1u);
  }
}

}  // namespace
