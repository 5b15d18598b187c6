#include "app/wiring.h"

#include "app/commands.h"
#include "app/help.h"
#include "app/menu.h"
#include "app/smalldlgs.h"
#include "app/winmain.h"
#include "platform/progdir.h"
#include "documents/gui/modelman_gui.h"
#include "documents/docman.h"
#include "documents/filedlg.h"
#include "documents/makroinfo.h"
#include "documents/makroinsert.h"
#include "documents/makroman.h"
#include "documents/makroview.h"
#include "documents/print.h"
#include "documents/modelman.h"
#include "editor/datamod.h"
#include "editor/buttonmod.h"
#include "editor/editcmds.h"
#include "editor/editmod.h"
#include "editor/insert.h"
#include "messages/errorproc.h"
#include "params/parfile.h"
#include "params/parsets.h"
#include "sim/engine.h"
#include "translator/buildctl.h"
#include "platform/gui/helpviewer.h"
#include "platform/gui/qt_responder.h"
#include "platform/gui/qtprinter.h"
#include "platform/gui/busy.h"
#include "sim/engine.h"
#include "sim/faultdlg.h"
#include "sim/savelist.h"
#include "sim/nodeshow.h"
#include "sim/simdlg.h"
#include "platform/gui/window.h"
#include "translator/workfiles.h"
#include "resources/commands.h"

