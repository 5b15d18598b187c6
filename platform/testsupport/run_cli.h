// Runs the built tessel-cli of the program directory as a user would, for the command tests.
#pragma once

#include <string>

namespace platform {

struct CliRun {
  int status = -1;  // exit status, -1 when it did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
};

// `args` are shell words after the program name (quote paths with blanks yourself).
CliRun RunTesselCli(const std::string& args);

}  // namespace platform
