/*
 * Creates records marked as added. The copy functions share one template and return a detached
 * record, which the caller has to link or delete, while the two Create functions also append
 * theirs to the layout held by DataMod. Running out of memory becomes a null result at this level.
 */
#include "editor/create.h"

#include <new>

#include "editor/datamod.h"

namespace {
template <class T>
T* CopyRecord(const T* source) {
  if (!source) return nullptr;
  try {
    T* copy = new T(*source);
    // The copy constructor also took over the link, which would lead from the copy into the
    // source's list.
    copy->hNext = nullptr;
    copy->UndoState = UNDO_ADDED;
    return copy;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
}  // namespace

ModelStruct* KOPIEREMODELL(const ModelStruct* source) { return CopyRecord(source); }
MakroStruct* CopyMakro(const MakroStruct* source) { return CopyRecord(source); }
LineStruct* CopyLine(const LineStruct* source) { return CopyRecord(source); }
TextStruct* CopyText(const TextStruct* source) { return CopyRecord(source); }
MakroIOSymStruct* CopySymbol(const MakroIOSymStruct* source) { return CopyRecord(source); }

PinStruct* CreatePin(const PinStruct* source, bool newId) {
  uint16_t id = 0;
  if (!source || newId) {
    id = GetNewId();
    // The identifier is drawn before anything is allocated, so running out leaves nothing to undo.
    if (id == 0) return nullptr;
  }
  try {
    auto* p = new PinStruct{};
    if (source) {
      // Only info comes from the template; the other fields keep their defaults, unlike
      // CreateLine, which copies the whole record and then resets some fields.
      p->info = source->info;
      if (newId) p->info.ID = id;
    } else {
      p->info.ID = id;
      p->info.PinType = PIN_NODE;
    }
    p->UndoState = UNDO_ADDED;
    p->select = 0;
    Layout& l = DataMod().layout;
    AppendRecord(l.hPinFirst, l.hPinLast, p);
    return p;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

LineStruct* CreateLine(const LineStruct* source) {
  uint16_t id = GetNewId();
  if (id == 0) return nullptr;
  try {
    auto* ln = source ? new LineStruct(*source) : new LineStruct{};
    ln->info.ID = id;
    ln->UndoState = UNDO_ADDED;
    ln->select = 0;
    ln->HelpType = 0;
    Layout& l = DataMod().layout;
    AppendRecord(l.hLineFirst, l.hLineLast, ln);
    return ln;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
