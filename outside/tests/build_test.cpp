// The make tool end to end: a layout with blocks of every shipped library is translated, its
// default parameter set written, and every variant built with NMK.COM. A harness then runs the
// block functions of the libraries directly in the calculation order (as the simulator does) and
// the built modules and program, and compares the signal fields step by step.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "blm.h"
#include "params/formfile.h"
#include "params/parfile.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/progdir.h"
#include "platform/testsupport/scripted_responder.h"
#include "translator/codegen.h"
#include "translator/simtable.h"
#include "translator/tests/drawing_builder.h"

namespace {

// These tests translate one layout per suite, set its parameters and saved outputs, and leave its
// tables in a temporary directory that each test builds from. Reference reads those tables back
// and calls the block functions step by step, recording the whole signal field after every step.
// The tests then run NMK.COM with different make files and compare what the built module or
// program yields with that recording, without tolerance. Further tests cover failed builds, links
// in the way, the error file and sampling texts. The tests share the directory and its ALLE files,
// so a test that changes them removes or replaces its traces.
const char* const kLibraries[] = {"BLOCKSET.DLL", "QUELLEN.DLL", "SHAPERS.DLL", "LOGIK.DLL"};
constexpr int kSteps = 300;
constexpr double kStep = 0.01;

struct Catch {
  BlmCatchPoint base;
};
void NoAbort(BlmCatchPoint*, int) {}

// The simulator's table for one run: the records of the set with their doubles, the signal field
// with the start values (as the simulator reads them).
struct RunTable {
  // The vectors own the memory that sets and tab point into, so the table must stay in place and
  // keep its sizes while a block or module uses it.
  std::vector<std::vector<double>> values;
  std::vector<PARAMSET> sets;
  std::vector<double> field;
  PARTAB tab{};
};
// Expects pars.entries and sig.elements in the same order: entry i holds the texts and element i
// the signal numbers of one block.
void BuildTable(const ParTable& pars, const SignalTable& sig, RunTable& t) {
  // The outer vectors get their full size before any address is taken; growing them later would
  // leave lpParamWert and lpParamSetTab pointing at freed memory.
  t.values.resize(pars.entries.size());
  t.sets.resize(pars.entries.size());
  t.field.assign(sig.signalCount, 0.0);
  for (size_t i = 0; i < pars.entries.size(); ++i) {
    const ParSetEntry& e = pars.entries[i];
    for (size_t k = 0; k < e.rhd.pcnt; ++k) {
      std::string text(ParWertAt(e.Werte, k));
      double v = 0;
      EXPECT_EQ(STRINGTODOUBLE(v, text), 1) << text;
      t.values[i].push_back(v);
    }
    // The extra zero gives a block without parameters a readable address too, since data() of an
    // empty vector may be null.
    t.values[i].push_back(0.0);
    t.sets[i].rhd = e.rhd;
    // Text "2" becomes 2, while text without a leading number becomes 0. Reference divides by this
    // value, so the sets it uses need a multiple other than 0.
    t.sets[i].par.Abtastvielfaches = static_cast<int32_t>(std::strtol(e.AbtastText, nullptr, 10));
    t.sets[i].par.lpParamWert = t.values[i].data();
    // Both counts bound the loop, so neither the record nor the element is read past its inputs.
    // Inputs that share a signal write to the same slot, and the last one in table order sets its
    // start value.
    for (size_t j = 0; j < e.rhd.icnt && j < sig.elements[i].input.size(); ++j) {
      std::string text(ParWertAt(e.InWerte, j));
      double v = 0;
      EXPECT_EQ(STRINGTODOUBLE(v, text), 1) << text;
      t.field[sig.elements[i].input[j]] = v;
    }
  }
  t.tab.tcbl.kcnt = static_cast<uint16_t>(t.sets.size());
  t.tab.lpParamSetTab = t.sets.data();
  t.tab.lpSignalTab = t.field.data();
}

class BuildTest : public ::testing::Test {
 public:
  // Runs once for the whole suite. The ASSERT macros leave only this function, so a step that
  // fails here skips the steps after it.
  static void SetUpTestSuite() {
    progDir = platform::ProgramDirectory();
    // Blanks, quotes and a dollar sign in the directory name make each build show that paths
    // survive unchanged on their way through the make tool.
    char tmpl[] = "/tmp/tessel nmk \"q\" $x-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = std::string(tmpl) + "/";
    platform::ScriptedResponder responder;
    FormFile().FormPath = progDir + "PANELS.FRM";
    ASSERT_EQ(READFORMTAB(FormFile().FormPath), 0);
    testdraw::DrawingBuilder d;
    testdraw::LibraryChain(d);
    ASSERT_EQ(s_control_c(kName, dir, d.layout), 1);
    ASSERT_EQ(CREATEDEFPARFILE(dir + kName, true, d.layout), 1);
    // MULT's free input starts at 2.5; PT1 (index 3) is computed every second step only.
    char comment[PARCOMMENT_LEN];
    ParTable pars;
    ASSERT_EQ(READPARTAB(dir + kName + ".LPR", comment, pars), 0);
    ASSERT_EQ(std::string(pars.entries[8].rhd.name), "MULT");
    // Each input text takes PARWERT_LEN bytes, so this offset reaches the second input; the first
    // one is fed by PT1.
    SetParField(pars.entries[8].InWerte.data() + PARWERT_LEN, PARWERT_LEN, "2.5");
    ASSERT_EQ(std::string(pars.entries[3].rhd.name), "PT1");
    // With the multiple 2, PT1 is computed in steps 0, 2, 4 and so on and holds its output in
    // between, so a build that ignored the multiple would differ in the odd steps.
    SetParField(pars.entries[3].AbtastText, PARABTAST_LEN, "2");
    ASSERT_EQ(WRITEPARTAB(dir + kName + ".LPR", comment, pars), 1);
    // The program prints PT1's and MULT's outputs.
    ASSERT_EQ(RewriteSignalSaveFlags(dir + kName + ".LSG", [](int32_t node) { return node == 32 || node == 83; }), 0);
    ASSERT_TRUE(responder.boxes.empty());
  }
  static void TearDownTestSuite() {
    // rmdir removes only an empty directory, so the files go first. A test that makes a
    // subdirectory has to remove it itself.
    for (const std::string& n : platform::ListDirectory(dir)) platform::DeleteFile(dir + n);
    ::rmdir(dir.c_str());
  }

