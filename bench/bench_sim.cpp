// The simulation engine's speed, as ratios measured in one run:
//   1. ns per block call for chains of N = 10, 100, 1,000 and 16,000 blocks: block-model mode,
//      compiled mode (the built blmsim module), and a bare loop that tells the libraries the step
//      and calls the same bound block functions through pointers (targets: block-model within 1.2x of the bare loop at every N;
//      compiled within 1.1x at N = 1,000 and within 2x at N = 16,000);
//   2. steps per second with 0, 1 and 12 recorded outputs (target: 12 cost under 25 % more);
//   3. the whole way from a layout file to a finished run of 10^5 steps at N = 1,000 through
//      tessel-cli simulate (check, translate, build for compiled mode, run; target: block-model
//      mode under 0.5 s).
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "editor/datamod.h"
#include "editor/layfile.h"
#include "messages/errorproc.h"
#include "params/formfile.h"
#include "platform/files.h"
#include "platform/module.h"
#include "platform/process.h"
#include "platform/progdir.h"
#include "sim/engine.h"
#include "sim/savelist.h"
#include "sim/simtime.h"
#include "translator/codegen.h"
#include "translator/workfiles.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// A chain: SPRUNG, then n - 1 blocks alternating P and ABSG, each fed by the one before; the
// blocks are placed on the drawing surface row by row (rows overlap for long chains, which
// nothing here minds).
struct Chain {
  Layout layout;
  std::vector<ModelStruct*> blocks;
  ~Chain() { FREELAYOUT(layout); }
};

PinStruct* AddPin(Layout& l, uint16_t id, uint8_t type, ModelStruct* owner, int16_t x, int16_t y) {
  PinStruct* p = APPENDPINSTRUCT(l.hPinFirst, l.hPinLast);
  p->info.ID = id;
  p->info.PinType = type;
  p->info.PinSide = type == PIN_INPUT ? SIDE_LEFT : SIDE_RIGHT;
  p->info.PinToObject = KIND_MODEL;
  p->info.place = Rect16{x, y, static_cast<int16_t>(x + 17), static_cast<int16_t>(y + 9)};
  if (type == PIN_INPUT) p->info.hOut = owner;
  else p->info.hIn = owner;
  return p;
}

void MakeChain(int n, Chain& c) {
  Layout& l = c.layout;
  PinStruct* previous = nullptr;
  for (int k = 0; k < n; ++k) {
    // Identifiers: block 4k+1, input 4k+2, output 4k+3, line 4k+4 (fits 16 bits for 16,000).
    uint16_t base = static_cast<uint16_t>(4 * k + 1);
    int16_t x = static_cast<int16_t>(20 + 77 * (k % 30));
    int16_t y = static_cast<int16_t>(20 + 55 * ((k / 30) % 28));
    auto* m = new ModelStruct;
    m->info.ID = base;
    m->info.place = Rect16{x, y, static_cast<int16_t>(x + 45), static_cast<int16_t>(y + 45)};
    const char* name = k == 0 ? "SPRUNG" : (k % 2 ? "P" : "ABSG");
    SetFieldText(m->info.ModelName, name);
    SetFieldText(m->info.ModelText, name);
    AppendRecord(l.hModelFirst, l.hModelLast, m);
    if (k > 0) {
      PinStruct* in = AddPin(l, static_cast<uint16_t>(base + 1), PIN_INPUT, m, static_cast<int16_t>(x - 15), y + 18);
      PinInfo info;
      info.PinNr = 1;
      info.hPin = in;
      m->hModelPins.push_back(info);
      auto* line = new LineStruct;
      line->info.ID = static_cast<uint16_t>(base + 3);
      line->info.hStartPin = previous;
      line->info.hEndPin = in;
      line->info.direction = DIR_RIGHT;
      line->info.place = previous->info.place;
      previous->info.hOut = line;
      in->info.hIn = line;
      AppendRecord(l.hLineFirst, l.hLineLast, line);
    }
    PinStruct* out = AddPin(l, static_cast<uint16_t>(base + 2), PIN_OUTPUT, m, static_cast<int16_t>(x + 43), y + 18);
    PinInfo info;
    info.PinNr = 1;
    info.hPin = out;
    m->hModelPins.push_back(info);
    m->info.PinCount = static_cast<uint8_t>(m->hModelPins.size());
    previous = out;
    c.blocks.push_back(m);
  }
}

