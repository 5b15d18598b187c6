#include "cli/drawing.h"

#include "messages/errorproc.h"
#include "cli/cli.h"
#include "editor/layfile.h"
#include "editor/modelbmps.h"
#include "platform/files.h"

namespace cli {

int LoadFailureExit(int rc) {
  if (rc == -2) return EXIT_REFUSED;
  int err = platform::FileError();
  return err == platform::SYSERR_INVALID_DATA || err == 0 ? EXIT_REFUSED : EXIT_USAGE;
}

int LoadDrawing(const std::string& path, Layout& layout) {
  int rc = ReadLayoutFile(path, layout);
  if (rc == 0) rc = CREATECHAINLAYOUT(layout);
  if (rc != 0) {
    int exit = LoadFailureExit(rc);
    ERRORPROC(nullptr, LoadFailureMessage(rc), platform::BOX_OK | platform::BOX_ICONINFORMATION, path.c_str());
    return exit;
  }
  READMODELBMPS(layout.hModelFirst);
  return EXIT_DONE;
}

}  // namespace cli
