// tessel-cli resave FILE -o OUT: loads a layout or macro as opening a document does and writes it
// as saving does, so a script can check a file and bring it into the form the system writes.
// OUT appears complete or not at all.
#include <cstdio>
#include <random>
#include <string>

#include "messages/errorproc.h"
#include "cli/cli.h"
#include "cli/drawing.h"
#include "editor/datamod.h"
#include "editor/layfile.h"
#include "editor/modelbmps.h"
#include "platform/files.h"
#include "platform/msgbox.h"

namespace {

const char* const kUsage = "resave FILE -o OUT";
const unsigned kBoxStyle = platform::BOX_OK | platform::BOX_ICONINFORMATION;

// A name next to `target` that nothing uses yet, for the file being written.
std::string TemporaryNameFor(const std::string& target) {
  std::random_device seed;
  std::mt19937 rng(seed());
  for (;;) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".resave%08x", static_cast<unsigned>(rng()));
    std::string name = target + suffix;
    if (!platform::FileExists(name) && !platform::DirectoryExists(name)) return name;
  }
}

// Writes as saving does (signature, then WRITELAYOUT, in a file created read-only), under a
// temporary name that replaces `target` only once the file is complete. Returns 0, -1 (file
// error set) or -2.
int SaveDrawing(const std::string& target, const Layout& layout) {
  std::string tmp = TemporaryNameFor(target);
  int rc = -1;
  {
    platform::File file = platform::File::Create(tmp, /*readOnly=*/true);
    if (!file) return -1;
    rc = WriteSignature(file);
    if (rc == 0) rc = WRITELAYOUT(file, layout);
    if (rc == 0 && !file.close()) rc = -1;
  }
  if (rc == 0 && !platform::ReplaceFile(tmp, target)) rc = -1;
  if (rc != 0) {
    int err = platform::FileError();
    platform::DeleteFile(tmp);
    platform::SetFileError(err);
  }
  return rc;
}

int Resave(const cli::Invocation& inv) {
  std::string in, out;
  for (size_t i = 0; i < inv.args.size(); ++i) {
    const std::string& a = inv.args[i];
    if (a == "-o") {
      if (i + 1 >= inv.args.size()) return cli::UsageError(inv, "-o needs a file", kUsage);
      if (!out.empty()) return cli::UsageError(inv, "more than one -o", kUsage);
      out = inv.args[++i];
    } else if (!a.empty() && a[0] == '-') {
      return cli::UsageError(inv, "unknown option " + a, kUsage);
    } else if (in.empty()) {
      in = a;
    } else {
      return cli::UsageError(inv, "more than one file", kUsage);
    }
  }
  if (in.empty()) return cli::UsageError(inv, "no file given", kUsage);
  if (out.empty()) return cli::UsageError(inv, "no output file given (-o OUT)", kUsage);

  Layout loaded;
  if (int exit = cli::LoadDrawing(in, loaded)) return exit;
  // The drawing goes through the data module as a document's does: installed, then taken for
  // saving.
  SETLAYOUT(loaded);
  RecomputeLayoutFacts();
  Layout layout;
  GETLAYOUT(layout);
  int rc = SaveDrawing(out, layout);
  FREEMODELBMPS(layout.hModelFirst);
  FREELAYOUT(layout);
  SETLAYOUT(Layout{});
  RecomputeLayoutFacts();
  if (rc != 0) {
    uint16_t kind = rc == -2 ? static_cast<uint16_t>(MSG_OUT_OF_MEMORY) : LoadFailureMessage(rc);
    ERRORPROC(nullptr, kind, kBoxStyle, out.c_str());
    return cli::EXIT_REFUSED;
  }
  return cli::EXIT_DONE;
}

}  // namespace

TESSEL_CLI_COMMAND(resave, "resave", kUsage, "load a layout or macro and write it again as the system saves it",
                   Resave);