std::string g_dir;

bool Make(const std::string& name) {
  std::string prog = platform::ProgramDirectory();
  platform::ProgramId id = platform::StartProgram(
      prog + "NMK.COM", {"NMK.COM", "/X", "error.dat", "Sim=" + g_dir + name, "/F", "blmsim.nmk"});
  return id != 0 && platform::WaitProgram(id) == 0;
}

void Prepare(Chain& c, const std::string& name) {
  INIT_FILENEW();
  SETLOADFILENAME(name, 0);
  SETSAVEWERTENAME("BENCH");
  SETCHANGEPAR(1);
  SimHooks hooks;
  hooks.getLayout = [&c](Layout& out) { out = c.layout; };
  SetSimHooks(hooks);
}

// Runs `steps` steps in one batch; the seconds it took.
double RunSteps(bool compiled, int32_t steps, int outputs) {
  auto t0 = Clock::now();
  if (compiled) Schleife_dll(steps, outputs);
  else Schleife(steps, outputs);
  return Seconds(t0);
}

// The bare loop: what any loop computing the same steps must do - tell every loaded library the
// step, then call the bound records of the layout's table through their pointers.
double BareLoop(int32_t steps) {
  const SimTabHead& h = SimBlock()[0];
  std::vector<BlmInitSimStepFunc> stepEntries;
  std::vector<platform::ModuleHandle> held;
  for (int i = 0; i < SIM_LIBRARY_COUNT; ++i) {
    if (!SimLibraryLoaded(i)) continue;
    platform::ModuleHandle m = platform::LoadModule(platform::ProgramDirectory() + SimLibraryFile(i));
    held.push_back(m);
    if (auto f = reinterpret_cast<BlmInitSimStepFunc>(platform::ModuleEntry(m, "InitSimStep"))) stepEntries.push_back(f);
  }
  auto t0 = Clock::now();
  for (int32_t s = 0; s < steps; ++s) {
    for (BlmInitSimStepFunc f : stepEntries) f(s);
    for (SimElement* e = h.elements, *end = e + h.n; e != end; ++e) e->function(e->param, e->in, e->out);
  }
  double t = Seconds(t0);
  for (platform::ModuleHandle m : held) platform::FreeModule(m);
  return t;
}

double Best(int repeats, const std::function<double()>& run) {
  double best = 1e30;
  for (int i = 0; i < repeats; ++i) best = std::min(best, run());
  return best;
}

void CallCosts() {
  std::printf("ns per block call (best of 9)\n");
  std::printf("%8s %12s %12s %12s %10s %10s\n", "N", "bare", "blocks", "compiled", "blocks/b", "compiled/b");
  std::vector<int> sizes = {10, 100, 1000, 16000};
  // BENCH_SIM_N=1000,16000 measures only those chains.
  if (const char* only = std::getenv("BENCH_SIM_N")) {
    sizes.clear();
    for (const char* p = only; *p;) {
      sizes.push_back(std::atoi(p));
      while (*p && *p != ',') ++p;
      if (*p == ',') ++p;
    }
  }
  for (int n : sizes) {
    Chain c;
    MakeChain(n, c);
    std::string name = "CHAIN" + std::to_string(n);
    if (s_control_c(name, g_dir, c.layout) != 1) {
      std::fprintf(stderr, "bench_sim: cannot translate %s\n", name.c_str());
      return;
    }
    Prepare(c, name);
    const int32_t steps = std::max(400, 10000000 / n);
    if (StartSimulation() != 1) return;
    RunSteps(false, 1, 0);  // the first batch initialises the libraries
    double blocks = Best(9, [&] { return RunSteps(false, steps, 0); });
    double bare = Best(9, [&] { return BareLoop(steps); });
    StopSim();
    auto tb = Clock::now();
    bool built = Make(name);
    double build = Seconds(tb);
    double compiled = 0;
    if (built && StartSimulation_dll() == 1) {
      RunSteps(true, 1, 0);
      compiled = Best(9, [&] { return RunSteps(true, steps, 0); });
      StopSim_dll();
    }
    double calls = static_cast<double>(steps) * n;
    std::printf("%8d %12.2f %12.2f %12.2f %10.2f %10.2f   (build %.1f s)\n", n, bare / calls * 1e9, blocks / calls * 1e9,
                compiled / calls * 1e9, blocks / bare, compiled / bare, build);
  }
}

