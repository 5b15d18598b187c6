// Help: help texts of the host program by context.
//
//   HelpShow       ordinal 2: (owner, command, context) shows the help for a context; 0 when
//                  there is none for it
//   HelpText       the text of a context, empty when there is none
#pragma once

#include <cstdint>
#include <string>

#include "platform/msgbox.h"

int HelpShow(platform::WindowHandle owner, int command, uint32_t context);
std::string HelpText(uint32_t context);
