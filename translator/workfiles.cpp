#include "translator/workfiles.h"

#include <algorithm>
#include <map>
#include <memory>
#include <new>

#include "messages/errorproc.h"
#include "editor/datamod.h"
#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/progdir.h"

namespace {

WorkFileState g_state;
WorkFileHooks g_hooks;
// The directories whose work names this instance holds, with their locks.
std::map<std::string, platform::FileLock> g_workNames;

using platform::WithSlash;

// Work-file extensions of the two kinds of document, besides the numbered parameter sets. The
// ".EXE" is a product the engineer keeps: it is carried along at saving but never deleted here.
const char* const kLayoutExts[] = {".DLL", ".LST", ".LC", ".LSG", ".LPR"};
const char* const kMakroExts[] = {".MST", ".OBJ", ".MC", ".MSG", ".MPR"};

constexpr size_t kCopyChunk = 65280;
// copyfile's result when not even a one-byte buffer can be had.
constexpr int kNoCopyBuffer = 12;

ParTabVars& Par() { return g_state.par; }

std::string OpenDirectory() {
  return WithSlash(g_hooks.openDirectory ? g_hooks.openDirectory() : platform::WritableStartDirectory());
}

// The work files of a directory are this instance's to delete or carry only while it holds them.
bool OwnsWork(const std::string& base) { return OwnsWorkNames(platform::DirectoryOf(base)); }

void WaitCursor(bool on) {
  if (g_hooks.waitCursor) g_hooks.waitCursor(on);
}

// A base path whose last component is empty (the load name of a never-saved document) names no
// file at all.
bool NamesAFile(const std::string& base) { return !base.empty() && base.back() != '/'; }

// The file the system means by `path`: the name itself, or the one entry of its directory that
// matches it without regard to case.
std::string Located(const std::string& path) { return platform::ResolveCaseInsensitive(path); }

// A file counts as existing when it can be opened for reading and writing.
bool WorkFileExists(const std::string& base, const std::string& ext) {
  if (!NamesAFile(base)) return false;
  platform::File f = platform::File::Open(Located(base + ext), platform::OpenMode::ReadWrite);
  return f.isOpen();
}

void DeleteWorkFile(const std::string& base, const std::string& ext) {
  if (!NamesAFile(base)) return;
  std::string path = Located(base + ext);
  if (platform::FileExists(path)) platform::DeleteFile(path);
}

// Moves a file to a name that is free; across file systems by copying and deleting.
void MoveWorkFile(const std::string& from, const std::string& to) {
  if (platform::RenameFile(from, to)) return;
  if (platform::FileError() == platform::SYSERR_NOT_SAME_DEVICE && copyfile(from, to) == 0)
    platform::DeleteFile(from);
}

void DeleteNumberedSets(const std::string& base, char letter) {
  for (int n = 0; n < PARFILE_SLOTS; ++n) DeleteWorkFile(base, NumberedParExtension(letter, n));
}

// The regenerable work files of a document, and with `numbered` its numbered parameter sets.
void DeleteDocumentFiles(const std::string& base, bool makro, bool numbered) {
  if (makro) {
    for (const char* ext : kMakroExts) DeleteWorkFile(base, ext);
  } else {
    for (const char* ext : kLayoutExts) DeleteWorkFile(base, ext);
  }
  if (numbered) DeleteNumberedSets(base, makro ? 'M' : 'L');
}

// What saving needs to know to carry one work file to the document's new name.
struct Carrier {
  std::string newBase;
  std::string oldBase;  // empty for a document that was never loaded or saved
  std::string workBase;
  bool renamed = false;
  bool temporary = false;

