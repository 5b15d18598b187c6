#include "platform/testsupport/gui_app.h"

#include <QGuiApplication>

#include <cstdlib>

namespace platform {

void EnsureGuiApplicationForTests() {
  if (QCoreApplication::instance()) return;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char arg0[] = "tessel-test";
  static char* argv[] = {arg0, nullptr};
  new QGuiApplication(argc, argv);
}

}  // namespace platform
