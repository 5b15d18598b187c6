/*
 * Turns a typed or picked name into either a move to another directory or the full path of a
 * document, and runs the modal dialog around that decision. GETFILEPATH resets the shared g_dlg
 * and starts the dialog, whose events arrive in FileDialogProc. Selecting a list entry only writes
 * text into the name field; OK passes that text to ResolveFileName, which makes the dialog move,
 * report an error or end with a path. Because g_dlg is a single object, a second file dialog must
 * not be opened while one is running.
 */
#include "documents/filedlg.h"

#include <cctype>
#include <new>

#include "messages/errorproc.h"
#include "platform/filenames.h"
#include "platform/files.h"
#include "platform/textcodec.h"
#include "resources/strings.h"

using platform::DialogEvent;
using platform::DialogItem;
using platform::ItemClass;
using platform::ModalDialog;

namespace {
// Starts out empty, so OnInfo tests the hook before calling it.
FileDialogHooks g_hooks;
}  // namespace

void SetFileDialogHooks(const FileDialogHooks& hooks) { g_hooks = hooks; }
const FileDialogHooks& FileDialogHooksInUse() { return g_hooks; }

namespace {

// The name rules every document name obeys, shared with what puts a name into generated text.
constexpr size_t kBaseMax = platform::kDocumentBaseMax;
// Applied to an extension that still has its dot, so the dot counts towards the limit.
constexpr size_t kExtensionMax = platform::kDocumentExtensionMax;
constexpr const char* kForbidden = platform::kForbiddenNameChars;
// Also the source of the default extension: a name typed without one takes it from the pattern in
// force.
constexpr const char* kLayoutPattern = "*.LAY";
constexpr const char* kMakroPattern = "*.MAK";

using platform::ExtensionOf;
using platform::NormalDirectory;
using platform::MatchesPattern;
using platform::UpperCase;

// A directory of the dialog followed by one '/'; no directory yet is the root.
std::string DirectoryWithSlash(const std::string& dir) { return dir.empty() ? "/" : platform::WithSlash(dir); }

// True for "c:" as well as "C:PLAN". The cast matters because isalpha is undefined for negative
// char values, which UTF-8 bytes can be.
bool IsDriveText(const std::string& text) {
  return text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':';
}

}  // namespace

// A directory does not count as a file, and neither does a path that cannot be opened for reading.
int ISEXISTINGFILE(const std::string& path) {
  if (path.empty() || platform::DirectoryExists(path)) return 0;
  platform::File f = platform::File::Open(path, platform::OpenMode::Read);
  if (!f) return 0;
  return 1;
}

// The new extension brings its own dot: "PLAN.LAY" with ".BAK" becomes "PLAN.BAK".
void CHANGEEXTENSION(std::string& path, const std::string& newExtension) {
  path = platform::WithoutExtension(path) + newExtension;
}

