/*
 * Runs the file-open dialog over one shared OpenDialogState, which holds the listed directory, the
 * default extension and the name finally chosen. OPENDLGPROC receives the dialog's events and
 * passes them to helpers that read the controls, change that state and refill both lists from it.
 * The Open button and a double click on a file both end in Accept, which closes the dialog with 1
 * only after CheckFileName has passed the name. Cancel closes it with 0 and leaves the chosen name
 * as it was.
 */
#include "measured/opendlg.h"

#include <cstring>

#include "measured/cards.h"
#include "measured/measured.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "valfile/valreader.h"

namespace measured {

using platform::DialogEvent;
using platform::ItemClass;
using platform::ModalDialog;

namespace {
// These ids tie the controls laid out in OpenBoxDescription to the cases in OPENDLGPROC, so both
// must use the same constants.
enum : int {
  ID_NAME_LABEL = 5000,
  ID_NAME = 5001,
  ID_FILES_LABEL = 5002,
  ID_FILES = 5003,
  ID_DIRECTORY = 5004,
  ID_DIRS_LABEL = 5005,
  ID_DIRS = 5006,
  ID_HELP = 5007,
  ID_OPEN = 1,
  ID_CANCEL = 2,
};
constexpr int kNameLimit = 50;

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// The upper case of the last component; directories stay as they are given.
std::string UpperLast(const std::string& text) {
  size_t slash = text.rfind('/');
  if (slash == std::string::npos) return platform::UpperCase(text);
  return text.substr(0, slash + 1) + platform::UpperCase(text.substr(slash + 1));
}

void ShowMessage(platform::WindowHandle owner, int number) {
  platform::MessageBox(owner, MeasuredText(number), "Fehler", platform::BOX_OK | platform::BOX_ICONSTOP);
}

// Both lists for a pattern: the files of the directory that match it (read-only ones too) and the
// subdirectories, "[..]" first unless the directory is the root.
void FillLists(ModalDialog& d, const std::string& pattern) {
  OpenDialogState& st = OpenDialog();
  // The directory line is rewritten together with the lists, so a caller changes st.directory
  // first and then calls this.
  d.setItemText(ID_DIRECTORY, st.directory);
  std::vector<std::string>& files = d.listItems(ID_FILES);
  std::vector<std::string>& dirs = d.listItems(ID_DIRS);
  files.clear();
  dirs.clear();
  if (st.directory != "/") dirs.push_back("[..]");
  for (const std::string& e : platform::ListDirectory(st.directory)) {
    std::string path = platform::JoinPath(st.directory, e);
    // The directory test comes first, so subdirectories are listed whatever the pattern is; only
    // files are matched against it.
    if (platform::DirectoryExists(path)) dirs.push_back("[" + e + "]");
    else if (platform::MatchesPattern(e, pattern)) files.push_back(e);
  }
  // The old indices would point at unrelated entries of the refilled lists. With -1, ListEntry
  // returns an empty string until something is selected again.
  d.setListSelection(ID_FILES, -1);
  d.setListSelection(ID_DIRS, -1);
}

// Makes a directory (relative to the listed one) the listed one; false when it does not exist.
bool ChangeDirectory(const std::string& dir) {
  OpenDialogState& st = OpenDialog();
  // An empty name means the root: "/A.DAT" split at its last slash leaves nothing in front of it.
  std::string target = platform::NormalDirectory(dir.empty() ? "/" : dir, st.directory);
  // The target is tested before it is stored, so a failed change keeps the directory that the
  // lists show.
  if (!platform::DirectoryExists(target)) return false;
  st.directory = target;
  return true;
}

// A refused name shows its message and leaves the dialog open with the state unchanged. The name
// stored is the checked one, without leading blanks and with its extension.
bool Accept(ModalDialog& d, const std::string& name) {
  OpenDialogState& st = OpenDialog();
  std::string checked;
  if (int msg = CheckFileName(st.directory, name, st.defaultExtension, checked)) {
    ShowMessage(d.owner(), msg);
    return false;
  }
  st.chosen = checked;
  d.end(1);
  return true;
}

void OpenPressed(ModalDialog& d) {
  OpenDialogState& st = OpenDialog();
  std::string text = UpperLast(d.itemText(ID_NAME));
  size_t slash = text.rfind('/');
  if (slash != std::string::npos) {
    // With an unknown directory nothing else happens: the dialog stays open and the typed text
    // stays in the field.
    if (!ChangeDirectory(text.substr(0, slash))) return;
    text = text.substr(slash + 1);
  }
  std::string name = text;
  // A blank field, or one that ended in a slash, counts as the default pattern and so only
  // refreshes the lists.
  if (name.find_first_not_of(' ') == std::string::npos) name = st.pattern();
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) name += st.defaultExtension;
  else if (name.substr(dot) != st.defaultExtension && !HasWildcard(name.substr(dot))) st.defaultExtension = name.substr(dot);
  FillLists(d, name);
  if (HasWildcard(name)) {
    d.setItemText(ID_NAME, name);
    return;
  }
  Accept(d, name);
}

std::string ListEntry(const ModalDialog& d, int id) {
  const std::vector<std::string>* list = d.listItemsIfAny(id);
  int sel = d.listSelection(id);
  if (!list || sel < 0 || sel >= static_cast<int>(list->size())) return {};
  return (*list)[static_cast<size_t>(sel)];
}

// Undoes the brackets FillLists puts around directories: "[..]" gives "..", "[SUB]" gives "SUB".
std::string DirectoryOfEntry(const std::string& entry) {
  if (entry.size() >= 2 && entry.front() == '[' && entry.back() == ']') return entry.substr(1, entry.size() - 2);
  return entry;
}

// The pattern a directory entry is followed by in the edit field: the last component of the
// typed text when it is a pattern, else the default one.
std::string PatternToKeep(const std::string& text) {
  std::string last = platform::FileNameOf(text);
  if (HasWildcard(last) || (!text.empty() && (text.back() == ':' || text.back() == '*'))) return last;
  return OpenDialog().pattern();
}

}  // namespace

