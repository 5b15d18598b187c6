// tessel-cli resave FILE -o OUT: opens FILE as the program's Open does and saves it as Save does
// when OUT is FILE, or as Save as does to OUT otherwise. Document management does all of it, with
// every rule of saving: the file is written completely beside its target first, the previous
// version becomes the backup, saved documents are read-only, and an existing file is never
// replaced by another document.
#include <string>

#include "cli/cli.h"
#include "cli/options.h"
#include "documents/docman.h"
#include "documents/filedlg.h"
#include "editor/datamod.h"
#include "editor/layfile.h"
#include "editor/modelbmps.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "translator/workfiles.h"

namespace {

const char* const kUsage = "resave FILE -o OUT";

// The answer the file dialog of Save as would give for OUT: an existing file or a new one.
int AnswerSaveAs(const std::string& out, std::string& result) {
  result = out;
  return platform::FileExists(out) ? 1 : 2;
}

// Leaves document management and the drawing as a fresh start finds them.
void CloseDocument() {
  Layout layout;
  GETONLYLAYOUTDAT(layout);
  FREEMODELBMPS(layout.hModelFirst);
  FREELAYOUT(layout);
  SETLAYOUT(Layout{});
  RecomputeLayoutFacts();
  INIT_FILENEW();
  INIT_FILEMAN(nullptr);
}

int Resave(const cli::Invocation& inv) {
  cli::Options o(inv, kUsage);
  o.value("-o", "a file");
  if (int exit = o.parse()) return exit;
  if (int exit = o.files(1, 1)) return exit;
  if (!o.has("-o")) return o.error("no output file given (-o OUT)");
  const std::string in = o.file(0);
  const std::string out = platform::AbsolutePath(o.get("-o"));

  INIT_FILEMAN(nullptr);
  DocManHooks doc = DocManHooksInUse();
  doc.getFilePath = [out](platform::WindowHandle, std::string& result, const std::string&, int, const std::string&) {
    return AnswerSaveAs(out, result);
  };
  SetDocManHooks(doc);
  WorkFileHooks work = WorkFileHooksInUse();
  FillDocManWorkFileHooks(work, nullptr);
  SetWorkFileHooks(work);

  int exit = cli::EXIT_DONE;
  if (OpenDocumentPath(nullptr, in) != 0) {
    // A file that is not there (or cannot be read at all) is unreadable input; one that was read
    // and refused is the system's refusal.
    exit = platform::FileExists(platform::AbsolutePath(in)) ? cli::EXIT_REFUSED : cli::EXIT_USAGE;
  } else {
    const bool save = platform::ResolveCaseInsensitive(out) == DocMan().currentPath;
    // An empty drawing is "nothing to save": a message, and no file.
    if (FILESAVE(nullptr, save ? 0 : 1) != 0 || !platform::FileExists(out)) exit = cli::EXIT_REFUSED;
  }
  CloseDocument();
  return exit;
}

}  // namespace

TESSEL_CLI_COMMAND(resave, "resave", kUsage,
                   "open a layout or macro and save it as Save (OUT is FILE) or Save as does", Resave);
