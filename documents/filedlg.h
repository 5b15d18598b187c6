// The one file dialog (dialog 350 "Datei...") and the file-name rules every document name obeys.
//
// Linux has no drives: the dialog browses one directory tree, its directory list shows ".." and
// the subdirectories, a typed drive ("X:") is refused, and the dialog keeps its own current
// directory instead of the process's (which is never changed).
//
//   GETFILEPATH       runs the dialog; 0 cancelled, 1 existing file, 2 new file
//   ISEXISTINGFILE    1 if a file can be opened for reading
//   CHANGEEXTENSION   replaces or appends the extension of a path's last component
//   ResolveFileName   the name rules: a typed text to a full path, a pattern or an error
#pragma once

#include <functional>
#include <string>

#include "platform/dialog.h"

// Kinds of the file dialog.
enum FileDialogKind : int {
  FILEDLG_OPEN = 0,
  FILEDLG_SAVE_LAYOUT = 1,
  FILEDLG_SAVE_MAKRO = 2,
  FILEDLG_DELETE = 3,
  FILEDLG_INSERT_MAKRO = 4,
};

// Control ids of dialog 350.
enum FileDialogItem : int {
  IDD_FILEDLG = 350,
  ID_FILENAME = 351,
  ID_DIRECTORY = 352,
  ID_FILELIST = 353,
  ID_DIRLIST = 354,
  ID_FORMAT_LAYOUT = 356,
  ID_FORMAT_MAKRO = 357,
  ID_MAKROINFO = 451,
};

// Longest text of the name field and of a returned path.
constexpr int kFileNameMax = 79;

// Runs the file dialog of `kind` starting in `startDir` (with or without a trailing '/') with the
// proposed name (such as "*.LAY" or "OHNENAME.MAK"). Returns 0 when cancelled, 1 for an existing
// file, 2 for a file that does not exist yet. With 1 and 2 `result` is the full path: the dialog's
// directory as it is, '/', and the name in upper case (or the directory entry that matches it
// without regard to case). After a cancel `result` is the dialog's last directory followed by '/'.
int GETFILEPATH(platform::WindowHandle owner, std::string& result, const std::string& startDir, int kind,
                const std::string& proposedName);

// 1 if the file can be opened for reading, else 0.
int ISEXISTINGFILE(const std::string& path);

// Replaces the extension of the last path component (from its last '.') by `newExtension` (with
// its dot), or appends it when the component has none.
void CHANGEEXTENSION(std::string& path, const std::string& newExtension);

// The name rules. `text` is what was typed, `defaultPattern` the current pattern ("*.LAY"),
// `currentDir` the dialog's directory. Results: -1 refused (`errorCode` set: 3 missing directory,
// 12 forbidden character, 15 drive, 16 work-file name, 17 make-file name; `text` is what the
// message shows), 0 a pattern or a directory (`text` = directory, '/', pattern), 1 an existing
// file, 2 a new file (`text` = directory, '/', name part in upper case, or the one entry that
// matches it without regard to case).
int ResolveFileName(std::string& text, const std::string& defaultPattern, const std::string& currentDir,
                    int& errorCode);

// What the dialog needs of other modules, set with SetFileDialogHooks: the information about a
// macro file ("Info...") from the macro module; unset shows nothing.
struct FileDialogHooks {
  std::function<void(platform::WindowHandle owner, const std::string& path)> showInfoAboutMakroFile;
};
void SetFileDialogHooks(const FileDialogHooks& hooks);
const FileDialogHooks& FileDialogHooksInUse();
