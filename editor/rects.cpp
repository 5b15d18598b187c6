/*
 * Rectangle tests with exclusive right and bottom edges, and a constructor that narrows to 16
 * bits.
 */
#include "editor/rects.h"

#include <algorithm>

bool RectContains(const Rect16& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }
// Touching is not overlapping: 0 to 10 and 10 to 20 give 10 < 10, false.
bool RectsIntersect(const Rect16& a, const Rect16& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}
bool RectEmpty(const Rect16& r) { return r.right <= r.left || r.bottom <= r.top; }
Rect16 MakeRect(int left, int top, int right, int bottom) {
  return Rect16{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
                static_cast<int16_t>(bottom)};
}
