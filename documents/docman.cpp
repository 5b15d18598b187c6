#include "documents/docman.h"

#include "documents/makroman.h"

#include <new>
#include <vector>

#include "messages/errorproc.h"
#include "editor/datamod.h"
#include "editor/editcmds.h"
#include "editor/layfile.h"
#include "editor/modelbmps.h"
#include "platform/files.h"
#include "platform/progdir.h"
#include "translator/workfiles.h"

namespace {

DocManState g_doc;
DocManHooks g_hooks;

// Results of the file dialog.
constexpr int kDlgExisting = 1;
constexpr int kDlgNew = 2;

constexpr unsigned kInfo = platform::BOX_OK | platform::BOX_ICONINFORMATION;

// The extension of a document path in upper case, as the rules compare it.
std::string UpperExtension(const std::string& path) { return platform::UpperCase(platform::ExtensionOf(path)); }

// The base name the work-file state knows the document by: the last component without its
// extension, upper case.
std::string BaseNameOf(const std::string& path) { return platform::UpperCase(platform::StemOf(path)); }

bool IsDocumentExtension(const std::string& ext) { return ext == ".LAY" || ext == ".MAK"; }

// The file dialog: the installed one, else the program's own.
int FileDialog(platform::WindowHandle owner, std::string& result, const std::string& startDir, int kind,
               const std::string& proposed) {
  if (g_hooks.getFilePath) return g_hooks.getFilePath(owner, result, startDir, kind, proposed);
  return GETFILEPATH(owner, result, startDir, kind, proposed);
}

void Message(platform::WindowHandle owner, uint16_t kind, const std::string& path) {
  ERRORPROC(owner, kind, kInfo, path.c_str());
}

// The message for a failed file operation: the system's error number, 13 when none is known.
void FileErrorMessage(platform::WindowHandle owner, const std::string& path) {
  int err = platform::FileError();
  Message(owner, static_cast<uint16_t>(err > 0 ? err : MSG_INVALID_FILE), path);
}

void ShowTitle(platform::WindowHandle owner) {
  if (g_hooks.setTitle) g_hooks.setTitle(owner, DocumentTitle());
}

// Records that are part of the drawing: not removed by the pending operation, and for macros
// not deleted since the last save either.
template <class T>
bool HasLive(const T* first) {
  for (const T* r = first; r; r = r->hNext)
    if (r->UndoState != UNDO_REMOVED) return true;
  return false;
}
bool HasLiveMakro(const MakroStruct* first) {
  for (const MakroStruct* m = first; m; m = m->hNext)
    if (MakroIsLive(m)) return true;
  return false;
}

bool IsEmptyDrawing(const Layout& l) {
  return !HasLive(l.hPinFirst) && !HasLive(l.hModelFirst) && !HasLiveMakro(l.hMakroFirst) &&
         !HasLive(l.hMakroIOSymFirst) && !HasLive(l.hLineFirst) && !HasLive(l.hTextFirst);
}

// Frees the drawing with its block pictures and installs an empty one.
void DiscardDrawing() {
  Layout old;
  GETLAYOUT(old);
  FREEMODELBMPS(old.hModelFirst);
  FREELAYOUT(old);
  Layout empty;
  SETLAYOUTSTRUCTEMPTY(empty);
  SETLAYOUT(empty);
  RecomputeLayoutFacts();
}

// The open parameter set and the simulation tables belong to the document that is being left.
void ReleaseDocumentTables() {
  if (ISPARTABSELECTED()) {
    if (g_hooks.parTabFree) g_hooks.parTabFree();
    SETPARTABSELECTED(0);
    SETPARTABCHANGED(0);
  }
  if (g_hooks.freeTables) g_hooks.freeTables();
}

void BecomeUntitled(platform::WindowHandle owner) {
  g_doc.currentPath = UNTITLED_PATH;
  g_doc.untitled = true;
  ShowTitle(owner);
  ZEICHNUNGGEAENDERT(1);
}

// Asks whether unsaved changes are to be saved before the drawing is dropped. 0 go on, -1 stop.
int QuerySaveChanges(platform::WindowHandle owner) {
  Layout current;
  GETONLYLAYOUTDAT(current);
  if (ZEICHNUNGGEAENDERT(0) && !IsEmptyDrawing(current)) {
    int answer = ERRORPROC(owner, MSG_SAVE_CHANGES, platform::BOX_YESNOCANCEL | platform::BOX_ICONQUESTION,
                           g_doc.currentPath.c_str());
    if (answer == platform::BUTTON_YES) {
      if (FILESAVE(owner, 0) != 0) return -1;
    } else if (answer == platform::BUTTON_NO) {
      DELWORKFILES();
    } else {
      return -1;
    }
  }
  if (ISPARTABSELECTED() && ISPARTABCHANGED() && g_hooks.querySaveParFile &&
      g_hooks.querySaveParFile(GETPARAMETERFILEPATH(), GETPARTABCOMMENT()) < 0)
    return -1;
  return 0;
}

// While a macro of the layout is viewed the drawing shown is not the document's: it must be
// neither saved under the document's name nor dropped in its place.
bool MakroViewed() { return g_hooks.isMakroDown && g_hooks.isMakroDown(); }

// Checks that an existing file begins with the signature; shows the message when not.
bool CheckDocumentFile(platform::WindowHandle owner, const std::string& path) {
  platform::File f = platform::File::Open(path);
  if (!f || CheckSignature(f) != 0) {
    FileErrorMessage(owner, path);
    return false;
  }
  return true;
}

// Open from the question on: `path` is the chosen document, `exists` whether it is a file to load.
int InstallDocument(platform::WindowHandle owner, const std::string& path, bool exists) {
  if (QuerySaveChanges(owner) != 0) return -1;
  DiscardDrawing();

  Layout loaded;
  SETLAYOUTSTRUCTEMPTY(loaded);
  if (exists) {
    int rc = LoadDocumentDrawing(path, loaded);
    if (rc != 0) {
      Message(owner, LoadFailureMessage(rc), path);
      // The previous document is gone; its parameter set, tables and work-file state must not
      // outlive it, or the empty drawing would be saved as if it were that document.
      ReleaseDocumentTables();
      SETKINDOFFILE(1);
      BecomeUntitled(owner);
      INIT_FILENEW();
      return -1;
    }
  }
  const bool hasSymbols = loaded.hMakroIOSymFirst != nullptr;
  SETLAYOUT(loaded);
  RecomputeLayoutFacts();

  g_doc.currentPath = path;
  g_doc.saveDir = platform::DirectoryOf(path);
  g_doc.untitled = false;
  ShowTitle(owner);
  ZEICHNUNGGEAENDERT(1);

  ReleaseDocumentTables();

  // A drawing with symbols is a macro whatever its name says; telling the work-file state so
  // keeps it from asking for a macro name the document already has.
  SETKINDOFFILE(1);
  SETLOADFILENAME(BaseNameOf(path), (UpperExtension(path) == ".MAK" || hasSymbols) ? 1 : 0);
  FIND_SIMFILES(SETKINDOFFILE(0));
  return 0;
}

// The macros of a drawing that were deleted since the last save stay in the drawing until the
// saved file is in place: a save that fails leaves the drawing as it was.
class DeletedMakros {
 public:
  // Takes the deleted macros out of the list, remembering the whole order.
  DeletedMakros(MakroStruct*& first, MakroStruct*& last) : first_(first), last_(last) {
    for (MakroStruct* m = first; m; m = m->hNext) order_.push_back(m);
    Relink(false);
  }
  // Puts them back where they were.
  void restore() { Relink(true); }

