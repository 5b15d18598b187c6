// The window procedures of the diagram procedures: they only ask the window layer to repaint or
// move; the host paints (with Graph) when the repaint arrives.
#include "chartkit/chartkit.h"
#include "platform/gui/window.h"

extern "C" {

int DIAGRAM_UPDATEWND(void* window, const DiagramRecord* d) {
  if (!window || !d) return 0;
  platform::InvalidateRect(window, nullptr, chartkit::RepaintErases(*d));
  return 1;
}

int DIAGRAM_MOVEAXISWND(DiagramRecord* d, int16_t x, int16_t y, int16_t width, int16_t height) {
  if (!d || !d->axisWindow) return 0;
  platform::MoveWindow(d->axisWindow, x, y, width, height, true);
  return 1;
}

}  // extern "C"
