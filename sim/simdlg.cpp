#include "sim/simdlg.h"

#include <new>

#include "messages/errorproc.h"
#include "params/parfile.h"
#include "resources/message_kinds.h"
#include "sim/engine.h"
#include "sim/nodeshow.h"
#include "sim/simtime.h"
#include "translator/workfiles.h"

using platform::DialogEvent;
using platform::ModalDialog;

namespace {

SimDialogState g_dlg;

constexpr unsigned kInfo = platform::BOX_OK | platform::BOX_ICONINFORMATION;
constexpr size_t kTimeChars = SIMTIME_TEXT_LEN - 1;
constexpr int kNameChars = 8;

// What the settings dialog works on while it is open.
struct StartDlgState {
  SimTimeSettings copy;    // the working copy
  SimTimeSettings atOpen;  // the settings in force when it opened
  bool nameOk = true;      // the file name's check, as last made in this dialog
  std::string name;
};
StartDlgState g_start;

// The setting a time field of the dialog edits, in a copy of the settings; null for other ids.
SimTimeValue* FieldOf(SimTimeSettings& settings, int id) {
  switch (id) {
    case IDC_START_DURATION: return &settings.D;
    case IDC_START_STEPWIDTH: return &settings.W;
    case IDC_START_HALT: return &settings.H;
    default: return nullptr;
  }
}
SimTimeValue* CopyField(int id) { return FieldOf(g_start.copy, id); }
const SimTimeValue* OpenField(int id) { return FieldOf(g_start.atOpen, id); }

// A time field that was left: a number goes into the working copy; anything else brings back the
// text in force when the dialog opened, and the field keeps the focus.
void CommitTimeField(ModalDialog& d, int id) {
  std::string text = d.itemText(id);
  if (text.size() > kTimeChars) text.resize(kTimeChars);
  double value = 0;
  std::string cleaned = text;
  if (STRINGTODOUBLE(value, cleaned) == 1) {
    SimTimeValue* v = CopyField(id);
    v->value = value;
    v->text = text;
    return;
  }
  d.setItemText(id, OpenField(id)->text);
  d.setFocus(id);
}

// The output file name: none of the characters the file names of the system refuse, no "/", no
// control character, and no leading "." (it would name a hidden file).
bool NameAllowed(const std::string& name) {
  if (!name.empty() && name[0] == '.') return false;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f) return false;
    switch (c) {
      case '\\': case '|': case '<': case '>': case '[': case ']': case '+': case '=': case ';': case ':':
      case ',': case '"': case '/':
        return false;
      default: break;
    }
  }
  return true;
}

void CommitNameField(ModalDialog& d) {
  if (SimRunning()) return;
  g_start.name = d.itemText(IDC_START_FILE);
  g_start.nameOk = NameAllowed(g_start.name);
}

void ShowRunValues(ModalDialog& d) {
  d.setItemText(IDC_SIM_DURATION, SimTime().D.text);
  d.setItemText(IDC_SIM_STEPWIDTH, SimTime().W.text);
  d.setItemText(IDC_SIM_HALT, SimTime().H.text);
}

// After a request: the elapsed time and the open node value windows.
void AfterRequest() {
  if (g_dlg.open && g_dlg.dialog) g_dlg.dialog->setItemText(IDC_SIM_ELAPSED, SimElapsedText());
  ActualShowNode();
}

void Request(int32_t (*request)()) {
  if (g_dlg.hooks.waitCursor) g_dlg.hooks.waitCursor(true);
  g_dlg.inBatch = true;
  request();
  g_dlg.inBatch = false;
  AfterRequest();
  if (g_dlg.hooks.waitCursor) g_dlg.hooks.waitCursor(false);
}

