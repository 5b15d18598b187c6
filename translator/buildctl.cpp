#include "translator/buildctl.h"

#include <map>

#include "messages/errorproc.h"
#include "editor/datamod.h"
#include "platform/filelock.h"
#include "platform/filenames.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/progdir.h"
#include "resources/strings.h"
#include "translator/codegen.h"
#include "translator/makrogen.h"
#include "translator/messages.h"
#include "translator/workfiles.h"
#include "translator/workset.h"

namespace {

struct BuildCtlState {
  BuildCtlHooks hooks;
  std::map<platform::ProgramId, MakeRun> runs;  // started and not yet told
  platform::ProgramId last = 0;
};
BuildCtlState& State() {
  static BuildCtlState s;
  return s;
}

std::string OpenDirectory() {
  const WorkFileHooks& h = WorkFileHooksInUse();
  std::string dir = h.openDirectory ? h.openDirectory() : platform::WritableStartDirectory();
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

void WaitCursor(bool on) {
  if (WorkFileHooksInUse().waitCursor) WorkFileHooksInUse().waitCursor(on);
}

std::string Substitute(const char* text, const std::string& arg) {
  std::string t = text;
  size_t at = t.find("%s");
  return at == std::string::npos ? t : t.substr(0, at) + arg + t.substr(at + 2);
}

bool UsedMakroRefuses(const std::string& path) {
  const WorkFileHooks& h = WorkFileHooksInUse();
  if (!(ISLOADFILE() && ISCHANGEC() && h.isUsedMakro && h.isUsedMakro(path))) return false;
  ERRORPROC(h.owner, MSG_MAKRO_USED, platform::BOX_OK | platform::BOX_ICONINFORMATION, path.c_str());
  return true;
}

bool DefaultSetFits(const std::string& path, const Layout& layout) {
  const BuildCtlHooks& h = State().hooks;
  std::string located = platform::ResolveCaseInsensitive(path);
  return h.defParFileFits ? h.defParFileFits(located, layout) : platform::FileExists(located);
}

// Adds the default parameter set that fits the drawing to the batch as `target` (base + the
// extension), unless the file there fits already: the set as it was when it is still current
// for the drawing and lies under the document's own name (a changed drawing's set goes under
// the work name like its tables), otherwise a new one from the form file. false after the
// message when no set can be had; `rebuilt` tells whether a new one was made.
bool DefaultSet(const std::string& base, const std::string& current, bool isLayout, const Layout& layout,
                WorkFileBatch& batch, bool& rebuilt) {
  rebuilt = false;
  const std::string ext = isLayout ? ".LPR" : ".MPR";
  const std::string target = base + ext;
  if (!ISCHANGEPAR(1) && ISPARTABEXIST()) {
    if (DefaultSetFits(target, layout)) return true;
    std::string saved = current + ext;
    if (saved != target && DefaultSetFits(saved, layout)) {
      auto bytes = platform::ReadWholeFile(platform::ResolveCaseInsensitive(saved));
      if (bytes && batch.add(target, *bytes)) return true;
      s_write_failure(bytes ? target : saved);
      return false;
    }
  }
  if (WorkFileHooksInUse().queryFreeParTab) WorkFileHooksInUse().queryFreeParTab();
  const BuildCtlHooks& h = State().hooks;
  std::string bytes;
  int rc = h.defParFile ? h.defParFile(base, isLayout, layout, bytes) : 0;
  if (rc == 0) return false;
  if (rc == 1) {
    if (!batch.add(target, bytes)) {
      s_write_failure(target);
      return false;
    }
    rebuilt = true;
  }
  return true;
}

void DefaultSetWritten() {
  SETCHANGEPAR(0);
  SETPARTABEXIST(1);
}

void ShowStatus(int number, const std::string& product) {
  const BuildCtlHooks& h = State().hooks;
  const char* text = resources::LoadString(number);
  if (h.showStatus) h.showStatus(text ? Substitute(text, platform::FileNameOf(product)) : std::string());
}

// The last line of a text that is not blank.
std::string LastLine(const std::string& text) {
  size_t end = text.find_last_not_of("\r\n \t");
  if (end == std::string::npos) return {};
  size_t begin = text.find_last_of('\n', end);
  begin = begin == std::string::npos ? 0 : begin + 1;
  return text.substr(begin, end + 1 - begin);
}

int Start(const MakeCommand& cmd, const std::string& dir) {
  if (cmd.args.empty()) return 0;
  BuildCtlState& s = State();
  platform::WindowHandle owner = WorkFileHooksInUse().owner;
  for (auto it = s.runs.begin(); it != s.runs.end(); ++it) {
    if (it->second.product != cmd.product) continue;
    // A make run that writes the product of a run still in progress would race it.
    if (platform::ProgramRunning(it->first)) {
      ERRORPROC(owner, MSG_BUILD_RUNNING, platform::BOX_OK | platform::BOX_ICONEXCLAMATION, cmd.product.c_str());
      return 0;
    }
    // Ended but not yet told: told now, before the new run replaces the error file it reads.
    platform::ProgramId ended = it->first;
    MakeRunEnded(ended, platform::WaitProgram(ended));
    break;
  }
  std::string tool = platform::ProgramDirectory() + MAKE_TOOL;
  platform::ProgramId id = platform::StartProgram(tool, cmd.args);
  if (id == 0) {
    ERRORPROC(owner, MSG_MAKE_NOT_STARTED, platform::BOX_OK | platform::BOX_ICONSTOP, tool.c_str());
    return 0;
  }
  s.runs[id] = MakeRun{cmd.product, dir + MAKE_ERROR_FILE};
  s.last = id;
  ShowStatus(resources::STR_MAKE_RUN_STARTED, cmd.product);
  if (s.hooks.watchProgram) s.hooks.watchProgram(id, [id](int status) { MakeRunEnded(id, status); });
  return 1;
}

}  // namespace

void SetBuildCtlHooks(const BuildCtlHooks& hooks) { State().hooks = hooks; }
const BuildCtlHooks& BuildCtlHooksInUse() { return State().hooks; }
platform::ProgramId LastMakeProgram() { return State().last; }

MakeRun MakeRunOf(platform::ProgramId id) {
  auto it = State().runs.find(id);
  return it == State().runs.end() ? MakeRun{} : it->second;
}

void MakeRunEnded(platform::ProgramId id, int status) {
  BuildCtlState& s = State();
  auto it = s.runs.find(id);
  if (it == s.runs.end()) return;
  MakeRun run = it->second;
  s.runs.erase(it);
  if (status == 0) {
    ShowStatus(resources::STR_MAKE_RUN_BUILT, run.product);
    return;
  }
  if (s.hooks.showStatus) s.hooks.showStatus(std::string());
  // The error file is shared by the runs of one directory; its last line is this run's word
  // only when it names this run's product.
  std::string last = LastLine(platform::ReadWholeFile(run.errorFile).value_or(std::string()));
  std::string why = last.find(run.product) != std::string::npos
                        ? last
                        : run.product + "\n(" + MAKE_TOOL + ": Status " + std::to_string(status) + ")";
  ERRORPROC(WorkFileHooksInUse().owner, MSG_BUILD_FAILED, platform::BOX_OK | platform::BOX_ICONEXCLAMATION, why.c_str());
}

int WaitMakeRun(platform::ProgramId id) {
  if (!State().runs.count(id)) return -1;
  int status = platform::WaitProgram(id);
  MakeRunEnded(id, status);
  return status;
}

MakeCommand MakeCommandFor(const std::string& dir, const std::string& name, int id, bool makro,
                           const std::string& parExt) {
  MakeCommand c;
  std::string x = parExt.empty() ? ".LPR" : parExt;
  std::string doc = std::string(makro ? "Mak=" : "Sim=") + dir + name;
  std::string makefile, product;
  bool withExt = false;
  if (makro) {
    switch (id) {
      case CMD_BUILD_BLMSIM: makefile = "makboj.nmk"; break;
      case CMD_BUILD_DOSEXE: makefile = "makdoj.nmk"; break;
      case CMD_BUILD_SIMFUNC:
      case CMD_BUILD_HOSTSIM: makefile = "makfoj.nmk"; break;
      case CMD_BUILD_TARGO: makefile = "makeoj.nmk"; break;
      default: return c;
    }
    product = ".OBJ";
  } else {
    switch (id) {
      case CMD_BUILD_BLMSIM: makefile = "blmsim.nmk"; product = ".DLL"; break;
      case CMD_BUILD_SIMFUNC: makefile = "simfunc.nmk"; product = ".DLL"; withExt = true; break;
      case CMD_BUILD_HOSTSIM: makefile = "hostsim.nmk"; product = ".DLL"; withExt = true; break;
      case CMD_BUILD_DOSEXE: makefile = "dosexe.nmk"; product = ".EXE"; withExt = true; break;
      case CMD_BUILD_TARGO: makefile = "targoexe.nmk"; product = ".EXE"; withExt = true; break;
      default: return c;
    }
  }
  c.text = std::string(MAKE_TOOL) + " " + "/X " + MAKE_ERROR_FILE + " " + "\"" + doc + "\"";
  c.args = {MAKE_TOOL, "/X", MAKE_ERROR_FILE, doc};
  if (withExt) {
    c.text += " \"ParFileExt=" + x + "\"";
    c.args.push_back("ParFileExt=" + x);
  }
  c.text += " /F " + makefile;
  c.args.insert(c.args.end(), {"/F", makefile});
  c.product = dir + name + product;
  return c;
}

bool DocumentNameRefused(const std::string& name) {
  // The work name is the system's own; every other name comes from a file and is checked.
  if (name.empty() || name == TMPFILE_NAME) return false;
  int error = platform::DocumentBaseNameError(name);
  if (error == 0) return false;
  ERRORPROC(WorkFileHooksInUse().owner, static_cast<uint16_t>(error), platform::BOX_OK | platform::BOX_ICONEXCLAMATION,
            name.c_str());
  return true;
}

int MAKEWINDLL(const std::string& name, int id) {
  if (DocumentNameRefused(name)) return 0;
  return Start(MakeCommandFor(OpenDirectory(), name, id, false, GETPARTABEXT()), OpenDirectory());
}
int MAKEDOSEXE(const std::string& name, int id) {
  if (DocumentNameRefused(name)) return 0;
  return Start(MakeCommandFor(OpenDirectory(), name, id, false, GETPARTABEXT()), OpenDirectory());
}
int MAKEMAKROOBJ(const std::string& name, int id) {
  if (DocumentNameRefused(name)) return 0;
  return Start(MakeCommandFor(OpenDirectory(), name, id, true, GETPARTABEXT()), OpenDirectory());
}

int TRANSLATE() {
  int kind = SETKINDOFFILE(0);
  if (kind != FILEKIND_LAYOUT && kind != FILEKIND_MAKRO) return -1;
  Layout layout;
  if (State().hooks.getLayout) State().hooks.getLayout(layout);
  else GETONLYLAYOUTDAT(layout);
  std::string dir = OpenDirectory();
  int result = 1;
  WorkFileBatch batch;
  bool rebuilt = false;
  if (kind == FILEKIND_LAYOUT) {
    if (DocumentNameRefused(GETLOADFILENAME())) return 0;
    const std::string work = GETLAYFILENAME();
    std::string parName;
    GETPARFILENAME(parName, 1);
    // The work name is this instance's only while it holds it; a document's own files are
    // locked while this run replaces them, so two runs never mix their sets.
    platform::FileLock setLock;
    if (work == TMPFILE_NAME) {
      if (!TakeWorkNames(dir)) return 0;
    } else {
      setLock = platform::FileLock::Exclusive(WorkLockPath(dir + work));
    }
    if (!DefaultSet(dir + work, dir + parName, true, layout, batch, rebuilt)) return 0;
    WaitCursor(true);
    if (s_control_c(work, dir, layout, &batch) && s_commit_files(batch)) {
      if (rebuilt) DefaultSetWritten();
      SetDefParName(work);
      SETLAYCFILE(1);
      SETCHANGEC(0);
      SETTRANSLATED(1);
      SETSIMCODE(1);
    } else {
      SETCHANGEC(1);
      SETTRANSLATED(0);
      SETSIMCODE(0);
      result = 2;
    }
  } else {
    std::string name;
    if (!GETMAKROFILENAME(name)) return 0;
    if (DocumentNameRefused(name)) return 0;
    if (UsedMakroRefuses(dir + name)) return -1;
    // The macro's files are locked while this run replaces them, as a layout's are.
    platform::FileLock setLock = platform::FileLock::Exclusive(WorkLockPath(dir + name));
    if (!DefaultSet(dir + name, dir + name, false, layout, batch, rebuilt)) return 0;
    WaitCursor(true);
    if (m_control_c(dir, name, layout, &batch) && s_commit_files(batch)) {
      if (rebuilt) DefaultSetWritten();
      SETMAKROCFILE(1);
      SETCHANGEC(0);
    } else {
      SETCHANGEC(1);
      result = 2;
    }
  }
  WaitCursor(false);
  return result;
}

namespace {

// The source state after translating when none is current.
int CurrentSource() {
  int c = GETCFILE();
  if (c == -1 || c == 0 || (c == 2 && !ISTRANSLATED())) {
    TRANSLATE();
    c = GETCFILE();
  }
  return c;
}

int MakroBuild(int id, bool clearsModule) {
  std::string name;
  if (!GETMAKROFILENAME(name)) return 0;
  if (UsedMakroRefuses(OpenDirectory() + name)) return -1;
  if (MAKEMAKROOBJ(name, id) != 1) return 0;
  if (clearsModule) SETDLLSIMCODE(0);
  return 1;
}

}  // namespace

int COMPILE(int id) {
  if (id != CMD_BUILD_BLMSIM && id != CMD_BUILD_SIMFUNC && id != CMD_BUILD_HOSTSIM) return 0;
  int c = CurrentSource();
  if (c == 2) {
    if (MAKEWINDLL(GETLAYFILENAME(), id) != 1) return 0;
    SETDLLSIMCODE(1);
    return 1;
  }
  if (c == 1) return MakroBuild(id, true);
  return 0;
}

int DOSCOMPILE(int id) {
  if (id != CMD_BUILD_DOSEXE && id != CMD_BUILD_TARGO) return 0;
  int c = CurrentSource();
  if (c == 2) {
    if (MAKEDOSEXE(GETLAYFILENAME(), id) != 1) return 0;
    if (id == CMD_BUILD_DOSEXE) SETDOSSIMCODE(1);
    return 1;
  }
  if (c == 1) return MakroBuild(id, false);
  return 0;
}
