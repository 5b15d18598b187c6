// The window procedures of the drawing window ("pchild") and the tool column ("bchild").
#pragma once

#include <cstdint>

#include "platform/gui/window.h"

long PaintWndProc(platform::WindowHandle window, platform::Msg msg, uintptr_t w, intptr_t l);
long ButtonWndProc(platform::WindowHandle window, platform::Msg msg, uintptr_t w, intptr_t l);
// Prepares the drawing surfaces of the nine buttons (their pictures come with the button look).
void INITHMEMDC();