 private:
  void Relink(bool all) {
    first_ = last_ = nullptr;
    for (MakroStruct* m : order_) {
      if (!all && m->SaveState == SAVE_REMOVED) continue;
      m->hNext = nullptr;
      AppendRecord(first_, last_, m);
    }
  }
  MakroStruct*& first_;
  MakroStruct*& last_;
  std::vector<MakroStruct*> order_;
};

// Writes the signature and the drawing into a new read-only file beside `target`, under a name of
// its own. 0 with `tmp` naming the complete file, -1 (file error set; nothing is left behind) or
// -2 (memory ran out).
int WriteDocumentBeside(const std::string& target, const Layout& layout, std::string& tmp) {
  platform::File f = platform::File::CreateTemporaryFor(target, &tmp);
  if (!f) return -1;
  int rc = WriteSignature(f);
  try {
    if (rc == 0) rc = WRITELAYOUT(f, layout);
  } catch (const std::bad_alloc&) {
    rc = -2;
  }
  if (rc == 0 && !f.finish(/*readOnly=*/true)) rc = -1;
  if (rc != 0) {
    (void)f.close();  // the first failure is the one reported
    platform::DiscardTemporary(tmp);
    tmp.clear();
  }
  return rc;
}

// Puts the complete new file `tmp` in place of the document `target`. An existing document
// becomes the backup; an older backup goes only once the new file is in place. Every step that
// fails undoes the ones before it, so the document, its mode and its backup stay as they were.
// false when a step failed (the message was shown; `tmp` is removed).
bool PublishDocument(platform::WindowHandle owner, const std::string& tmp, const std::string& target, bool exists,
                     const std::string& backup) {
  auto fail = [&](const std::string& path) {
    FileErrorMessage(owner, path);
    platform::DiscardTemporary(tmp);
    return false;
  };
  if (!exists) {
    if (!platform::RenameFile(tmp, target)) return fail(target);
    return true;
  }
  // The older backup moves aside under a name of its own first; it is deleted at the end.
  std::string aside;
  if (platform::FileExists(backup)) {
    platform::File placeholder = platform::File::CreateTemporaryFor(backup, &aside);
    if (!placeholder || !placeholder.close() || !platform::ReplaceFile(backup, aside)) {
      platform::DiscardTemporary(aside);
      return fail(backup);
    }
  }
  auto restoreAside = [&] {
    if (!aside.empty()) (void)platform::RenameFile(aside, backup);  // undoing: the first failure is reported
  };
  // Renaming keeps the document's mode: it stays read-only until it is the backup for good.
  if (!platform::RenameFile(target, backup)) {
    int err = platform::FileError();
    restoreAside();
    platform::SetFileError(err);
    return fail(backup);
  }
  if (!platform::RenameFile(tmp, target)) {
    int err = platform::FileError();
    (void)platform::RenameFile(backup, target);  // undoing: the first failure is reported
    restoreAside();
    platform::SetFileError(err);
    return fail(target);
  }
  // The saved document is in place; a backup that stays read-only or an older one that cannot
  // be removed does not undo that.
  platform::MakeWritable(backup);
  if (!aside.empty()) platform::DeleteFile(aside);
  return true;
}

int SaveDocument(platform::WindowHandle owner, int saveAs) {
  Layout layout;
  GETLAYOUT(layout);
  if (IsEmptyDrawing(layout)) {
    Message(owner, MSG_NOTHING_TO_SAVE, "");
    return 0;
  }
  const bool isMakro = HasLive(layout.hMakroIOSymFirst);
  if (isMakro && HasLiveMakro(layout.hMakroFirst)) {
    Message(owner, MSG_MAKROS_IN_MAKRO, "");
    return -1;
  }
  const char* required = isMakro ? ".MAK" : ".LAY";
  const bool extensionDiffers = UpperExtension(g_doc.currentPath) != required;

  std::string target = g_doc.currentPath;
  if (saveAs || g_doc.untitled || extensionDiffers) {
    std::string proposed = (g_doc.untitled || extensionDiffers) ? std::string("OHNENAME") + required
                                                                 : platform::FileNameOf(g_doc.currentPath);
    std::string chosen;
    int rc = FileDialog(owner, chosen, g_doc.saveDir, isMakro ? FILEDLG_SAVE_MAKRO : FILEDLG_SAVE_LAYOUT, proposed);
    if (rc != kDlgExisting && rc != kDlgNew) return -1;
    if (UpperExtension(chosen) != required) {
      Message(owner, MSG_BAD_EXTENSION, chosen);
      return -1;
    }
    target = platform::ResolveCaseInsensitive(chosen);
  }
  // What is on disk decides, not what the dialog saw a moment ago: an existing file is never
  // overwritten by another document.
  const bool exists = platform::FileExists(target);
  std::string backup = target;
  CHANGEEXTENSION(backup, ".BAK");

  if (exists) {
    if (g_doc.untitled || target != g_doc.currentPath) {
      Message(owner, MSG_FILE_EXISTS, target);
      return -1;
    }
    if (isMakro && g_hooks.isUsedMakro && g_hooks.isUsedMakro(target)) {
      Message(owner, MSG_MAKRO_IN_USE, target);
      return -1;
    }
  }

  // The new file is written completely beside the document before anything of the old one is
  // touched; the backup is made and the macro usage brought up to date only once it is in place.
  DeletedMakros deleted(layout.hMakroFirst, layout.hMakroLast);
  std::string tmp;
  int rc = WriteDocumentBeside(target, layout, tmp);
  if (rc != 0) {
    deleted.restore();
    if (rc == -2) Message(owner, MSG_OUT_OF_MEMORY, target);
    else FileErrorMessage(owner, target);
    return -1;
  }
  if (!PublishDocument(owner, tmp, target, exists, backup)) {
    deleted.restore();
    return -1;
  }

  deleted.restore();
  if (!isMakro && exists && g_hooks.withdrawMacroUse)
    g_hooks.withdrawMacroUse(layout.hMakroFirst, SAVE_REMOVED, target);
  REMOVEMAKROS(layout.hMakroFirst, layout.hMakroLast, SAVE_REMOVED);
  SETLAYOUT(layout);
  RecomputeLayoutFacts();

  if (!isMakro && g_hooks.registerMacroUse) {
    if (!exists) g_hooks.registerMacroUse(layout.hMakroFirst, SAVE_REGISTERED, target);
    g_hooks.registerMacroUse(layout.hMakroFirst, SAVE_INSERTED, target);
  }
  SetMacroUsageState(layout.hMakroFirst, SAVE_REGISTERED);

  const std::string directory = platform::DirectoryOf(target);
  const std::string base = BaseNameOf(target);
  g_doc.currentPath = target;
  g_doc.saveDir = directory;
  g_doc.untitled = false;
  ShowTitle(owner);
  ZEICHNUNGGEAENDERT(1);

  // The work files still lie in the old open directory; they move before it changes.
  SAVENEWFILE(directory, base, saveAs);
  SETLOADFILENAME(base, isMakro ? 1 : 0);
  g_doc.openDir = directory;
  return 0;
}

// The facts Delete needs of a document file: whether it is a macro and, for a layout, its macros.
int ReadDeleteFacts(const std::string& path, bool& isMakro, MakroStruct*& makros) {
  makros = nullptr;
  platform::File f = platform::File::Open(path);
  if (!f || CheckSignature(f) != 0) return -1;
  LayoutDirectory dir;
  if (ReadLayoutDirectory(f, dir) != 0) return -1;
  isMakro = dir.isMakro();
  const LayoutSectionEntry& m = dir.section[SECTION_MAKROS];
  if (isMakro || m.count == 0) return 0;
  if (!f.seek(m.offset)) return -1;
  MakroStruct* last = nullptr;
  return READMAKROSTRUCTLIST(f, m.count, makros, last);
}

int DeleteDocument(platform::WindowHandle owner) {
  std::string path;
  int rc = FileDialog(owner, path, g_doc.deleteDir, FILEDLG_DELETE, "*.LAY");
  if (!path.empty()) g_doc.deleteDir = platform::DirectoryOf(path);
  if (rc != kDlgExisting && rc != kDlgNew) return -1;

  if (rc == kDlgNew || !platform::FileExists(path)) {
    Message(owner, MSG_FILE_NOT_FOUND, path);
    return -1;
  }
  if (!IsDocumentExtension(UpperExtension(path))) {
    Message(owner, MSG_BAD_EXTENSION, path);
    return -1;
  }
  bool isMakro = false;
  MakroStruct* makros = nullptr;
  int read = ReadDeleteFacts(path, isMakro, makros);
  if (read != 0) {
    Message(owner, LoadFailureMessage(read), path);
    return -1;
  }
  struct FreeMakros {
    MakroStruct*& list;
    ~FreeMakros() { FREEMAKROSTRUCTLIST(list); }
  } freeMakros{makros};

  if (isMakro && g_hooks.isUsedMakro && g_hooks.isUsedMakro(path)) {
    Message(owner, MSG_MAKRO_USED_NO_DELETE, path);
    return -1;
  }
  int answer = ERRORPROC(owner, MSG_DELETE_FILE,
                         platform::BOX_YESNO | platform::BOX_ICONQUESTION | platform::BOX_DEFBUTTON2, path.c_str());
  if (answer != platform::BUTTON_YES) return -1;

  // The usage entries go only once the file is really gone, so a failed delete leaves the
  // registries describing the files that are there.
  if (!platform::MakeWritable(path) || !platform::DeleteFile(path)) {
    FileErrorMessage(owner, path);
    return -1;
  }
  if (!isMakro && g_hooks.withdrawMacroUse) g_hooks.withdrawMacroUse(makros, SAVE_REGISTERED, path);
  DELSIMFILES(path, isMakro ? FILEKIND_MAKRO : FILEKIND_LAYOUT);
  return 0;
}

// Runs an operation; memory running out anywhere inside becomes message 317 and a failure.
template <class F>
int Guarded(platform::WindowHandle owner, F&& op) {
  try {
    return op();
  } catch (const std::bad_alloc&) {
    ERRORPROC(owner, MSG_OUT_OF_MEMORY, kInfo, nullptr);
    return -1;
  }
}

}  // namespace

