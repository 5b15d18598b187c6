// The drawing window: shows part of the 2398 x 1606 drawing surface, scrolls over it and turns
// mouse input into editing operations by the active tool.
//
//   INIT_PAINTMOD           origin (0, 0), drag and line flags cleared
//   GIBBILDGROESSE          the client size
//   GIBBILDVERSCHIEBUNG     the origin (scroll position)
//   SETZEBILDVERSCHIEBUNG   sets the stored origin
#pragma once

#include <cstdint>

#include "platform/drawcontext.h"
#include "platform/msgbox.h"

struct PaintModState {
  int originX = 0, originY = 0;
  int clientWidth = 0, clientHeight = 0;
  int maxOriginX = 0, maxOriginY = 0;
  bool drag = false;
  bool line = false;
  platform::WindowHandle window = nullptr;
  // The window's own drawing context, kept from creation to destruction (and across
  // INIT_PAINTMOD, as the window is); its origin is always the scroll position, so the editor
  // draws in surface coordinates.
  platform::DrawContext hDC;
};

PaintModState& PaintMod();

void INIT_PAINTMOD();
void GIBBILDGROESSE(int& width, int& height);
void GIBBILDVERSCHIEBUNG(int& x, int& y);
void SETZEBILDVERSCHIEBUNG(int x, int y);

// The resize rule: stores the client size, the largest origins (never below 0) and pulls the
// origin back so the window never shows past the surface.
void PaintWndResized(int width, int height);
// The scroll rule: the step of a scroll request, clamped; returns the step actually taken.
int PaintWndScrollStep(bool vertical, int code, int thumb);