  void carry(const std::string& ext, bool current) const {
    // Work files under the work name that another instance owns are none of this document's.
    if (temporary && !OwnsWork(workBase)) {
      if (workBase != newBase) DeleteWorkFile(newBase, ext);
      return;
    }
    if (current) {
      if (workBase == newBase) return;  // already where it belongs
      if (temporary) {
        DeleteWorkFile(newBase, ext);
        if (WorkFileExists(workBase, ext)) MoveWorkFile(Located(workBase + ext), newBase + ext);
      } else if (renamed && WorkFileExists(workBase, ext)) {
        (void)copyfile(Located(workBase + ext), newBase + ext);  // a failed copy leaves no file behind
      }
    } else {
      // An out-of-date file must not survive under the work name nor under the name the document
      // now gets, or a later open would take it for current. (Without a rename the old name is
      // the new one.)
      DeleteWorkFile(workBase, ext);
      DeleteWorkFile(newBase, ext);
    }
  }
};

int CountLive(const Layout& layout, int& blocks, int& makros, int& symbols) {
  blocks = makros = symbols = 0;
  for (const ModelStruct* m = layout.hModelFirst; m; m = m->hNext)
    if (m->UndoState != UNDO_REMOVED) ++blocks;
  for (const MakroStruct* m = layout.hMakroFirst; m; m = m->hNext)
    if (MakroIsLive(m)) ++makros;
  for (const MakroIOSymStruct* s = layout.hMakroIOSymFirst; s; s = s->hNext)
    if (s->UndoState != UNDO_REMOVED) ++symbols;
  return blocks + makros + symbols;
}

bool MakroInUse(const std::string& path) { return g_hooks.isUsedMakro && g_hooks.isUsedMakro(path); }

}  // namespace

WorkFileState& WorkFiles() { return g_state; }

void SetWorkFileHooks(const WorkFileHooks& hooks) { g_hooks = hooks; }
WorkFileHooks& WorkFileHooksInUse() { return g_hooks; }

// ---- New document, code and parameter flags ----------------------------------------------------

void INIT_FILENEW() {
  g_state = WorkFileState{};
  SETCHANGEPAR(0);
  Par().parTabChanged = 0;
  Par().parTabExist = 0;
  Par().parTabSelected = 0;
  SETACTUALFILENAME(TMPFILE_NAME);
  g_state.loadFile = 0;
  g_state.layCFile = g_state.makroCFile = g_state.simCode = g_state.dllSimCode = g_state.dosSimCode = 0;
  g_state.changeC = 1;
  g_state.loadFileName.clear();
  g_state.makroFileName.clear();
  g_state.kindOfFile = FILEKIND_UNDETERMINED;
  EmptyParFileTab();
  g_state.translated = 0;
}

void SETCHANGEC(uint16_t flag) {
  g_state.changeC = flag;
  if (flag) {
    g_state.layFileName = TMPFILE_NAME;
    g_state.dllSimCode = g_state.simCode = g_state.dosSimCode = 0;
    g_state.makroCFile = g_state.layCFile = 0;
  }
}

uint16_t ISCHANGEC() { return g_state.changeC; }

namespace {
// A current source of one kind makes the code current and the other kind's source stale.
void SetSourceFlag(uint16_t& mine, uint16_t& other, uint16_t flag) {
  if (flag) {
    g_state.changeC = 0;
    other = 0;
  }
  mine = flag ? 1 : 0;
}
}  // namespace

void SETLAYCFILE(uint16_t flag) { SetSourceFlag(g_state.layCFile, g_state.makroCFile, flag); }
void SETMAKROCFILE(uint16_t flag) { SetSourceFlag(g_state.makroCFile, g_state.layCFile, flag); }

int GETCFILE() {
  if (!g_state.layCFile && !g_state.makroCFile) return -1;
  if (g_state.changeC) return 0;
  return g_state.makroCFile ? 1 : 2;
}

void SETCHANGEPAR(uint16_t flag) {
  Par().changePar = flag;
  if (!flag) return;
  if (g_hooks.queryFreeParTab) g_hooks.queryFreeParTab();
  if (g_hooks.freeSelectedNode) g_hooks.freeSelectedNode();
  g_state.layCFile = g_state.makroCFile = g_state.simCode = g_state.dllSimCode = g_state.dosSimCode = 0;
}

uint16_t ISCHANGEPAR(uint16_t commit) {
  if (commit && g_state.tempParChange) SETCHANGEPAR(1);
  return Par().changePar;
}

// ---- Kind and names ----------------------------------------------------------------------------

uint8_t GETKINDOFFILE() { return g_state.kindOfFile; }

