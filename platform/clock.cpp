/*
 * Tick reads go through one replaceable function, while the monotonic count reads the steady clock
 * directly. Waiting follows the tick count, so the source that is set decides when a wait ends.
 */
#include "platform/clock.h"

#include <time.h>

#include <chrono>
#include <thread>

namespace platform {

namespace {
std::function<uint64_t()> g_source;
}  // namespace

uint64_t MonotonicMilliseconds() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

uint64_t TickCount() { return g_source ? g_source() : MonotonicMilliseconds(); }

void SetTickSource(std::function<uint64_t()> source) { g_source = std::move(source); }

void WaitMilliseconds(unsigned ms) {
  const uint64_t start = TickCount();
  // The unsigned difference stays right even if the count wraps. A replaced source is polled
  // without sleeping and must advance, or the loop does not end.
  while (TickCount() - start < ms)
    if (!g_source) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

DateTime LocalDateTime() {
  DateTime d;
  time_t now = ::time(nullptr);
  struct tm parts;
  // If the conversion fails, the defaults of DateTime stay. tm_mon counts from 0 and tm_year from
  // 1900, hence the additions.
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
