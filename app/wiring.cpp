#include "app/wiring.h"

#include "app/menu.h"
#include "app/winmain.h"
#include "documents/gui/modelman_gui.h"
#include "documents/modelman.h"
#include "editor/datamod.h"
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
  return in;
}

void TempParChangeBecomesPermanent() {
  if (GETTEMPPARCHANGE()) SETCHANGEPAR(1);
  SETTEMPPARCHANGE(0);
}

}  // namespace

void WireModules() {
  GatherMenuInputs = MenuInputsFromModules;
  MakeTempParChangePermanent = TempParChangeBecomesPermanent;
  WorkFileHooks hooks = WorkFileHooksInUse();
  hooks.owner = App().hWndMain;
  SETWORKFILEHOOKS(hooks);
  InstallModelManWindowHooks();
  ModelMan().hooks.setMenuModelleEin = SETZEMENUMODELLEEIN;
  RegisterFrameCommands();
}
