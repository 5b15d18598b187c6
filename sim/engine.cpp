#include "sim/engine.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "editor/datamod.h"
#include "messages/errorproc.h"
#include "params/parfile.h"
#include "platform/files.h"
#include "platform/fptrap.h"
#include "platform/module.h"
#include "platform/progdir.h"
#include "platform/textcodec.h"
#include "sim/nodeshow.h"
#include "sim/recording.h"
#include "sim/savelist.h"
#include "sim/simtime.h"
#include "translator/workfiles.h"

namespace {

const unsigned kExclamation = platform::BOX_OK | platform::BOX_ICONEXCLAMATION;

struct Library {
  const char* file;
  const char* stepName;  // how a missing InitSimStep is named
  bool shipped;          // delivered with the program: its absence is reported
};
// The libraries the program does not deliver are looked for, and left out without a word when
// they are not there; a message for each of them would greet every run.
const Library kLibraries[SIM_LIBRARY_COUNT] = {
    {"BLOCKSET.DLL", "Blockset.InitSimStep", true}, {"QUELLEN.DLL", "Quellen.InitSimStep", true},
    {"SENKEN.DLL", "Senken.InitSimStep", false},     {"LINEAR.DLL", "Linear.InitSimStep", false},
    {"SHAPERS.DLL", "Shapers.InitSimStep", true},   {"LOGIK.DLL", "Logik.InitSimStep", true},
    {"MATHE.DLL", "Mathe.InitSimStep", false},       {"SPEZIAL.DLL", "Spezial.InitSimStep", false},
    {"PROJEKT1.DLL", "Projekt1.InitSimStep", false}, {"PROJEKT2.DLL", "Projekt2.InitSimStep", false},
    {"PROJEKT3.DLL", "Projekt3.InitSimStep", false},
};

// The catch point handed to the libraries: their abort_run returns to the batch.
struct SimCatch {
  BlmCatchPoint base;
};
void SimAbortRun(BlmCatchPoint*, int value) { platform::JumpToFpCatch(value); }

struct EngineState {
  int mode = SIMMODE_NONE;
  bool running = false;
  int32_t step = 0;
  int32_t stepTotal = 0;
  double currentTime = 0.0;
  double stepWidth = 0.0;
  double endTime = 0.0;
  uint16_t errorCode = 0;
  bool stop = false;          // the batch ends after its current step
  bool writeFailed = false;
  bool ended = false;         // the current batch ended the run
  platform::ModuleHandle libs[SIM_LIBRARY_COUNT] = {};
  BlmInitSimStepFunc stepEntries[SIM_LIBRARY_COUNT] = {};
  // The step entries of the loaded libraries, in table order, without gaps: the per-step path.
  BlmInitSimStepFunc loadedSteps[SIM_LIBRARY_COUNT] = {};
  int loadedCount = 0;
  platform::ModuleHandle module = nullptr;
  BlmSimulationFunc simulationFunc = nullptr;
  // The macro call in progress.
  double** makroIn = nullptr;
  double** makroOut = nullptr;
  uint8_t inCounter = 0;
  uint8_t outCounter = 0;
  uint16_t OwnTabNr = 0;
  int outputs = 0;
  PARTAB* table_block = nullptr;
  double* lpSignalField = nullptr;
  SimTabHead* block = nullptr;
  std::string layout;
  std::string directory;
  std::string parTabName;
};

EngineState g;
SimHooks g_hooks;
SimCatch g_catch = {{SimAbortRun}};
platform::FpCatch g_point;
BlmHost g_host;

int HostBox(void*, const char* text, const char* caption, uint32_t style) {
  return platform::MessageBox(g_hooks.simDialog, platform::DecodeCp1252(text ? text : ""),
                              platform::DecodeCp1252(caption ? caption : ""), style);
}

int HostDialog(void*, BlmDialog* dialog) { return g_hooks.runDialog ? g_hooks.runDialog(dialog) : -1; }

void InitHost() {
  g_host = BlmHost{};
  g_host.size = sizeof(BlmHost);
  g_host.message_box = HostBox;
  g_host.run_dialog = HostDialog;
}

std::string OpenDir() {
  const WorkFileHooks& h = WorkFileHooksInUse();
  return h.openDirectory ? h.openDirectory() : std::string();
}

void ReleaseLibraries() {
  for (int i = 0; i < SIM_LIBRARY_COUNT; ++i) {
    platform::FreeModule(g.libs[i]);
    g.libs[i] = nullptr;
    g.stepEntries[i] = nullptr;
    g.loadedSteps[i] = nullptr;
  }
  g.loadedCount = 0;
}

void CollectStepEntries() {
  g.loadedCount = 0;
  for (int i = 0; i < SIM_LIBRARY_COUNT; ++i)
    if (g.libs[i] && g.stepEntries[i]) g.loadedSteps[g.loadedCount++] = g.stepEntries[i];
}

void ReleaseModule() {
  platform::FreeModule(g.module);
  g.module = nullptr;
  g.simulationFunc = nullptr;
}

void ResetCounters() {
  g.step = 0;
  g.stepTotal = 0;
  g.currentTime = 0.0;
  g.endTime = 0.0;
  g.stop = false;
  g.writeFailed = false;
  g.ended = false;
  g.OwnTabNr = 0;
}

// Every start failure leaves nothing behind.
int StartFailed() {
  EndSaveNode(true);
  FreeSaveList();
  FREESIMTAB();
  FREESIMPARTAB();
  ReleaseLibraries();
  ReleaseModule();
  platform::RemoveFpTrap();
  g.mode = SIMMODE_NONE;
  g.running = false;
  g.outputs = 0;
  g.table_block = nullptr;
  g.lpSignalField = nullptr;
  g.block = nullptr;
  ResetCounters();
  return 0;
}

// Steps 1 to 4 of both starts.
int StartCommon(int mode) {
  if (g.running) return 0;
  InitHost();
  ResetCounters();
  g.mode = mode;
  g.stepWidth = SimTime().W.value;
  g.layout = GETLAYFILENAME();
  g.directory = OpenDir();
  std::string base;
  GETPARFILENAME(base, 1);
  if (base.empty()) base = g.layout;
  try {
    uint16_t n = GetOutputPtr(g.layout);
    g.outputs = 0;
    if (n > 0) {
      if (!InitSaveNode(n, g.layout, &g_host)) return StartFailed();
      g.outputs = n;
    }
  } catch (const std::bad_alloc&) {
    ERRORPROC(g_hooks.mainWindow, MSG_OUT_OF_MEMORY, kExclamation, nullptr);
    return StartFailed();
  }
  if (!InitParameter(base, g.layout, true)) return StartFailed();
  return 1;
}

void EndRunAfterFault() {
  g.ended = true;
  if (g_hooks.endRun) g_hooks.endRun();
  else if (g.mode == SIMMODE_COMPILED) StopSim_dll();
  else StopSim();
}

// InitSimDll of one module, then INITHELPDLL. 0 when the module has no InitSimDll (the module is
// released, the code marked out of date and the run ended after message 335).
int InitDll(platform::ModuleHandle& module) {
  auto init = reinterpret_cast<BlmInitSimDllFunc>(platform::ModuleEntry(module, "InitSimDll"));
  if (!init) {
    ERRORPROC(g_hooks.mainWindow, MSG_INIT_FUNCTION_MISSING, kExclamation, "InitSimDll");
    platform::FreeModule(module);
    module = nullptr;
    SETCHANGEC(1);
    EndRunAfterFault();
    return 0;
  }
  init(&g_host, g.table_block, g.stepWidth, &g_catch.base, g.directory.c_str(), g.layout.c_str());
  INITHELPDLL(&g_host, g.table_block, g.stepWidth, &g_catch.base);
  return 1;
}

// The end of a batch that the break key or a write error stopped: the steps not executed are
// given back, so the step numbers stay contiguous and the next request starts where this ended.
void TakeBackSteps() {
  g.stepTotal = g.step;
  g.endTime = g.currentTime;
  g.stop = false;
  if (g.writeFailed) {
    // No further steps: the duration is cut to where the run ended.
    SimTime().D.value = g.endTime;
    SimTime().D.text = DoToStr(g.endTime);
  }
}

void Record() {
  if (SaveRecordedValues(g.currentTime, g.lpSignalField, SimSignalCount(0))) return;
  // This batch ends after this step, and no further steps are granted.
  g.writeFailed = true;
  g.stop = true;
}

// The fault that ended a batch: value 2 a floating-point exception, 1 a library's own fault.
void AfterTrap(int value) {
  platform::DisarmFpTrap();
  if (value == platform::FPCATCH_EXCEPTION) {
    g.errorCode = static_cast<uint16_t>(platform::LastFpCode());
    ERRORPROC(g_hooks.mainWindow, g.errorCode, kExclamation, nullptr);
  }
  EndRunAfterFault();
}

void DeliverTimers() {
  platform::HoldFpTrap();
  g_hooks.deliverTimers();
  platform::ResumeFpTrap();
}

int32_t Request(int runFlag) {
  if (!g.running || g.writeFailed) return 0;
  int32_t n = GETSTEPS(SimTime(), runFlag);
  if (n <= 0) return n;
  int32_t before = g.step;
  int kept = g.mode == SIMMODE_COMPILED ? Schleife_dll(n, g.outputs) : Schleife(n, g.outputs);
  // A run that a fault ended has nothing left to count.
  return kept && g.running ? g.step - before : 0;
}

}  // namespace

