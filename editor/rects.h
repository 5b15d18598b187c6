// Rectangles of the drawing surface (right and bottom exclusive).
#pragma once

#include "editor/records.h"

bool RectContains(const Rect16& r, int x, int y);
bool RectsIntersect(const Rect16& a, const Rect16& b);
bool RectEmpty(const Rect16& r);
Rect16 MakeRect(int left, int top, int right, int bottom);
