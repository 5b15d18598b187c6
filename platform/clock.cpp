#include "platform/clock.h"

#include <chrono>

namespace platform {

namespace {
std::function<uint64_t()> g_source;
}  // namespace

uint64_t TickCount() {
  if (g_source) return g_source();
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

void SetTickSource(std::function<uint64_t()> source) { g_source = std::move(source); }

}  // namespace platform
