// A monotonic millisecond clock that tests can replace.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Milliseconds since an arbitrary start; never goes back.
uint64_t TickCount();
// Replaces the clock (an empty function restores the real one).
void SetTickSource(std::function<uint64_t()> source);

}  // namespace platform