int SETKINDOFFILE(int reset) {
  if (reset) {
    g_state.kindOfFile = FILEKIND_UNDETERMINED;
    return 0;
  }
  Layout anchor;
  GETLAYOUT(anchor);
  if (g_hooks.removeDeletedMakros) {
    g_hooks.removeDeletedMakros(anchor);
    SETLAYOUT(anchor);
  }
  int blocks, makros, symbols;
  if (CountLive(anchor, blocks, makros, symbols) == 0) return 0;
  if (symbols && makros) return 3;  // a macro that contains macros: neither translated nor parametrised

  uint8_t kind = symbols ? FILEKIND_MAKRO : FILEKIND_LAYOUT;
  if (kind == FILEKIND_MAKRO && g_state.makroFileName.empty()) {
    std::string name;
    if (!GETMAKROFILENAME(name)) return -1;
    g_state.kindOfFile = FILEKIND_MAKRO;
    return FILEKIND_MAKRO;
  }
  if (g_state.kindOfFile == FILEKIND_LAYOUT && kind == FILEKIND_MAKRO) {
    // The layout became a macro: the unsaved layout's generated files are of no use any more.
    if (OwnsWorkNames(OpenDirectory())) DeleteDocumentFiles(OpenDirectory() + TMPFILE_NAME, false, false);
    g_state.kindOfFile = FILEKIND_MAKRO;
    return FILEKIND_MAKRO;
  }
  if (g_state.kindOfFile == FILEKIND_MAKRO && kind == FILEKIND_LAYOUT && g_state.loadFile) {
    std::string path = OpenDirectory() + g_state.makroFileName;
    if (MakroInUse(path)) {
      ERRORPROC(g_hooks.owner, MSG_MAKRO_USED, platform::BOX_OK | platform::BOX_ICONINFORMATION, path.c_str());
      return -1;
    }
    // The macro's file is still on disk: its numbered sets stay with it.
    DeleteDocumentFiles(path, true, false);
    g_state.kindOfFile = FILEKIND_LAYOUT;
    return FILEKIND_LAYOUT;
  }
  g_state.kindOfFile = kind;
  return kind;
}

void SETLOADFILENAME(const std::string& name, int isMakro) {
  if (isMakro) {
    g_state.makroFileName = name;
    g_state.layFileName = TMPFILE_NAME;
    Par().parFileTab.name = TMPFILE_NAME;
  } else {
    g_state.layFileName = name;
    Par().parFileTab.name = name;
    g_state.makroFileName.clear();
  }
  g_state.defParName = Par().parFileTab.name;
  g_state.loadFileName = name;
  g_state.saveWerteName = name;
  g_state.loadFile = 1;
  g_state.loadedAsMakro = isMakro ? 1 : 0;
}

void SETACTUALFILENAME(const std::string& name) {
  g_state.layFileName = name;
  Par().parFileTab.name = name;
  g_state.defParName = name;
  g_state.saveWerteName = name;
}

std::string GETLAYFILENAME() { return g_state.layFileName; }
std::string GETLOADFILENAME() { return g_state.loadFileName; }
void SetDefParName(const std::string& name) { g_state.defParName = name; }
std::string GetDefParName() { return g_state.defParName; }

int GETMAKROFILENAME(std::string& buffer) {
  if (g_state.makroFileName.empty()) {
    ERRORPROC(g_hooks.owner, MSG_MAKRO_NEEDS_NAME, platform::BOX_OK | platform::BOX_ICONINFORMATION, nullptr);
    int saved = g_hooks.fileSave ? g_hooks.fileSave() : -1;
    // A save that wrote nothing (an empty drawing) leaves the macro without a name as well.
    if (saved == -1 || g_state.makroFileName.empty()) return 0;
  }
  buffer = g_state.makroFileName;
  return 1;
}

uint16_t GETPARFILENAME(std::string& buffer, int isLayout) {
  if (isLayout) {
    buffer = Par().parFileTab.name;
    return 0;
  }
  buffer = g_state.makroFileName;
  return Par().changePar;
}

uint16_t ISLOADFILE() { return g_state.loadFile; }

// ---- Document events ---------------------------------------------------------------------------

void FIND_SIMFILES(int kind) {
  WaitCursor(true);
  const std::string base = OpenDirectory() + g_state.loadFileName;
  g_state.changeC = 0;
  g_state.dosSimCode = 1;
  g_state.translated = 0;
  // Nothing of the previous document may count for this one.
  g_state.layCFile = g_state.makroCFile = g_state.simCode = g_state.dllSimCode = 0;
  if (kind == FILEKIND_LAYOUT) {
    SearchParTabFiles(base, ".LPR", 'L');
    SETLAYCFILE(WorkFileExists(base, ".LC"));
    bool dll = WorkFileExists(base, ".DLL");
    bool lsg = WorkFileExists(base, ".LSG");
    if (dll && lsg) g_state.dllSimCode = 1;
    if (dll && !lsg) g_state.layCFile = 0;
    if (lsg && WorkFileExists(base, ".LST")) g_state.simCode = 1;
  } else if (kind == FILEKIND_MAKRO) {
    SETMAKROCFILE(WorkFileExists(base, ".MC"));
    SearchParTabFiles(base, ".MPR", 'M');
    bool obj = WorkFileExists(base, ".OBJ");
    bool msg = WorkFileExists(base, ".MSG");
    if (obj && msg) g_state.dllSimCode = 1;
    if (obj && !msg) g_state.makroCFile = 0;
  } else {
    Par().parTabExist = 0;
    EmptyParFileTab();
  }
  WaitCursor(false);
}