void SetSimHooks(const SimHooks& hooks) { g_hooks = hooks; }
SimHooks& SimHooksInUse() { return g_hooks; }

// ---- Start ---------------------------------------------------------------------------------------

int InitParameter(const std::string& base, const std::string& layout, bool withSignals) {
  std::string ext;
  if (ISPARTABSELECTED()) {
    if (GETDEFPARTABSELECTED() && !ISPARTABCHANGED()) {
      ext = ".LPR";
    } else {
      if (g_hooks.saveParFile && g_hooks.saveParFile() != 1) return 0;
      ext = GETPARTABEXT();
    }
  } else {
    ext = ".LPR";
    if (ISCHANGEPAR(1) || !ISPARTABEXIST()) {
      if (WorkFileHooksInUse().queryFreeParTab) WorkFileHooksInUse().queryFreeParTab();
      SETPARTABEXIST(0);
      Layout drawing;
      if (g_hooks.getLayout) g_hooks.getLayout(drawing);
      else GETONLYLAYOUTDAT(drawing);
      if (CREATEDEFPARFILE(OpenDir() + base, true, drawing) != 1) return 0;
      SETCHANGEPAR(0);
      SETPARTABEXIST(1);
    }
  }
  PARTAB* table = INITPARAMTAB(base, layout, ext, withSignals);
  if (!table) return 0;
  g.table_block = table;
  g.lpSignalField = table[0].lpSignalTab;
  if (ext == ".LPR") {
    g.parTabName = "Defaultparameter";
  } else {
    std::string doc = GETLOADFILENAME();
    if (doc.empty()) doc = layout;
    g.parTabName = doc + ext;
  }
  return 1;
}

