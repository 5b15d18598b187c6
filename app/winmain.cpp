#include "app/winmain.h"

#include <cstdio>

#include "app/about.h"
#include "app/commands.h"
#include "app/help.h"
#include "app/menu.h"
#include "app/wiring.h"
#include "resources/commands.h"
#include "messages/errorproc.h"
#include "app/startup.h"
#include "documents/docman.h"
#include "documents/gui/makroinfo_gui.h"
#include "documents/makroman.h"
#include "documents/modelman.h"
#include "editor/bmpman.h"
#include "editor/buttonmod.h"
#include "editor/editmod.h"
#include "sim/engine.h"
#include "sim/simdlg.h"
#include "editor/datamod.h"
#include "editor/gui/editorwindows.h"
#include "editor/paintwnd.h"
#include "editor/pictures.h"
#include "editor/records.h"
#include "resources/menu.h"
#include "params/formfile.h"
#include "translator/workfiles.h"

using platform::Msg;

const char* const CLASS_MAIN = "app_nameWClass";
const char* const CLASS_PAINT = "pchild";
const char* const CLASS_BUTTONS = "bchild";
const char* const CLASS_SHOWMAKRO = "ShowMakro";

namespace {
AppState g_app;
AppHooks g_hooks;

constexpr uint32_t LIGHT_GREY = 0xC0C0C0;
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t BLACK = 0x000000;

}  // namespace

AppState& App() { return g_app; }
void SetAppHooks(const AppHooks& hooks) { g_hooks = hooks; }
const AppHooks& AppHooksInUse() { return g_hooks; }

int InitApplication() {
  // The pictures first: the main window's class names its icon among them.
  RegisterEditorPictures();
  const platform::WindowClass classes[] = {
      {CLASS_MAIN, 0, MainWndProc, LIGHT_GREY, "Icon", "app_nameMenu"},
      {CLASS_PAINT, platform::CLASS_OWNDC | platform::CLASS_REDRAW | platform::CLASS_DBLCLKS, PaintWndProc, WHITE, "", ""},
      {CLASS_BUTTONS, 0, ButtonWndProc, BLACK, "", ""},
      {CLASS_SHOWMAKRO, 0, ShowMakroWndProc, WHITE, "", ""},
  };
  for (const platform::WindowClass& c : classes)
    if (!platform::RegisterWindowClass(c)) return 0;
  return 1;
}

int InitInstance(int showMode) {
  using namespace platform;
  g_app.hWndMain = CreateWindow(CLASS_MAIN, "", STYLE_VISIBLE | STYLE_MAXIMIZED | STYLE_OVERLAPPED_FRAME | STYLE_CLIPCHILDREN,
                                USE_DEFAULT, 0, USE_DEFAULT, 0, nullptr, 0);
  if (!g_app.hWndMain) return 0;

  ShowAboutBox(g_app.hWndMain);

  WindowRect col = ToolColumnRect(ScreenHeight());
  g_app.hWndButtons = CreateWindow(CLASS_BUTTONS, "Die Buttons", STYLE_CHILD | STYLE_BORDER, col.x, col.y, col.width,
                                   col.height, g_app.hWndMain, 0);
  if (!g_app.hWndButtons) return 0;
  // The buttons are not checked: a missing button only loses its tool.
  for (const ToolButtonPlace& b : kToolButtons) {
    WindowHandle button = CreateWindow("Button", "", STYLE_CHILD | STYLE_VISIBLE | STYLE_OWNERDRAW_BUTTON, TOOL_BUTTON_X,
                                       b.y, TOOL_BUTTON_SIZE, TOOL_BUTTON_SIZE, g_app.hWndButtons, b.command);
    InitButton(button, b.slot);
  }
  INITHMEMDC();

  int cw, ch;
  GetClientSize(g_app.hWndMain, cw, ch);
  WindowRect dw = DrawingWindowRect(cw, ch);
  g_app.hWndChild = CreateWindow(CLASS_PAINT, "Die Zeichenebene", STYLE_CHILD | STYLE_BORDER | STYLE_VSCROLL | STYLE_HSCROLL,
                                 dw.x, dw.y, dw.width, dw.height, g_app.hWndMain, 0);
  if (!g_app.hWndChild) return 0;

  InitModules(g_app.hWndMain);

  if (IsWindow(g_app.hWndButtons)) {
    ShowWindow(g_app.hWndButtons, showMode);
    UpdateWindow(g_app.hWndButtons);
  }
  if (IsWindow(g_app.hWndChild)) {
    ShowWindow(g_app.hWndChild, showMode);
    UpdateWindow(g_app.hWndChild);
  }
  return 1;
}

