// Menu state: the flags the editor and the other modules keep up to date, and the rules that
// enable and grey the main menu's items when it opens.
//
//   INIT_MENUMOD                start values of the flags
//   SETZEDATEIMENU ... SETZEMENUSUCHEID   the setters; ISTMENUWIDERRUFENAKTIV the undo flag
//   SOLLSYMBOLMAKROSPERREN      may a macro, a macro input or a macro output be added now
//   MENUINITIALISIEREN          enables and greys every item from the flags and the states
#pragma once

#include <functional>
#include <map>

struct MenuModState {
  int fileMenu = 1;
  int blockInsert = 1;
  int exportPrint = 1;
  int undo = 0;
  int makroOpen = 1;
  int makroClose = 0;
  int searchId = 1;
};

MenuModState& MenuMod();

void INIT_MENUMOD();
void SETZEDATEIMENU(int flag);
void SETZEMENUMODELLEEIN(int flag);
void SETZEMENUEXPORTDRUCKEN(int flag);
// With 0 a pending temporary parameter change becomes permanent (through the hook below).
void SETZEMENUWIDERRUFEN(int flag);
void SETZEMENUMAKROAUF(int flag);
void SETZEMENUMAKROZU(int flag);
void SETZEMENUSUCHEID(int flag);
int ISTMENUWIDERRUFENAKTIV();

// What the menu rules read of the other modules at the moment the menu opens.
struct MenuInputs {
  bool makroViewOpen = false;      // a macro is open for viewing
  bool overviewOn = false;         // the overview is shown
  bool parSetSelected = false;     // a parameter set is selected
  bool tempParChange = false;      // a temporary parameter change is pending
  bool objectSelected = false;     // a block or macro is selected
  bool parSetExists = false;       // a parameter set exists for the document
  bool parSetDeletable = false;    // a parameter set can be deleted
  bool dllSimCode = false;         // a built simulation module exists
  bool simCode = false;            // simulation tables for the block-model libraries exist
  bool isLayout = true;            // the document is a layout
  bool simulationRunning = false;
};

// What the menu rules need of other modules, set with SetMenuHooks (kept across INIT_MENUMOD):
// the inputs from the modules that exist, and making a pending temporary parameter change
// permanent.
struct MenuHooks {
  std::function<MenuInputs()> gatherInputs;
  std::function<void()> makeTempParChangePermanent;
};
void SetMenuHooks(const MenuHooks& hooks);
const MenuHooks& MenuHooksInUse();

void SOLLSYMBOLMAKROSPERREN(const MenuInputs& in, int& makroInsert, int& makroInput, int& makroOutput);

// Item states by command number: true enabled, false greyed.
using MenuItemStates = std::map<int, bool>;
// Applies the rules to `items` (which holds every command of the menu); returns 1.
int MENUINITIALISIEREN(MenuItemStates& items, const MenuInputs& in);
