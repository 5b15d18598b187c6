// Checks shared by the editing tests: the live drawing as text, the soundness of its links, and
// where the connection ring of a pin lies.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "editor/tests/canvas_support.h"

namespace canvas {

// The live drawing as text, links by identifier, in list order: equal texts are equal drawings.
inline std::string Live() {
  std::ostringstream o;
  auto rect = [&o](const Rect16& r) { o << r.left << "," << r.top << "," << r.right << "," << r.bottom; };
  // Reads its target as a line, so it may be given just those links that lead to lines. Null
  // becomes 0.
  auto id = [](const void* l) { return l ? static_cast<const LineStruct*>(l)->info.ID : 0; };
  for (const PinStruct* p = L().hPinFirst; p; p = p->hNext) {
    // Removed versions stay linked while an edit can be undone. Skipping them makes the text after
    // an undo equal to the one before the edit.
    if (p->UndoState == UNDO_REMOVED) continue;
    o << "P" << p->info.ID << " t" << int(p->info.PinType) << " ";
    rect(p->info.place);
    // An output's hIn and an input's hOut name the owner, which id would misread as a line, so 0
    // is printed instead.
    o << " in" << (p->info.PinType == PIN_OUTPUT ? 0 : id(p->info.hIn));
    o << " out" << (p->info.PinType == PIN_INPUT ? 0 : id(p->info.hOut)) << "," << id(p->info.hLineOut2) << ","
      << id(p->info.hLineOut3) << "\n";
  }
  for (const ModelStruct* m = L().hModelFirst; m; m = m->hNext) {
    if (m->UndoState == UNDO_REMOVED) continue;
    o << "B" << m->info.ID << " ";
    rect(m->info.place);
    for (const PinInfo& pi : m->hModelPins) o << " " << (pi.hPin ? pi.hPin->info.ID : 0);
    o << "\n";
  }
  for (const LineStruct* l = L().hLineFirst; l; l = l->hNext) {
    if (l->UndoState == UNDO_REMOVED) continue;
    o << "L" << l->info.ID << " d" << int(l->info.direction) << " ";
    rect(l->info.place);
    o << " " << l->info.hStartPin->info.ID << ">" << l->info.hEndPin->info.ID << "\n";
  }
  for (const MakroIOSymStruct* s = L().hMakroIOSymFirst; s; s = s->hNext)
    if (s->UndoState != UNDO_REMOVED) o << "S" << s->info.ID << " nr" << int(s->info.SymbolNr) << "\n";
  for (const TextStruct* t = L().hTextFirst; t; t = t->hNext)
    if (t->UndoState != UNDO_REMOVED) o << "T" << t->text() << "\n";
  return o.str();
}

// Compares addresses and never dereferences rec, so null or a record that is not linked simply
// gives false.
template <class T>
bool IsLive(T* first, const void* rec) {
  for (T* r = first; r; r = r->hNext)
    if (r == rec) return r->UndoState != UNDO_REMOVED;
  return false;
}

// Every reference of the live drawing names a live record, and both ends of each link agree.
inline void ExpectSound() {
  for (const LineStruct* l = L().hLineFirst; l; l = l->hNext) {
    if (l->UndoState == UNDO_REMOVED) continue;
    // A failed ASSERT leaves this function before a dead pin is dereferenced below, but the
    // calling test runs on.
    ASSERT_TRUE(IsLive(L().hPinFirst, l->info.hStartPin)) << l->info.ID;
    ASSERT_TRUE(IsLive(L().hPinFirst, l->info.hEndPin)) << l->info.ID;
    int slots = 0;
    // The line must fill exactly one of the three output slots of its start pin: 0 means the pin
    // does not know it, 2 that it is entered twice.
    for (int k = 1; k <= 3; ++k) slots += PinLineOut(l->info.hStartPin, k) == l;
    EXPECT_EQ(slots, 1) << l->info.ID;
    EXPECT_EQ(PinLineIn(l->info.hEndPin), l) << l->info.ID;
  }
  for (const PinStruct* p = L().hPinFirst; p; p = p->hNext) {
    if (p->UndoState == UNDO_REMOVED) continue;
    // The opposite direction finds what the loop over the lines cannot: a pin that still names a
    // removed line, or a line that ends elsewhere.
    if (LineStruct* in = PinLineIn(p)) {
      EXPECT_TRUE(IsLive(L().hLineFirst, in) && in->info.hEndPin == p) << p->info.ID;
    }
    for (int k = 1; k <= 3; ++k) {
      if (LineStruct* out = PinLineOut(p, k)) {
        EXPECT_TRUE(IsLive(L().hLineFirst, out) && out->info.hStartPin == p) << p->info.ID;
      }
    }
  }
  for (const ModelStruct* m = L().hModelFirst; m; m = m->hNext) {
    if (m->UndoState == UNDO_REMOVED) continue;
    for (const PinInfo& pi : m->hModelPins) {
      ASSERT_TRUE(IsLive(L().hPinFirst, pi.hPin));
      EXPECT_EQ(PinOwner(pi.hPin), m);
    }
  }
  for (const MakroIOSymStruct* s = L().hMakroIOSymFirst; s; s = s->hNext) {
    if (s->UndoState == UNDO_REMOVED) continue;
    ASSERT_TRUE(IsLive(L().hPinFirst, s->info.hPin));
    EXPECT_EQ(PinOwner(s->info.hPin), s);
  }
}

// The connection ring of a pin or node: where its grid point lies.
inline void Ring(const PinStruct* p, int& x, int& y) {
  const Rect16& r = p->info.place;
  x = r.left + 4;
  y = r.top + 4;
  // The ring sits at the outer end of the pin. A pin on the right side with its left edge at 26
  // has it at 38; nodes ignore PinSide.
  if (p->info.PinType != PIN_NODE && p->info.PinSide == SIDE_RIGHT) x = r.left + 12;
  if (p->info.PinType != PIN_NODE && p->info.PinSide == SIDE_BOTTOM) y = r.top + 14;
}

// Records are appended, so right after an insertion this is the newest one. Removed records count
// too, and an empty list gives null.
template <class T>
T* Last(T* first) {
  T* last = nullptr;
  for (T* r = first; r; r = r->hNext) last = r;
  return last;
}

}  // namespace canvas