// `text` goes in as typed and comes out as the answer: directory and pattern for 0, the path of an
// existing file for 1, of a new one for 2. For -1 it holds what the message is to show, and
// errorCode holds the message kind. Directories are tried before file names.
int ResolveFileName(std::string& text, const std::string& defaultPattern, const std::string& currentDir,
                    int& errorCode) {
  errorCode = 0;
  std::string typed;
  // Spaces go everywhere, not just at the ends: "MY PLAN" becomes "MYPLAN".
  for (char c : text)
    if (c != ' ') typed += c;

  // There are no drives: a typed drive names nothing that can be reached.
  if (IsDriveText(typed)) {
    text = UpperCase(typed.substr(0, 2));
    errorCode = MSG_INVALID_DRIVE;
    return -1;
  }
  // Checked even for an empty name, since every later step builds on this directory.
  if (currentDir.empty() || !platform::DirectoryExists(currentDir)) {
    text = currentDir;
    errorCode = MSG_PATH_NOT_FOUND;
    return -1;
  }
  const std::string here = NormalDirectory(currentDir, "/");
  if (typed.empty()) {
    text = DirectoryWithSlash(here) + defaultPattern;
    return 0;
  }

  // A typed directory (relative to the dialog's, "..", with or without a trailing '/') moves the
  // dialog there. Directories keep their names; the name rules hold for files only.
  std::string asDir = typed;
  while (asDir.size() > 1 && asDir.back() == '/') asDir.pop_back();
  // The loop above stops at one character, so a lone "/" still means the root.
  const std::string typedDir = NormalDirectory(asDir, here);
  if (platform::DirectoryExists(typedDir)) {
    text = DirectoryWithSlash(typedDir) + defaultPattern;
    return 0;
  }

  // "SUB/PLAN.LAY" splits into "SUB/" and "PLAN.LAY". Without a slash the directory part stays
  // empty and the dialog's own directory is used.
  size_t slash = typed.rfind('/');
  std::string dirPart = slash == std::string::npos ? std::string() : typed.substr(0, slash + 1);
  std::string file = slash == std::string::npos ? typed : typed.substr(slash + 1);
  std::string ext = ExtensionOf(file);
  std::string base = file.substr(0, file.size() - ext.size());
  // The name is typed in UTF-8: the 8.3 rule counts characters, never cuts one.
  base = platform::FirstCharacters(base, kBaseMax);
  ext = platform::FirstCharacters(ext, kExtensionMax);

  std::string dir = here;
  if (!dirPart.empty()) {
    dir = NormalDirectory(dirPart, here);
    if (!platform::DirectoryExists(dir)) {
      text = typed;
      errorCode = MSG_PATH_NOT_FOUND;
      return -1;
    }
  }

  // With the pattern "*.LAY", "PLAN" becomes "PLAN.LAY". An empty base becomes "*", which makes
  // the result a pattern.
  if (ext.empty()) ext = ExtensionOf(defaultPattern);
  std::string namePart = (base.empty() ? std::string("*") : base) + ext;
  text = DirectoryWithSlash(dir) + namePart;
  // Wildcards leave here, before the name rules, so "A*.MAK" is a pattern to list and not a bad
  // file name.
  if (namePart.find_first_of("?*") != std::string::npos) return 0;
  // Names are stored in Windows-1252 (in layouts, registries, generated text): a character it
  // cannot hold is as unusable as a forbidden one.
  if (namePart.find_first_of(kForbidden) != std::string::npos || !platform::FitsCp1252(namePart)) {
    text = namePart;
    errorCode = MSG_BAD_FILE_NAME;
    return -1;
  }
  const std::string upperBase = UpperCase(base);
  // Only the base is tested, so a work file's name is refused whatever its extension.
  if (platform::IsWorkFileName(base)) {
    text = namePart;
    errorCode = MSG_RESERVED_NAME;
    return -1;
  }
  // The extension the file gets, typed or not: "simdll" in a macro dialog would be the make file.
  if (UpperCase(ext) == ".MAK" && (upperBase == "NMAKEMAK" || upperBase == "SIMDLL")) {
    text = namePart;
    errorCode = MSG_RESERVED_MAKRO_NAME;
    return -1;
  }
  const std::string path = DirectoryWithSlash(dir) + platform::UpperCp1252(namePart);
  // The lookup ignores case, so an existing file is returned under its spelling on disk. A new
  // file keeps the upper-case name built above; its directory is not changed to upper case.
  const std::string found = platform::ResolveCaseInsensitive(path);
  if (ISEXISTINGFILE(found)) {
    text = found;
    return 1;
  }
  text = path;
  return 2;
}