void InitModules(platform::WindowHandle mainWindow) {
  // 1. The program needs a protected-mode processor; on refusal the program closes through the
  //    normal close path and the later steps are not run.
  g_app.Status = g_hooks.readModeFlags ? g_hooks.readModeFlags() : ReadProcessorModeFlags();
  if (!ProcessorModeAllowsRun(g_app.Status)) {
    ERRORPROC(mainWindow, MSG_REAL_MODE, platform::BOX_OK | platform::BOX_ICONSTOP, nullptr);
    platform::SendMessage(mainWindow, Msg::Close, 0, 0);
    return;
  }
  INIT_BMPMAN();     // 2. pin, digit and macro pictures
  INIT_FILEMAN(mainWindow);  // 3. untitled document, every directory the program's
  INIT_MODELMAN();   // 4. program directory for the block libraries
  ModelMan().hWndMain = mainWindow;
  INIT_MAKROMAN(mainWindow);  // 5. macro directory
  INIT_DATAMOD();    // 6. empty drawing lists
  INIT_EDITMOD();    // 7. editor state
  INIT_BUTTONMOD();  // 8. tool state
  INIT_MENUMOD();    // 9. menu state
  INIT_PAINTMOD();   // 10. scroll origin (0, 0)
  // 11. the small dialogs keep no state
  INIT_HELPMOD();    // 12. help file path, help mode off
  INIT_FILENEW();    // 13. translation and parameter-set state
  INIT_PARAM();      // 14. the form file's directory
}

void ExitModules() {
  // A run ends with the program, and a built module is let go.
  if (SimDialogOpen()) EndSimulation();
  QueryFreeLibrary();
  EXIT_BMPMAN();
  EXIT_MODELMAN();
}

long MainWndProc(platform::WindowHandle window, Msg msg, uintptr_t w, intptr_t l) {
  using namespace platform;
  switch (msg) {
    case Msg::Create:
      SetWindowMenu(window, resources::MainMenu());
      return 0;
    case Msg::InitMenu:
      UpdateMenuState(window);
      SETZEHILFSCURSOR();
      return 1;
    case Msg::Command: {
      int command = static_cast<int>(w);
      // Requests the program sends itself always run; what the user chose shows its help in help
      // mode.
      bool internal = command == CMD_INSERT_PREPARED_BLOCK || command == CMD_INSERT_PREPARED_MAKRO ||
                      command == CMD_SHOW_NODE_VALUE;
      if (!internal && HILFEAKTIV()) return KOMMANDOHILFE(window, command);
      return COMMANDHANDLER(window, command, l);
    }
    case Msg::SetCursor:
      if (SETZEHILFSCURSOR()) return 1;
      return DefaultWindowProc(window, msg, w, l);
    case Msg::NcLButtonDown:
      if (FENSTERHILFE(window, static_cast<int>(w))) return 0;
      return DefaultWindowProc(window, msg, w, l);
    case Msg::MenuHelp:
      // F1 in an open menu: the highlighted item's command comes next and opens its topic.
      HILFESETZEN(1);
      SETZEHILFSCURSOR();
      return 0;
    case Msg::KeyDown:
      if (static_cast<int>(w) == KEY_F1) {
        HILFESETZEN(1);
        if (static_cast<unsigned>(l) & MOD_SHIFT) SETZEHILFSCURSOR();  // the next click or command gives help
        else STARTEHILFE(window, HELP_CONTENTS);
        return 0;
      }
      if (static_cast<int>(w) == KEY_ESCAPE) {
        HILFESETZEN(0);
        return 0;
      }
      return DefaultWindowProc(window, msg, w, l);
    case Msg::Destroy:
      HILFESCHLIESSEN(window);
      ExitModules();
      PostQuitMessage(0);
      return 0;
    case Msg::Size:
      if (g_app.hWndChild && window == g_app.hWndMain) {
        WindowRect r = DrawingWindowRect(static_cast<int>(w), static_cast<int>(l));
        MoveWindow(g_app.hWndChild, r.x, r.y, r.width, r.height, true);
      }
      return 0;
    case Msg::Close:
      if (!g_hooks.fileExit || g_hooks.fileExit() == 0) DestroyWindow(window);
      return 0;
    case Msg::QueryEndSession:
      return (!g_hooks.fileExit || g_hooks.fileExit() == 0) ? 1 : 0;
    case Msg::ActivateApp:
      if (g_app.hWndChild) EnableWindow(g_app.hWndChild, w != 0);
      if (w == 0) {
        g_app.ReadFF = 1;
      } else if (g_app.ReadFF) {
        // The form file may have been edited meanwhile. The flag stays set, so every later
        // activation reads it again.
        INIT_PARAM();
      }
      return 0;
    default:
      return DefaultWindowProc(window, msg, w, l);
  }
}

