#include "platform/clock.h"

#include <time.h>

#include <chrono>

namespace platform {

uint64_t MonotonicMilliseconds() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

DateTime LocalDateTime() {
  DateTime d;
  time_t now = ::time(nullptr);
  struct tm parts;
  if (::localtime_r(&now, &parts)) {
    d.day = parts.tm_mday;
    d.month = parts.tm_mon + 1;
    d.year = parts.tm_year + 1900;
    d.hour = parts.tm_hour;
    d.minute = parts.tm_min;
  }
  return d;
}
}  // namespace platform
