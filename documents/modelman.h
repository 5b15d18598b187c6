// Block libraries and block insertion: the one loaded library, the pending insertion that the
// editor takes, duplicating the selected object, and the modeless dialog 300 "Blöcke einfügen...".
//
//   INIT_MODELMAN          program directory; no library loaded, nothing pending
//   EXIT_MODELMAN          frees the library (pictures and table), the pending insertion, the dialog
//   LoadBlockLibrary       reads a library file into the loaded library (the old one is discarded)
//   DiscardBlockLibrary    frees the loaded library
//   PrepareBlockInsert     a new block with its pins from a template, pending until taken
//   GETINSERTMODEL         hands the pending insertion to the editor and clears it
//   FreePendingInsert      frees a pending insertion nobody took
//   DUPLICATEMODEL         prepares the selected block again and posts the insert command
//   SHOWMODELINSERTBOX     opens dialog 300 (once)
//   CLOSEMODELINSERTBOX    closes it; the library stays loaded
//   ENABLEMODELINSERTBOX   enables or disables the open dialog's window
//   DlgProcModelInsert     the dialog's procedure
//   DrawBlockItem          draws one block of the list into an item-sized image
#pragma once

#include <functional>
#include <cstdint>
#include <memory>
#include <string>

#include "documents/biblio.h"
#include "editor/records.h"
#include "platform/dialog.h"
#include "resources/commands.h"

// Mirror bits of the dialog's check boxes.
enum : uint8_t { MIRROR_HORIZONTAL = 0x1, MIRROR_VERTICAL = 0x2 };

// Controls of dialog 300.
enum : int {
  IDD_MODELINSERT = 300,
  IDC_MODELLIST = 301,
  IDC_LIBLIST = 302,
  IDC_SHOWLIB = 303,
  IDC_INSERT = 304,
  IDC_LIBNAME = 306,
  IDC_MIRROR_H = 307,
  IDC_MIRROR_V = 308,
};

// What the window system does for this module. The GUI installs these; without them the dialog
// lives on as a headless dialog object (tests drive it), nothing is posted and the menu is not
// told.
struct ModelManHooks {
  // Shows the dialog modelessly; its window, or null when it cannot be created.
std::function<platform::WindowHandle(platform::ModalDialog& dialog, platform::WindowHandle owner)> showDialog;
std::function<void(platform::WindowHandle window)> closeDialog;
std::function<void(platform::WindowHandle window, bool enable)> enableDialog;
  // Posts a command to a window (it is handled after the current message).
std::function<void(platform::WindowHandle window, int command)> postCommand;
  // The menu state's "block insert may be opened" flag (1) or "the dialog is open" (0).
std::function<void(int flag)> setMenuModelleEin;
std::function<void(bool on)> waitCursor;
};
void SetModelManHooks(const ModelManHooks& hooks);
const ModelManHooks& ModelManHooksInUse();

struct ModelManState {
  std::string programDir;  // ends with '/'
  // The loaded library: its display name (the file name in upper case), empty when none.
  std::string libraryName;
  BlockLibrary library;
  // The pending insertion: a block and the list of its new pins, owned here until taken.
  ModelStruct* pendingModel = nullptr;
  PinStruct* pendingPinFirst = nullptr;
  PinStruct* pendingPinLast = nullptr;
  // An insert command is on its way to the main window; a new preparation replaces the pending
  // block but does not post again, so one command never meets two insertions.
  bool insertPosted = false;
  // The main window, where duplicating posts its insert command.
  platform::WindowHandle hWndMain = nullptr;
  // The open dialog: its window (the dialog object itself when no GUI shows it) and its state.
  platform::WindowHandle hDlgModelInsert = nullptr;
  platform::WindowHandle dialogOwner = nullptr;
  std::unique_ptr<platform::ModalDialog> dialog;
  // A dialog that closed itself from inside its own procedure lives until the next opening.
  std::unique_ptr<platform::ModalDialog> closedDialog;
  uint8_t mirror = 0;
};

ModelManState& ModelMan();

void INIT_MODELMAN();
void EXIT_MODELMAN();

// Reads program directory + `fileName`; 0, or the message kind (201, 202, 203) after showing it
// with the full path. The previous library is discarded first in any case.
int LoadBlockLibrary(const std::string& fileName, platform::WindowHandle owner);
void DiscardBlockLibrary();

// 0, or -1 when memory ran out (nothing is pending then).
int PrepareBlockInsert(const BlockTemplate& tmpl, uint8_t mirror);
void GETINSERTMODEL(ModelStruct*& model, PinStruct*& pinFirst, PinStruct*& pinLast);
// Posts the insert command to `window`, unless one is already on its way.
void PostInsertCommand(platform::WindowHandle window);
void FreePendingInsert();
// Frees a block record made by PrepareBlockInsert that is in no drawing, with its pins.
void FreePreparedModel(ModelStruct* model, PinStruct* pinFirst);
// The size of the pin picture for a pin type and side; the pictures' fixed sizes while they are
// not loaded.
void PinPictureSize(int pinType, int side, int& width, int& height);

// 0 when an insertion was prepared and posted; -1 when nothing was selected that can be
// duplicated, or the preparation failed (message 247 shown).
int DUPLICATEMODEL();

void SHOWMODELINSERTBOX(platform::WindowHandle owner);
void CLOSEMODELINSERTBOX();
void ENABLEMODELINSERTBOX(bool enable);
bool DlgProcModelInsert(platform::ModalDialog& dialog, platform::DialogEvent event, int id);
// The description of dialog 300.
platform::DialogDescription ModelInsertDialogDescription();

void DrawBlockItem(const platform::ListItemPaint& request);
