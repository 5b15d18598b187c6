// The window side of block insertion: dialog 300 as a real modeless window, the insert command
// posted through the message loop, the wait cursor.
//
//   FillModelManWindowHooks   fills the window side of the hooks (all but the menu flag, which the
//                             application's menu module gives)
#pragma once

#include "documents/modelman.h"

void FillModelManWindowHooks(ModelManHooks& hooks);
