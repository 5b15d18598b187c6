// Programs, the way the system starts them: an executable and an argument vector, never a shell,
// so every argument reaches the program exactly as given (blanks, quotes, '$' and all).
//
//   StartProgram    start a program; its id, or 0 with the file error set when it cannot start
//   ProgramRunning  whether a started program is still running (collects it when it ended)
//   WaitProgram     wait for a started program to end; its exit status
//   WatchProgram    be told from the event loop when a started program has ended
//   FindOnPath      the full path of a program found on PATH
//
// Exit status of an ended program: its exit code, or 128 + the signal that ended it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

using ProgramId = long;  // 0 = none

struct StartOptions {
  // When not empty, the program's standard output and standard error are appended to this file
  // (created with mode 0644 when missing).
  std::string outputFile;
  // When set, standard input reads from /dev/null.
  bool noInput = true;
  // NAME=VALUE entries that replace or extend the inherited environment.
  std::vector<std::string> environment;
};

// `program` is a path (a name without '/' is looked up on PATH); args[0] is the name the program
// sees as its own. Returns the program's id, or 0 with the file error set (2 when the program
// does not exist, 5 when it may not be run, ...).
ProgramId StartProgram(const std::string& program, const std::vector<std::string>& args,
                       const StartOptions& options = {});

// True while the program runs. When it has ended its status is collected (and kept for
// WaitProgram); an unknown id counts as not running.
bool ProgramRunning(ProgramId id);

// Waits for the program to end and returns its exit status; -1 for an unknown id.
int WaitProgram(ProgramId id);

// For programs nobody waits for: `ended(status)` is called from the event loop once the program
// has ended, and its status is collected then, so it never stays behind as a zombie. Needs a
// running event loop (the program's window); an id that is not a running program of ours is
// reported at the next look with status -1.
void WatchProgram(ProgramId id, std::function<void(int status)> ended);
// How many programs are being watched.
size_t WatchedPrograms();

// Full path of an executable file `name` in one of the directories of PATH; empty when none.
std::string FindOnPath(const std::string& name);

}  // namespace platform
