/*
 * Keeps one shared flag and hook: a WaitCursor that finds the flag clear sets it and owns the
 * reset, nested ones do nothing, and an early ArrowCursor leaves the owner's destructor nothing to
 * undo.
 */
#include "chartkit/cursor.h"

#include <utility>

namespace chartkit {

namespace {

struct CursorState {
  CursorHooks hooks;
  bool waiting = false;
};
// Constructed on first use, so a hook can be set even from another file's static constructor.
CursorState& State() {
  static CursorState state;
  return state;
}

}  // namespace

void SetCursorHooks(CursorHooks hooks) { State().hooks = std::move(hooks); }

void ArrowCursor() {
  CursorState& s = State();
  if (!s.waiting) return;
  s.waiting = false;
  if (s.hooks.show) s.hooks.show(false);
}

WaitCursor::WaitCursor() : mine_(!State().waiting) {
  if (!mine_) return;
  CursorState& s = State();
  s.waiting = true;
  if (s.hooks.show) s.hooks.show(true);
}

WaitCursor::~WaitCursor() {
  if (mine_) ArrowCursor();
}

}  // namespace chartkit
