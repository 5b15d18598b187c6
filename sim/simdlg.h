// The simulation's dialogs: the time settings and the modeless simulation dialog.
//
//   GetSimTime         command 1601: dialog "STARTDLG" (D, W, H and the output file name)
//   DlgProcStartDlg    its procedure: a field is taken when it loses the focus
//   Simulate           command 1603: dialog "SIMULATE" in block-model mode
//   Simulate_dll       command 1604: the same with the built module
//   DlgProcSimulate    its procedure: "ein Schritt", "bis Ende", "Beenden", the node-value switch
//   SimDialogTimer     the dialog's 5000 ms timer: the elapsed time, the node values, the break key
//   EndSimulation      ends a run completely, as "Beenden" does (document changes, program exit)
//   SimDialogOpen      whether the simulation dialog is open
//
// The dialog procedures run headless too (tests, and a program without windows); the window side
// comes through SimDialogHooks.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/dialog.h"
#include "platform/msgbox.h"

// Controls of "SIMULATE" and "STARTDLG".
enum : int {
  IDC_SIM_STEP = 1050,
  IDC_SIM_RUN = 1051,
  IDC_SIM_END = 1052,
  IDC_SIM_DURATION = 1053,
  IDC_SIM_STEPWIDTH = 1054,
  IDC_SIM_HALT = 1055,
  IDC_SIM_ELAPSED = 1056,
  IDC_SIM_PARSET = 1057,
  IDC_SIM_SHOWNODE = 1058,
  IDC_SIM_FILE = 1059,
  IDC_START_FILE = 1040,
  IDC_START_DURATION = 1041,
  IDC_START_STEPWIDTH = 1042,
  IDC_START_HALT = 1043,
};

inline constexpr unsigned SIM_TIMER_MS = 5000;

// What the window system does for the simulation dialog. Every hook may be empty: then the dialog
// lives on as a dialog object, no timer runs and no break key is seen.
struct SimDialogHooks {
  std::function<platform::WindowHandle(platform::ModalDialog& dialog, platform::WindowHandle owner)> showModeless;
  std::function<void(platform::WindowHandle window)> closeModeless;
  std::function<int(unsigned milliseconds, std::function<void()> tick)> startTimer;
  std::function<void(int id)> stopTimer;
  // From now on the break key counts for this window (null: no longer).
  std::function<void(platform::WindowHandle window)> watchBreakKey;
  // Whether the break key was pressed since the last call.
  std::function<bool()> takeBreakKey;
  std::function<void(bool on)> waitCursor;
};
void SetSimDialogHooks(SimDialogHooks hooks);

struct SimDialogState {
  SimDialogHooks hooks;
  std::unique_ptr<platform::ModalDialog> dialog;  // kept until the next one, never freed in its own call
  platform::WindowHandle window = nullptr;
  bool open = false;
  bool inBatch = false;
  int timer = 0;
};
SimDialogState& SimDialog();

int GetSimTime(platform::WindowHandle owner);
bool DlgProcStartDlg(platform::ModalDialog& dialog, platform::DialogEvent event, int id);

// 1 the dialog is open and the run started; 0 nothing opened (a run is open already, the settings
// are invalid or lie beyond the end, or the start failed after its messages).
int Simulate(platform::WindowHandle owner);
int Simulate_dll(platform::WindowHandle owner);
bool DlgProcSimulate(platform::ModalDialog& dialog, platform::DialogEvent event, int id);

void SimDialogTimer();
void EndSimulation();
bool SimDialogOpen();

// The output file's name as the dialogs show it: the name set, "SaveDat" when none.
std::string SaveFileName();