DocManState& DocMan() { return g_doc; }

int LoadDocumentDrawing(const std::string& path, Layout& loaded) {
  SETLAYOUTSTRUCTEMPTY(loaded);
  int rc = ReadLayoutFile(path, loaded);
  if (rc == 0) rc = CREATECHAINLAYOUT(loaded);
  if (rc != 0) return rc;
  try {
    READMODELBMPS(loaded.hModelFirst);
  } catch (const std::bad_alloc&) {
    // Nothing of a drawing that could not be read completely stays behind.
    FREEMODELBMPS(loaded.hModelFirst);
    FREELAYOUT(loaded);
    SETLAYOUTSTRUCTEMPTY(loaded);
    return -2;
  }
  return 0;
}

void SetDocManHooks(const DocManHooks& hooks) { g_hooks = hooks; }
DocManHooks& DocManHooksInUse() { return g_hooks; }

void INIT_FILEMAN(platform::WindowHandle mainWindow) {
  g_doc = DocManState{};
  g_doc.startDir = platform::WithSlash(platform::ProgramDirectory());
  // The unnamed drawing's work files go into the open directory, and saving starts there.
  g_doc.openDir = g_doc.saveDir = g_doc.deleteDir = platform::WritableStartDirectory();
  ShowTitle(mainWindow);
}