namespace {

// State of the open file dialog. The pattern is shared by all file dialogs and set afresh when one
// opens.
struct FileDialogState {
  int kind = FILEDLG_OPEN;
  std::string startDir;
  std::string proposedName;
  // The full path after OK, the directory shown after Cancel.
  std::string result;
  std::string pattern = kLayoutPattern;
  std::string directory;  // the dialog's own current directory, never the process's
  // Whether this dialog has the Info button; UpdateButtons must not address an item that was left
  // out.
  bool infoShown = true;
};
FileDialogState g_dlg;

// The code is a message kind of this program or a system error number, as OnInfo passes.
void ShowError(ModalDialog& dialog, int code, const std::string& text) {
  ERRORPROC(dialog.owner(), static_cast<uint16_t>(code), platform::BOX_OK | platform::BOX_ICONINFORMATION,
            text.c_str());
}

// Saving a layout offers LAYOUT alone; opening and deleting offer both formats; the other kinds
// offer MAKRO alone.
bool FormatShown(int kind, int id) {
  if (id == ID_FORMAT_LAYOUT) return kind == FILEDLG_OPEN || kind == FILEDLG_SAVE_LAYOUT || kind == FILEDLG_DELETE;
  return kind != FILEDLG_SAVE_LAYOUT;
}

// The condition that adds the Info button must stay the same as the one GETFILEPATH uses for
// infoShown.
platform::DialogDescription FileDialogDescription(int kind) {
  platform::DialogDescription d;
  d.name = std::to_string(IDD_FILEDLG);
  d.caption = "Datei...";
  d.cx = 242;
  d.cy = 134;
  d.font = "Helv";
  d.fontSize = 8;
  d.centred = true;
  d.items = {
      {ItemClass::Static, -1, "Datei&name:", 6, 6, 44, 10},
      {ItemClass::Edit, ID_FILENAME, "", 52, 4, 124, 12},
      {ItemClass::Static, -1, "Verzeichnis:", 6, 20, 44, 10},
      {ItemClass::Static, ID_DIRECTORY, "", 52, 20, 124, 10},
      {ItemClass::Static, -1, "&Dateien:", 6, 32, 64, 10},
      {ItemClass::ListBox, ID_FILELIST, "", 6, 42, 80, 86},
      {ItemClass::Static, -1, "&Verzeichnisse:", 92, 32, 84, 10},
      {ItemClass::ListBox, ID_DIRLIST, "", 92, 42, 84, 86},
      {ItemClass::DefButton, platform::BUTTON_OK, "OK", 182, 4, 48, 14},
      {ItemClass::Button, platform::BUTTON_CANCEL, "Abbrechen", 182, 22, 48, 14},
  };
  // Items the kind hides are left out of its description.
  if (kind != FILEDLG_SAVE_LAYOUT) d.items.push_back({ItemClass::Button, ID_MAKROINFO, "Info...", 182, 40, 48, 14});
  d.items.push_back({ItemClass::GroupBox, -1, "Datei&format:", 182, 62, 56, 40});
  if (FormatShown(kind, ID_FORMAT_LAYOUT))
    d.items.push_back({ItemClass::RadioButton, ID_FORMAT_LAYOUT, "LAYOUT", 186, 72, 48, 12});
  if (FormatShown(kind, ID_FORMAT_MAKRO))
    d.items.push_back({ItemClass::RadioButton, ID_FORMAT_MAKRO, "MAKRO", 186, 86, 48, 12});
  return d;
}

// Must run after each change to the name field or the format, because both decide which buttons
// are enabled.
void UpdateButtons(ModalDialog& dialog) {
  bool named = !dialog.itemText(ID_FILENAME).empty();
  dialog.enableItem(platform::BUTTON_OK, named);
  if (g_dlg.infoShown) dialog.enableItem(ID_MAKROINFO, named && dialog.checked(ID_FORMAT_MAKRO));
}

// The pattern is a parameter because a typed one such as "A*.LAY" filters the list without
// replacing g_dlg.pattern.
void FillFileList(ModalDialog& dialog, const std::string& pattern) {
  std::vector<std::string>& list = dialog.listItems(ID_FILELIST);
  list.clear();
  for (const std::string& name : platform::ListDirectory(g_dlg.directory)) {
    std::string path = DirectoryWithSlash(g_dlg.directory) + name;
    // A directory called "OLD.LAY" would match too, but it belongs in the directory list.
    if (!platform::DirectoryExists(path) && MatchesPattern(name, pattern)) list.push_back(name);
  }
  // The names were replaced, so an old index could point at a different file.
  dialog.setListSelection(ID_FILELIST, -1);
}

void FillDirectoryList(ModalDialog& dialog) {
  std::vector<std::string>& list = dialog.listItems(ID_DIRLIST);
  list.clear();
  if (g_dlg.directory != "/") list.push_back("..");
  for (const std::string& name : platform::ListDirectory(g_dlg.directory))
    if (platform::DirectoryExists(DirectoryWithSlash(g_dlg.directory) + name)) list.push_back(name);
  dialog.setListSelection(ID_DIRLIST, -1);
}

// Moves the dialog into the directory of a resolved "directory/pattern" text and shows the pattern.
void MoveTo(ModalDialog& dialog, const std::string& resolved) {
  size_t slash = resolved.rfind('/');
  std::string pattern = resolved.substr(slash + 1);
  // Set before the lists are filled, since both read it.
  g_dlg.directory = slash == 0 ? "/" : resolved.substr(0, slash);
  dialog.setItemText(ID_DIRECTORY, g_dlg.directory);
  FillDirectoryList(dialog);
  FillFileList(dialog, pattern);
  dialog.setItemText(ID_FILENAME, pattern);
}

// Changes the buttons and the pattern only; the caller refreshes the file list and the name field.
void SelectFormat(ModalDialog& dialog, bool makro) {
  dialog.setChecked(ID_FORMAT_LAYOUT, !makro);
  dialog.setChecked(ID_FORMAT_MAKRO, makro);
  g_dlg.pattern = makro ? kMakroPattern : kLayoutPattern;
}

void InitFileDialog(ModalDialog& dialog) {
  // LoadString can return null, in which case the caption stays empty.
  dialog.setCaption(resources::LoadString(100 + g_dlg.kind) ? resources::LoadString(100 + g_dlg.kind) : "");
  dialog.setTextLimit(ID_FILENAME, kFileNameMax);
  // The proposed name picks the format, not the dialog kind: "*.MAK" starts with MAKRO selected.
  bool makro = UpperCase(ExtensionOf(g_dlg.proposedName)) == ".MAK";
  SelectFormat(dialog, makro);

  std::string text = g_dlg.startDir;
  int error = 0;
  std::string processDir = platform::CurrentDirectory();
  // An empty start directory resolves to the process's current directory, a relative one is taken
  // from there.
  int r = ResolveFileName(text, g_dlg.pattern, processDir, error);
  if (r < 0) {
    ShowError(dialog, error, text);
    g_dlg.directory = processDir;
    dialog.setItemText(ID_DIRECTORY, g_dlg.directory);
    // The start directory is shown in front of the name, so the user can correct it and press OK.
    dialog.setItemText(ID_FILENAME, g_dlg.startDir + g_dlg.proposedName);
  } else {
    size_t slash = text.rfind('/');
    g_dlg.directory = slash == 0 ? "/" : text.substr(0, slash);
    dialog.setItemText(ID_DIRECTORY, g_dlg.directory);
    FillDirectoryList(dialog);
    // Proposing "OHNENAME.LAY" lists "*.LAY", not just that one name.
    FillFileList(dialog, "*" + ExtensionOf(g_dlg.proposedName));
    dialog.setItemText(ID_FILENAME, g_dlg.proposedName);
  }
  dialog.setFocus(ID_FILENAME);
  UpdateButtons(dialog);
}

// Resolves the name field's text in the dialog's directory; false when the field is empty.
bool ResolveNameField(ModalDialog& dialog, std::string& text, int& result, int& error) {
  text = dialog.itemText(ID_FILENAME);
  if (text.empty()) return false;
  result = ResolveFileName(text, g_dlg.pattern, g_dlg.directory, error);
  return true;
}

void OnOk(ModalDialog& dialog) {
  std::string text;
  int r = 0, error = 0;
  if (!ResolveNameField(dialog, text, r, error)) return;
  if (r < 0) {
    ShowError(dialog, error, text);
  } else if (r == 0) {
    // A directory or pattern keeps the dialog open and shows the new place.
    MoveTo(dialog, text);
  } else {
    g_dlg.result = text;
    // r is 1 or 2 here and becomes the dialog's result.
    dialog.end(r);
    return;
  }
  UpdateButtons(dialog);
}

void OnInfo(ModalDialog& dialog) {
  std::string text;
  int r = 0, error = 0;
  if (!ResolveNameField(dialog, text, r, error)) return;
  // A pattern (0) names no single file, so nothing happens for it.
  if (r == 1) {
    if (g_hooks.showInfoAboutMakroFile) g_hooks.showInfoAboutMakroFile(dialog.owner(), text);
  } else if (r == 2) {
    ShowError(dialog, platform::SYSERR_FILE_NOT_FOUND, text);
  } else if (r < 0) {
    ShowError(dialog, error, text);
  }
}

bool FileDialogProc(ModalDialog& dialog, DialogEvent event, int id) {
  switch (event) {
    case DialogEvent::Init: InitFileDialog(dialog); return true;
    case DialogEvent::FocusGained:
    case DialogEvent::Scroll: return false;
    case DialogEvent::FocusLost:
    case DialogEvent::EditChanged: UpdateButtons(dialog); return true;
    case DialogEvent::SelectionChanged: {
      int sel = dialog.listSelection(id);
      const std::vector<std::string>* list = dialog.listItemsIfAny(id);
      // The selection is -1 after a list has been refilled, so the index is checked before use.
      if (!list || sel < 0 || sel >= static_cast<int>(list->size())) return true;
      if (id == ID_FILELIST) dialog.setItemText(ID_FILENAME, (*list)[static_cast<size_t>(sel)]);
      else if (id == ID_DIRLIST) dialog.setItemText(ID_FILENAME, (*list)[static_cast<size_t>(sel)] + "/" + g_dlg.pattern);
      UpdateButtons(dialog);
      return true;
    }
    case DialogEvent::Command: break;
  }
  switch (id) {
    // A double click acts on the name field, which the selection event has already filled.
    case platform::BUTTON_OK:
    case ID_FILELIST:  // a double click
    case ID_DIRLIST: OnOk(dialog); return true;
    case platform::BUTTON_CANCEL:
      // Cancelling still reports the directory, so that a caller can start there next time, as
      // Open and Delete do.
      g_dlg.result = DirectoryWithSlash(dialog.itemText(ID_DIRECTORY));
      dialog.end(0);
      return true;
    case ID_MAKROINFO: OnInfo(dialog); return true;
    case ID_FORMAT_LAYOUT:
    case ID_FORMAT_MAKRO: {
      bool makro = id == ID_FORMAT_MAKRO;
      SelectFormat(dialog, makro);
      std::string name = dialog.itemText(ID_FILENAME);
      // "PLAN.LAY" turns into "PLAN.MAK", and a pattern "*.LAY" into "*.MAK".
      CHANGEEXTENSION(name, makro ? ".MAK" : ".LAY");
      dialog.setItemText(ID_FILENAME, name);
      FillFileList(dialog, g_dlg.pattern);
      UpdateButtons(dialog);
      return true;
    }
    default: return false;
  }
}

}  // namespace

