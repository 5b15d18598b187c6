// The clocks: a monotonic millisecond count and the local date and time, for the core and the
// windows alike. The tick count can be replaced by tests; the monotonic count is always real.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Milliseconds since an arbitrary start; never goes back.
uint64_t MonotonicMilliseconds();
// The millisecond tick count: the monotonic count unless a test replaced it.
uint64_t TickCount();
// Replaces the tick count (an empty function restores the real one).
void SetTickSource(std::function<uint64_t()> source);
// Waits until the tick count has advanced by `ms`, handling nothing meanwhile; with a replaced
// clock it only reads the clock.
void WaitMilliseconds(unsigned ms);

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