void SAVENEWFILE(const std::string& directory, const std::string& name, int /*saveAs*/) {
  std::string dir = directory;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  const std::string openDir = OpenDirectory();
  Carrier c;
  c.newBase = dir + name;
  c.oldBase = g_state.loadFileName.empty() ? std::string() : openDir + g_state.loadFileName;
  c.renamed = g_state.loadFile && !c.oldBase.empty() && c.oldBase != c.newBase;

  if (g_state.kindOfFile == FILEKIND_LAYOUT) {
    c.workBase = openDir + g_state.layFileName;
    c.temporary = g_state.layFileName == TMPFILE_NAME;
    bool codeCurrent = !g_state.changeC;
    c.carry(".LST", codeCurrent);
    c.carry(".LC", codeCurrent);
    c.carry(".LSG", codeCurrent);
    // The products after the tables they were built from: a copy is written when it is made, and
    // a module older than its layout's tables counts as out of date.
    c.carry(".DLL", g_state.dllSimCode != 0);
    c.carry(".EXE", g_state.dosSimCode != 0);

    c.workBase = openDir + g_state.defParName;
    c.temporary = g_state.defParName == TMPFILE_NAME;
    bool defaultCurrent = !Par().changePar;
    c.carry(".LPR", defaultCurrent);
    c.workBase = openDir + Par().parFileTab.name;
    c.temporary = Par().parFileTab.name == TMPFILE_NAME;
    if (!defaultCurrent) {
      Par().changePar = 0;
      Par().parTabExist = 0;
    }
    for (int n = 0; n < PARFILE_SLOTS; ++n) c.carry(NumberedParExtension('L', n), true);
  }

  // The work files are carried away: the work names are free for other instances again.
  if (g_state.kindOfFile == FILEKIND_LAYOUT) ReleaseWorkNames(openDir);

  if (g_state.loadedAsMakro && !c.oldBase.empty()) {
    // A macro's generated files keep the macro's name; out-of-date ones are dropped. Its numbered
    // sets go only with the macro file itself.
    if (g_state.changeC)
      for (const char* ext : {".MST", ".OBJ", ".MC"}) DeleteWorkFile(c.oldBase, ext);
    if (ISCHANGEPAR(1))
      for (const char* ext : {".MSG", ".MPR"}) DeleteWorkFile(c.oldBase, ext);
  }
}

void DELWORKFILES() {
  WaitCursor(true);
  const std::string dir = OpenDirectory();
  if (g_state.kindOfFile == FILEKIND_MAKRO) {
    std::string base = dir + g_state.makroFileName;
    // A saved macro keeps its numbered sets; a macro used in layouts keeps everything.
    if (!g_state.makroFileName.empty() && !(g_state.loadFile && MakroInUse(base)))
      DeleteDocumentFiles(base, true, false);
  } else {
    // The unsaved document's files, its numbered sets included: it is gone with its changes.
    if (OwnsWorkNames(dir)) DeleteDocumentFiles(dir + TMPFILE_NAME, false, true);
    ReleaseWorkNames(dir);
  }
  WaitCursor(false);
}

void DELSIMFILES(const std::string& path, int kind) {
  WaitCursor(true);
  std::string base = path;
  DeleteExt(base);
  DeleteDocumentFiles(base, kind == FILEKIND_MAKRO, true);
  WaitCursor(false);
}

// ---- Parameter sets ----------------------------------------------------------------------------

void StoreParTabVars() { g_state.savedPar = g_state.par; }
void ReStoreParTabVars() { g_state.par = g_state.savedPar; }

void PrepareParamMakroDown() {
  WaitCursor(true);
  CHANGEWORKDIR(g_state.makroDownPath);
  DeleteExt(g_state.makroDownPath);
  StoreParTabVars();
  Par().changePar = 0;
  Par().parTabChanged = 0;
  Par().parTabSelected = 0;
  // The layout's open table is kept in the saved copy; while the macro is viewed it is not the
  // current one, so nothing can release it behind the layout's back.
  Par().hActualParTab = nullptr;
  SearchParTabFiles(g_state.makroDownPath, ".MPR", 'M');
  WaitCursor(false);
}