  // Runs NMK.COM; its exit status.
  static int Make(const std::vector<std::string>& extra) {
    // The first entry is the program's own name. error.dat is given without a directory, and the
    // tests find it beside the files named by Sim=.
    std::vector<std::string> args = {"NMK.COM", "/X", "error.dat"};
    args.insert(args.end(), extra.begin(), extra.end());
    platform::ProgramId id = platform::StartProgram(progDir + "NMK.COM", args);
    // The value -1 keeps a tool that did not start apart from the exit statuses 0, 1 and 2 the
    // tests expect.
    if (id == 0) return -1;
    return platform::WaitProgram(id);
  }
  static std::string ErrorFile() {
    auto t = platform::ReadWholeFile(dir + "error.dat");
    return t ? *t : std::string();
  }
  // Returns through references because the ASSERT macros need a void function.
  static void Tables(ParTable& pars, SignalTable& sig, SimTable& sim) {
    char comment[PARCOMMENT_LEN];
    auto bytes = platform::ReadWholeFile(dir + kName + ".LPR");
    ASSERT_TRUE(bytes);
    ASSERT_EQ(DecodeParFile(*bytes, comment, pars), 0);
    ASSERT_EQ(ReadSignalTableFile(dir + kName + ".LSG", sig), 0);
    ASSERT_EQ(ReadSimTableFile(dir + kName + ".LST", sim), 0);
  }

