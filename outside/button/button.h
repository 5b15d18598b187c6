// Button: the button bar of a host program. Each button carries a command; a click sends the
// command to the bar's parent window as a menu command would.
//
//   ButtonCreateBar     the bar, a child window of the host's frame, with its buttons
//   ButtonSetState      ordinal 7: a button enabled (256) or disabled (512)
//   ButtonIsEnabled     whether a button is enabled
#pragma once

#include <string>
#include <vector>

#include "platform/gui/window.h"

struct ButtonDesc {
  int command;
  std::string text;  // drawn on the button
};

constexpr int kButtonBarHeight = 28;
constexpr int kButtonStateEnabled = 256;
constexpr int kButtonStateDisabled = 512;

platform::WindowHandle ButtonCreateBar(platform::WindowHandle parent, int x, int y, int width,
                                       const std::vector<ButtonDesc>& buttons);
// Ordinal 7. Another state than 256 or 512 leaves the button as it is.
void ButtonSetState(platform::WindowHandle bar, int command, int state);
bool ButtonIsEnabled(platform::WindowHandle bar, int command);