int FILENEW(platform::WindowHandle mainWindow) {
  return Guarded(mainWindow, [&] {
    if (MakroViewed() || QuerySaveChanges(mainWindow) != 0) return -1;
    ReleaseDocumentTables();
    SETKINDOFFILE(1);
    DiscardDrawing();
    BecomeUntitled(mainWindow);
    INIT_FILENEW();
    return 0;
  });
}

int FILEOPEN(platform::WindowHandle mainWindow) {
  return Guarded(mainWindow, [&] {
    if (MakroViewed()) return -1;
    std::string path;
    int rc = FileDialog(mainWindow, path, g_doc.openDir, FILEDLG_OPEN, "*.LAY");
    // Where the user navigated counts, also when the dialog was cancelled.
    if (!path.empty()) g_doc.openDir = platform::DirectoryOf(path);
    if (rc == kDlgExisting) {
      if (!CheckDocumentFile(mainWindow, path)) return -1;
      return InstallDocument(mainWindow, path, true);
    }
    if (rc != kDlgNew) return -1;
    if (ERRORPROC(mainWindow, MSG_CREATE_NEW_FILE, platform::BOX_YESNO | platform::BOX_ICONQUESTION, path.c_str()) !=
        platform::BUTTON_YES)
      return -1;
    if (!IsDocumentExtension(UpperExtension(path))) {
      Message(mainWindow, MSG_BAD_EXTENSION, path);
      return -1;
    }
    return InstallDocument(mainWindow, path, false);
  });
}