  // The signal field after every step, computed by calling the block functions directly.
  static std::vector<std::vector<double>> Reference() {
    ParTable pars;
    SignalTable sig;
    SimTable sim;
    Tables(pars, sig, sim);
    RunTable t;
    BuildTable(pars, sig, t);
    std::vector<void*> libs;
    // RTLD_LOCAL keeps the libraries' symbols apart. They all export InitSimDll and InitSimStep,
    // so these are looked up through each library's own handle.
    for (const char* l : kLibraries) libs.push_back(dlopen((progDir + l).c_str(), RTLD_NOW | RTLD_LOCAL));
    void* rt = dlopen((progDir + "BLOCKRT.DLL").c_str(), RTLD_NOW | RTLD_LOCAL);
    Catch c{{NoAbort}};
    // Every library gets the same table and catch point. Both are locals of this function and
    // outlive the block calls below.
    for (void* h : libs) {
      EXPECT_NE(h, nullptr);
      reinterpret_cast<BlmInitSimDllFunc>(dlsym(h, "InitSimDll"))(nullptr, &t.tab, kStep, &c.base, dir.c_str(), kName);
      reinterpret_cast<void (*)(BlmHost*, PARTAB*, double, BlmCatchPoint*)>(dlsym(rt, "INITHELPDLL"))(nullptr, &t.tab,
                                                                                                   kStep, &c.base);
    }
    // Bound once: a name is looked up in the libraries after the first, then in the first.
    struct Bound {
      BlmBlockFunc fn;
      PARAMSET* set;
      std::vector<double*> in, out;
    };
    std::vector<Bound> calls;
    for (const SimTabElement& r : sim.records) {
      // The records come in calculation order, and ParIndex leads from a record to its parameter
      // set, so the two tables need not be in the same order.
      Bound b{nullptr, &t.sets[r.ParIndex], {}, {}};
      // With four libraries k % 4 runs 1, 2, 3, 0: QUELLEN, SHAPERS, LOGIK and last BLOCKSET. The
      // search stops at the first hit, so a name found in two libraries binds to the earlier one
      // in this order.
      for (size_t k = 1; k <= libs.size() && !b.fn; ++k)
        b.fn = reinterpret_cast<BlmBlockFunc>(dlsym(libs[k % libs.size()], r.name));
      EXPECT_NE(b.fn, nullptr) << r.name;
      for (int16_t s : r.in) b.in.push_back(&t.field[s]);
      for (int16_t s : r.out) b.out.push_back(&t.field[s]);
      // A null entry closes each pointer list, so a block without inputs or outputs still gets a
      // list of one element.
      b.in.push_back(nullptr);
      b.out.push_back(nullptr);
      calls.push_back(b);
    }
    std::vector<std::vector<double>> fields;
    for (int32_t step = 0; step < kSteps; ++step) {
      // Every library learns the step number before the first block of that step runs.
      for (void* h : libs) reinterpret_cast<BlmInitSimStepFunc>(dlsym(h, "InitSimStep"))(step);
      // The blocks write straight into the shared field, so a later block sees the values of this
      // same step and an earlier one those of the step before. A skipped block leaves its outputs
      // as they were.
      for (Bound& b : calls)
        if (b.fn && step % b.set->par.Abtastvielfaches == 0) b.fn(b.set, b.in.data(), b.out.data());
      // Stores a copy, because the next step overwrites the field.
      fields.push_back(t.field);
    }
    // An address from dlsym holds only while its library is open, so this call comes before the
    // handles are closed.
    reinterpret_cast<void (*)()>(dlsym(rt, "FREEPOINTER"))();
    for (void* h : libs) dlclose(h);
    dlclose(rt);
    return fields;
  }

