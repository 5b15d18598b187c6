#include "editor/linedraw.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "editor/bmpman.h"
#include "editor/create.h"
#include "editor/datamod.h"
#include "editor/editmod.h"
#include "editor/editops.h"
#include "editor/insert.h"

namespace {

Layout& L() { return DataMod().layout; }

// What the first click found, kept for the second.
struct LineDrawState {
  bool canTake = false;   // the start may receive the line
  bool canEmit = false;   // the line may leave the start
  bool isNewNode = false; // the start is a node made in free space
  bool splits = false;    // the start is a node that split a line
  bool noMemory = false;  // the last click failed for want of memory or identifiers
  Rect16 startRect;       // the start object, for repainting
  int rubberDir = -1;     // direction of the rubber line on the screen, -1 none
};
LineDrawState g_ld;

Rect16 Union(const Rect16& a, const Rect16& b) {
  if (RectEmpty(a)) return b;
  if (RectEmpty(b)) return a;
  return MakeRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                  std::max(a.bottom, b.bottom));
}

// A point that lies in a block, macro, text or symbol.
bool InObject(int x, int y) { return SCHNITTMENGE(0, MakeRect(x, y, x + 1, y + 1)) != 0; }

PinStruct* CommittedPinAt(int x, int y) {
  for (PinStruct* p = L().hPinFirst; p; p = p->hNext)
    if (p->UndoState == UNDO_COMMITTED && RectContains(p->info.place, x, y)) return p;
  return nullptr;
}

int FreeLeavingSlot(const PinStruct* p) {
  if (p->info.PinType == PIN_INPUT) return 0;
  for (int k = 1; k <= 3; ++k)
    if (!PinLineOut(p, k)) return k;
  return 0;
}

// An input pin takes one line and emits none, an output pin emits up to three and takes none, a
// node takes one and emits up to three.
void Abilities(const PinStruct* p, bool& take, bool& emit) {
  take = p->info.PinType != PIN_OUTPUT && !PinLineIn(p);
  emit = FreeLeavingSlot(p) != 0;
}

// Null and the memory flag when a record cannot be made.
template <class T>
T* Made(T* rec) {
  if (!rec) g_ld.noMemory = true;
  return rec;
}

// Replaces a committed pin by an added copy with its identifier that takes over its lines and
// its owner; the old pin stays removed with its links, for undo.
PinStruct* TakeOver(PinStruct* old) {
  PinStruct* copy = Made(CreatePin(old, false));
  if (!copy) return nullptr;
  if (LineStruct* in = PinLineIn(old)) in->info.hEndPin = copy;
  for (int k = 1; k <= 3; ++k)
    if (LineStruct* out = PinLineOut(old, k)) out->info.hStartPin = copy;
  RepointOwner(old, copy);
  old->UndoState = UNDO_REMOVED;
  return copy;
}

PinStruct* NewNode(int x, int y) {
  PinStruct* n = Made(CreatePin(nullptr, true));
  if (n) n->info.place = MakeRect(x - 4, y - 4, x + 5, y + 5);
  return n;
}

Rect16 NodeRect(int x, int y) { return MakeRect(x - 4, y - 4, x + 5, y + 5); }

// The one line that is not removed under the point; `count` how many there are.
LineStruct* LineAt(int x, int y, int& count) {
  LineStruct* found = nullptr;
  count = 0;
  for (LineStruct* ln = L().hLineFirst; ln; ln = ln->hNext)
    if (ln->UndoState != UNDO_REMOVED && RectContains(ln->info.place, x, y)) {
      found = ln;
      ++count;
    }
  return found;
}

bool Horizontal(uint8_t direction) { return direction == DIR_LEFT || direction == DIR_RIGHT; }

