/*
 * Works out which main-menu items are enabled. The setters keep the flags in g_menu, and
 * MENUINITIALISIEREN combines them with the inputs its caller passes in. Its rules write into the
 * caller's map one group after another, and a later group overrides an earlier one, so the order
 * of the groups matters. Items that no rule touches keep the state they came with.
 */
#include "app/menu.h"

#include "editor/datamod.h"
#include "resources/commands.h"

namespace {
MenuModState g_menu;

void Set(MenuItemStates& items, int id, bool on) { items[id] = on; }
// Both ends are included, and so is each number between them: a command numbered into such a range
// later is switched along with it.
void SetRange(MenuItemStates& items, int from, int to, bool on) {
  for (int id = from; id <= to; ++id) items[id] = on;
}
}  // namespace

MenuHooks g_hooks;
void SetMenuHooks(const MenuHooks& hooks) { g_hooks = hooks; }
const MenuHooks& MenuHooksInUse() { return g_hooks; }

MenuModState& MenuMod() { return g_menu; }

void INIT_MENUMOD() { g_menu = MenuModState{}; }
void SETZEDATEIMENU(int flag) { g_menu.fileMenu = flag; }
void SETZEMENUMODELLEEIN(int flag) { g_menu.blockInsert = flag; }
void SETZEMENUEXPORTDRUCKEN(int flag) { g_menu.exportPrint = flag; }
// The flag is stored before the hook runs, so code called from the hook already sees undo as off.
// The hook is called on every 0, even if the flag was 0 before.
void SETZEMENUWIDERRUFEN(int flag) {
  g_menu.undo = flag;
  if (flag == 0 && g_hooks.makeTempParChangePermanent) g_hooks.makeTempParChangePermanent();
}
void SETZEMENUMAKROAUF(int flag) { g_menu.makroOpen = flag; }
void SETZEMENUMAKROZU(int flag) { g_menu.makroClose = flag; }
void SETZEMENUSUCHEID(int flag) { g_menu.searchId = flag; }
int ISTMENUWIDERRUFENAKTIV() { return g_menu.undo; }

// The caller passes uninitialised variables, so each path has to set all three results.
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
    // CMD_FILE_NEW and the simulation items are absent here because steps 5 and 6 set them when
    // the flag is on.
    for (int id : {CMD_FILE_OPEN, CMD_FILE_SAVE, CMD_FILE_SAVE_AS, CMD_TRANSLATE, CMD_PARSET_NEW}) Set(items, id, true);
    SetRange(items, CMD_BUILD_BLMSIM, CMD_BUILD_TARGO, true);
    Set(items, CMD_INSERT_BLOCKS, f.blockInsert != 0);
  } else {
    for (int id : {CMD_SIM_TIME, CMD_SELECT_OUTPUTS, CMD_SIMULATE, CMD_SIMULATE_MODULE, CMD_TRANSLATE, CMD_FILE_NEW,
                   CMD_FILE_OPEN, CMD_FILE_SAVE, CMD_FILE_SAVE_AS, CMD_INSERT_BLOCKS})
      Set(items, id, false);
    SetRange(items, CMD_BUILD_BLMSIM, CMD_BUILD_TARGO, false);
  }
  // 2. and 3. Macro permissions and the plain flags.
  int mayMakro, mayInput, mayOutput;
  SOLLSYMBOLMAKROSPERREN(in, mayMakro, mayInput, mayOutput);
  Set(items, CMD_EXPORT_CLIPBOARD, f.exportPrint != 0);
  Set(items, CMD_PRINT, f.exportPrint != 0);
  Set(items, CMD_UNDO, f.undo != 0);
  Set(items, CMD_ADD_MAKRO_INPUT, mayInput != 0);
  Set(items, CMD_ADD_MAKRO_OUTPUT, mayOutput != 0);
  Set(items, CMD_MAKRO_OPEN, f.makroOpen != 0);
  Set(items, CMD_MAKRO_CLOSE, f.makroClose != 0);
  Set(items, CMD_INSERT_MAKRO, mayMakro != 0);
  Set(items, CMD_SEARCH_ID, f.searchId != 0);
  // 4. Parameter sets.
  Set(items, CMD_PARSET_BLOCK, in.parSetSelected && !in.tempParChange && in.objectSelected);
  // Opening a parameter set stays possible while a temporary change is pending, unlike the block
  // and delete entries around it.
  Set(items, CMD_PARSET_OPEN, in.parSetExists);
  Set(items, CMD_PARSET_DELETE, in.parSetDeletable && !in.tempParChange);
  // 5. Simulation.
  if (fileMenu) {
    Set(items, CMD_SIMULATE_MODULE, in.dllSimCode && in.isLayout);
    Set(items, CMD_SIMULATE, in.simCode && in.isLayout);
    // Either kind of simulation is enough for the time entry, but the outputs also need a selected
    // object. With only simCode set on a layout, CMD_SIMULATE and CMD_SIM_TIME are on and
    // CMD_SIMULATE_MODULE is off.
    if ((in.dllSimCode || in.simCode) && in.isLayout) {
      Set(items, CMD_SIM_TIME, true);
      Set(items, CMD_SELECT_OUTPUTS, in.objectSelected);
    } else {
      Set(items, CMD_SIM_TIME, false);
      Set(items, CMD_SELECT_OUTPUTS, false);
    }
  }
  // 6. A running simulation locks everything that would change what it runs on.
  if (in.simulationRunning) {
    // The lock must follow the other steps, which may just have enabled these items. It also holds
    // with the file-menu flag off. CMD_SIM_TIME, CMD_UNDO and CMD_MAKRO_CLOSE are not named here.
    for (int id : {CMD_PARSET_BLOCK, CMD_PARSET_OPEN, CMD_PARSET_DELETE, CMD_PARSET_NEW, CMD_SELECT_OUTPUTS,
                   CMD_SIMULATE, CMD_SIMULATE_MODULE, CMD_ADD_MAKRO_OUTPUT, CMD_ADD_MAKRO_INPUT, CMD_INSERT_MAKRO,
                   CMD_MAKRO_OPEN, CMD_INSERT_BLOCKS})
      Set(items, id, false);
    SetRange(items, CMD_TRANSLATE, CMD_BUILD_TARGO, false);
    SetRange(items, CMD_FILE_NEW, CMD_FILE_SAVE_AS, false);
  } else if (fileMenu) {
    if (in.dllSimCode && in.objectSelected && in.isLayout) Set(items, CMD_SELECT_OUTPUTS, true);
    // CMD_FILE_NEW gets its state here; the other items named in this branch are set to the value
    // they already have.
    SetRange(items, CMD_FILE_NEW, CMD_FILE_SAVE_AS, true);
    Set(items, CMD_TRANSLATE, true);
    Set(items, CMD_ADD_MAKRO_INPUT, mayInput != 0);
    Set(items, CMD_ADD_MAKRO_OUTPUT, mayOutput != 0);
    Set(items, CMD_INSERT_MAKRO, mayMakro != 0);
    Set(items, CMD_MAKRO_OPEN, f.makroOpen != 0);
    Set(items, CMD_INSERT_BLOCKS, f.blockInsert != 0);
  }
  return 1;
}