void RecordingCost() {
  const int n = 100;
  Chain c;
  MakeChain(n, c);
  std::string name = "REC";
  if (s_control_c(name, g_dir, c.layout) != 1) return;
  Prepare(c, name);
  const int32_t steps = 100000;
  std::printf("\nsteps per second, N = %d, one batch of %d steps (best of 3)\n", n, steps);
  double none = 0;
  for (int outputs : {0, 1, 12}) {
    FreeSelectedNode();
    for (int k = 0; k < outputs; ++k) {
      AddSelElement(SELKIND_BLOCK, c.blocks[static_cast<size_t>(k * 7)]);
      SetElementNode(c.blocks[static_cast<size_t>(k * 7)], 1);
    }
    double t = Best(3, [&] {
      platform::DeleteFile(g_dir + "BENCH.DAT");
      if (StartSimulation() != 1) return 1e30;
      double s = RunSteps(false, steps, outputs);
      StopSim();
      return s;
    });
    if (outputs == 0) none = t;
    std::printf("  %2d outputs: %12.0f steps/s   %.3f x the time without\n", outputs, steps / t, t / none);
  }
  FreeSelectedNode();
}

void WholeWay() {
  const int n = 1000;
  Chain c;
  MakeChain(n, c);
  std::string path = g_dir + "WAY.LAY";
  {
    platform::File f = platform::File::Create(path);
    if (!f || WriteSignature(f) != 0 || WRITELAYOUT(f, c.layout) != 0 || !f.close()) {
      std::fprintf(stderr, "bench_sim: cannot write %s\n", path.c_str());
      return;
    }
  }
  std::printf("\nthe whole way: layout file to a finished run of 10^5 steps, N = %d (best of 3)\n", n);
  std::string cli = platform::ProgramDirectory() + "tessel-cli";
  for (bool compiled : {false, true}) {
    double t = Best(3, [&] {
      std::vector<std::string> args = {"tessel-cli", "--yes", "simulate", path, "-D", "99.999", "-W", "0.001", "--record", "5"};
      if (compiled) args.push_back("--compiled");
      platform::StartOptions opt;
      opt.outputFile = g_dir + "cli.log";
      auto t0 = Clock::now();
      platform::ProgramId id = platform::StartProgram(cli, args, opt);
      int status = id ? platform::WaitProgram(id) : -1;
      double s = Seconds(t0);
      if (status != 0) std::fprintf(stderr, "bench_sim: tessel-cli failed (%d), see %scli.log\n", status, g_dir.c_str());
      return s;
    });
    std::printf("  %-12s %.3f s\n", compiled ? "compiled" : "block-model", t);
  }
}

}  // namespace

int main() {
  bool callsOnly = std::getenv("BENCH_SIM_N") != nullptr;
  char pattern[] = "/tmp/tessel-bench-sim-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  g_dir = std::string(pattern) + "/";
  WorkFileHooks hooks;
  hooks.openDirectory = [] { return g_dir; };
  SetWorkFileHooks(hooks);
  // Run from the build tree, the program directory is the bin/ beside this program's directory.
  if (!std::getenv("TESSEL_PROGRAM_DIR") && !platform::FileExists(platform::ProgramDirectory() + "PANELS.FRM"))
    platform::SetProgramDirectory(platform::ProgramDirectory() + "../bin/");
  FormFile().FormPath = platform::ProgramDirectory() + "PANELS.FRM";
  if (READFORMTAB(FormFile().FormPath) != 0) {
    std::fprintf(stderr, "bench_sim: no form file in %s (set TESSEL_PROGRAM_DIR)\n", platform::ProgramDirectory().c_str());
    return 1;
  }
  INIT_SIMTIME();
  SimTime().D.value = 1e9;
  SimTime().W.value = 0.001;
  CallCosts();
  if (!callsOnly) {
    RecordingCost();
    WholeWay();
  }
  if (std::getenv("BENCH_SIM_KEEP")) {
    std::printf("files kept in %s\n", g_dir.c_str());
    return 0;
  }
  for (const std::string& f : platform::ListDirectory(g_dir)) platform::DeleteFile(g_dir + f);
  rmdir(g_dir.c_str());
  return 0;
}