// Splits a line at a grid point into two lines that meet at a new node, which then emits the
// second part and can emit one more. Null when refused (`rect` unchanged) or memory ran out.
PinStruct* SplitLine(LineStruct* ln, int x, int y, Rect16& rect) {
  PinStruct* s0 = ln->info.hStartPin;
  PinStruct* e0 = ln->info.hEndPin;
  if (!s0 || !e0 || s0->UndoState != UNDO_COMMITTED || e0->UndoState != UNDO_COMMITTED) return nullptr;
  // The node's rectangle cuts the band: [start, point - 4) and [point + 5, end) along its axis.
  const Rect16 p = ln->info.place;
  Rect16 low = p, high = p;
  if (Horizontal(ln->info.direction)) {
    low.right = static_cast<int16_t>(x - 4);
    high.left = static_cast<int16_t>(x + 5);
  } else {
    low.bottom = static_cast<int16_t>(y - 4);
    high.top = static_cast<int16_t>(y + 5);
  }
  if (RectEmpty(low) || RectEmpty(high)) return nullptr;
  const bool forward = ln->info.direction == DIR_RIGHT || ln->info.direction == DIR_DOWN;
  const Rect16 first = forward ? low : high, second = forward ? high : low;

  PinStruct* sc = TakeOver(s0);
  if (!sc) return nullptr;
  PinStruct* ec = TakeOver(e0);
  if (!ec) return nullptr;
  PinStruct* node = NewNode(x, y);
  if (!node) return nullptr;
  LineStruct* a = Made(CreateLine(ln));
  if (!a) return nullptr;
  LineStruct* b = Made(CreateLine(ln));
  if (!b) return nullptr;
  a->info.place = first;
  a->info.hStartPin = sc;
  a->info.hEndPin = node;
  b->info.place = second;
  b->info.hStartPin = node;
  b->info.hEndPin = ec;
  for (int k = 1; k <= 3; ++k)
    if (PinLineOut(sc, k) == ln) SetLineOut(sc, k, a);
  SetLineIn(ec, b);
  node->info.hIn = a;
  node->info.hOut = b;
  // The old line keeps the old pins: it is the version an undo brings back.
  ln->UndoState = UNDO_REMOVED;
  ln->info.hStartPin = s0;
  ln->info.hEndPin = e0;
  rect = Union(p, node->info.place);
  return node;
}

// The band of a line from the leaving pin to the entering pin through the point on its axis.
Rect16 Band(const Rect16& from, const Rect16& to, int x, int y, uint8_t& direction) {
  if (from.top < to.top && from.bottom < to.bottom) {
    direction = DIR_DOWN;
    return MakeRect(x - 4, from.bottom, x + 5, to.top);
  }
  if (from.top > to.top && from.bottom > to.bottom) {
    direction = DIR_UP;
    return MakeRect(x - 4, to.bottom, x + 5, from.top);
  }
  if (from.left < to.left && from.right < to.right) {
    direction = DIR_RIGHT;
    return MakeRect(from.right, y - 4, to.left, y + 5);
  }
  direction = DIR_LEFT;
  return MakeRect(to.right, y - 4, from.left, y + 5);
}

// The end point of a line: the grid point nearest to the mouse on the horizontal or vertical
// through the anchor, whichever is farther off (a tie is horizontal).
void EndPoint(int x, int y, int& ex, int& ey) {
  const EditModState& e = EditMod();
  int sx = SnapToGrid(x), sy = SnapToGrid(y);
  if (std::abs(sx - e.anchorX) >= std::abs(sy - e.anchorY)) {
    ex = sx;
    ey = e.anchorY;
  } else {
    ex = e.anchorX;
    ey = sy;
  }
}

void RollBack() {
  EditModState& e = EditMod();
  if (g_ld.noMemory) ShowEditorMessage(MSG_OUT_OF_MEMORY);
  STATUSWIDERRUFEN(1, e.keep);
  STATUSAKTUALISIEREN(0, e.keep);
  e.lineStartPin = nullptr;
  e.lineInCreation = nullptr;
}

void ReleaseMouse() {
  SetCapture(false);
  SetConfine(false);
}

// The rubber line's segment: from 4 pixels beyond the anchor to 4 before the end point.
bool RubberSegment(int ex, int ey, int& x1, int& y1, int& x2, int& y2, int& dir) {
  const EditModState& e = EditMod();
  int ax = e.anchorX, ay = e.anchorY;
  x1 = x2 = ax;
  y1 = y2 = ay;
  if (ey == ay) {
    if (std::abs(ex - ax) <= 8) return false;
    int s = ex > ax ? 1 : -1;
    x1 = ax + 4 * s;
    x2 = ex - 4 * s;
    dir = s > 0 ? DIR_RIGHT : DIR_LEFT;
  } else {
    if (std::abs(ey - ay) <= 8) return false;
    int s = ey > ay ? 1 : -1;
    y1 = ay + 4 * s;
    y2 = ey - 4 * s;
    dir = s > 0 ? DIR_DOWN : DIR_UP;
  }
  return true;
}

