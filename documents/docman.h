// Document management: the one open document's identity (its path, whether it has a name yet,
// the directories the file dialogs start in) and the commands New, Open, Save, Save as, Delete
// and the shutdown check.
//
//   INIT_FILEMAN          start-up: untitled, every directory the program directory
//   FILENEW               command "&Neu": an empty, untitled document
//   FILEOPEN              command "Ö&ffnen...": open a document chosen in the file dialog
//   OpenDocumentPath      open a named document without the dialog (the command line)
//   LoadDocumentDrawing   read a document's drawing as Open does, without installing it
//   FILESAVE              commands "&Speichern" (saveAs 0) and "Speichern &unter..." (saveAs 1)
//   FILEDEL               command "&Löschen...": delete a document file
//   FILEEXIT              closing: may the drawing be dropped?
//   GETFILEOPENDIR / SETFILEOPENDIR, GETSTARTDIR   the open and the program directory
//   DocumentTitle      "ZEDRIX - " and the path, or "(OHNE NAMEN)"
//   REMOVEMAKROS          drop the macro objects of one usage state from a drawing
//   FillDocManWorkFileHooks   what the work-file state asks of this module
//
// A drawing is a macro exactly when it holds macro input/output symbols; that is decided when it
// is saved, not by the name it was opened under. Saved documents are created read-only; the
// previous version survives as a writable ".BAK" beside it. An existing file is never replaced
// by another document.
//
// Paths are native paths with '/'; directories end with '/'. What this module needs of the file
// dialog, the macro usage registry, the parameter sets, the simulator and the window comes in
// through DocManHooks; every hook may be empty. While a macro of the layout is viewed, New, Open
// and Save refuse (-1): the drawing shown is not the document's.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "documents/filedlg.h"
#include "editor/records.h"
#include "platform/msgbox.h"

struct WorkFileHooks;

// The text that stands for the path of an untitled document.
inline constexpr const char* UNTITLED_PATH = "(OHNE NAMEN)";

struct DocManState {
  std::string currentPath = UNTITLED_PATH; // the document's path, or "(OHNE NAMEN)"
  bool untitled = true;
  std::string openDir;    // where Open starts; also the directory of the work files
  std::string saveDir;    // where Save as starts
  std::string deleteDir;  // where Delete starts
  std::string startDir;   // the program directory
};

DocManState& DocMan();

struct DocManHooks {
  // The file dialog, GETFILEPATH(owner, result, start directory, kind, proposed name): 0 cancelled
  // (result holds the directory the dialog showed, ending with '/'), 1 existing file, 2 new file
  // (result holds the full path). Empty: GETFILEPATH itself.
  std::function<int(platform::WindowHandle, std::string&, const std::string&, int, const std::string&)>
      getFilePath;
  // Shows the window title. Empty: nothing.
  std::function<void(platform::WindowHandle, const std::string&)> setTitle;
  // ISUSEDMAKRO(path of the macro file): whether layouts use the macro. Empty: not used.
  std::function<bool(const std::string&)> isUsedMakro;
  // Adds / removes one use per macro object of the given usage state for the layout at a path.
  std::function<void(MakroStruct*, uint8_t, const std::string&)> registerMacroUse;
  std::function<void(MakroStruct*, uint8_t, const std::string&)> withdrawMacroUse;
  // Whether a macro of the layout is being viewed, and the way back to the layout (command 1302).
  std::function<bool()> isMakroDown;
  std::function<void(platform::WindowHandle)> viewUpMakro;
  // QUERYSAVEPARFILE(path, comment): asks whether to save the open parameter set; a negative
  // answer stops the operation. Empty: 0.
  std::function<int(const std::string&, const std::string&)> querySaveParFile;
  // PARTABFREE: frees the open parameter set.
  std::function<void()> parTabFree;
  // FreeTables: frees the simulation tables.
  std::function<void()> freeTables;
};

// Installs the hooks (kept across INIT_FILEMAN).
void SetDocManHooks(const DocManHooks& hooks);
DocManHooks& DocManHooksInUse();

// Untitled, every directory the program directory; shows the title.
void INIT_FILEMAN(platform::WindowHandle mainWindow);

// 0, or -1 when the user cancelled.
int FILENEW(platform::WindowHandle mainWindow);
// 0, or -1 when cancelled, refused or failed (a message was shown).
int FILEOPEN(platform::WindowHandle mainWindow);
// Opens the document at `path` as Open does after its dialog: the file must exist. The open
// directory becomes the document's directory. 0 or -1.
int OpenDocumentPath(platform::WindowHandle mainWindow, const std::string& path);
// 0 saved (or nothing to save: an empty drawing), -1 cancelled or failed.
int FILESAVE(platform::WindowHandle mainWindow, int saveAs);
// 0 deleted, -1 cancelled, refused or failed.
int FILEDEL(platform::WindowHandle mainWindow);
// 0 when the program may end (the drawing was dropped), -1 when the user cancelled.
int FILEEXIT(platform::WindowHandle mainWindow);

// Reads the document at `path` into `loaded` as Open does: signature, drawing, links, block
// pictures. 0, or the failing read's result (LoadFailureMessage names its message; -2 memory ran
// out); on failure `loaded` is empty and nothing of it is left.
int LoadDocumentDrawing(const std::string& path, Layout& loaded);

std::string GETFILEOPENDIR();
void SETFILEOPENDIR(const std::string& directory);
std::string GETSTARTDIR();
std::string DocumentTitle();

// Unlinks and frees every macro object whose SaveState is `state`, keeping first and last right.
void REMOVEMAKROS(MakroStruct*& first, MakroStruct*& last, uint8_t state);

// Fills the hooks the work-file state needs from this module: the open directory, the save
// dialog (FILESAVE with 1 for `mainWindow`) and REMOVEMAKROS with state 2.
void FillDocManWorkFileHooks(WorkFileHooks& hooks, platform::WindowHandle mainWindow);