int OpenDocumentPath(platform::WindowHandle mainWindow, const std::string& requested) {
  return Guarded(mainWindow, [&] {
    if (MakroViewed()) return -1;
    std::string path = platform::ResolveCaseInsensitive(platform::AbsolutePath(requested));
    if (!platform::FileExists(path)) {
      Message(mainWindow, MSG_FILE_NOT_FOUND, path);
      return -1;
    }
    if (!IsDocumentExtension(UpperExtension(path))) {
      Message(mainWindow, MSG_BAD_EXTENSION, path);
      return -1;
    }
    if (!CheckDocumentFile(mainWindow, path)) return -1;
    g_doc.openDir = platform::DirectoryOf(path);
    return InstallDocument(mainWindow, path, true);
  });
}

int FILESAVE(platform::WindowHandle mainWindow, int saveAs) {
  return Guarded(mainWindow, [&] { return MakroViewed() ? -1 : SaveDocument(mainWindow, saveAs); });
}

int FILEDEL(platform::WindowHandle mainWindow) {
  return Guarded(mainWindow, [&] { return DeleteDocument(mainWindow); });
}

int FILEEXIT(platform::WindowHandle mainWindow) {
  return Guarded(mainWindow, [&] {
    if (MakroViewed() && g_hooks.viewUpMakro) g_hooks.viewUpMakro(mainWindow);
    if (QuerySaveChanges(mainWindow) != 0) return -1;
    DiscardDrawing();
    BecomeUntitled(mainWindow);
    ReleaseDocumentTables();
    return 0;
  });
}