// The screen pixels a segment drawn with the 3-pixel line pen may touch.
Rect16 SegmentRect(int x1, int y1, int x2, int y2) {
  return MakeRect(std::min(x1, x2) - 2, std::min(y1, y2) - 2, std::max(x1, x2) + 3, std::max(y1, y2) + 3);
}

// The part of `old` that `now` no longer covers, for two segments from the same start in the
// same direction (one interval along the axis).
Rect16 Uncovered(const Rect16& old, const Rect16& now, int dir) {
  Rect16 r = old;
  switch (dir) {
    case DIR_RIGHT: r.left = std::max(old.left, now.right); break;
    case DIR_LEFT: r.right = std::min(old.right, now.left); break;
    case DIR_DOWN: r.top = std::max(old.top, now.bottom); break;
    default: r.bottom = std::min(old.bottom, now.top); break;
  }
  return r;
}

}  // namespace

void ERSTERPUNKTANGEKLICKT(int x, int y, Rect16& rect, int& ok) {
  EditModState& e = EditMod();
  g_ld = LineDrawState{};
  e.lineStartPin = nullptr;
  e.lineInCreation = nullptr;
  ok = 0;
  if (InObject(x, y)) return;
  if (PinStruct* p = CommittedPinAt(x, y)) {
    bool take = false, emit = false;
    Abilities(p, take, emit);
    // A pin that can do neither is full; nothing may be put on top of it.
    if (!take && !emit) return;
    PinStruct* copy = TakeOver(p);
    if (!copy) return;
    g_ld.canTake = take;
    g_ld.canEmit = emit;
    e.lineStartPin = copy;
    rect = copy->info.place;
  } else {
    int count = 0;
    LineStruct* ln = LineAt(x, y, count);
    if (count >= 2) return;  // a crossing is no place to branch
    if (count == 1) {
      PinStruct* node = SplitLine(ln, x, y, rect);
      if (!node) return;
      g_ld.canEmit = true;
      g_ld.splits = true;
      e.lineStartPin = node;
    } else {
      if (SCHNITTMENGE(1, NodeRect(x, y))) return;
      PinStruct* node = NewNode(x, y);
      if (!node) return;
      g_ld.canTake = g_ld.canEmit = true;
      g_ld.isNewNode = true;
      e.lineStartPin = node;
      rect = node->info.place;
    }
  }
  ok = 1;
}

void ZWEITERPUNKTANGEKLICKT(int x, int y, Rect16& rect, Rect16& lineRect, int& ok) {
  EditModState& e = EditMod();
  ok = 0;
  PinStruct* start = e.lineStartPin;
  if (!start || RectContains(start->info.place, x, y)) return;
  PinStruct* from = nullptr;
  PinStruct* to = nullptr;
  if (PinStruct* p = CommittedPinAt(x, y)) {
    bool take = false, emit = false;
    Abilities(p, take, emit);
    const bool forward = g_ld.canEmit && take, backward = g_ld.canTake && emit;
    if (!forward && !backward) return;
    PinStruct* copy = TakeOver(p);
    if (!copy) return;
    from = forward ? start : copy;
    to = forward ? copy : start;
    rect = copy->info.place;
  } else {
    int count = 0;
    LineStruct* ln = LineAt(x, y, count);
    if (count >= 1) {
      // The node that splits this line can only emit, so the start must take.
      if (g_ld.splits || count >= 2 || !g_ld.canTake) return;
      PinStruct* node = SplitLine(ln, x, y, rect);
      if (!node) return;
      from = node;
      to = start;
    } else {
      // A line between two new free nodes would connect nothing.
      if (InObject(x, y) || g_ld.isNewNode || SCHNITTMENGE(1, NodeRect(x, y))) return;
      if (!g_ld.canEmit && !g_ld.canTake) return;
      PinStruct* node = NewNode(x, y);
      if (!node) return;
      from = g_ld.canEmit ? start : node;
      to = g_ld.canEmit ? node : start;
      rect = node->info.place;
    }
  }
  const int slot = FreeLeavingSlot(from);
  if (slot == 0 || PinLineIn(to) || to->info.PinType == PIN_OUTPUT) return;
  uint8_t direction = DIR_RIGHT;
  const Rect16 band = Band(from->info.place, to->info.place, x, y, direction);
  if (RectEmpty(band)) return;
  LineStruct* line = Made(CreateLine(nullptr));
  if (!line) return;
  line->info.place = band;
  line->info.direction = direction;
  line->info.hStartPin = from;
  line->info.hEndPin = to;
  e.lineInCreation = line;
  SetLineIn(to, line);
  SetLineOut(from, slot, line);
  if (SCHNITTMENGE(1, band)) return;
  lineRect = band;
  ok = 1;
}

