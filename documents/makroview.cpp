#include "documents/makroview.h"

#include <new>
#include <optional>

#include "documents/docman.h"
#include "documents/makroinsert.h"
#include "documents/modelman.h"
#include "editor/datamod.h"
#include "editor/editcmds.h"
#include "editor/editmod.h"
#include "editor/layfile.h"
#include "editor/modelbmps.h"
#include "messages/errorproc.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "resources/commands.h"
#include "resources/message_kinds.h"
#include "translator/workfiles.h"

namespace {

MakroViewState g_view;

constexpr unsigned kInfo = platform::BOX_OK | platform::BOX_ICONINFORMATION;

void Message(platform::WindowHandle owner, uint16_t kind, const std::string& argument) {
  ERRORPROC(owner, kind, kInfo, argument.c_str());
}

void ShowTitle(platform::WindowHandle owner, const std::string& title) {
  if (DocManHooksInUse().setTitle) DocManHooksInUse().setTitle(owner, title);
}

// The selected macro object, or null when the selection is something else or nothing.
MakroStruct* SelectedMakro() {
  uint8_t kind = KIND_NONE;
  void* ref = nullptr;
  if (!GETSELECTEDOBJECT(kind, ref) || kind != KIND_MAKRO) return nullptr;
  return static_cast<MakroStruct*>(ref);
}

// The file a macro object refers to (a file spelled in another case is found). False, after
// message 3, when the reference is unsafe to open.
bool MakroFileOf(platform::WindowHandle owner, const MakroStruct& makro, std::string& path) {
  std::optional<std::string> file = MakroFilePath(makro);
  if (!file) {
    Message(owner, MSG_PATH_NOT_FOUND,
            std::string(FieldText(makro.info.MakroFileDir)) + std::string(FieldText(makro.info.MakroName)));
    return false;
  }
  path = platform::ResolveCaseInsensitive(*file);
  return true;
}

// Frees a drawing that is not the open one, with its block pictures.
void FreeDrawing(Layout& drawing) {
  FREEMODELBMPS(drawing.hModelFirst);
  FREELAYOUT(drawing);
  SETLAYOUTSTRUCTEMPTY(drawing);
}

int ViewDown(platform::WindowHandle owner) {
  // One level only: a macro object inside the viewed macro is not opened.
  if (g_view.down) return -1;
  MakroStruct* makro = SelectedMakro();
  if (!makro) return -1;
  std::string path;
  if (!MakroFileOf(owner, *makro, path)) return -1;
  if (!platform::FileExists(path)) {
    Message(owner, MSG_FILE_NOT_FOUND, path);
    return -1;
  }
  Layout loaded;
  SETLAYOUTSTRUCTEMPTY(loaded);
  try {
    int rc = LoadDocumentDrawing(path, loaded);
    if (rc != 0) {
      Message(owner, LoadFailureMessage(rc), path);
      return -1;
    }
    g_view.makroPath = path;
    const std::string title = "ZEDRIX - " + path;  // the same text ShownTitle() gives once down
    SETMAKRODOWNPATH(path);
    // Everything that can fail is done: the layout is parked as it stands, its edit operation
    // ended, and the macro's drawing shown in its place.
    GETLAYOUT(g_view.parked);
    g_view.parkedIdCounter = DataMod().idCounter;
    g_view.parkedModified = EditMod().modified;
    SETLAYOUT(loaded);
    RecomputeLayoutFacts();
    ZEICHNUNGGEAENDERT(1);
    g_view.down = true;
    ShowTitle(owner, title);
    return 0;
  } catch (const std::bad_alloc&) {
    // Before the layout was parked the macro's drawing is only ours; after it (only the title
    // is left then) the layout goes back in its place.
    if (g_view.down) {
      VIEWUPMAKRO(owner);
    } else {
      FreeDrawing(loaded);
      g_view.makroPath.clear();
    }
    Message(owner, MSG_OUT_OF_MEMORY, "");
    return -1;
  }
}

}  // namespace

MakroViewState& MakroView() { return g_view; }

int VIEWDOWNMAKRO(platform::WindowHandle mainWindow) { return ViewDown(mainWindow); }

void VIEWUPMAKRO(platform::WindowHandle mainWindow) {
  if (!g_view.down) return;
  Layout shown;
  GETLAYOUT(shown);
  FreeDrawing(shown);
  SETLAYOUT(g_view.parked);
  RecomputeLayoutFacts();
  DataMod().idCounter = g_view.parkedIdCounter;
  EditMod().modified = g_view.parkedModified;
  SETLAYOUTSTRUCTEMPTY(g_view.parked);
  g_view.down = false;
  g_view.makroPath.clear();
  ShowTitle(mainWindow, DocumentTitle());
}

int IsMakroDown() { return g_view.down ? 1 : 0; }

std::string ShownTitle() { return g_view.down ? "ZEDRIX - " + g_view.makroPath : DocumentTitle(); }

long OpenMakroView(platform::WindowHandle mainWindow) {
  // The layout's parameter-set state, for when switching to the macro's fails half-way.
  ParTabVars layoutPar;
  bool preparing = false;
  try {
    SELEKTMAKROSICHERN();
    if (VIEWDOWNMAKRO(mainWindow) != 0) return -1;
    CLOSEMODELINSERTBOX();
    MAKROOEFFNEN();
    EnableCommand(CMD_FILE_NEW, false);
    layoutPar = WorkFiles().par;
    preparing = true;
    PrepareParamMakroDown();
    return 0;
  } catch (const std::bad_alloc&) {
    // Back to the layout as the view found it.
    if (preparing) WorkFiles().par = std::move(layoutPar);
    if (g_view.down) {
      VIEWUPMAKRO(mainWindow);
      MAKROSCHLIESSEN();
      EnableCommand(CMD_FILE_NEW, true);
    }
    Message(mainWindow, MSG_OUT_OF_MEMORY, "");
    return -1;
  }
}

long CloseMakroView(platform::WindowHandle mainWindow) {
  // Without a view there is no parked layout and no parked parameter state to bring back.
  if (!g_view.down) return 0;
  try {
    // The overview belongs to the macro's drawing; leaving it first keeps the tools and the menu
    // of the layout consistent (closing from the menu is greyed while it is on, exiting is not).
    if (ISTUEBERSICHTEIN()) GESAMTUEBERSICHT();
    VIEWUPMAKRO(mainWindow);
    MAKROSCHLIESSEN();
    EnableCommand(CMD_FILE_NEW, true);
    PrepareParamMakroUp();
  } catch (const std::bad_alloc&) {
    // The layout is back once its drawing is (VIEWUPMAKRO puts it back before anything else).
    if (!g_view.down) EnableCommand(CMD_FILE_NEW, true);
    Message(mainWindow, MSG_OUT_OF_MEMORY, "");
  }
  return 0;
}
