// Mouse capture, cursor confinement and the help cursor.
#include "platform/gui/window_internal.h"

namespace platform {

using namespace windowing;

// Drops any earlier capture first; null only releases. The client area, where there is one, takes
// the mouse in place of the window, and a target not yet visible is remembered without a grab.
void SetCapture(WindowHandle window) {
  if (g_layer.capture) g_layer.capture->releaseMouse();
  g_layer.capture = nullptr;
  auto* w = static_cast<QWidget*>(window);
  if (!w) return;
  QWidget* target = ClientOf(window);
  if (!target) target = w;
  g_layer.capture = target;
  if (target->isVisible()) target->grabMouse();
}

void ReleaseCapture() {
  if (g_layer.capture) g_layer.capture->releaseMouse();
  g_layer.capture = nullptr;
}

WindowHandle GetCapture() {
  if (!g_layer.capture) return nullptr;
  QWidget* w = g_layer.capture.data();
  // Reports the window around the client area, since SetCapture may have swapped one for the
  // other.
  if (dynamic_cast<ClientArea*>(w)) return w->parentWidget();
  return w;
}

void ClipCursor(const int* r) {
  g_layer.clipped = r != nullptr;
  for (int i = 0; i < 4; ++i) g_layer.clip[i] = r ? r[i] : 0;
}

bool GetClipCursor(int* r) {
  if (r)
    for (int i = 0; i < 4; ++i) r[i] = g_layer.clip[i];
  return g_layer.clipped;
}

void ShowHelpCursor(bool on) {
  // Override cursors stack in Qt, so a repeated call must not push or pop a second time.
  if (on == g_layer.helpCursor || !qApp) return;
  g_layer.helpCursor = on;
  if (on) QApplication::setOverrideCursor(Qt::WhatsThisCursor);
  else QApplication::restoreOverrideCursor();
}

bool HelpCursorShown() { return g_layer.helpCursor; }

}  // namespace platform
