// The editor's windows as start-up makes them, for the tests that drive them with real Qt
// events: a main window, the tool column with its nine buttons and the drawing window, with the
// editor's modules initialised in the start-up order.
#pragma once

#include <QApplication>

#include <gtest/gtest.h>

#include "editor/bmpman.h"
#include "editor/buttonmod.h"
#include "editor/datamod.h"
#include "editor/editmod.h"
#include "editor/gui/editorwindows.h"
#include "editor/modelbmps.h"
#include "editor/paintwnd.h"
#include "platform/gui/window.h"

namespace editortest {

struct EditorWindows {
  platform::WindowHandle main = nullptr;
  platform::WindowHandle column = nullptr;
  platform::WindowHandle paint = nullptr;
};

inline long PlainMainProc(platform::WindowHandle window, platform::Msg msg, uintptr_t w, intptr_t l) {
  return platform::DefaultWindowProc(window, msg, w, l);
}

// Creates the windows (the drawing window 622 x 480 at (40, 3) of a 900 x 700 main window) and
// initialises pictures, drawing, editor, tools and drawing window. Buttons start enabled; the
// editor then disables what needs a selection. False when a window could not be made.
inline bool CreateEditorWindows(EditorWindows& w) {
  using namespace platform;
  static int argc = 1;
  static char arg0[] = "editor-windows-test";
  static char* argv[] = {arg0, nullptr};
  EnsureGuiApplication(argc, argv);
  UnregisterAllWindowClasses();
  if (!RegisterWindowClass({"main", 0, PlainMainProc, 0xC0C0C0, "", ""}) ||
      !RegisterWindowClass({"pchild", CLASS_OWNDC | CLASS_DBLCLKS, PaintWndProc, 0xFFFFFF, "", ""}) ||
      !RegisterWindowClass({"bchild", 0, ButtonWndProc, 0x000000, "", ""}))
    return false;
  w.main = CreateWindow("main", "Haupt", STYLE_VISIBLE, 0, 0, 900, 700, nullptr, 0);
  w.column = CreateWindow("bchild", "Die Buttons", STYLE_CHILD | STYLE_VISIBLE, 1, 0, 38, 383, w.main, 0);
  const int ys[BUTTON_SLOTS] = {10, 47, 84, 173, 210, 262, 136, 299, 336};
  for (int slot = 0; slot < BUTTON_SLOTS; ++slot)
    InitButton(CreateWindow("Button", "", STYLE_CHILD | STYLE_VISIBLE | STYLE_OWNERDRAW_BUTTON, 2, ys[slot], 32, 32,
                            w.column, kButtonCommand[slot]),
               slot);
  INITHMEMDC();
  w.paint = CreateWindow("pchild", "Die Zeichenebene", STYLE_CHILD | STYLE_VISIBLE | STYLE_VSCROLL | STYLE_HSCROLL, 40,
                         3, 622, 480, w.main, 0);
  if (!w.paint) return false;
  INIT_BMPMAN();
  INIT_DATAMOD();
  EditorHooks hooks;
  hooks.message = [](uint16_t) {};
  SetEditorHooks(hooks);
  for (int slot = 0; slot < BUTTON_SLOTS; ++slot) BUTTONAKTIVIEREN(1, slot);
  INIT_EDITMOD();
  INIT_BUTTONMOD();
  INIT_PAINTMOD();
  int cw, ch;
  GetClientSize(w.paint, cw, ch);
  SendMessage(w.paint, Msg::Size, static_cast<uintptr_t>(cw), ch);
  QApplication::processEvents();
  return true;
}

// A fixture with the windows made and taken down again, the drawing freed between tests.
class EditorWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EditorWindows w;
    ASSERT_TRUE(CreateEditorWindows(w));
    main = w.main;
    column = w.column;
    paint = w.paint;
  }
  void TearDown() override {
    EDITFUNKTIONRUECKSETZEN(0);
    FREEMODELBMPS(DataMod().layout.hModelFirst);
    FREELAYOUT(DataMod().layout);
    platform::DestroyWindow(main);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXIT_BMPMAN();
    for (auto& b : ButtonMod().buttonWindows) b = nullptr;
  }
  platform::WindowHandle main = nullptr, column = nullptr, paint = nullptr;
};

}  // namespace editortest