void RegisterFrameCommands() {
  SetCommandOperation(CMD_EXIT, [](platform::WindowHandle main, intptr_t) -> long {
    HILFESCHLIESSEN(main);
    platform::SendMessage(main, Msg::Close, 0, 0);
    return 0;
  });
  for (int command : {CMD_HELP_INDEX, CMD_HELP_KEYBOARD})
    SetCommandOperation(command, [command](platform::WindowHandle main, intptr_t) -> long {
      HILFESETZEN(1);
      return STARTEHILFE(main, command == CMD_HELP_INDEX ? HELP_CONTENTS : HELP_KEYBOARD);
    });
  SetCommandOperation(CMD_ABOUT, [](platform::WindowHandle main, intptr_t) -> long { return ShowAboutBox(main); });
}

namespace {
MenuItemStates CurrentMenuRules() {
  MenuItemStates items;
  for (const resources::MenuPopup& p : resources::MainMenu())
    for (const resources::MenuItem& i : p.items)
      if (i.command) items[i.command] = true;
  MenuInputs in = MenuHooksInUse().gatherInputs ? MenuHooksInUse().gatherInputs() : MenuInputs{};
  MENUINITIALISIEREN(items, in);
  return items;
}
}  // namespace

void UpdateMenuState(platform::WindowHandle mainWindow) {
  for (const auto& [command, enabled] : CurrentMenuRules())
    platform::EnableMenuItem(mainWindow, command, enabled && HasCommandOperation(command));
}

void LoadAcceleratorTable() {
  static int token = 0;
  if (token) return;
  token = platform::AddMessageFilter([](platform::WindowHandle target, Msg msg, uintptr_t w, intptr_t l) {
    if (msg != Msg::KeyDown || !g_app.hWndMain || !platform::IsWindow(g_app.hWndMain)) return false;
    // Only keys meant for the main window or its children; dialogs keep theirs.
    if (platform::TopLevelOf(target) != g_app.hWndMain) return false;
    int command = AcceleratorCommand(static_cast<int>(w), static_cast<unsigned>(l));
    if (!command) return false;
    if (resources::MenuHasItem(command)) {
      MenuItemStates items = CurrentMenuRules();
      if (!items[command] || !HasCommandOperation(command)) return true;  // greyed: the key does nothing
    }
    platform::SendMessage(g_app.hWndMain, Msg::Command, static_cast<uintptr_t>(command), 1);
    return true;
  });
}

int WINMAIN(int argc, char** argv, int showMode) {
  platform::EnsureGuiApplication(argc, argv);
  // A second start inside the same process finds the classes registered and uses them.
  if (!platform::IsWindowClassRegistered(CLASS_MAIN) && !InitApplication()) {
    std::fprintf(stderr, "tessel: the window classes could not be registered\n");
    return 1;
  }
  WireModules();
  if (!InitInstance(showMode)) {
    std::fprintf(stderr, "tessel: the program windows could not be created\n");
    return 1;
  }
  WireMainWindow(g_app.hWndMain);
  if (!g_app.startDocument.empty() && OpenDocumentPath(g_app.hWndMain, g_app.startDocument) == 0)
    platform::InvalidateRect(g_app.hWndChild, nullptr, true);
  LoadAcceleratorTable();
  return platform::RunMessageLoop();
}
