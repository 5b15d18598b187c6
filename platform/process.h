// Programs, the way the system starts them: an executable and an argument vector, never a shell,
// so every argument reaches the program exactly as given (blanks, quotes, '$' and all).
//
//   StartProgram    start a program; its id, or 0 with the file error set when it cannot start
//   ProgramRunning  whether a started program is still running (collects it when it ended)
//   WaitProgram     wait for a started program to end; its exit status
//   FindOnPath      the full path of a program found on PATH
//
// Exit status of an ended program: its exit code, or 128 + the signal that ended it.
#pragma once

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

// Full path of an executable file `name` in one of the directories of PATH; empty when none.
std::string FindOnPath(const std::string& name);

}  // namespace platform
