// Info: information about a measured-value set.
//
//   InfoShowSet    ordinal 2: a box with the set's fields (label, origin, date, type, count,
//                  axes, ranges) owned by `owner`; the button that closed it
//   InfoSetText    the box's text
#pragma once

#include <string>

#include "platform/msgbox.h"
#include "valfile/valfile.h"

long InfoShowSet(platform::WindowHandle owner, const MEASUREDVALUESET* set);
std::string InfoSetText(const MEASUREDVALUESET& set);