namespace {

MenuInputs MenuInputsFromModules() {
  MenuInputs in;
  in.parSetSelected = ISPARTABSELECTED() != 0;
  in.tempParChange = GETTEMPPARCHANGE() != 0;
  in.objectSelected = GETPAROBJSELECT() != 0;
  in.parSetExists = ISPARTABEXIST() != 0 || ISDELPARFILE() != 0;
  in.parSetDeletable = ISDELPARFILE() != 0;
  in.dllSimCode = ISDLLSIMCODE() != 0;
  in.simCode = ISSIMCODE() != 0;
  in.isLayout = GETKINDOFFILE() != FILEKIND_MAKRO;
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
  int flag = enable ? 1 : 0;
  switch (command) {
    case CMD_UNDO: SETZEMENUWIDERRUFEN(flag); break;
    case CMD_MAKRO_OPEN: SETZEMENUMAKROAUF(flag); break;
    case CMD_MAKRO_CLOSE: SETZEMENUMAKROZU(flag); break;
    case CMD_FILE_NEW: SETZEDATEIMENU(flag); break;
    case CMD_EXPORT_CLIPBOARD: SETZEMENUEXPORTDRUCKEN(flag); break;
    case CMD_SEARCH_ID: SETZEMENUSUCHEID(flag); break;
    default: break;
  }
}

void CheckMainMenuItem(int command, bool check) {
  if (App().hWndMain) platform::CheckMenuItem(App().hWndMain, command, check);
}

void PostToMainWindow(int command) {
  if (App().hWndMain) platform::PostMessage(App().hWndMain, platform::Msg::Command, static_cast<uintptr_t>(command), 0);
}

void WireEditor() {
  EditorHooks h;
  h.enableCommand = EnableEditorCommand;
  h.setChangeC = SETCHANGEC;
  h.setTempParChange = SETTEMPPARCHANGE;
  h.getTempParChange = GETTEMPPARCHANGE;
  h.setParObjSelect = SETZEPAROBJSELECT;
  h.isParTabSelected = ISPARTABSELECTED;
  h.getInSim = GETINSIM;
  h.getShowNode = GETSHOWNODE;
  h.command = PostToMainWindow;
  h.checkMenuItem = CheckMainMenuItem;
  h.helpActive = HILFEAKTIV;
  h.startHelp = [](int topic) { return STARTEHILFE(App().hWndMain, topic); };
  h.setHelpCursor = SETZEHILFSCURSOR;
  h.windowHelp = [](int area) { return FENSTERHILFE(App().hWndChild, area); };
  h.getInsertModel = GETINSERTMODEL;
  h.showBlockInfo = [] { return ShowBlockInfoDialog(App().hWndMain); };
  h.message = [](uint16_t kind) {
    ERRORPROC(App().hWndMain, kind, platform::BOX_OK | platform::BOX_ICONINFORMATION, nullptr);
  };
  SetEditorHooks(h);
}


void WireTranslator() {
  BuildCtlHooks build;
  build.defParFile = [](const std::string& base, bool isLayout, const Layout& layout, std::string& bytes) {
    return DefParFileBytes(base, isLayout, layout, {}, bytes);
  };
  build.defParFileFits = DefParFileFits;
  // The program does not wait for a make run; it is told when the run has ended, and says how
  // the build went in the title after the document's name.
  build.watchProgram = platform::WatchProgram;
  build.showStatus = [](const std::string& text) {
    if (App().hWndMain)
      platform::SetWindowText(App().hWndMain, text.empty() ? ShownTitle() : ShownTitle() + "  -  " + text);
  };
  SetBuildCtlHooks(build);
}

long Done(long result = 0) { return result; }

// The documents' window title, and the question whether the drawing may be dropped.
void WireDocuments() {
  DocManHooks d = DocManHooksInUse();
  d.setTitle = [](platform::WindowHandle window, const std::string& title) {
    if (window) platform::SetWindowText(window, title);
  };
  SetDocManHooks(d);
  AppHooks app = AppHooksInUse();
  app.fileExit = [] { return FILEEXIT(App().hWndMain) == 0 ? 0 : 1; };
  SetAppHooks(app);
}

// The macro usage registries, as document management, the work files and the parameter sets ask.
void WireMacroRegistries() {
  auto used = [](const std::string& path) { return ISUSEDMAKRO(path) != 0; };
  DocManHooks d = DocManHooksInUse();
  d.isUsedMakro = used;
  d.registerMacroUse = RegisterMacroUse;
  d.withdrawMacroUse = WithdrawMacroUse;
  SetDocManHooks(d);
  WorkFileHooksInUse().isUsedMakro = used;
  ParSetHooksInUse().isUsedMakro = used;
}

// Macro insertion and information: the insert command, the prepared macro's placement, the
// editor's info button and the file dialog's "Info...".
void WireMacroInsertion() {
  using platform::WindowHandle;
  SetCommandOperation(CMD_INSERT_MAKRO, [](WindowHandle main, intptr_t) { return Done(MAKROINSERT(main)); });
  SetCommandOperation(CMD_INSERT_PREPARED_MAKRO, [](WindowHandle, intptr_t) {
    if (App().hWndChild) platform::SetFocus(App().hWndChild);
    return Done(ERZEUGEMAKROEINTRAG());
  });
  MakroInsertHooks insert;
  insert.postCommand = [](WindowHandle window, int command) {
    if (window) platform::PostMessage(window, platform::Msg::Command, static_cast<uintptr_t>(command), 0);
  };
  SetMakroInsertHooks(insert);
  EditorHooks editor = EditorHooksInUse();
  editor.getInsertMakro = GETINSERTMAKRO;
  editor.showMakroInfo = [] { return ShowSelectedMakroInfo(App().hWndMain); };
  SetEditorHooks(editor);
  FileDialogHooks dialog = FileDialogHooksInUse();
  dialog.showInfoAboutMakroFile = [](WindowHandle owner, const std::string& path) { SHOWINFOABOUTMAKROFILE(owner, path); };
  SetFileDialogHooks(dialog);
}

// Viewing a macro of the layout: its two commands, and what document management and the
// parameter sets ask of the view.
void WireMakroView() {
  using platform::WindowHandle;
  SetCommandOperation(CMD_MAKRO_OPEN, [](WindowHandle main, intptr_t) { return OpenMakroView(main); });
  SetCommandOperation(CMD_MAKRO_CLOSE, [](WindowHandle main, intptr_t) { return CloseMakroView(main); });
  auto down = [] { return IsMakroDown() != 0; };
  DocManHooks d = DocManHooksInUse();
  d.isMakroDown = down;
  // Leaving the program leaves the view first, as the command does.
  d.viewUpMakro = [](WindowHandle main) { CloseMakroView(main); };
  SetDocManHooks(d);
  ParSetHooksInUse().isMakroDown = down;
}

// The parameter sets: the commands of the menu, the tool button, a double click on a block, and
// what document management and the work-file state ask of them.
void WireParams() {
  ParSetHooks p = ParSetHooksInUse();
  p.openDirectory = GETFILEOPENDIR;
  p.selectObject = [](uint16_t id) { SUCHEOBJEKTMITID(id); };
  p.endEditFunction = [] { EDITFUNKTIONRUECKSETZEN(1); };
  SetParSetHooks(p);
  using platform::WindowHandle;
  SetCommandOperation(CMD_PARSET_OPEN, [](WindowHandle, intptr_t) { return Done(GETPARAMETERFILE()); });
  SetCommandOperation(CMD_PARSET_BLOCK, [](WindowHandle, intptr_t) { return Done(SETPARAMSET()); });
  SetCommandOperation(CMD_PARSET_NEW, [](WindowHandle, intptr_t) { return Done(NEWPARAMETERFILE()); });
  SetCommandOperation(CMD_PARSET_DELETE, [](WindowHandle, intptr_t) { return Done(DELETEPARAMETERFILE()); });
  ButtonHooks buttons = ButtonHooksInUse();
  buttons.actions[BUTTON_PARAMETER] = [] { SETPARAMSET(); };
  SetButtonHooks(buttons);
  EditorHooks editor = EditorHooksInUse();
  editor.setParamSet = [] { SETPARAMSET(); };
  SetEditorHooks(editor);
  DocManHooks d = DocManHooksInUse();
  d.querySaveParFile = QUERYSAVEPARFILE;
  d.parTabFree = [] {
    if (CurrentParTable()) PARTABFREE(CurrentParTable());
  };
  SetDocManHooks(d);
  WorkFileHooks w = WorkFileHooksInUse();
  w.queryFreeParTab = ReleaseParTabForChange;
  w.querySaveParFile = QUERYSAVEPARFILE;
  SetWorkFileHooks(w);
}

// During a batch the windows stay painted and the simulation dialog's timer keeps coming, while
// the user's input waits; looked at every few steps, the queue is passed over every 50 ms.
void DeliverTimersWhileBusy() {
  static unsigned calls = 0;
  static uint64_t last = 0;
  if (++calls % 64 != 0) return;
  uint64_t now = platform::TickCount();
  if (now - last < 50) return;
  last = now;
  platform::ProcessMessagesWhileBusy();
}

// The simulation: its commands and tool button, its dialogs beside the main window, the engine's
// window side, and the end of a run when its document goes.
void WireSimulation() {
  SimHooks s = SimHooksInUse();
  s.deliverTimers = DeliverTimersWhileBusy;
  s.endRun = EndSimulation;
  s.toolButtons = [](int on) {
    BUTTONAKTIVIEREN(on, BUTTON_PARAMETER);
    BUTTONAKTIVIEREN(on, BUTTON_NODEVALUE);
  };
  // A run saves the selected parameter set first.
  s.saveParFile = [] { return SAVEPARFILE() == 1 ? 1 : 0; };
  // A library's fault dialog is owned by the simulation dialog, as its boxes are.
  s.runDialog = [](BlmDialog* dialog) { return RunFaultDialog(dialog, SimHooksInUse().simDialog); };
  SetSimHooks(s);
  SimDialogHooks d;
  d.showModeless = platform::ShowModeless;
  d.closeModeless = platform::CloseModeless;
  d.startTimer = platform::StartTimer;
  d.stopTimer = platform::StopTimer;
  d.watchBreakKey = platform::WatchBreakKey;
  d.takeBreakKey = platform::TakeBreakKey;
  d.waitCursor = platform::SetWaitCursor;
  SetSimDialogHooks(d);
  NodeShowHooks n;
  n.showModeless = platform::ShowModeless;
  n.closeModeless = platform::CloseModeless;
  n.focus = platform::SetFocus;
  SetNodeShowHooks(n);
  using platform::WindowHandle;
  SetCommandOperation(CMD_SIM_TIME, [](WindowHandle main, intptr_t) { return Done(GetSimTime(main)); });
  SetCommandOperation(CMD_SELECT_OUTPUTS, [](WindowHandle main, intptr_t) { return Done(SelectSaveNode(main)); });
  SetCommandOperation(CMD_SIMULATE, [](WindowHandle main, intptr_t) { return Done(Simulate(main)); });
  SetCommandOperation(CMD_SIMULATE_MODULE, [](WindowHandle main, intptr_t) { return Done(Simulate_dll(main)); });
  SetCommandOperation(CMD_SHOW_NODE_VALUE, [](WindowHandle main, intptr_t) { return Done(ShowNodeWert(main)); });
  ButtonHooks buttons = ButtonHooksInUse();
  buttons.actions[BUTTON_NODEVALUE] = [] { ShowNodeWert(App().hWndMain); };
  SetButtonHooks(buttons);
  DocManHooks doc = DocManHooksInUse();
  doc.freeTables = FreeTables;
  SetDocManHooks(doc);
  // A structural change of the drawing drops the chosen outputs.
  WorkFileHooks work = WorkFileHooksInUse();
  work.freeSelectedNode = FreeSelectedNode;
  SetWorkFileHooks(work);
}

// After New and Open: the dialog again, the whole drawing repainted, the edit mode reset.
long DocumentCommonEnd(long result) {
  ENABLEMODELINSERTBOX(true);
  if (App().hWndChild) platform::InvalidateRect(App().hWndChild, nullptr, true);
  EDITFUNKTIONRUECKSETZEN(1);
  return result;
}

// Every command whose operation exists; the others stay greyed and do nothing.
void WireCommands() {
  using platform::WindowHandle;
  SetCommandOperation(CMD_FILE_NEW, [](WindowHandle main, intptr_t) {
    ENABLEMODELINSERTBOX(false);
    return DocumentCommonEnd(FILENEW(main));
  });
  SetCommandOperation(CMD_FILE_OPEN, [](WindowHandle main, intptr_t) {
    ENABLEMODELINSERTBOX(false);
    return DocumentCommonEnd(FILEOPEN(main));
  });
  for (int id : {CMD_FILE_SAVE, CMD_FILE_SAVE_AS})
    SetCommandOperation(id, [id](WindowHandle main, intptr_t) {
      ENABLEMODELINSERTBOX(false);
      long r = FILESAVE(main, id == CMD_FILE_SAVE_AS ? 1 : 0);
      ENABLEMODELINSERTBOX(true);
      return r;
    });
  SetCommandOperation(CMD_FILE_DELETE, [](WindowHandle main, intptr_t) { return Done(FILEDEL(main)); });
  SetCommandOperation(CMD_INSERT_BLOCKS, [](WindowHandle main, intptr_t) {
    SHOWMODELINSERTBOX(main);
    return Done();
  });
  SetCommandOperation(CMD_UNDO, [](WindowHandle, intptr_t) {
    if (!ISTMENUWIDERRUFENAKTIV()) return Done();
    WIDERRUFETEMPPARCHANGE();
    WIDERRUFEN();
    return Done();
  });
  SetCommandOperation(CMD_ADD_MAKRO_INPUT, [](WindowHandle, intptr_t) { return Done(ERZEUGESYMBOLEINTRAG(1)); });
  SetCommandOperation(CMD_ADD_MAKRO_OUTPUT, [](WindowHandle, intptr_t) { return Done(ERZEUGESYMBOLEINTRAG(0)); });
  SetCommandOperation(CMD_SEARCH_ID, [](WindowHandle main, intptr_t) { return Done(ShowSearchIdDialog(main)); });
  SetCommandOperation(CMD_PRINT, [](WindowHandle main, intptr_t) { return Done(PRINT(main)); });
  SetCommandOperation(CMD_EXPORT_CLIPBOARD, [](WindowHandle, intptr_t) { return Done(SAVEINCLIPBOARD(App().hWndChild)); });
  SetCommandOperation(CMD_SHOW_IDS, [](WindowHandle, intptr_t) {
    ID_ANZEIGEN();
    return Done();
  });
  SetCommandOperation(CMD_GRID, [](WindowHandle, intptr_t) {
    RASTER_EIN_AUS();
    return Done();
  });
  SetCommandOperation(CMD_OVERVIEW, [](WindowHandle, intptr_t) {
    CLOSEMODELINSERTBOX();
    GESAMTUEBERSICHT();
    return Done();
  });
  SetCommandOperation(CMD_TRANSLATE, [](WindowHandle, intptr_t) { return Done(TRANSLATE()); });
  for (int id : {CMD_BUILD_BLMSIM, CMD_BUILD_SIMFUNC, CMD_BUILD_HOSTSIM})
    SetCommandOperation(id, [id](WindowHandle, intptr_t) { return Done(COMPILE(id)); });
  for (int id : {CMD_BUILD_DOSEXE, CMD_BUILD_TARGO})
    SetCommandOperation(id, [id](WindowHandle, intptr_t) { return Done(DOSCOMPILE(id)); });
  SetCommandOperation(CMD_DELETE_SELECTION, [](WindowHandle, intptr_t) {
    ENTFERNEOBJEKTE();
    return Done();
  });
  // Internal: the block insert dialog and duplication prepared a block.
  SetCommandOperation(CMD_INSERT_PREPARED_BLOCK, [](WindowHandle, intptr_t) {
    if (App().hWndChild) platform::SetFocus(App().hWndChild);
    return Done(ERZEUGEMODELLEINTRAG());
  });

  SmallDialogHooks dialogs;
  dialogs.createTextEntry = ERZEUGETEXTEINTRAG;
  dialogs.searchObjectById = [](uint16_t id) { SUCHEOBJEKTMITID(id); };
  SetSmallDialogHooks(dialogs);

  ButtonHooks buttons;
  buttons.actions[BUTTON_TEXT] = [] { ShowTextDialog(App().hWndMain); };
  buttons.actions[BUTTON_DELETE] = [] { ENTFERNEOBJEKTE(); };
  buttons.actions[BUTTON_INFO] = [] { OBJEKTINFO(); };
  buttons.actions[BUTTON_DUPLICATE] = [] { DUPLICATEMODEL(); };
  SetButtonHooks(buttons);
}

// Printing: the abort dialog beside the main window, the windows kept alive meanwhile, the
// system's default printer.
void WirePrinting() {
  PrintHooks p;
  p.showModeless = platform::ShowModeless;
  p.closeModeless = platform::CloseModeless;
  p.enableWindow = platform::EnableWindow;
  p.processPendingMessages = platform::ProcessPendingMessages;
  SetPrintHooks(p);
  platform::InstallQtPrinterProvider();
}

void WireHelp() {
  HelpViewerHooks v;
  v.showTopic = [](const std::string& path, int topic) { platform::ShowHelpTopic(path, topic); };
  v.showKeyword = [](const std::string& path, const std::string& keyword) { platform::ShowHelpKeyword(path, keyword); };
  v.close = platform::CloseHelpViewer;
  v.helpCursor = platform::ShowHelpCursor;
  SetHelpViewerHooks(v);
}

}  // namespace


void WireModules() {
  WireEditor();
  WireDocuments();
  WireHelp();
  WirePrinting();
  WireTranslator();
  WireCommands();
  WireParams();
  WireMacroRegistries();
  WireMacroInsertion();
  WireMakroView();
  WireSimulation();
  MenuHooks menu;
  menu.gatherInputs = MenuInputsFromModules;
  menu.makeTempParChangePermanent = TempParChangeBecomesPermanent;
  SetMenuHooks(menu);
  ModelManHooks blocks;
  FillModelManWindowHooks(blocks);
  blocks.setMenuModelleEin = SETZEMENUMODELLEEIN;
  SetModelManHooks(blocks);
  RegisterFrameCommands();
}

void WireMainWindow(platform::WindowHandle mainWindow) {
  WorkFileHooks hooks = WorkFileHooksInUse();
  hooks.owner = mainWindow;
  FillDocManWorkFileHooks(hooks, mainWindow);
  hooks.waitCursor = platform::SetWaitCursor;
  SetWorkFileHooks(hooks);
  ParSetHooksInUse().owner = mainWindow;
  SimHooksInUse().mainWindow = mainWindow;
}
