#include "app/wiring.h"

#include "app/menu.h"
#include "app/winmain.h"
#include "documents/gui/modelman_gui.h"
#include "documents/modelman.h"
#include "editor/datamod.h"
#include "editor/editmod.h"
#include "platform/gui/window.h"
#include "translator/workfiles.h"

namespace {

constexpr uint8_t KIND_MACRO_DOCUMENT = 2;

MenuInputs MenuInputsFromModules() {
  MenuInputs in;
  in.parSetSelected = ISPARTABSELECTED() != 0;
  in.tempParChange = GETTEMPPARCHANGE() != 0;
  in.objectSelected = GETPAROBJSELECT() != 0;
  in.parSetExists = ISPARTABEXIST() != 0 || ISDELPARFILE() != 0;
  in.parSetDeletable = ISDELPARFILE() != 0;
  in.dllSimCode = ISDLLSIMCODE() != 0;
  in.simCode = ISSIMCODE() != 0;
  in.isLayout = GETKINDOFFILE() != KIND_MACRO_DOCUMENT;
  in.simulationRunning = GETINSIM() != 0;
  in.makroViewOpen = ISTMAKROAUF() != 0;
  in.overviewOn = ISTUEBERSICHTEIN() != 0;
  return in;
}

void TempParChangeBecomesPermanent() {
  if (GETTEMPPARCHANGE()) SETCHANGEPAR(1);
  SETTEMPPARCHANGE(0);
}

// The editor's commands in the menu state.
void EnableEditorCommand(int command, bool enable) {
  switch (command) {
    case CMD_UNDO: SETZEMENUWIDERRUFEN(enable ? 1 : 0); break;
    case CMD_MAKRO_OPEN: SETZEMENUMAKROAUF(enable ? 1 : 0); break;
    case CMD_MAKRO_CLOSE: SETZEMENUMAKROZU(enable ? 1 : 0); break;
    default: break;
  }
}

void PostToMainWindow(int command) {
  if (App().hWndMain) platform::PostMessage(App().hWndMain, platform::Msg::Command, static_cast<uintptr_t>(command), 0);
}

void WireEditor() {
  EditorHooks& h = EditMod().hooks;
  h.enableCommand = EnableEditorCommand;
  h.setChangeC = SETCHANGEC;
  h.setTempParChange = SETTEMPPARCHANGE;
  h.getTempParChange = GETTEMPPARCHANGE;
  h.setParObjSelect = SETZEPAROBJSELECT;
  h.isParTabSelected = ISPARTABSELECTED;
  h.getInSim = GETINSIM;
  h.getShowNode = GETSHOWNODE;
  h.command = PostToMainWindow;
}

}  // namespace

void WireModules() {
  WireEditor();
  GatherMenuInputs = MenuInputsFromModules;
  MakeTempParChangePermanent = TempParChangeBecomesPermanent;
  InstallModelManWindowHooks();
  ModelMan().hooks.setMenuModelleEin = SETZEMENUMODELLEEIN;
  RegisterFrameCommands();
}

void WireMainWindow(platform::WindowHandle mainWindow) {
  WorkFileHooks hooks = WorkFileHooksInUse();
  hooks.owner = mainWindow;
  SETWORKFILEHOOKS(hooks);
}
