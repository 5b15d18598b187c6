// How the diagram libraries show that they are busy: the wait cursor while an operation runs,
// the arrow cursor again when it ends and before it shows a message box. The window layer is
// reached through a hook, set by the libraries built for a host (CHARTKIT.DLL, CHARTFILE.DLL);
// without it nothing is shown.
#pragma once

#include <functional>

namespace chartkit {

struct CursorHooks {
  std::function<void(bool wait)> show;  // true: the wait cursor; false: the arrow cursor again
};
void SetCursorHooks(CursorHooks hooks);

// The arrow cursor again if a WaitCursor shows the wait cursor (before a message box).
void ArrowCursor();

// The wait cursor for the lifetime of the object, unless it is shown already.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  bool mine_;
};

}  // namespace chartkit