int LINIEZIEHEN(int x, int y) {
  EditModState& e = EditMod();
  if (e.waitFirstPoint) {
    e.lastRect = Rect16{};
    STATUSAKTUALISIEREN(0, e.keep);
    e.keep = false;
    e.insertPending = false;
    EnableCommand(CMD_UNDO, false);
    BEWEGELINIE(x, y, 1);
    e.anchorX = SnapToGrid(x);
    e.anchorY = SnapToGrid(y);
    // Nothing is selected: a reset before the end point undoes the started line.
    e.startRect = e.selRect = Rect16{};
    Rect16 rect;
    int ok = 0;
    try {
      ERSTERPUNKTANGEKLICKT(e.anchorX, e.anchorY, rect, ok);
    } catch (const std::bad_alloc&) {
      g_ld.noMemory = true;
      ok = 0;
    }
    if (ok) {
      RepaintSurface(&rect, true);
      g_ld.startRect = e.lineStartRect = rect;
      e.waitFirstPoint = false;
      SetConfine(true);
      SetCapture(true);
      return 1;
    }
    RollBack();
    ReleaseMouse();
    return 0;
  }

  e.waitFirstPoint = true;
  e.lineStartRect = Rect16{};
  int ex = 0, ey = 0;
  EndPoint(x, y, ex, ey);
  if (!RectEmpty(e.rubberRect)) RepaintSurface(&e.rubberRect, true);
  e.rubberRect = Rect16{};
  if (ex == e.anchorX && ey == e.anchorY) {
    g_ld.noMemory = false;
    RollBack();
    RepaintSurface(&g_ld.startRect, true);
  } else {
    Rect16 rect, lineRect;
    int ok = 0;
    g_ld.noMemory = false;
    try {
      ZWEITERPUNKTANGEKLICKT(ex, ey, rect, lineRect, ok);
    } catch (const std::bad_alloc&) {
      g_ld.noMemory = true;
      ok = 0;
    }
    const Rect16 touched = Union(Union(g_ld.startRect, rect), lineRect);
    if (ok) {
      EnableCommand(CMD_UNDO, true);
      e.modified = true;
      if (EditorHooksInUse().setChangeC) EditorHooksInUse().setChangeC(1);
      // The area the undo repaints.
      e.startRect = touched;
      e.lineInCreation = nullptr;
      e.lineStartPin = nullptr;
    } else {
      RollBack();
    }
    RepaintSurface(&touched, true);
  }
  ReleaseMouse();
  return 0;
}

void BEWEGELINIE(int x, int y, int arm) {
  EditModState& e = EditMod();
  if (arm) {
    e.rubberRect = Rect16{};
    g_ld.rubberDir = -1;
    return;
  }
  if (e.waitFirstPoint || !e.lineStartPin) return;
  int ex = 0, ey = 0;
  EndPoint(x, y, ex, ey);
  if (ex < 0 || ey < 0 || ex >= SURFACE_WIDTH || ey >= SURFACE_HEIGHT) return;
  int x1, y1, x2, y2, dir = -1;
  bool drawn = RubberSegment(ex, ey, x1, y1, x2, y2, dir);
  Rect16 now = drawn ? SegmentRect(x1, y1, x2, y2) : Rect16{};
  if (!RectEmpty(e.rubberRect)) {
    Rect16 gone = (drawn && dir == g_ld.rubberDir) ? Uncovered(e.rubberRect, now, dir) : e.rubberRect;
    if (!RectEmpty(gone)) {
      RepaintSurface(&gone, true);
      UpdateSurface();
    }
  }
  e.rubberRect = now;
  g_ld.rubberDir = drawn ? dir : -1;
  if (!drawn) return;
  platform::DrawContext* dc = e.view.screen ? e.view.screen() : nullptr;
  if (!dc) return;
  platform::Pen old = dc->selectPen(BmpMan().linePen);
  dc->line(x1, y1, x2, y2);
  dc->selectPen(old);
  if (e.view.shown) e.view.shown(now);
}

void InstallLineTool() {
  LineToolHooks hooks;
  hooks.click = LINIEZIEHEN;
  hooks.move = BEWEGELINIE;
  SetLineToolHooks(hooks);
}