namespace {

// Binds the records of table t and, depth first, of the macros it calls.
int INITADRE(SimTabHead* block, uint16_t t, uint16_t& tableNumber) {
  SimTabHead& head = block[t];
  for (uint16_t k = 0; k < head.n; ++k) {
    SimElement& e = head.elements[k];
    switch (e.Typ) {
      case SIMTAB_MAKRO:
        e.function = MAKROCALL;
        ++tableNumber;
        if (tableNumber >= block[0].tables || !INITADRE(block, tableNumber, tableNumber)) return 0;
        break;
      case SIMTAB_MAKROIN: e.function = MAKROINPUTCALL; break;
      case SIMTAB_MAKROOUT: e.function = MAKROOUTPUTCALL; break;
      default: {
        char name[SIMTAB_NAME_LEN + 1] = {};
        std::memcpy(name, e.name, SIMTAB_NAME_LEN);
        void* fn = nullptr;
        for (int i = 1; i < SIM_LIBRARY_COUNT && !fn; ++i) fn = platform::ModuleEntry(g.libs[i], name);
        if (!fn) fn = platform::ModuleEntry(g.libs[0], name);
        if (!fn) {
          ERRORPROC(g_hooks.mainWindow, MSG_BLOCK_NOT_IN_LIBRARY, kExclamation, name);
          return 0;
        }
        e.function = reinterpret_cast<BlmBlockFunc>(fn);
      }
    }
  }
  return 1;
}

}  // namespace

int InitSimTabModelAdre(SimTabHead* block) {
  std::string dir = platform::ProgramDirectory();
  for (int i = 0; i < SIM_LIBRARY_COUNT; ++i) {
    std::string path = platform::ResolveCaseInsensitive(dir + kLibraries[i].file);
    platform::ModuleHandle h = platform::LoadModule(path);
    if (!h) {
      if (kLibraries[i].shipped || platform::FileExists(path))
        ERRORPROC(g_hooks.mainWindow, MSG_LIBRARY_NOT_FOUND, kExclamation, path.c_str());
      if (i == 0) {
        ReleaseLibraries();
        return 0;
      }
      continue;
    }
    auto step = reinterpret_cast<BlmInitSimStepFunc>(platform::ModuleEntry(h, "InitSimStep"));
    if (!step) {
      ERRORPROC(g_hooks.mainWindow, MSG_INIT_FUNCTION_MISSING, kExclamation, kLibraries[i].stepName);
      platform::FreeModule(h);
      if (i == 0) {
        ReleaseLibraries();
        return 0;
      }
      continue;
    }
    g.libs[i] = h;
    g.stepEntries[i] = step;
  }
  uint16_t tableNumber = 0;
  if (!block || !INITADRE(block, 0, tableNumber)) {
    ReleaseLibraries();
    return 0;
  }
  return 1;
}

