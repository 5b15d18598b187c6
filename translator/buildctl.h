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
// refused; the flags of a build are set only when the make tool was started. The program does
// not wait for a make run: it watches it (BuildCtlHooks::watchProgram), collects it when it has
// ended and tells its result, so every run ends with a word to the engineer and none stays
// behind as a zombie.
//
//   MakeRunEnded     a make run has ended: tell its result
//   WaitMakeRun      wait for a make run and tell its result (tessel-cli)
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
  // Watches a make run that was started and calls `ended(status)` once it has ended (the
  // platform's WatchProgram). Empty: nobody watches; the front end waits with WaitMakeRun.
  std::function<void(platform::ProgramId, std::function<void(int status)> ended)> watchProgram;
  // Shows a short status text unobtrusively (the main window's title): that a product is being
  // made, that it was made; empty text when there is nothing to say. Empty: nothing is shown.
  std::function<void(const std::string& text)> showStatus;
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

// The make run `id` has ended with `status`: it is forgotten and its result told: a product that
// was made through showStatus, a failure in a box (message 345) with the last line of the error
// file when that line speaks of this run's product, else with the product and the status. An
// id that is no make run of ours is ignored.
void MakeRunEnded(platform::ProgramId id, int status);
// For front ends that wait (tessel-cli): waits for the make run, tells its result as
// MakeRunEnded does, and returns its exit status (-1 for an id that is no make run of ours).
int WaitMakeRun(platform::ProgramId id);
// The product and the error file of a make run still known; empty when there is none.
struct MakeRun {
  std::string product;
  std::string errorFile;
};
MakeRun MakeRunOf(platform::ProgramId id);
