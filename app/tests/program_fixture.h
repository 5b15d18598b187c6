// Starting and ending the program's real windows in a GUI test, as main() starts them.
#pragma once

#include <QApplication>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include "app/commands.h"
#include "app/winmain.h"
#include "app/wiring.h"
#include "editor/datamod.h"
#include "editor/modelbmps.h"
#include "platform/gui/window.h"

namespace apptest {

// Forgets an earlier start: the frame's state, its hooks and the window classes.
inline void ResetProgram(int& argc, char** argv) {
  platform::EnsureGuiApplication(argc, argv);
  App() = AppState{};
  SetAppHooks(AppHooks{});
  platform::UnregisterAllWindowClasses();
}

// The wired program with its main window; false when a start-up step failed. The about box
// comes first: the test's responder answers it.
inline bool StartWiredProgram(int& argc, char** argv) {
  ResetProgram(argc, argv);
  ClearCommandOperations();
  WireModules();
  if (InitApplication() != 1 || InitInstance(platform::SHOW_NORMAL) != 1) return false;
  WireMainWindow(App().hWndMain);
  QApplication::processEvents();
  return true;
}

// Ends the program's windows. The main window's end makes the application quit, and a quit
// application runs no dialog loop any more; with `dialogsFollow` the application's own loop,
// run once to its end, takes that back for the tests that come after.
inline void EndProgram(bool dialogsFollow = false) {
  if (platform::IsWindow(App().hWndMain)) platform::DestroyWindow(App().hWndMain);
  if (dialogsFollow) {
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QApplication::exec();
  }
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ClearCommandOperations();
  // The program ends its process here; a test's next start would drop the drawing unfreed.
  FREEMODELBMPS(DataMod().layout.hModelFirst);
  FREELAYOUT(DataMod().layout);
}

// The drawing window's surface (its child that is no scroll bar).
inline QWidget* DrawingSurface() {
  for (QWidget* c :
       platform::WidgetOf(App().hWndChild)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (!qobject_cast<QScrollBar*>(c)) return c;
  return nullptr;
}

}  // namespace apptest
