// tessel-cli translate FILE: writes the generated source, the simulation table, the signal table
// and the default parameter set of a layout or a macro beside it, named after it (FILE.LAY ->
// FILE.LC, FILE.LST, FILE.LSG, FILE.LPR; FILE.MAK -> FILE.MC, FILE.MST, FILE.MSG, FILE.MPR).
#include "cli/cmd_translate.h"

#include <cstdio>

#include "messages/errorproc.h"
#include "cli/drawing.h"
#include "cli/options.h"
#include "editor/datamod.h"
#include "editor/layfile.h"
#include "editor/modelbmps.h"
#include "params/formfile.h"
#include "params/parfile.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "translator/buildctl.h"
#include "translator/translator.h"
#include "translator/workfiles.h"

namespace cli {

namespace {
std::string g_openDir;
}  // namespace

int OpenForTranslating(const std::string& path) {
  std::string full = path;
  if (full.empty() || full[0] != '/') full = platform::JoinPath(platform::CurrentDirectory(), path);
  Layout loaded;
  if (int exit = LoadDrawing(full, loaded)) return exit;
  // A drawing with macro symbols is a macro, whatever its file is called.
  const bool makro = IsMakroDrawing(loaded);
  SETLAYOUT(loaded);
  RecomputeLayoutFacts();
  INIT_PARAM();

  g_openDir = platform::DirectoryOf(full);
  // A name that is all extension keeps it: it is the only name there is.
  std::string name = platform::StemOf(full);
  if (name.empty()) name = platform::FileNameOf(full);

  WorkFileHooks hooks = WorkFileHooksInUse();
  hooks.openDirectory = [] { return g_openDir; };
  SetWorkFileHooks(hooks);
  BuildCtlHooks build;
  build.defParFile = [](const std::string& base, bool isLayout, const Layout& layout, std::string& bytes) {
    return DefParFileBytes(base, isLayout, layout, {}, bytes);
  };
  build.defParFileFits = DefParFileFits;
  SetBuildCtlHooks(build);

  INIT_FILENEW();
  SETKINDOFFILE(1);
  SETLOADFILENAME(name, makro ? 1 : 0);
  int kind = SETKINDOFFILE(0);
  FIND_SIMFILES(kind);
  if (kind == 0) {
    ERRORPROC(nullptr, MSG_NOTHING_TO_TRANSLATE, platform::BOX_OK | platform::BOX_ICONINFORMATION, nullptr);
    CloseTranslated();
    return EXIT_REFUSED;
  }
  if (kind != FILEKIND_LAYOUT && kind != FILEKIND_MAKRO) {
    // A macro that holds macros is neither translated nor built.
    std::fprintf(stderr, "tessel-cli: %s is a macro that holds macros; it cannot be translated\n", path.c_str());
    CloseTranslated();
    return EXIT_REFUSED;
  }
  // The default set is written from the drawing as it is now, whatever lies beside it.
  SETCHANGEPAR(1);
  return 0;
}

void CloseTranslated() {
  Layout layout;
  GETLAYOUT(layout);
  FREEMODELBMPS(layout.hModelFirst);
  FREELAYOUT(layout);
  SETLAYOUT(Layout{});
  RecomputeLayoutFacts();
  SetBuildCtlHooks(BuildCtlHooks{});
}

}  // namespace cli

namespace {

const char* const kUsage = "translate FILE";

int Translate(const cli::Invocation& inv) {
  cli::Options o(inv, kUsage);
  if (int exit = o.parse()) return exit;
  if (int exit = o.files(1, 1)) return exit;
  const std::string path = o.file(0);
  if (int exit = cli::OpenForTranslating(path)) return exit;
  int rc = TRANSLATE();
  cli::CloseTranslated();
  return rc == 1 ? cli::EXIT_DONE : cli::EXIT_REFUSED;
}

}  // namespace

TESSEL_CLI_COMMAND(translate, "translate", kUsage,
                   "write the generated source, the simulation and signal tables and the default parameter set of a layout or macro",
                   Translate);