namespace {

// A module computes with the parameter tables of its layout and macros laid out as they were
// translated when it was built; run after a later translation it would index tables of another
// shape. Whether the layout or one of its macros was translated after the module was written.
bool TranslatedSince(const std::string& module, const std::string& layout) {
  auto newer = [&](const std::string& path) {
    return platform::WrittenAfter(platform::ResolveCaseInsensitive(path), module);
  };
  if (newer(OpenDir() + layout + ".LST")) return true;
  if (!g.table_block) return false;
  for (uint32_t i = 1; i <= g.table_block[0].tcbl.All; ++i) {
    const char* name = g.table_block[i].tcbl.tabname;
    if (newer(std::string(name, strnlen(name, BLM_TABNAME_SIZE)) + ".MST")) return true;
  }
  return false;
}

}  // namespace

int GetSimProcAdd(const std::string& layout) {
  std::string path = platform::ResolveCaseInsensitive(OpenDir() + layout + ".DLL");
  if (TranslatedSince(path, layout)) {
    ERRORPROC(g_hooks.mainWindow, MSG_MODULE_OUT_OF_DATE, kExclamation, path.c_str());
    SETDLLSIMCODE(0);
    return 0;
  }
  g.module = platform::LoadModule(path);
  g.simulationFunc = reinterpret_cast<BlmSimulationFunc>(platform::ModuleEntry(g.module, "SimulationFunc"));
  if (!g.module || !g.simulationFunc) {
    ERRORPROC(g_hooks.mainWindow, MSG_SIMULATION_ERROR, kExclamation, layout.c_str());
    ReleaseModule();
    SETCHANGEC(1);
    return 0;
  }
  return 1;
}

int SetErrInterrupt() {
  if (platform::InstallFpTrap()) return 1;
  ERRORPROC(g_hooks.mainWindow, MSG_OUT_OF_MEMORY, kExclamation, nullptr);
  return 0;
}

int ResetErrInterrupt() {
  if (platform::RemoveFpTrap()) return 1;
  ERRORPROC(g_hooks.mainWindow, MSG_OUT_OF_MEMORY, kExclamation, nullptr);
  return 0;
}

int StartSimulation() {
  if (!StartCommon(SIMMODE_BLOCKS)) return 0;
  g.block = INITSIMTAB(g.table_block, g.layout);
  if (!g.block) return StartFailed();
  if (!InitSimTabModelAdre(g.block)) return StartFailed();
  if (!SetErrInterrupt()) return StartFailed();
  g.running = true;
  return 1;
}

int StartSimulation_dll() {
  if (!StartCommon(SIMMODE_COMPILED)) return 0;
  if (!GetSimProcAdd(g.layout)) return StartFailed();
  if (!SetErrInterrupt()) return StartFailed();
  g.running = true;
  return 1;
}

// ---- Steps ---------------------------------------------------------------------------------------

void SIMULIERE(uint16_t t) {
  const SimTabHead& head = g.block[t];
  const int32_t step = g.step;
  SimElement* e = head.elements;
  SimElement* end = e + head.n;
  for (; e != end; ++e) {
    if (e->Typ == SIMTAB_BLOCK) {
      int32_t a = e->param->par.Abtastvielfaches;
      if (a != 1 && step % a != 0) continue;
    }
    e->function(e->param, e->in, e->out);
  }
}

void MAKROCALL(PARAMSET*, double** inputs, double** outputs) {
  g.makroIn = inputs;
  g.makroOut = outputs;
  g.inCounter = 0;
  g.outCounter = 0;
  ++g.OwnTabNr;
  SIMULIERE(g.OwnTabNr);
}

void MAKROINPUTCALL(PARAMSET*, double** inputs, double**) { *inputs[0] = *g.makroIn[g.inCounter++]; }

void MAKROOUTPUTCALL(PARAMSET*, double**, double** outputs) { *g.makroOut[g.outCounter++] = *outputs[0]; }

