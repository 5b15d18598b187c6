// A monotonic millisecond clock that tests can replace.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Milliseconds since an arbitrary start; never goes back.
uint64_t TickCount();
// The local date and time of day.
struct DateTime {
  int day = 1;     // of the month, 1 ... 31
  int month = 1;   // 1 ... 12
  int year = 1900; // full year
  int hour = 0;
  int minute = 0;
};
DateTime LocalDateTime();

// Replaces the clock (an empty function restores the real one).
void SetTickSource(std::function<uint64_t()> source);
// Waits until the clock has advanced by `ms`, handling nothing meanwhile; with a replaced clock
// it only reads the clock.
void WaitMilliseconds(unsigned ms);

}  // namespace platform
