// Build control: translating the open document and starting the make tool.
//
//   TRANSLATE        command 1501: default parameter set, then the translator; the flags. The
//                    source, the tables and the default set that fits them are put in place
//                    together under the work name, or nothing is changed
//   COMPILE          commands 1502, 1504, 1505: a simulation module (translates first if needed)
//   DOSCOMPILE       commands 1503, 1506: a stand-alone program
//   MAKEWINDLL       start the make tool for a layout's module
//   MAKEDOSEXE       start the make tool for a layout's program
//   MAKEMAKROOBJ     start the make tool for a macro's object
//   MakeCommandFor   the make tool's command line (text for display, argument vector to start)
//   LastMakeProgram  the make run started last (a front end that waits for it)
//
// The make tool NMK.COM lies in the program directory. Its command line is built as the text the
// system shows, and the same arguments are passed as an argument vector, each path as one
// argument whatever characters it holds. A make run for a product that is still being built is
// refused; the flags of a build are set only when the make tool was started.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "editor/records.h"
#include "platform/process.h"
#include "resources/commands.h"

inline constexpr const char* MAKE_TOOL = "NMK.COM";
inline constexpr const char* MAKE_ERROR_FILE = "error.dat";

struct MakeCommand {
  std::string text;               // as shown: NMK.COM /X error.dat "Sim=..." /F blmsim.nmk
  std::vector<std::string> args;  // the same, one entry per argument, args[0] = "NMK.COM"
  std::string product;            // the file the run makes (dir + name + .DLL, .EXE or .OBJ)
};

// What build control needs from the modules around it; empty hooks do what is noted.
struct BuildCtlHooks {
  // GETONLYLAYOUTDAT. Empty: the data module's.
  std::function<void(Layout&)> getLayout;
  // The bytes of the default parameter set of the drawing named base (the parameter sets'
  // DefParFileBytes): 1 made, 0 failed after its message, -1 nothing to write. Empty: 0.
  std::function<int(const std::string& base, bool isLayout, const Layout&, std::string& bytes)> defParFile;
  // Whether the set file at a path lists exactly the drawing's blocks and macros (the parameter
  // sets' DefParFileFits). Empty: whether the file exists.
  std::function<bool(const std::string& path, const Layout&)> defParFileFits;
  // m_control_c(directory, name, drawing) of the macro translator: 1 or 0. Empty: 0.
  std::function<int(const std::string&, const std::string&, const Layout&)> makroControlC;
};
void SetBuildCtlHooks(const BuildCtlHooks& hooks);
const BuildCtlHooks& BuildCtlHooksInUse();

// -1 nothing translatable (or the macro may not be translated); 0 the default parameter set
// could not be written, the macro has no name, the document's name breaks the file-name rules
// or another instance holds the work names; 1 translated; 2 the translation failed (after
// its messages).
int TRANSLATE();
// 1 the make tool was started; -1 a macro that may not be rebuilt; 0 nothing started.
int COMPILE(int id);
int DOSCOMPILE(int id);
// 1 started, 0 not started (after a message). `name` is the document's name without extension;
// the directory is the open directory. A document name that breaks the file-name rules is
// refused (message 12 or 16 with the name): it goes into generated text.
bool DocumentNameRefused(const std::string& name);
int MAKEWINDLL(const std::string& name, int id);
int MAKEDOSEXE(const std::string& name, int id);
int MAKEMAKROOBJ(const std::string& name, int id);

// The command line for command `id`: `makro` selects the macro make files; `parExt` is the
// current parameter-set extension (".LPR" when empty). Empty text for an id without one.
MakeCommand MakeCommandFor(const std::string& dir, const std::string& name, int id, bool makro,
                           const std::string& parExt);

platform::ProgramId LastMakeProgram();
