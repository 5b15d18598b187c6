// The simulation engine: runs a translated layout step by step with a fixed step width, in one of
// two modes that share everything but the step itself.
//
//   block-model mode   the simulation tables of the layout and its macros, every record bound to a
//                      block function of the block-model libraries or to a macro handler
//   compiled mode      the layout's built module NAME.DLL beside the layout, one call of its
//                      SimulationFunc per step; a module written before the layout's or one of
//                      its macros' last translation is not run (349, build it again)
//
// What a front end (the simulation dialog, tessel-cli) calls:
//
//   StartSimulation / StartSimulation_dll   build everything for a run; 1 ready, 0 not started
//                                           (everything built so far released again)
//   OneStep / RunSim                        the requests "ein Schritt" / "bis Ende": GETSTEPS
//                                           with the settings in force, then a batch; the steps
//                                           executed, -1 for invalid settings
//   Schleife / Schleife_dll                 a batch of n steps (n >= 1)
//   SimBreak                                the break key: the running batch ends after its step
//   StopSim / StopSim_dll                   end the run and release everything ("Beenden")
//   FreeSimTable                            a document change during a run: end the recording
//   QueryFreeLibrary                        program exit: release a compiled module
//   SimRunning, SimMode, SimStep, SimCurrentTime, SimEndTime, SimElapsedText, ShowParTabName,
//   SimSignalField                          what the dialogs show
//
// The per-step path allocates nothing and touches no file except the recording. Block code runs
// with the floating-point trap armed (platform/fptrap.h); a fault inside it ends the run with the
// exception's message (129 ... 139), or without a further message when a library already showed
// its own, and releases everything, so a new run can be started at once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "blm.h"
#include "platform/msgbox.h"
#include "sim/simpartab.h"

struct Layout;
struct BlmDialog;

inline constexpr int SIM_LIBRARY_COUNT = 11;

enum SimModeKind : int { SIMMODE_NONE = 0, SIMMODE_BLOCKS = 1, SIMMODE_COMPILED = 2 };

// What the engine needs from around it. Every hook may be empty.
struct SimHooks {
  // Owner of the engine's messages (the main window) and of the libraries' boxes (the simulation
  // dialog).
  platform::WindowHandle mainWindow = nullptr;
  platform::WindowHandle simDialog = nullptr;
  // Runs a library's fault dialog (BlmHost::run_dialog). Empty: -1, "could not be shown".
  std::function<int(BlmDialog*)> runDialog;
  // Called after every step of a batch with everything masked: deliver the waiting timer
  // messages (and only those). Empty: nothing.
  std::function<void()> deliverTimers;
  // "Beenden" of the simulation dialog, used when a fault or a missing InitSimDll ends the run.
  // Empty: StopSim / StopSim_dll.
  std::function<void()> endRun;
  // BUTTONAKTIVIEREN of tool buttons 7 and 8 (0 when the run stops).
  std::function<void(int)> toolButtons;
  // SAVEPARFILE: saves the selected parameter set before a run. 1 saved. Empty: 1 (nothing to do).
  std::function<int()> saveParFile;
  // GETONLYLAYOUTDAT, for the default parameter set. Empty: the data module's.
  std::function<void(Layout&)> getLayout;
};
void SetSimHooks(const SimHooks& hooks);
SimHooks& SimHooksInUse();

// ---- Start and stop ----------------------------------------------------------------------------

int StartSimulation();
int StartSimulation_dll();
// Chooses the parameter set (saving it, or writing the default set) and builds the simulation
// parameter table. 1, or 0 after the messages.
int InitParameter(const std::string& base, const std::string& layout, bool withSignals);
// Loads the block-model libraries and binds every record of the block. 1, or 0 after the
// messages (nothing left loaded then).
int InitSimTabModelAdre(SimTabHead* block);
// Loads open directory + layout + ".DLL" and its SimulationFunc. 1, or 0 after message 322.
int GetSimProcAdd(const std::string& layout);
// Installs / removes the floating-point trap; 0 after message 317.
int SetErrInterrupt();
int ResetErrInterrupt();

void StopSim();
void StopSim_dll();
void FreeSimTable();
void QueryFreeLibrary();

// ---- Steps ---------------------------------------------------------------------------------------

// A batch of n steps recording `outputs` outputs. 1 the batch ended normally or by the break key
// or a write error; 0 the run was ended (fault, missing InitSimDll) and everything is released.
int Schleife(int32_t n, int outputs);
int Schleife_dll(int32_t n, int outputs);
// The dialog's requests. The steps executed, 0 when nothing was granted, -1 invalid settings.
int32_t OneStep();
int32_t RunSim();
// The break key: the running batch ends after its current step (steps stay contiguous: the steps
// not executed are taken back from the step total and the end time).
void SimBreak();

// One step of table t, and the macro handlers (bound like block functions).
void SIMULIERE(uint16_t t);
void MAKROCALL(PARAMSET* entry, double** inputs, double** outputs);
void MAKROINPUTCALL(PARAMSET* entry, double** inputs, double** outputs);
void MAKROOUTPUTCALL(PARAMSET* entry, double** inputs, double** outputs);

// ---- State ---------------------------------------------------------------------------------------

bool SimRunning();
int SimMode();
int32_t SimStep();         // number of the next step
int32_t SimStepTotal();
double SimCurrentTime();   // time of the next step
double SimEndTime();       // T: time up to which steps were granted
void SetSimEndTime(double t);
bool SimWriteFailed();     // the measured-value file failed: no further steps are granted
// "-" before the first step, else the time of the last executed step, "%.9g".
std::string SimElapsedText();
// "Defaultparameter", or the document's name with the set's extension.
std::string ShowParTabName();
// The layout's signal field (head 0) and its size; null / 0 when no run exists.
double* SimSignalField();
uint16_t SimSignalFieldSize();
// The host services handed to the libraries as their owner window.
BlmHost* SimHost();
// The file names of the eleven libraries, in loading order.
const char* SimLibraryFile(int i);
// Whether library i is loaded in the current run.
bool SimLibraryLoaded(int i);
