// The program directory: where tessel finds its block libraries, form file, help file, make tool
// and block-model libraries. It is the directory of the running program unless a front end or a
// test sets it (tessel-cli --program-dir, the TESSEL_PROGRAM_DIR environment variable).
#pragma once

#include <string>

namespace platform {

// The program directory, ending with '/'.
std::string ProgramDirectory();
// Overrides the program directory (empty restores the default).
void SetProgramDirectory(const std::string& dir);

}  // namespace platform