// Closes the dialog's window and forgets its timer; the dialog object stays until the next
// dialog, since this may run inside one of its own calls.
void CloseDialog() {
  if (g_dlg.timer && g_dlg.hooks.stopTimer) g_dlg.hooks.stopTimer(g_dlg.timer);
  g_dlg.timer = 0;
  if (g_dlg.hooks.watchBreakKey) g_dlg.hooks.watchBreakKey(nullptr);
  if (g_dlg.window && g_dlg.hooks.closeModeless) g_dlg.hooks.closeModeless(g_dlg.window);
  g_dlg.window = nullptr;
  g_dlg.open = false;
  SimHooksInUse().simDialog = nullptr;
}

int Open(platform::WindowHandle owner, bool compiled) {
  if (g_dlg.open || SimRunning()) return 0;
  if (GETSTEPS(SimTime(), 0) <= 0) return 0;
  // The start puts the end time back to 0.
  if (!(compiled ? StartSimulation_dll() : StartSimulation())) {
    SETINSIM(0);
    return 0;
  }
  const platform::DialogDescription* desc = platform::FindDialogResource("SIMULATE");
  try {
    if (!desc) throw std::bad_alloc();
    g_dlg.dialog = std::make_unique<ModalDialog>(*desc, DlgProcSimulate, owner);
    SETINSIM(1);
    g_dlg.open = true;
    if (g_dlg.hooks.showModeless) {
      g_dlg.window = g_dlg.hooks.showModeless(*g_dlg.dialog, owner);
      if (!g_dlg.window) throw std::bad_alloc();
    } else {
      g_dlg.dialog->initialize();
    }
  } catch (const std::bad_alloc&) {
    g_dlg.open = false;
    g_dlg.window = nullptr;
    SETINSIM(0);
    compiled ? StopSim_dll() : StopSim();
    ERRORPROC(owner, MSG_OUT_OF_MEMORY, kInfo, nullptr);
    return 0;
  }
  SimHooksInUse().simDialog = g_dlg.window;
  if (g_dlg.hooks.startTimer) g_dlg.timer = g_dlg.hooks.startTimer(SIM_TIMER_MS, SimDialogTimer);
  if (g_dlg.hooks.watchBreakKey) g_dlg.hooks.watchBreakKey(g_dlg.window);
  return 1;
}

}  // namespace

SimDialogState& SimDialog() { return g_dlg; }

void SetSimDialogHooks(SimDialogHooks hooks) { g_dlg.hooks = std::move(hooks); }

std::string SaveFileName() {
  const std::string& name = GETSAVEWERTENAME();
  return name.empty() ? std::string("SaveDat") : name;
}

// ---- "Parameter einstellen" ------------------------------------------------------------------

int GetSimTime(platform::WindowHandle owner) {
  const platform::DialogDescription* desc = platform::FindDialogResource("STARTDLG");
  int result = -1;
  try {
    if (desc) {
      ModalDialog dialog(*desc, DlgProcStartDlg, owner);
      result = dialog.run();
    }
  } catch (const std::bad_alloc&) {
    result = -1;
  }
  if (result < 0) {
    ERRORPROC(owner, MSG_OUT_OF_MEMORY, kInfo, nullptr);
    return -1;
  }
  if (result != 1) return 0;

  platform::WindowHandle boxOwner = owner;
  if (TestChange(SimTime().W.text, g_start.copy.W.text)) {
    ERRORPROC(boxOwner, MSG_STEP_CHANGE_RESTART, platform::BOX_OK | platform::BOX_ICONQUESTION, nullptr);
    g_start.copy.W = SimTime().W;
  }
  SimTime() = g_start.copy;
  if (!SimRunning()) {
    if (!g_start.nameOk) {
      ERRORPROC(boxOwner, MSG_BAD_FILE_NAME, kInfo, g_start.name.c_str());
    } else {
      std::string name = g_start.name;
      size_t dot = name.rfind('.');
      if (dot != std::string::npos) name.resize(dot);
      SETSAVEWERTENAME(name.empty() ? "SaveDat" : name);
    }
  }
  // The simulation dialog shows the settings in force.
  if (g_dlg.open && g_dlg.dialog) ShowRunValues(*g_dlg.dialog);
  return 1;
}

