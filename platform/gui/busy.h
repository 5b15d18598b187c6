// What long operations of the program need from the window system: timers that call back, a
// pass over the message queue that keeps the windows painted while the user's input waits, and
// the break key.
//
//   StartTimer / StopTimer    a repeating timer calling a function on the message loop
//   ProcessMessagesWhileBusy  handles what is waiting (paint, timers, boxes the operation shows)
//                             and drops the user's input to every other window meanwhile
//   WatchBreakKey             from now on Ctrl+Break anywhere, and Ctrl+C inside `window`, count
//                             as the break key (null stops watching)
//   TakeBreakKey              whether the break key was pressed since the last call
#pragma once

#include <functional>

#include "platform/msgbox.h"

namespace platform {

int StartTimer(unsigned milliseconds, std::function<void()> tick);
void StopTimer(int id);

void ProcessMessagesWhileBusy();

void WatchBreakKey(WindowHandle window);
bool TakeBreakKey();

}  // namespace platform
