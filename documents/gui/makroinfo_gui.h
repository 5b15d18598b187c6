// The window side of the macro information: the preview window class "ShowMakro".
//
//   ShowMakroWndProc   paints the object the information dialog shows, sizing the window to it
#pragma once

#include <cstdint>

#include "platform/gui/window.h"

long ShowMakroWndProc(platform::WindowHandle window, platform::Msg msg, uintptr_t w, intptr_t l);
