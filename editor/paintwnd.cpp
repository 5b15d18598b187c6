/*
 * Keeps the scroll state of the drawing window in one shared PaintModState. Resizing derives the
 * largest origins from the client size, and both scrolling and setting the origin clamp against
 * them, so the size has to be stored before either is used. Nothing is repainted here;
 * PaintWndScrollStep returns the distance moved so that its caller can act on it.
 */
#include "editor/paintwnd.h"

#include <algorithm>

#include "editor/records.h"

namespace {
PaintModState g_paint;
}

PaintModState& PaintMod() { return g_paint; }

void INIT_PAINTMOD() {
  platform::WindowHandle window = g_paint.window;
  platform::DrawContext hDC = g_paint.hDC;
  int w = g_paint.clientWidth, h = g_paint.clientHeight;
  // Resets the drag and line flags and the origin in one go; window, context and client size are
  // saved above and put back.
  g_paint = PaintModState{};
  g_paint.window = window;
  g_paint.hDC = hDC;
  g_paint.clientWidth = w;
  g_paint.clientHeight = h;
  g_paint.maxOriginX = std::max(0, SURFACE_WIDTH - w);
  g_paint.maxOriginY = std::max(0, SURFACE_HEIGHT - h);
}

void GIBBILDGROESSE(int& width, int& height) {
  width = g_paint.clientWidth;
  height = g_paint.clientHeight;
}

void GIBBILDVERSCHIEBUNG(int& x, int& y) {
  x = g_paint.originX;
  y = g_paint.originY;
}

void SETZEBILDVERSCHIEBUNG(int x, int y) {
  g_paint.originX = std::clamp(x, 0, g_paint.maxOriginX);
  g_paint.originY = std::clamp(y, 0, g_paint.maxOriginY);
}

void PaintWndResized(int width, int height) {
  g_paint.clientWidth = width;
  g_paint.clientHeight = height;
  // A window larger than the surface cannot scroll at all; the origin never goes negative.
  g_paint.maxOriginX = std::max(0, SURFACE_WIDTH - width);
  g_paint.maxOriginY = std::max(0, SURFACE_HEIGHT - height);
  // With width 800 the largest origin is 1598, so an origin of 1700 is pulled back to 1598.
  if (width + g_paint.originX > SURFACE_WIDTH) g_paint.originX = g_paint.maxOriginX;
  if (height + g_paint.originY > SURFACE_HEIGHT) g_paint.originY = g_paint.maxOriginY;
}

int PaintWndScrollStep(bool vertical, int code, int thumb) {
  enum { LINEUP = 0, LINEDOWN = 1, PAGEUP = 2, PAGEDOWN = 3, THUMBPOSITION = 4 };
  int& origin = vertical ? g_paint.originY : g_paint.originX;
  int page = vertical ? g_paint.clientHeight : g_paint.clientWidth;
  int largest = vertical ? g_paint.maxOriginY : g_paint.maxOriginX;
  int d = 0;
  switch (code) {
    case LINEUP: d = -11; break;
    case LINEDOWN: d = 11; break;
    case PAGEUP: d = -page; break;
    case PAGEDOWN: d = page; break;
    case THUMBPOSITION: d = thumb - origin; break;
    default: d = 0; break;
  }
  // The step is recomputed after clamping: from origin 5, LINEUP asks for -11 but returns -5.
  int next = std::clamp(origin + d, 0, largest);
  d = next - origin;
  origin = next;
  return d;
}
