// After the program's wiring every hook of every module is set, except the few whose module does
// not exist yet or whose empty value is the module's own choice; those are named here with why.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/help.h"
#include "app/menu.h"
#include "app/smalldlgs.h"
#include "app/winmain.h"
#include "app/wiring.h"
#include "documents/docman.h"
#include "documents/filedlg.h"
#include "documents/makroinsert.h"
#include "documents/modelman.h"
#include "documents/print.h"
#include "editor/buttonmod.h"
#include "editor/datamod.h"
#include "editor/editmod.h"
#include "editor/editops.h"
#include "params/parsets.h"
#include "sim/engine.h"
#include "sim/nodeshow.h"
#include "sim/simdlg.h"
#include "platform/gui/window.h"
#include "translator/buildctl.h"
#include "translator/workfiles.h"

namespace {

// Lists hooks as name and flag pairs and compares each flag with a table of names expected to be
// empty. WireTheProgram sets the hooks, EveryHook then reads them, and the name it builds is the
// key looked up in kLeftEmpty, so the two spellings must agree exactly. One test checks the state
// straight after wiring, the other after several module resets have followed it. The hooks live in
// the modules and are shared by both tests, which is why each test wires again before it looks.
struct Hook {
  std::string name;
  // Whether the hook held something when EveryHook ran. It is a copy, so wiring done later does
  // not show here.
  bool set;
};
// clang-format off
#define HOOK(hooks, field) Hook{#hooks "." #field, static_cast<bool>(hooks.field)}
// clang-format on

// Hooks the wiring leaves empty on purpose.
const std::set<std::string> kLeftEmpty = {
    // The reader of the processor mode has no module yet to ask; empty means the real flags.
    "app.readModeFlags",
    "buttons.actions[BUTTON_OBJECTS]",
    "buttons.actions[BUTTON_AREA]",
    "buttons.actions[BUTTON_LINES]",
    // Empty is the data module's own layout, GETFILEPATH itself.
    "build.getLayout",
    "sim.getLayout",
    "documents.getFilePath",
    // Empty is the editor's own drawing and selection: the layout's, or the macro's while one is
    // viewed, which is what the parameter commands work on.
    "parsets.layout",
    "parsets.selectedObject",
};

// The program's wiring: the modules' hooks, the editor's own parts (which find each other when
// the editor is reset) and the main window's.
void WireTheProgram() {
  // Same order as WINMAIN: the modules' hooks come before the editor reset, which InitModules does
  // there, and the main window's hooks come last.
  WireModules();
  INIT_EDITMOD();
  // No window is created here, so null stands in for the handle that WINMAIN passes.
  WireMainWindow(nullptr);
}

// Builds the list by hand, one HOOK line per field, so a hook added to a module is checked only
// once it has a line here. Call it after the wiring, since the flags are taken during the call.
std::vector<Hook> EveryHook() {
  // The names of these locals matter: HOOK turns them into text. HOOK(build, getLayout) yields
  // "build.getLayout", so renaming build would break the match with kLeftEmpty.
  const AppHooks& app = AppHooksInUse();
  const MenuHooks& menu = MenuHooksInUse();
  const SmallDialogHooks& dialogs = SmallDialogHooksInUse();
  const HelpViewerHooks& help = HelpViewerHooksInUse();
  const EditorHooks& editor = EditorHooksInUse();
  const DataModHooks& data = DataModHooksInUse();
  const LineToolHooks& lineTool = LineTool();
  const ModelManHooks& blocks = ModelManHooksInUse();
  const FileDialogHooks& dialog = FileDialogHooksInUse();
  const MakroInsertHooks& makroInsert = MakroInsertHooksInUse();
  const DocManHooks& documents = DocManHooksInUse();
  const WorkFileHooks& work = WorkFileHooksInUse();
  const BuildCtlHooks& build = BuildCtlHooksInUse();
  const ParSetHooks& parsets = ParSetHooksInUse();
  const PrintHooks& print = PrintMod().hooks;
  const SimHooks& sim = SimHooksInUse();
  const SimDialogHooks& simDialog = SimDialog().hooks;
  const NodeShowHooks& nodes = NodeShowHooksInUse();
  std::vector<Hook> hooks = {
      HOOK(app, readModeFlags),
      HOOK(app, fileExit),
      HOOK(menu, gatherInputs),
      HOOK(menu, makeTempParChangePermanent),
      HOOK(dialogs, createTextEntry),
      HOOK(dialogs, searchObjectById),
      HOOK(help, showTopic),
      HOOK(help, showKeyword),
      HOOK(help, close),
      HOOK(help, helpCursor),
      HOOK(editor, enableCommand),
      HOOK(editor, setChangeC),
      HOOK(editor, setTempParChange),
      HOOK(editor, getTempParChange),
      HOOK(editor, setParObjSelect),
      HOOK(editor, isParTabSelected),
      HOOK(editor, getInSim),
      HOOK(editor, getShowNode),
      HOOK(editor, command),
      HOOK(editor, message),
      HOOK(editor, setParamSet),
      HOOK(editor, helpActive),
      HOOK(editor, startHelp),
      HOOK(editor, setHelpCursor),
      HOOK(editor, windowHelp),
      HOOK(editor, checkMenuItem),
      HOOK(editor, getInsertModel),
      HOOK(editor, getInsertMakro),
      HOOK(editor, showBlockInfo),
      HOOK(editor, showMakroInfo),
      HOOK(data, endEditOperation),
      HOOK(lineTool, click),
      HOOK(lineTool, move),
      HOOK(blocks, showDialog),
      HOOK(blocks, closeDialog),
      HOOK(blocks, enableDialog),
      HOOK(blocks, postCommand),
      HOOK(blocks, setMenuModelleEin),
      HOOK(blocks, waitCursor),
      HOOK(dialog, showInfoAboutMakroFile),
      HOOK(makroInsert, postCommand),
      HOOK(documents, getFilePath),
      HOOK(documents, setTitle),
      HOOK(documents, isUsedMakro),
      HOOK(documents, registerMacroUse),
      HOOK(documents, withdrawMacroUse),
      HOOK(documents, isMakroDown),
      HOOK(documents, viewUpMakro),
      HOOK(documents, querySaveParFile),
      HOOK(documents, parTabFree),
      HOOK(documents, freeTables),
      HOOK(work, openDirectory),
      HOOK(work, fileSave),
      HOOK(work, removeDeletedMakros),
      HOOK(work, isUsedMakro),
      HOOK(work, queryFreeParTab),
      HOOK(work, querySaveParFile),
      HOOK(work, freeSelectedNode),
      HOOK(work, waitCursor),
      HOOK(build, getLayout),
      HOOK(build, defParFile),
      HOOK(build, defParFileFits),
      HOOK(parsets, openDirectory),
      HOOK(parsets, isUsedMakro),
      HOOK(parsets, isMakroDown),
      HOOK(parsets, selectObject),
      HOOK(parsets, endEditFunction),
      HOOK(parsets, layout),
      HOOK(parsets, selectedObject),
      HOOK(print, showModeless),
      HOOK(print, closeModeless),
      HOOK(print, enableWindow),
      HOOK(print, processPendingMessages),
      HOOK(sim, runDialog),
      HOOK(sim, deliverTimers),
      HOOK(sim, endRun),
      HOOK(sim, toolButtons),
      HOOK(sim, saveParFile),
      HOOK(sim, getLayout),
      HOOK(simDialog, showModeless),
      HOOK(simDialog, closeModeless),
      HOOK(simDialog, startTimer),
      HOOK(simDialog, stopTimer),
      HOOK(simDialog, watchBreakKey),
      HOOK(simDialog, takeBreakKey),
      HOOK(simDialog, waitCursor),
      HOOK(nodes, showModeless),
      HOOK(nodes, closeModeless),
      HOOK(nodes, focus),
  };
  // The position is the slot number, so the order must follow the slots' values. Were BUTTON_SLOTS
  // to grow without a new name, the last entries would be null and could not be joined to a string
  // below.
  static const char* const kSlots[BUTTON_SLOTS] = {"BUTTON_OBJECTS",   "BUTTON_AREA",      "BUTTON_LINES",
                                                   "BUTTON_TEXT",      "BUTTON_DELETE",    "BUTTON_INFO",
                                                   "BUTTON_DUPLICATE", "BUTTON_PARAMETER", "BUTTON_NODEVALUE"};
  // The button actions are an array, which HOOK would name by its index expression; the loop
  // spells the slot instead. Entry 1 becomes "buttons.actions[BUTTON_AREA]", the form kLeftEmpty
  // uses.
  for (int slot = 0; slot < BUTTON_SLOTS; ++slot)
    hooks.push_back({std::string("buttons.actions[") + kSlots[slot] + "]",
                     static_cast<bool>(ButtonHooksInUse().actions[static_cast<size_t>(slot)])});
  return hooks;
}

int g_argc = 1;
// An array rather than a literal, because argv's elements are pointers to writable char.
char g_arg0[] = "wiring_test";
// Ends in null as main's argv does; g_argc does not count that entry.
char* g_argv[] = {g_arg0, nullptr};

// The expectations do not stop the loop, so a single run reports each hook that differs, with its
// name from the trace.
TEST(Wiring, SetsEveryHookOfEveryModule) {
  platform::EnsureGuiApplication(g_argc, g_argv);
  WireTheProgram();
  for (const Hook& h : EveryHook()) {
    SCOPED_TRACE(h.name);
    // The list binds in both directions: "app.readModeFlags" is on it and must be empty,
    // "app.fileExit" is not and must be set.
    if (kLeftEmpty.count(h.name))
      EXPECT_FALSE(h.set) << "now wired: take it off the list of hooks left empty";
    else
      EXPECT_TRUE(h.set) << "not wired";
  }
}

// In WINMAIN the resets in InitModules run after WireModules, so a reset that cleared its module's
// hooks would undo the wiring.
TEST(Wiring, ModuleResetsKeepTheHooks) {
  platform::EnsureGuiApplication(g_argc, g_argv);
  WireTheProgram();
  INIT_DATAMOD();
  INIT_EDITMOD();
  INIT_BUTTONMOD();
  INIT_MENUMOD();
  INIT_HELPMOD();
  INIT_MODELMAN();
  for (const Hook& h : EveryHook()) {
    SCOPED_TRACE(h.name);
    // count gives 0 or 1. For an unlisted name, !0 is true and the hook must still be set; for a
    // listed one, !1 is false and the resets must not have filled it.
    EXPECT_EQ(h.set, !kLeftEmpty.count(h.name));
  }
}

}  // namespace