bool DlgProcStartDlg(ModalDialog& d, DialogEvent event, int id) {
  switch (event) {
    case DialogEvent::Init:
      g_start.copy = SimTime();
      g_start.atOpen = SimTime();
      g_start.name = SaveFileName();
      g_start.nameOk = true;
      d.setItemText(IDC_START_FILE, g_start.name);
      d.setTextLimit(IDC_START_FILE, kNameChars);
      for (int f : {IDC_START_DURATION, IDC_START_STEPWIDTH, IDC_START_HALT}) {
        d.setItemText(f, CopyField(f)->text);
        d.setTextLimit(f, static_cast<int>(kTimeChars));
      }
      d.setFocus(IDC_START_DURATION);
      return true;
    case DialogEvent::FocusLost:
      if (CopyField(id)) CommitTimeField(d, id);
      else if (id == IDC_START_FILE) CommitNameField(d);
      return true;
    case DialogEvent::Command:
      if (id == platform::BUTTON_OK) {
        // The focus moves to the button: the field being left is taken first.
        int field = d.focus();
        if (CopyField(field)) {
          std::string typed = d.itemText(field);
          CommitTimeField(d, field);
          if (d.itemText(field) != typed) return true;  // refused: shown again, keeps the focus
        } else if (field == IDC_START_FILE) {
          CommitNameField(d);
        }
        d.end(1);
        return true;
      }
      if (id == platform::BUTTON_CANCEL) {
        d.end(2);
        return true;
      }
      return false;
    default:
      return false;
  }
}

// ---- "Simulieren" -------------------------------------------------------------------------------

int Simulate(platform::WindowHandle owner) { return Open(owner, false); }
int Simulate_dll(platform::WindowHandle owner) { return Open(owner, true); }

bool DlgProcSimulate(ModalDialog& d, DialogEvent event, int id) {
  if (event == DialogEvent::Init) {
    d.setItemText(IDC_SIM_FILE, SaveFileName() + ".DAT");
    d.setItemText(IDC_SIM_PARSET, ShowParTabName());
    ShowRunValues(d);
    d.setItemText(IDC_SIM_ELAPSED, "-");
    d.setChecked(IDC_SIM_SHOWNODE, GETSHOWNODE() != 0);
    d.setFocus(IDC_SIM_STEP);
    return true;
  }
  if (event != DialogEvent::Command) return false;
  switch (id) {
    case IDC_SIM_STEP:
      Request(OneStep);
      return true;
    case IDC_SIM_RUN:
      Request(RunSim);
      return true;
    case IDC_SIM_END:
    case platform::BUTTON_CANCEL:  // Escape and the window's close button end the run too
      EndSimulation();
      return true;
    case IDC_SIM_SHOWNODE:
      SETSHOWNODE(GETSHOWNODE() ? 0 : 1);
      d.setChecked(IDC_SIM_SHOWNODE, GETSHOWNODE() != 0);
      return true;
    default:
      return true;
  }
}

void SimDialogTimer() {
  if (!g_dlg.open) return;
  AfterRequest();
  bool broke = g_dlg.hooks.takeBreakKey && g_dlg.hooks.takeBreakKey();
  // The break key ends the batch that is running; pressed between batches it has nothing to end.
  if (broke && g_dlg.inBatch) {
    SimBreak();
    ERRORPROC(g_dlg.window, MSG_SIMULATION_BREAK, kInfo, nullptr);
  }
}

void EndSimulation() {
  bool compiled = SimMode() == SIMMODE_COMPILED;
  CloseDialog();
  compiled ? StopSim_dll() : StopSim();
  SETINSIM(0);
  FreeElementWert();
}

bool SimDialogOpen() { return g_dlg.open; }