std::string GETFILEOPENDIR() { return g_doc.openDir; }
void SETFILEOPENDIR(const std::string& directory) { g_doc.openDir = platform::WithSlash(directory); }
std::string GETSTARTDIR() {
  return g_doc.startDir.empty() ? platform::WithSlash(platform::ProgramDirectory()) : g_doc.startDir;
}

std::string DocumentTitle() { return "ZEDRIX - " + g_doc.currentPath; }

void REMOVEMAKROS(MakroStruct*& first, MakroStruct*& last, uint8_t state) {
  MakroStruct* prev = nullptr;
  for (MakroStruct* m = first; m;) {
    MakroStruct* next = m->hNext;
    if (m->SaveState == state) {
      UnlinkRecord(first, last, prev, m);
      delete m;
    } else {
      prev = m;
    }
    m = next;
  }
}

void FillDocManWorkFileHooks(WorkFileHooks& hooks, platform::WindowHandle mainWindow) {
  hooks.openDirectory = [] { return GETFILEOPENDIR(); };
  hooks.fileSave = [mainWindow] { return FILESAVE(mainWindow, 1); };
  hooks.removeDeletedMakros = [](Layout& layout) {
    REMOVEMAKROS(layout.hMakroFirst, layout.hMakroLast, SAVE_REMOVED);
  };
}