void PrepareParamMakroUp() {
  if (Par().parTabChanged && Par().parTabSelected && g_hooks.querySaveParFile)
    g_hooks.querySaveParFile(Par().parameterFilePath, Par().parTabComment);
  if (g_hooks.queryFreeParTab) g_hooks.queryFreeParTab();
  ReStoreParTabVars();
}

void SearchParTabFiles(const std::string& base, const std::string& extension, char letter) {
  EmptyParFileTab();
  SETCHANGEPAR(0);
  Par().parTabExist = WorkFileExists(base, extension) ? 1 : 0;
  ParFileTab& tab = Par().parFileTab;
  for (int n = 0; n < PARFILE_SLOTS; ++n) {
    if (WorkFileExists(base, NumberedParExtension(letter, n))) {
      tab.slots[n] = 1;
      ++tab.count;
    }
  }
}

int GetFirstFreeParFile() {
  const ParFileTab& tab = Par().parFileTab;
  for (int n = 0; n < PARFILE_SLOTS; ++n)
    if (!tab.slots[n]) return n;
  return PARFILE_SLOTS;
}

uint16_t ExistParFile(int number) {
  if (number < 0 || number >= PARFILE_SLOTS) return 0;
  return Par().parFileTab.slots[number];
}

// Marking a marked slot or clearing a free one would put the count out of step with the slots.
void SetParFile(int number) {
  if (number < 0 || number >= PARFILE_SLOTS || Par().parFileTab.slots[number]) return;
  Par().parFileTab.slots[number] = 1;
  ++Par().parFileTab.count;
}

void DelParFile(int number) {
  if (number < 0 || number >= PARFILE_SLOTS || !Par().parFileTab.slots[number]) return;
  Par().parFileTab.slots[number] = 0;
  --Par().parFileTab.count;
}

void EmptyParFileTab() {
  ParFileTab& tab = Par().parFileTab;
  std::fill(std::begin(tab.slots), std::end(tab.slots), uint16_t{0});
  tab.count = 0;
}

int ISDELPARFILE() { return Par().parFileTab.count > 0 ? 1 : 0; }

std::string NumberedParExtension(char letter, int number) {
  return std::string{'.', letter, '0', static_cast<char>('0' + number)};
}

// ---- Who owns the work names of a directory --------------------------------------------------

std::string WorkLockPath(const std::string& base) { return base + ".LCK"; }

bool TakeWorkNames(const std::string& directory) {
  std::string dir = WithSlash(directory);
  if (OwnsWorkNames(dir)) return true;
  platform::FileLock lock = platform::FileLock::TryExclusive(WorkLockPath(dir + TMPFILE_NAME));
  if (!lock.held()) {
    if (platform::FileError() == platform::SYSERR_ACCESS_DENIED) {
      ERRORPROC(g_hooks.owner, MSG_WORK_FILES_IN_USE, platform::BOX_OK | platform::BOX_ICONEXCLAMATION, dir.c_str());
    } else {
      int err = platform::FileError();
      std::string shown = WorkLockPath(dir + TMPFILE_NAME);
      ERRORPROC(g_hooks.owner, static_cast<uint16_t>(err ? err : MSG_ACCESS_DENIED),
                platform::BOX_OK | platform::BOX_ICONEXCLAMATION, shown.c_str());
    }
    return false;
  }
  g_workNames[dir] = std::move(lock);
  return true;
}

bool OwnsWorkNames(const std::string& directory) { return g_workNames.count(WithSlash(directory)) != 0; }

void ReleaseWorkNames(const std::string& directory) { g_workNames.erase(WithSlash(directory)); }

// ---- File helpers ------------------------------------------------------------------------------

int CHANGEWORKDIR(const std::string& path) {
  std::string dir = platform::DirectoryOf(path);
  return platform::DirectoryExists(dir.empty() ? "." : dir) ? 0 : -1;
}

