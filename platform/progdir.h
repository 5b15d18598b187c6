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

// Where the program writes when the system names its own directory as a place to write (the work
// files of an unnamed drawing, the first directory of the save dialogs): the program directory
// when this process may create files in it, otherwise the directory the program was started in
// (the current directory, which the program never changes). Ends with '/'. Block libraries, the
// form file, the help file and the make files are read from the program directory all the same.
std::string WritableStartDirectory();
// The same decision for a given program directory and start directory.
std::string WritableStartDirectory(const std::string& programDir, const std::string& startedIn);

}  // namespace platform
