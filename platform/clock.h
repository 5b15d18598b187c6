// Clocks without a window system: a monotonic millisecond count and the local date and time.
// (The windowed program's replaceable tick count is TickCount in gui/window.h.)
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start; never goes back.
uint64_t MonotonicMilliseconds();

// The local date and time of day.
struct DateTime {
  int day = 1;     // of the month, 1 ... 31
  int month = 1;   // 1 ... 12
  int year = 1900; // full year
  int hour = 0;
  int minute = 0;
};
DateTime LocalDateTime();

}  // namespace platform