int copyfile(const std::string& source, const std::string& target) {
  if (source == target || platform::SameFile(source, target)) return platform::SYSERR_ACCESS_DENIED;
  platform::File in = platform::File::Open(source);
  if (!in) return platform::FileError();
  int64_t length = in.size();
  if (length < 0) return platform::FileError();
  platform::File out = platform::File::Create(target);
  if (!out) return platform::FileError();

  size_t chunk = std::clamp<size_t>(static_cast<size_t>(length), 1, kCopyChunk);
  std::unique_ptr<char[]> buffer;
  for (;;) {
    buffer.reset(new (std::nothrow) char[chunk]);
    if (buffer || chunk <= 1) break;
    chunk /= 2;
  }
  int err = 0;
  if (!buffer) {
    err = kNoCopyBuffer;
  } else {
    for (;;) {
      long r = in.read(buffer.get(), chunk);
      if (r < 0 || (r > 0 && !out.write(buffer.get(), static_cast<size_t>(r)))) {
        err = platform::FileError();
        break;
      }
      if (r == 0) break;
    }
  }
  if (!out.close() && !err) err = platform::FileError();
  if (!err) {
    platform::CopyFileMode(source, target);
    return 0;
  }
  // A half-written copy must not pass for the file.
  platform::DeleteFile(target);
  return err;
}

void DeleteExt(std::string& path) { path = platform::WithoutExtension(path); }

// ---- Plain accessors ---------------------------------------------------------------------------

void SETTRANSLATED(uint16_t flag) { g_state.translated = flag; }
uint16_t ISTRANSLATED() { return g_state.translated; }
void SETSIMCODE(uint16_t flag) { g_state.simCode = flag; }
uint16_t ISSIMCODE() { return g_state.simCode; }
void SETDLLSIMCODE(uint16_t flag) { g_state.dllSimCode = flag; }
uint16_t ISDLLSIMCODE() { return g_state.dllSimCode; }
void SETDOSSIMCODE(uint16_t flag) { g_state.dosSimCode = flag; }
uint16_t ISDOSSIMCODE() { return g_state.dosSimCode; }
void SETPARTABSELECTED(uint16_t flag) { Par().parTabSelected = flag; }
uint16_t ISPARTABSELECTED() { return Par().parTabSelected; }
uint16_t SETPARTABCHANGED(uint16_t flag) { return Par().parTabChanged = flag; }
uint16_t ISPARTABCHANGED() { return Par().parTabChanged; }
void SETPARTABEXIST(uint16_t flag) { Par().parTabExist = flag; }
uint16_t ISPARTABEXIST() { return Par().parTabExist; }
void SETDEFPARTABSELECTED(uint16_t flag) { Par().defParTabSelected = flag; }
uint16_t GETDEFPARTABSELECTED() { return Par().defParTabSelected; }
void SETSIMPARTABSELECTED(uint16_t flag) { g_state.simParTabSelected = flag; }
uint16_t ISSIMPARTABSELECTED() { return g_state.simParTabSelected; }
void SETHACTUALPARTAB(void* table) { Par().hActualParTab = table; }
void* GETHACTUALPARTAB() { return Par().hActualParTab; }
uint16_t SETTEMPPARCHANGE(uint16_t flag) { return g_state.tempParChange = flag; }
uint16_t GETTEMPPARCHANGE() { return g_state.tempParChange; }
void WIDERRUFETEMPPARCHANGE() { g_state.tempParChange = g_state.tempParChange ? 0 : 1; }
void SETZEPAROBJSELECT(uint16_t flag) { g_state.parObjSelect = flag; }
uint16_t GETPAROBJSELECT() { return g_state.parObjSelect; }
void SETSHOWNODE(uint16_t flag) { g_state.showNode = flag; }
uint16_t GETSHOWNODE() { return g_state.showNode; }
void SETINSIM(uint16_t flag) { g_state.inSim = flag; }
uint16_t GETINSIM() { return g_state.inSim; }

void SETPARAMETERFILEPATH(const std::string& path) { Par().parameterFilePath = path; }
std::string& GETPARAMETERFILEPATH() { return Par().parameterFilePath; }
void SETPARTABEXT(const std::string& ext) { Par().parTabExt = ext; }
std::string& GETPARTABEXT() { return Par().parTabExt; }
void SETPARTABCOMMENT(const std::string& comment) { Par().parTabComment = comment; }
std::string& GETPARTABCOMMENT() { return Par().parTabComment; }
void SETMAKRODOWNPATH(const std::string& path) { g_state.makroDownPath = path; }
std::string& GETMAKRODOWNPATH() { return g_state.makroDownPath; }
void SETSAVEWERTENAME(const std::string& name) { g_state.saveWerteName = name; }
std::string& GETSAVEWERTENAME() { return g_state.saveWerteName; }
