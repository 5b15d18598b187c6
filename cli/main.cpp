// tessel-cli: runs the system's operations without a window.
#include <cstring>
#include <string>

#include "cli/cli.h"
#include "cli/drawing.h"
#include "cli/options.h"
#include "documents/docman.h"
#include "documents/makroman.h"
#include "editor/editmod.h"
#include "editor/layfile.h"
#include "messages/errorproc.h"
#include "outside/graph/hooks.h"
#include "params/parsets.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/progdir.h"
#include "translator/workfiles.h"

namespace {

// Set in main once the responder exists. BoxesShown can be stored in the invocation as a plain
// function because it finds the responder through this pointer; before that it reports 0.
platform::StreamResponder* g_responder = nullptr;
int BoxesShown() { return g_responder ? g_responder->boxesShown() : 0; }

void PrintHelp(std::FILE* out) {
  std::fprintf(out,
               "usage: tessel-cli [--program-dir DIR] [--yes] COMMAND [ARGS...]\n"
               "\n"
               "Options:\n"
               "  --program-dir DIR  use DIR as the program directory (block libraries, form file, ...)\n"
               "  --yes              answer questions with Yes or OK instead of the default button\n"
               "  --help             show this text\n"
               "  --version          show the version\n"
               "\n"
               "Commands:\n");
  // The list comes from the registry, so a newly registered command shows up here by itself.
  for (const cli::Command& c : cli::Commands()) std::fprintf(out, "  %-34s %s\n", c.usage, c.summary);
  std::fprintf(out,
               "\nMessages go to standard error as \"caption: text\".\n"
               "Exit status: 0 done, 1 refused (a message was shown), 2 wrong usage or unreadable input.\n");
}

int Dump(const cli::Invocation& inv) {
  static const char* usage = "dump FILE [--json]";
  cli::Options o(inv, usage);
  o.flag("--json");
  if (int exit = o.parse()) return exit;
  if (int exit = o.files(1, 1)) return exit;
  const std::string path = o.file(0);
  const bool json = o.has("--json");
  platform::File f = platform::File::Open(path);
  if (!f) {
    // The message every loader shows: 2 for a missing file, 13 for a FIFO or a device, ...
    int exit = cli::LoadFailureExit(-1);
    ERRORPROC(nullptr, LoadFailureMessage(-1), platform::BOX_OK | platform::BOX_ICONINFORMATION, path.c_str());
    return exit;
  }
  // head is cut to the bytes read, so its size tells the accept functions how much they may
  // compare: a file of 10 bytes gives a head of 10. A failed read gives an empty one, and then
  // only the name can identify the file.
  std::string head(64, '\0');
  long n = f.read(head.data(), head.size());
  head.resize(n > 0 ? static_cast<size_t>(n) : 0);
  // The first dumper that accepts decides; its exit status is returned even if it refuses the
  // file, and no later one is tried.
  for (const cli::Dumper& d : cli::Dumpers())
    if (d.accepts(path, head)) return d.dump(path, json, inv.out, inv.err);
  std::fprintf(inv.err, "tessel-cli: %s is no file tessel knows\n", path.c_str());
  return cli::EXIT_USAGE;
}
TESSEL_CLI_COMMAND(dump, "dump", "dump FILE [--json]", "list every field of a file of the system", Dump);

}  // namespace

int main(int argc, char** argv) {
  platform::IgnoreFileSizeSignal();
  cli::Invocation inv;
  int i = 1;
  // Options are taken here only up to the command name. In --yes dump A.LAY the option reaches
  // this loop; in dump A.LAY --yes it goes to the command, whose own parser rejects it as unknown.
  for (; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--program-dir") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "tessel-cli: --program-dir needs a directory\n");
        return cli::EXIT_USAGE;
      }
      if (!platform::DirectoryExists(argv[i + 1])) {
        std::fprintf(stderr, "tessel-cli: no such directory: %s\n", argv[i + 1]);
        return cli::EXIT_USAGE;
      }
      // The increment also steps over the directory, which would otherwise be read as the command
      // name.
      platform::SetProgramDirectory(argv[++i]);
    } else if (a == "--yes") {
      inv.yes = true;
    } else if (a == "--help" || a == "-h") {
      PrintHelp(stdout);
      return cli::EXIT_DONE;
    } else if (a == "--version") {
      std::printf("tessel-cli 0.25\n");
      return cli::EXIT_DONE;
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "tessel-cli: unknown option %s (see --help)\n", a.c_str());
      return cli::EXIT_USAGE;
    } else {
      break;
    }
  }
  if (i >= argc) {
    PrintHelp(stderr);
    return cli::EXIT_USAGE;
  }
  std::string name = argv[i++];
  for (; i < argc; ++i) inv.args.emplace_back(argv[i]);

  // The responder must be in place before the command runs, so that its messages reach standard
  // error; inv.yes is final by now because the option loop has ended.
  platform::StreamResponder responder(stderr, inv.yes);
  g_responder = &responder;
  platform::SetResponder(&responder);
  inv.boxesShown = BoxesShown;
  // The editor's messages reach standard error as every other message does.
  EditorHooks editor;
  editor.message = [](uint16_t kind) {
    ERRORPROC(nullptr, kind, platform::BOX_OK | platform::BOX_ICONINFORMATION, nullptr);
  };
  SetEditorHooks(editor);
  // Saving keeps the macros' usage registries as the program does, and a used macro is protected
  // from being saved over or its files from being dropped.
  auto used = [](const std::string& path) { return ISUSEDMAKRO(path) != 0; };
  // The hooks in use are fetched first and only three are replaced, so the others keep their
  // values when the set is put back.
  DocManHooks documents = DocManHooksInUse();
  documents.isUsedMakro = used;
  documents.registerMacroUse = RegisterMacroUse;
  documents.withdrawMacroUse = WithdrawMacroUse;
  SetDocManHooks(documents);
  // These two are changed in place and need no call to set them.
  WorkFileHooksInUse().isUsedMakro = used;
  ParSetHooksInUse().isUsedMakro = used;
  // The diagram procedures draw their curves with Graph.
  graph::InstallGraph();

  for (const cli::Command& c : cli::Commands()) {
    if (name == c.name) {
      int rc = c.run(inv);
      // The responder is a local of main, so it is withdrawn before it goes out of scope.
      platform::SetResponder(nullptr);
      return rc;
    }
  }
  std::fprintf(stderr, "tessel-cli: unknown command %s (see --help)\n", name.c_str());
  return cli::EXIT_USAGE;
}