// One state serves the whole process, so the directory and a newly typed extension carry over to
// the next dialog until they are set again.
OpenDialogState& OpenDialog() {
  static OpenDialogState state;
  return state;
}

platform::DialogDescription OpenBoxDescription() {
  platform::DialogDescription d;
  d.name = "OPENBOX";
  d.caption = "Meßwertdatei - Datei öffnen";
  d.cx = 232;
  d.cy = 140;
  d.items = {
      {ItemClass::Static, ID_NAME_LABEL, "Öffnen Datei&name:", 6, 6, 90, 10},
      {ItemClass::Edit, ID_NAME, "", 6, 18, 150, 12},
      {ItemClass::Static, -1, "Verzeichnis:", 6, 34, 46, 10},
      {ItemClass::Static, ID_DIRECTORY, "", 54, 34, 170, 10},
      {ItemClass::Static, ID_FILES_LABEL, "&Dateien:", 6, 48, 70, 10},
      {ItemClass::ListBox, ID_FILES, "", 6, 60, 74, 74},
      {ItemClass::Static, ID_DIRS_LABEL, "&Verzeichnisse:", 88, 48, 70, 10},
      {ItemClass::ListBox, ID_DIRS, "", 88, 60, 74, 74},
      {ItemClass::DefButton, ID_OPEN, "Ö&ffnen", 172, 60, 54, 14},
      {ItemClass::Button, ID_CANCEL, "&Abbrechen", 172, 80, 54, 14},
      {ItemClass::Button, ID_HELP, "&Hilfe", 172, 100, 54, 14},
  };
  return d;
}

}  // namespace measured

using namespace measured;

bool OPENDLGPROC(ModalDialog& d, DialogEvent event, int id) {
  OpenDialogState& st = OpenDialog();
  switch (event) {
    case DialogEvent::Init:
      FillLists(d, st.pattern());
      d.setTextLimit(ID_NAME, kNameLimit);
      d.setItemText(ID_NAME, st.pattern());
      d.setFocus(ID_NAME);
      return true;
    case DialogEvent::Command:
      switch (id) {
        case ID_OPEN: OpenPressed(d); return true;
        case ID_CANCEL: d.end(0); return true;
        case ID_HELP:
          // Calling an empty std::function would throw, so without a help hook the button does
          // nothing.
          if (Hooks().showHelp) Hooks().showHelp(d.owner(), 0, CMD_VIEW_OPEN_MEASURED);
          return true;
        case ID_FILES: {  // double click on a file
          std::string entry = ListEntry(d, ID_FILES);
          // The list shows names as the directory spells them; they are upper-cased here as
          // OpenPressed does for typed ones.
          if (!entry.empty()) Accept(d, platform::UpperCase(entry));
          return true;
        }
        case ID_DIRS: {  // double click on a directory
          std::string entry = ListEntry(d, ID_DIRS);
          if (!entry.empty() && ChangeDirectory(DirectoryOfEntry(entry))) {
            FillLists(d, PatternToKeep(d.itemText(ID_NAME)));
            d.setItemText(ID_NAME, PatternToKeep(d.itemText(ID_NAME)));
          }
          return true;
        }
        default: return false;
      }
    case DialogEvent::SelectionChanged:
      if (id == ID_FILES) {
        d.setItemText(ID_NAME, ListEntry(d, ID_FILES));
        return true;
      }
      if (id == ID_DIRS) {
        std::string entry = ListEntry(d, ID_DIRS);
        if (!entry.empty()) d.setItemText(ID_NAME, DirectoryOfEntry(entry) + "/" + PatternToKeep(d.itemText(ID_NAME)));
        return true;
      }
      return false;
    default: return false;
  }
}