int GETFILEPATH(platform::WindowHandle owner, std::string& result, const std::string& startDir, int kind,
                const std::string& proposedName) {
  // Keeps the caption's string number within the known kinds.
  if (kind < FILEDLG_OPEN || kind > FILEDLG_INSERT_MAKRO) kind = FILEDLG_OPEN;
  // Clears the result and directory of the previous dialog, which would otherwise show up in this
  // one.
  g_dlg = FileDialogState{};
  g_dlg.kind = kind;
  g_dlg.startDir = startDir;
  g_dlg.proposedName = proposedName;
  g_dlg.infoShown = kind != FILEDLG_SAVE_LAYOUT;
  int r = 0;
  try {
    ModalDialog dialog(FileDialogDescription(kind), FileDialogProc, owner);
    r = dialog.run();
  } catch (const std::bad_alloc&) {
    ERRORPROC(owner, MSG_DIALOG_NO_MEMORY, platform::BOX_OK | platform::BOX_ICONINFORMATION, nullptr);
    // Looks like a cancel to the caller, but `result` is left as it was passed in.
    return 0;
  }
  // Any code other than 0, 1 or 2 counts as cancelled.
  if (r < 0 || r > 2) r = 0;
  // Covers a dialog that ended without OK or Cancel having stored a result.
  if (r == 0 && g_dlg.result.empty()) g_dlg.result = DirectoryWithSlash(g_dlg.directory);
  result = g_dlg.result;
  return r;
}
