#include "app/menu.h"

#include "editor/datamod.h"

namespace {
MenuModState g_menu;

void Set(MenuItemStates& items, int id, bool on) { items[id] = on; }
void SetRange(MenuItemStates& items, int from, int to, bool on) {
  for (int id = from; id <= to; ++id) items[id] = on;
}
}  // namespace

MenuInputs (*GatherMenuInputs)() = nullptr;
void (*MakeTempParChangePermanent)() = nullptr;

MenuModState& MenuMod() { return g_menu; }

void INIT_MENUMOD() { g_menu = MenuModState{}; }
void SETZEDATEIMENU(int flag) { g_menu.fileMenu = flag; }
void SETZEMENUMODELLEEIN(int flag) { g_menu.blockInsert = flag; }
void SETZEMENUEXPORTDRUCKEN(int flag) { g_menu.exportPrint = flag; }
void SETZEMENUWIDERRUFEN(int flag) {
  g_menu.undo = flag;
  if (flag == 0 && MakeTempParChangePermanent) MakeTempParChangePermanent();
}
void SETZEMENUMAKROAUF(int flag) { g_menu.makroOpen = flag; }
void SETZEMENUMAKROZU(int flag) { g_menu.makroClose = flag; }
void SETZEMENUSUCHEID(int flag) { g_menu.searchId = flag; }
int ISTMENUWIDERRUFENAKTIV() { return g_menu.undo; }

void SOLLSYMBOLMAKROSPERREN(const MenuInputs& in, int& makroInsert, int& makroInput, int& makroOutput) {
  if (in.makroViewOpen || in.overviewOn) {
    makroInsert = makroInput = makroOutput = 0;
    return;
  }
  SYMBOLMAKROVORHANDEN(makroInsert, makroInput, makroOutput);
}

int MENUINITIALISIEREN(MenuItemStates& items, const MenuInputs& in) {
  const MenuModState& f = g_menu;
  const bool fileMenu = f.fileMenu != 0;
  // 1. Documents, translation and builds.
  if (fileMenu) {
    for (int id : {1001, 1002, 1003, 1501, 1203}) Set(items, id, true);
    SetRange(items, 1502, 1506, true);
    Set(items, 1005, f.blockInsert != 0);
  } else {
    for (int id : {1601, 1602, 1603, 1604, 1501, 1000, 1001, 1002, 1003, 1005}) Set(items, id, false);
    SetRange(items, 1502, 1506, false);
  }
  // 2. and 3. Macro permissions and the plain flags.
  int mayMakro, mayInput, mayOutput;
  SOLLSYMBOLMAKROSPERREN(in, mayMakro, mayInput, mayOutput);
  Set(items, 1008, f.exportPrint != 0);
  Set(items, 1009, f.exportPrint != 0);
  Set(items, 1101, f.undo != 0);
  Set(items, 1104, mayInput != 0);
  Set(items, 1105, mayOutput != 0);
  Set(items, 1301, f.makroOpen != 0);
  Set(items, 1302, f.makroClose != 0);
  Set(items, 1006, mayMakro != 0);
  Set(items, 1303, f.searchId != 0);
  // 4. Parameter sets.
  Set(items, 1202, in.parSetSelected && !in.tempParChange && in.objectSelected);
  Set(items, 1201, in.parSetExists);
  Set(items, 1204, in.parSetDeletable && !in.tempParChange);
  // 5. Simulation.
  if (fileMenu) {
    Set(items, 1604, in.dllSimCode && in.isLayout);
    Set(items, 1603, in.simCode && in.isLayout);
    if ((in.dllSimCode || in.simCode) && in.isLayout) {
      Set(items, 1601, true);
      Set(items, 1602, in.objectSelected);
    } else {
      Set(items, 1601, false);
      Set(items, 1602, false);
    }
  }
  // 6. A running simulation locks everything that would change what it runs on.
  if (in.simulationRunning) {
    for (int id : {1202, 1201, 1204, 1203, 1602, 1603, 1604, 1105, 1104, 1006, 1301, 1005}) Set(items, id, false);
    SetRange(items, 1501, 1506, false);
    SetRange(items, 1000, 1003, false);
  } else if (fileMenu) {
    if (in.dllSimCode && in.objectSelected && in.isLayout) Set(items, 1602, true);
    SetRange(items, 1000, 1003, true);
    Set(items, 1501, true);
    Set(items, 1104, mayInput != 0);
    Set(items, 1105, mayOutput != 0);
    Set(items, 1006, mayMakro != 0);
    Set(items, 1301, f.makroOpen != 0);
    Set(items, 1005, f.blockInsert != 0);
  }
  return 1;
}