  // The fields computed by a built module's SimulationFunc; with `simulatorTable` the module gets
  // the simulator's table (blmsim), otherwise only the signal field to compute into.
  static std::vector<std::vector<double>> RunModule(const std::string& path, bool simulatorTable) {
    ParTable pars;
    SignalTable sig;
    SimTable sim;
    Tables(pars, sig, sim);
    RunTable t;
    BuildTable(pars, sig, t);
    // All members but the signal field are zero, so a module run with this table has to bring its
    // parameters along from the build.
    PARTAB fieldOnly{};
    fieldOnly.lpSignalTab = t.field.data();
    std::vector<std::vector<double>> fields;
    void* m = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(m, nullptr) << dlerror();
    if (!m) return fields;
    auto init = reinterpret_cast<BlmInitSimDllFunc>(dlsym(m, "InitSimDll"));
    auto step = reinterpret_cast<BlmSimulationFunc>(dlsym(m, "SimulationFunc"));
    void* rt = dlopen((progDir + "BLOCKRT.DLL").c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_TRUE(init && step && rt);
    if (!init || !step || !rt) return fields;
    Catch c{{NoAbort}};
    PARTAB* tb = simulatorTable ? &t.tab : &fieldOnly;
    init(nullptr, tb, kStep, &c.base, dir.c_str(), kName);
    reinterpret_cast<void (*)(BlmHost*, PARTAB*, double, BlmCatchPoint*)>(dlsym(rt, "INITHELPDLL"))(nullptr, tb, kStep,
                                                                                                 &c.base);
    for (int32_t s = 0; s < kSteps; ++s) {
      step(s);
      // Both tables point to t.field, so this copy holds the module's results in either case.
      fields.push_back(t.field);
    }
    reinterpret_cast<void (*)()>(dlsym(rt, "FREEPOINTER"))();
    dlclose(rt);
    // While a module is open, dlopen on the same path may hand back the loaded one; closing it
    // lets the next build's file be loaded.
    dlclose(m);
    return fields;
  }

  // The host module's entries begin with this name too: ALLE, ALLEInit, ALLEExecute.
  static constexpr const char* kName = "ALLE";
  static std::string progDir, dir;
};
std::string BuildTest::progDir, BuildTest::dir;

TEST_F(BuildTest, ModulesComputeWhatTheBlockFunctionsCompute) {
  std::vector<std::vector<double>> want = Reference();
  ASSERT_EQ(want.size(), static_cast<size_t>(kSteps));
  // The run is not trivial: PT1 rises, the triangle moves.
  EXPECT_NE(want[10][3], want[200][3]);

  for (const char* makefile : {"blmsim.nmk", "simfunc.nmk"}) {
    SCOPED_TRACE(makefile);
    // Without this, the second pass could load the module the first one built and pass without a
    // new product.
    platform::DeleteFile(dir + kName + ".DLL");
    std::vector<std::string> args = {std::string("Sim=") + dir + kName};
    // The blmsim module receives its parameters at run time through the table, so only the other
    // build is told which set to compile in.
    if (std::string(makefile) != "blmsim.nmk") args.push_back("ParFileExt=.LPR");
    args.insert(args.end(), {"/F", makefile});
    ASSERT_EQ(Make(args), 0) << ErrorFile();
    std::vector<std::vector<double>> got = RunModule(dir + kName + ".DLL", std::string(makefile) == "blmsim.nmk");
    ASSERT_EQ(got.size(), want.size());
    // Compares doubles exactly and stops at the first step that differs, since later steps would
    // mostly repeat the same error.
    for (int s = 0; s < kSteps; ++s) ASSERT_EQ(got[s], want[s]) << "step " << s;
  }
}

TEST_F(BuildTest, TheProgramPrintsTheRecordedOutputs) {
  std::vector<std::vector<double>> want = Reference();
  ASSERT_EQ(Make({std::string("Sim=") + dir + kName, "ParFileExt=.LPR", "/F", "dosexe.nmk"}), 0) << ErrorFile();
  platform::StartOptions opt;
  opt.outputFile = dir + "out.csv";
  // The program takes the duration and the step width: 3 / 0.01 gives the 300 rows of kSteps, at
  // times from 0 to about 2.99.
  platform::ProgramId id =
      platform::StartProgram(dir + kName + ".EXE", {"ALLE.EXE", "3", std::to_string(kStep)}, opt);
  ASSERT_NE(id, 0);
  ASSERT_EQ(platform::WaitProgram(id), 0);
  auto csv = platform::ReadWholeFile(dir + "out.csv");
  ASSERT_TRUE(csv);
  std::istringstream lines(*csv);
  std::string line;
  std::getline(lines, line);
  // A column is named by block, block number and output. Pins are numbered on from their block,
  // inputs first: node 32 is PT1_30's output after its one input, node 83 is MULT_80's after two.
  EXPECT_EQ(line, "t,PT1_30.1,MULT_80.1");
  SignalTable sig;
  ASSERT_EQ(ReadSignalTableFile(dir + kName + ".LSG", sig), 0);
  int pt1 = sig.elements[3].output[0].sig_ind, mult = sig.elements[8].output[0].sig_ind;
  int step = 0;
  double t = 0;
  while (std::getline(lines, line)) {
    // Stops before want is indexed past its end if the program prints too many rows; the check
    // after the loop catches too few.
    ASSERT_LT(step, kSteps);
    double a, b, c;
    ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%lf", &a, &b, &c), 3) << line;
    // The expected time is a running sum, which can differ in the last bits from step * kStep, so
    // the program has to add up its time likewise and print enough digits to read back the same
    // double.
    EXPECT_EQ(a, t);
    EXPECT_EQ(b, want[step][pt1]) << step;
    EXPECT_EQ(c, want[step][mult]) << step;
    t += kStep;
    ++step;
  }
  EXPECT_EQ(step, kSteps);
  // MULT's free input kept its start value.
  EXPECT_NE(want[100][pt1], 0.0);
  // Step 100 is a multiple of 2, so PT1 is computed in it, and the exact product shows MULT using
  // PT1's value of this same step.
  EXPECT_EQ(want[100][mult], want[100][pt1] * 2.5);
}

TEST_F(BuildTest, HostModuleOffersItsEntries) {
  std::vector<std::vector<double>> want = Reference();
  ASSERT_EQ(Make({std::string("Sim=") + dir + kName, "ParFileExt=.LPR", "/F", "hostsim.nmk"}), 0) << ErrorFile();
  void* m = dlopen((dir + kName + ".DLL").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(m, nullptr) << dlerror();
  auto count = reinterpret_cast<int (*)()>(dlsym(m, "ALLE"));
  auto init = reinterpret_cast<void* (*)(double)>(dlsym(m, "ALLEInit"));
  auto exec = reinterpret_cast<int (*)(long)>(dlsym(m, "ALLEExecute"));
  auto reset = reinterpret_cast<int (*)()>(dlsym(m, "ALLEReset"));
  auto clean = reinterpret_cast<void (*)()>(dlsym(m, "ALLEClean"));
  ASSERT_TRUE(count && init && exec && reset && clean);
  EXPECT_NE(dlsym(m, "SimulationFunc"), nullptr);
  EXPECT_NE(dlsym(m, "InitSimDll"), nullptr);
  EXPECT_EQ(dlsym(m, "zx_SimulationBody"), nullptr) << "only the entries are exported";
  // The entry named like the layout returns the number of signals, which is the length of the
  // field that init hands out.
  int n = count();
  ASSERT_EQ(static_cast<size_t>(n), want[0].size());
  double* field = static_cast<double*>(init(kStep));
  ASSERT_NE(field, nullptr);
  // One call advances all 300 steps, so the field afterwards equals the last recorded one, index
  // 299.
  EXPECT_EQ(exec(kSteps), 0);
  EXPECT_EQ(std::vector<double>(field, field + n), want[kSteps - 1]);
  // After a reset the same field pointer stays in use, and one step must reproduce the very first
  // recorded field, so no block state may survive.
  EXPECT_EQ(reset(), 0);
  EXPECT_EQ(exec(1), 0);
  EXPECT_EQ(std::vector<double>(field, field + n), want[0]);
  clean();
  dlclose(m);
}

TEST_F(BuildTest, AFailedBuildLeavesNoProductAndReportsTheCompiler) {
  // The tables are valid copies and only the C source is bad, so the failure comes from the
  // compiler and not from an earlier check.
  std::string broken = dir + "KAPUTT";
  ASSERT_TRUE(platform::WriteFileAtomically(broken + ".LC", "this is no C;\n"));
  for (const char* ext : {".LSG", ".LST", ".LPR"}) {
    auto b = platform::ReadWholeFile(dir + kName + ext);
    ASSERT_TRUE(b);
    ASSERT_TRUE(platform::WriteFileAtomically(broken + ext, *b));
  }
  EXPECT_EQ(Make({"Sim=" + broken, "ParFileExt=.LPR", "/F", "simfunc.nmk"}), 1);
  EXPECT_FALSE(platform::FileExists(broken + ".DLL"));
  std::string errors = ErrorFile();
  EXPECT_NE(errors.find("source.c"), std::string::npos) << errors;
  EXPECT_NE(errors.find("NMK: "), std::string::npos);
  // Names with this part belong to the tool's working files; a failed run must clear them away as
  // well.
  for (const std::string& n : platform::ListDirectory(dir)) EXPECT_EQ(n.find(".NMK-"), std::string::npos) << n;
  // Status 2 stands for a request that cannot be carried out, here an unknown make file and then a
  // missing Sim=; a build that was tried and failed gives 1.
  EXPECT_EQ(Make({"Sim=" + broken, "/F", "nosuch.nmk"}), 2);
  EXPECT_EQ(Make({"/F", "simfunc.nmk"}), 2);
}

// The lines of the error file; its last line says how the run ended.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline yields no empty entry after a final newline, so "a\nb\n" gives two lines and back() is
  // the last message. Empty text gives an empty list, which callers check first.
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

bool IsPlainFile(const std::string& path) {
  struct stat st;
  // lstat looks at the link itself; stat would follow it and report the regular file it points to.
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A link standing where the error file or the product goes is replaced by the file; what it
// points to keeps its bytes, whether the build succeeds or fails.
TEST_F(BuildTest, LinksNamedLikeItsFilesAreReplacedNeverWrittenThrough) {
  const std::string victim = dir + "victim", keep = "the engineer's own file\n";
  std::string broken = dir + "LINKED";
  ASSERT_TRUE(platform::WriteFileAtomically(broken + ".LC", "this is no C;\n"));
  for (const char* ext : {".LSG", ".LST", ".LPR"}) {
    auto b = platform::ReadWholeFile(dir + kName + ext);
    ASSERT_TRUE(b);
    ASSERT_TRUE(platform::WriteFileAtomically(broken + ext, *b));
  }
  struct Case {
    const char* what;
    std::string sim;
    int status;
    const char* lastLine;
  };
  const Case cases[] = {
      {"built", dir + kName, 0, "NMK: built "},
      {"not built", broken, 1, "NMK: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(platform::WriteFileAtomically(victim, keep));
    // symlink fails when the name exists, and the first pass leaves both an error file and a
    // product behind.
    platform::DeleteFile(dir + "error.dat");
    platform::DeleteFile(c.sim + ".DLL");
    ASSERT_EQ(::symlink(victim.c_str(), (dir + "error.dat").c_str()), 0);
    ASSERT_EQ(::symlink(victim.c_str(), (c.sim + ".DLL").c_str()), 0);
    EXPECT_EQ(Make({"Sim=" + c.sim, "ParFileExt=.LPR", "/F", "simfunc.nmk"}), c.status);
    // A victim that has vanished reads as an empty text, which differs from keep, so deletion is
    // caught as well as overwriting.
    EXPECT_EQ(platform::ReadWholeFile(victim).value_or(""), keep);
    EXPECT_TRUE(IsPlainFile(dir + "error.dat"));
    std::vector<std::string> lines = Lines(ErrorFile());
    ASSERT_FALSE(lines.empty());
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(lines.back().rfind(c.lastLine, 0), 0u) << lines.back();
    if (c.status == 0) {
      EXPECT_TRUE(IsPlainFile(c.sim + ".DLL")) << "the product replaced the link";
    }
  }
  platform::DeleteFile(broken + ".DLL");
  for (const char* ext : {".LC", ".LSG", ".LST", ".LPR"}) platform::DeleteFile(broken + ext);
  platform::DeleteFile(victim);
  platform::DeleteFile(dir + "error.dat");
}

// Every run begins with a new error file, also one refused before it could build anything; the
// last line of a failed run names the product and the reason.
TEST_F(BuildTest, TheErrorFileTellsOfThisRunOnly) {
  const std::string old = "NMK: a line of an older run\n";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    const char* lastLine;
  };
  const Case cases[] = {
      {"unknown make file", {"Sim=" + dir + kName, "/F", "nosuch.nmk"}, 2, "NMK: make file not found"},
      {"unknown argument", {"Sim=" + dir + kName, "Nonsense", "/F", "blmsim.nmk"}, 2, "NMK: unknown argument"},
      {"no source", {"Sim=" + dir + "NOSUCH", "/F", "blmsim.nmk"}, 1, "NMK: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(platform::WriteFileAtomically(dir + "error.dat", old));
    EXPECT_EQ(Make(c.args), c.status);
    std::string text = ErrorFile();
    EXPECT_EQ(text.find(old), std::string::npos) << text;
    std::vector<std::string> lines = Lines(text);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind(c.lastLine, 0), 0u) << lines.back();
  }
  // Reads the file left by the last case above, so "no source" has to stay last in the table.
  std::vector<std::string> lines = Lines(ErrorFile());
  EXPECT_EQ(lines.back(), "NMK: " + dir + "NOSUCH.DLL not built: generated source not found: " + dir + "NOSUCH.LC");
}

// A form file of blocks without parameters: per block its name and number of inputs.
std::string FormFileOf(const std::vector<std::pair<std::string, uint16_t>>& forms) {
  // The length 14 takes in the zero byte after the 13 letters.
  std::string f("FORMULARDATEI", 14);
  platform::PutU16(f, static_cast<uint16_t>(forms.size()));
  for (const auto& [name, inputs] : forms) {
    std::string field = name;
    field.resize(FORMNAME_LEN, '\0');
    f += field;
    // The length counts what follows it: 4 bytes of text, two 2-byte numbers and 17 bytes per
    // input. NOCODE without inputs gives 8, IP_DAU with one gives 25.
    platform::PutU16(f, static_cast<uint16_t>(8 + 17 * inputs));
    f += std::string("1\0\0\0", 4);
    platform::PutU16(f, inputs);
    platform::PutU16(f, 0);
    for (uint16_t k = 0; k < inputs; ++k) f += std::string("0", 1) + std::string(16, '\0');
  }
  return f;
}

// NOCODE has a form but no library computes it: no variant may publish a product that needs it,
// and the error file names the missing block function.
TEST_F(BuildTest, ABlockWithoutBlockCodeFailsEveryBuildAndIsNamed) {
  const std::string sub = dir + "nocode/";
  ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
  ASSERT_TRUE(platform::WriteFileAtomically(sub + "PANELS.FRM", FormFileOf({{"NOCODE", 0}, {"IP_DAU", 1}})));
  {
    platform::ScriptedResponder responder;
    // The form table is shared by the whole process, so the shipped one is read back in below once
    // this layout is translated.
    FormFile().FormPath = sub + "PANELS.FRM";
    ASSERT_EQ(READFORMTAB(FormFile().FormPath), 0);
    testdraw::DrawingBuilder d;
    d.Block(10, "NOCODE", 0, 1);
    d.Block(20, "IP_DAU", 1, 0);
    // Joins NOCODE's output, pin 11, to IP_DAU's input, pin 21.
    d.Line(30, 11, 21);
    ASSERT_EQ(s_control_c("NOCODE", sub, d.layout), 1);
    ASSERT_EQ(CREATEDEFPARFILE(sub + "NOCODE", true, d.layout), 1);
    FormFile().FormPath = progDir + "PANELS.FRM";
    ASSERT_EQ(READFORMTAB(FormFile().FormPath), 0);
    ASSERT_TRUE(responder.boxes.empty());
  }
  struct Case {
    const char* makefile;
    const char* product;
  };
  const Case cases[] = {
      {"blmsim.nmk", ".DLL"}, {"simfunc.nmk", ".DLL"}, {"hostsim.nmk", ".DLL"}, {"dosexe.nmk", ".EXE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.makefile);
    EXPECT_EQ(Make({"Sim=" + sub + "NOCODE", "ParFileExt=.LPR", "/F", c.makefile}), 1);
    EXPECT_FALSE(platform::FileExists(sub + "NOCODE" + c.product));
    std::vector<std::string> lines = Lines(platform::ReadWholeFile(sub + "error.dat").value_or(""));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "NMK: " + sub + "NOCODE" + c.product + " not built: unresolved symbol NOCODE_BLM");
  }
  for (const std::string& n : platform::ListDirectory(sub)) platform::DeleteFile(sub + n);
  ::rmdir(sub.c_str());
}

// The program's CSV when it is built with a set (.L05) in which PT1 has the sampling text `abtast`.
std::string RunWithSampling(const std::string& base, const char* abtast, int (*make)(const std::vector<std::string>&)) {
  char comment[PARCOMMENT_LEN];
  ParTable pars;
  auto bytes = platform::ReadWholeFile(base + ".LPR");
  // A function that returns a string cannot use the ASSERT macros, so failures come back as short
  // texts in place of the CSV.
  if (!bytes || DecodeParFile(*bytes, comment, pars) != 0) return "cannot read the set";
  SetParField(pars.entries[3].AbtastText, PARABTAST_LEN, abtast);
  if (!platform::WriteFileAtomically(base + ".L05", EncodeParFile(comment, pars))) return "cannot write the set";
  // With the old program gone, a build that produced nothing cannot be hidden by an earlier one.
  platform::DeleteFile(base + ".EXE");
  if (make({"Sim=" + base, "ParFileExt=.L05", "/F", "dosexe.nmk"}) != 0) return "not built";
  platform::StartOptions opt;
  opt.outputFile = base + ".csv";
  platform::DeleteFile(opt.outputFile);
  platform::ProgramId id = platform::StartProgram(base + ".EXE", {"ALLE.EXE", "1", "0.01"}, opt);
  int status = id ? platform::WaitProgram(id) : -1;
  std::string csv = platform::ReadWholeFile(opt.outputFile).value_or("");
  for (const char* ext : {".L05", ".EXE", ".csv"}) platform::DeleteFile(base + ext);
  return status == 0 ? csv : "exit status " + std::to_string(status);
}

// A sampling multiple below 1 in a set compiled into a build counts as 1, as in the simulator;
// it never reaches the step's divisibility test.
TEST_F(BuildTest, ASamplingMultipleBelowOneCountsAsOne) {
  std::string once = RunWithSampling(dir + kName, "1", Make);
  // A CSV of 100 rows is longer than 100 characters and the failure texts are shorter, so this
  // makes sure the baseline is a real run.
  ASSERT_GT(once.size(), 100u) << once;
  // Covers zero, a negative number and a text that is no number.
  for (const char* abtast : {"0", "-3", "x"}) {
    SCOPED_TRACE(abtast);
    std::string got = RunWithSampling(dir + kName, abtast, Make);
    // Comparing inside EXPECT_TRUE keeps a failure message to 200 characters instead of two whole
    // CSV texts.
    EXPECT_TRUE(got == once) << got.substr(0, 200);
  }
}

}  // namespace