namespace {

// A batch of either mode: the steps up to the new step total with the recording interval, the
// timers and the stop flag; `runStep` computes one step. Nothing between here and block code
// needs cleaning up: a trap returns to this sigsetjmp from inside the block, past every frame.
template <class RunStep>
int RunBatch(int32_t n, int outputs, RunStep runStep) {
  if (static_cast<int64_t>(g.stepTotal) + n > INT32_MAX) return 1;
  g.stepTotal += n;
  const int32_t r = n >= 1024 ? n / 1024 : 1;
  g.ended = false;
  int value = sigsetjmp(g_point.jump, 1);
  if (value != 0) {
    AfterTrap(value);
    return 0;
  }
  platform::ArmFpTrap(&g_point);
  while (g.step < g.stepTotal) {
    runStep(g.step);
    if (outputs > 0 && g.step % r == 0) {
      platform::HoldFpTrap();
      Record();
      platform::ResumeFpTrap();
    }
    g.currentTime += g.stepWidth;
    ++g.step;
    if (g_hooks.deliverTimers) DeliverTimers();
    if (g.stop) {
      TakeBackSteps();
      break;
    }
  }
  platform::DisarmFpTrap();
  return 1;
}

}  // namespace

int Schleife(int32_t n, int outputs) {
  if (!g.running || g.mode != SIMMODE_BLOCKS || n < 1) return g.running ? 1 : 0;
  if (g.step == 0 && g.stepTotal == 0) {
    for (int i = 0; i < SIM_LIBRARY_COUNT; ++i)
      if (g.libs[i] && !InitDll(g.libs[i])) return 0;
    CollectStepEntries();
  }
  const int libraries = g.loadedCount;
  return RunBatch(n, outputs, [libraries](int32_t step) {
    g.OwnTabNr = 0;
    for (int i = 0; i < libraries; ++i) g.loadedSteps[i](step);
    SIMULIERE(0);
  });
}

int Schleife_dll(int32_t n, int outputs) {
  if (!g.running || g.mode != SIMMODE_COMPILED || n < 1) return g.running ? 1 : 0;
  if (g.step == 0 && g.stepTotal == 0 && !InitDll(g.module)) return 0;
  const BlmSimulationFunc simulationFunc = g.simulationFunc;
  return RunBatch(n, outputs, [simulationFunc](int32_t step) { simulationFunc(step); });
}

int32_t OneStep() { return Request(0); }
int32_t RunSim() { return Request(1); }

void SimBreak() {
  if (g.running) g.stop = true;
}

// ---- Stop ----------------------------------------------------------------------------------------

namespace {

void StopCommon(bool compiled) {
  if (g.running) {
    FREEPOINTER();
    if (compiled) ReleaseModule();
    else ReleaseLibraries();
    EndSaveNode(false);
    FreeSaveList();
    FREESIMPARTAB();
    FREESIMTAB();
  }
  g.running = false;
  g.mode = SIMMODE_NONE;
  g.outputs = 0;
  g.table_block = nullptr;
  g.lpSignalField = nullptr;
  g.block = nullptr;
  g.endTime = 0.0;
  g.step = 0;
  g.stepTotal = 0;
  g.currentTime = 0.0;
  g.stop = false;
  ResetErrInterrupt();
  if (g_hooks.toolButtons) g_hooks.toolButtons(0);
}

}  // namespace

void StopSim() { StopCommon(false); }
void StopSim_dll() { StopCommon(true); }

void FreeSimTable() {
  EndSaveNode(false);
  FreeSaveList();
  g.outputs = 0;
}

void QueryFreeLibrary() {
  if (!g.running) ReleaseModule();
}

// ---- State ---------------------------------------------------------------------------------------

bool SimRunning() { return g.running; }
int SimMode() { return g.mode; }
int32_t SimStep() { return g.step; }
int32_t SimStepTotal() { return g.stepTotal; }
double SimCurrentTime() { return g.currentTime; }
double SimEndTime() { return g.endTime; }
void SetSimEndTime(double t) { g.endTime = t; }
bool SimWriteFailed() { return g.writeFailed; }

std::string SimElapsedText() {
  if (g.currentTime == 0.0) return "-";
  return DoToStr(g.currentTime - g.stepWidth);
}

std::string ShowParTabName() { return g.parTabName; }
double* SimSignalField() { return g.lpSignalField; }
uint16_t SimSignalFieldSize() { return g.running ? SimSignalCount(0) : 0; }
BlmHost* SimHost() {
  if (g_host.size == 0) InitHost();
  return &g_host;
}
const char* SimLibraryFile(int i) { return i >= 0 && i < SIM_LIBRARY_COUNT ? kLibraries[i].file : ""; }
bool SimLibraryLoaded(int i) { return i >= 0 && i < SIM_LIBRARY_COUNT && g.libs[i] != nullptr; }
