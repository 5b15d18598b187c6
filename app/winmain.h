// The program's entry and its windows: the main window, the tool column with its nine buttons
// and the scrollable drawing window; module initialisation in its fixed order; the message loop.
//
//   WINMAIN          start-up, message loop, exit code
//   InitApplication  registers the four window classes
//   InitInstance     main window, about box, tool column, buttons, drawing window, modules
//   InitModules      initialises the modules in their fixed order
//   ExitModules      releases what the modules hold
//   MainWndProc      the main window's procedure
#pragma once

#include <functional>
#include <cstdint>
#include <string>

#include "platform/gui/window.h"

struct AppState {
  platform::WindowHandle hWndMain = nullptr;
  platform::WindowHandle hWndChild = nullptr;    // the drawing window
  platform::WindowHandle hWndButtons = nullptr;  // the tool column
  platform::WindowHandle hDlgModelInsert = nullptr;
  uint32_t Status = 0;  // processor-mode flags read at start-up
  uint16_t ReadFF = 0;  // set when the program lost activation
  // The document to open after start-up (from the command line); empty for none.
  std::string startDocument;
};

AppState& App();

// What the frame needs of other modules, set with SetAppHooks.
struct AppHooks {
  // Reads the processor-mode flags; replaceable so tests can inject them.
  std::function<uint32_t()> readModeFlags;
  // Asks document management whether the drawing may be dropped: 0 = may close. Without
  // document management there is nothing to lose.
  std::function<int()> fileExit;
};
void SetAppHooks(const AppHooks& hooks);
const AppHooks& AppHooksInUse();

int WINMAIN(int argc, char** argv, int showMode);
int InitApplication();
int InitInstance(int showMode);
void InitModules(platform::WindowHandle mainWindow);
void ExitModules();
long MainWndProc(platform::WindowHandle window, platform::Msg msg, uintptr_t w, intptr_t l);
// Registers the operations of the application frame itself (exit, about box).
void RegisterFrameCommands();
// Runs the menu rules and shows their result in the main window's menu; commands without an
// operation stay greyed.
void UpdateMenuState(platform::WindowHandle mainWindow);
// Loads the accelerator table: keys reach their commands before anything else sees them, and
// only while their menu item is enabled.
void LoadAcceleratorTable();

// Window class names.
extern const char* const CLASS_MAIN;
extern const char* const CLASS_PAINT;
extern const char* const CLASS_BUTTONS;
extern const char* const CLASS_SHOWMAKRO;
