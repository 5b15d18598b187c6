/*
 * Creates the one Qt application object on demand and polls a condition while handling events.
 */
#include "platform/testsupport/gui_app.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>

#include <cstdlib>

namespace platform {

void EnsureGuiApplicationForTests() {
  if (QCoreApplication::instance()) return;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Static, because QGuiApplication keeps referring to argc and argv for its whole life.
  static int argc = 1;
  static char arg0[] = "tessel-test";
  static char* argv[] = {arg0, nullptr};
  new QGuiApplication(argc, argv);
}

bool RunEventsUntil(const std::function<bool()>& done, int limitMs) {
  QDeadlineTimer limit(limitMs);
  while (!done()) {
    // Tested after `done`, so a condition already true succeeds even with a limit of 0.
    if (limit.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QThread::msleep(5);
  }
  return true;
}

}  // namespace platform
