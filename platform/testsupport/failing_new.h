// Include in exactly one file of a test program: it replaces the global operator new so that a
// test can make the n-th allocation from now fail with std::bad_alloc.
#pragma once

#include <cstdlib>
#include <new>

namespace failing_new {
inline long allocationsLeft = -1;  // -1: never fail; 0: the next allocation fails
inline bool failed = false;        // an allocation was refused since the flag was cleared
// false: only that one allocation fails, the ones after it succeed again (as when the one that
// failed was a large one), so code that reports the failure can be exercised.
inline bool sticky = true;

inline void* Allocate(std::size_t n) {
  if (allocationsLeft == 0) {
    failed = true;
    if (!sticky) allocationsLeft = -1;
    throw std::bad_alloc();
  }
  if (allocationsLeft > 0) --allocationsLeft;
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace failing_new

void* operator new(std::size_t n) { return failing_new::Allocate(n); }
void* operator new[](std::size_t n) { return failing_new::Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
