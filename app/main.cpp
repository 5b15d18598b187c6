// tessel: the drawing environment.
#include <cstring>
#include <string>

#include "app/winmain.h"
#include "platform/files.h"
#include "platform/gui/qt_responder.h"
#include "platform/progdir.h"
#include "resources/dialogs.h"

int main(int argc, char** argv) {
  platform::IgnoreFileSizeSignal();
  std::string document;
  for (int i = 1; i < argc; ++i) {
    // The option takes the following argument as its value. Given last, it falls through to the
    // branch below and is skipped for its dash. Of several plain arguments the last one wins.
    if (std::strcmp(argv[i], "--program-dir") == 0 && i + 1 < argc) platform::SetProgramDirectory(argv[++i]);
    else if (argv[i][0] != '-') document = argv[i];
  }
  App().startDocument = document;
  resources::RegisterDialogs();
  platform::QtResponder responder;
  platform::SetResponder(&responder);
  int rc = WINMAIN(argc, argv, platform::SHOW_NORMAL);
  // The responder is a local object, so its registration is withdrawn before it is destroyed.
  platform::SetResponder(nullptr);
  return rc;
}
