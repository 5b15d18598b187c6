#include "platform/process.h"

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTimer>

#include <cstdlib>
#include <map>

#include "platform/files.h"

extern char** environ;

namespace platform {
namespace {

// Status of programs that ended while ProgramRunning looked at them, until WaitProgram asks.
std::map<ProgramId, int>& EndedPrograms() {
  static std::map<ProgramId, int> ended;
  return ended;
}

int StatusOf(int wstatus) {
  if (WIFEXITED(wstatus)) return WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) return 128 + WTERMSIG(wstatus);
  return -1;
}

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string FindOnPath(const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : std::string();
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  for (;;) {
    size_t colon = dirs.find(':', start);
    std::string dir = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (dir.empty()) dir.push_back('.');  // (assigning a literal here trips a false -Wrestrict of GCC 12)
    std::string candidate = JoinPath(dir, name);
    if (IsExecutableFile(candidate)) return candidate;
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return {};
}

ProgramId StartProgram(const std::string& program, const std::vector<std::string>& args,
                       const StartOptions& options) {
  std::string path = program.find('/') == std::string::npos ? FindOnPath(program) : program;
  if (path.empty()) {
    SetFileError(SYSERR_FILE_NOT_FOUND);
    return 0;
  }
  std::vector<std::string> argvText = args.empty() ? std::vector<std::string>{program} : args;
  std::vector<char*> argv;
  for (std::string& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) {
    SetFileError(SYSERR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  int rc = 0;
  if (options.noInput) rc = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (rc == 0 && !options.outputFile.empty()) {
    rc = posix_spawn_file_actions_addopen(&actions, 1, options.outputFile.c_str(),
                                          O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (rc == 0) rc = posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  std::vector<std::string> envText;
  for (char** e = environ; e && *e; ++e) {
    std::string entry = *e;
    bool replaced = false;
    for (const std::string& mine : options.environment) {
      size_t eq = mine.find('=');
      replaced = replaced || (eq != std::string::npos && entry.compare(0, eq + 1, mine, 0, eq + 1) == 0);
    }
    if (!replaced) envText.push_back(std::move(entry));
  }
  envText.insert(envText.end(), options.environment.begin(), options.environment.end());
  std::vector<char*> envp;
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (rc == 0) rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    SetFileError(SystemErrorFromErrno(rc));
    return 0;
  }
  // glibc reports a failed exec through posix_spawn's result; a child that exits with 127 at
  // once is the fallback of older C libraries and is left to the caller's status check.
  return static_cast<ProgramId>(pid);
}

bool ProgramRunning(ProgramId id) {
  if (id <= 0) return false;
  if (EndedPrograms().count(id)) return false;
  int wstatus = 0;
  pid_t r;
  do {
    r = ::waitpid(static_cast<pid_t>(id), &wstatus, WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == 0) return true;
  if (r == static_cast<pid_t>(id)) EndedPrograms()[id] = StatusOf(wstatus);
  return false;
}

int WaitProgram(ProgramId id) {
  if (id <= 0) return -1;
  auto it = EndedPrograms().find(id);
  if (it != EndedPrograms().end()) {
    int status = it->second;
    EndedPrograms().erase(it);
    return status;
  }
  int wstatus = 0;
  pid_t r;
  do {
    r = ::waitpid(static_cast<pid_t>(id), &wstatus, 0);
  } while (r < 0 && errno == EINTR);
  if (r != static_cast<pid_t>(id)) return -1;
  return StatusOf(wstatus);
}

namespace {

struct Watched {
  ProgramId id;
  std::function<void(int)> ended;
};
struct Watch {
  std::vector<Watched> programs;
  QTimer* timer = nullptr;
};
Watch& TheWatch() {
  static Watch w;
  return w;
}

// A look every few tenths of a second: a build takes seconds, and the engineer reads its end in
// a box or the window title, so nothing finer is needed.
constexpr int kWatchIntervalMs = 200;

void LookAtWatched() {
  Watch& w = TheWatch();
  // An ended program leaves the list before it is reported: the report may open a box, whose
  // own event loop comes back here.
  std::vector<Watched> ended;
  for (auto it = w.programs.begin(); it != w.programs.end();) {
    if (ProgramRunning(it->id)) {
      ++it;
      continue;
    }
    ended.push_back(std::move(*it));
    it = w.programs.erase(it);
  }
  if (w.programs.empty() && w.timer) w.timer->stop();
  for (Watched& e : ended) {
    int status = WaitProgram(e.id);
    if (e.ended) e.ended(status);
  }
}

}  // namespace

void WatchProgram(ProgramId id, std::function<void(int status)> ended) {
  Watch& w = TheWatch();
  w.programs.push_back({id, std::move(ended)});
  if (!w.timer) {
    w.timer = new QTimer();
    w.timer->setInterval(kWatchIntervalMs);
    QObject::connect(w.timer, &QTimer::timeout, [] { LookAtWatched(); });
  }
  if (!w.timer->isActive()) w.timer->start();
}

size_t WatchedPrograms() { return TheWatch().programs.size(); }

}  // namespace platform
