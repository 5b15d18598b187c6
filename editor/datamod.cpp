/*
 * Holds the open drawing in one module-wide state: the record lists, the selection, the identifier
 * counter and facts about macros and symbols. Queries read the selection or walk the lists, where
 * records marked as removed can still be present. SETLAYOUT replaces the lists but not the counter
 * and facts, so RecomputeLayoutFacts has to follow before GetNewId or SYMBOLMAKROVORHANDEN is used
 * on a new layout.
 */
#include "editor/datamod.h"

#include <vector>

namespace {
DataModState g_datamod;
DataModHooks g_hooks;  // kept across INIT_DATAMOD

template <class T>
void FreeList(T*& first, T*& last) {
  for (T* r = first; r;) {
    // The link is read before the record that holds it is deleted.
    T* next = r->hNext;
    delete r;
    r = next;
  }
  first = last = nullptr;
}

template <class T>
T* FindById(T* first, uint16_t id) {
  // Copies from create.cpp keep their source's identifier, so a removed record and its replacement
  // can share one. The undo state picks the live record.
  for (T* r = first; r; r = r->hNext)
    if (r->info.ID == id && r->UndoState != UNDO_REMOVED) return r;
  return nullptr;
}
}  // namespace

DataModState& DataMod() { return g_datamod; }

void SetDataModHooks(const DataModHooks& hooks) { g_hooks = hooks; }
const DataModHooks& DataModHooksInUse() { return g_hooks; }

// Assigns a fresh state without calling FREELAYOUT, so a caller that still owns the listed records
// frees them first.
void INIT_DATAMOD() { g_datamod = DataModState{}; }

void GETLAYOUT(Layout& out) {
  // Runs before the copy so that the caller receives the layout as the hook leaves it;
  // GETONLYLAYOUTDAT copies without this step.
  if (g_hooks.endEditOperation) g_hooks.endEditOperation();
  out = g_datamod.layout;
}

void GETONLYLAYOUTDAT(Layout& out) { out = g_datamod.layout; }

void SETLAYOUT(const Layout& layout) {
  g_datamod.layout = layout;
  // The selection points at records of the previous layout and must not outlive the change.
  g_datamod.selected = SelectedRefs{};
}

int GETSELECTEDOBJECT(uint8_t& kind, void*& ref) {
  const SelectedRefs& s = g_datamod.selected;
  struct Candidate {
    uint8_t kind;
    void* ref;
  } order[] = {{KIND_MAKRO, s.makro}, {KIND_MODEL, s.model}, {KIND_MAKROIOSYM, s.symbol},
               {KIND_LINE, s.line},   {KIND_TEXT, s.text}};
  // The array order is the priority: with both a macro and a line selected, the macro is reported.
  for (const Candidate& c : order) {
    if (c.ref) {
      kind = c.kind;
      ref = c.ref;
      return 1;
    }
  }
  kind = KIND_NONE;
  ref = nullptr;
  return 0;
}

uint16_t GIBMODELLINFO(std::string& description, std::string& name) {
  const ModelStruct* m = g_datamod.selected.model;
  // Without a selected model both texts stay as the caller passed them.
  if (!m) return 0;
  description = std::string(FieldText(m->info.ModelText));
  name = std::string(FieldText(m->info.ModelName));
  return m->info.ID;
}

int GIBANZAHLMODELLKNOTEN(int& inputs, int& outputs) {
  // Cleared before the selection test, so the caller also gets zeros when no model is selected.
  inputs = outputs = 0;
  const ModelStruct* m = g_datamod.selected.model;
  if (!m) return 0;
  for (const PinInfo& pi : m->hModelPins) {
    // Entries without a pin are not counted; a pin of a type other than PIN_INPUT counts as an
    // output.
    if (!pi.hPin) continue;
    if (pi.hPin->info.PinType == PIN_INPUT) ++inputs;
    else ++outputs;
  }
  return 1;
}

int GIBMODELLKNOTENTEXT(std::string& label, uint8_t pinType, uint8_t pinNr) {
  const ModelStruct* m = g_datamod.selected.model;
  if (!m) return 0;
  for (const PinInfo& pi : m->hModelPins) {
    if (!pi.hPin || pi.PinNr != pinNr) continue;
    bool isInput = pi.hPin->info.PinType == PIN_INPUT;
    // Inputs and outputs may carry the same number, so the number alone is not enough. Types are
    // compared only as input or not input.
    if (isInput != (pinType == PIN_INPUT)) continue;
    label = std::string(FieldText(pi.PinText));
    return 1;
  }
  return 0;
}

int SUCHENACHID(uint16_t id, uint8_t& kind, Rect16& rect) {
  // GetNewId returns 0 for failure, so 0 can never name a record.
  if (id == 0) return 0;
  const Layout& l = g_datamod.layout;
  if (auto* m = FindById(l.hModelFirst, id)) {
    kind = KIND_MODEL;
    rect = m->info.place;
    return 1;
  }
  // Macros have a save state besides the undo state, so they are tested with MakroIsLive and not
  // through FindById.
  for (MakroStruct* m = l.hMakroFirst; m; m = m->hNext) {
    if (m->info.ID == id && MakroIsLive(m)) {
      kind = KIND_MAKRO;
      rect = m->info.place;
      return 1;
    }
  }
  if (auto* ln = FindById(l.hLineFirst, id)) {
    kind = KIND_LINE;
    rect = ln->info.place;
    return 1;
  }
  if (auto* s = FindById(l.hMakroIOSymFirst, id)) {
    kind = KIND_MAKROIOSYM;
    rect = s->info.place;
    return 1;
  }
  if (auto* p = FindById(l.hPinFirst, id)) {
    kind = KIND_PIN;
    rect = p->info.place;
    return 1;
  }
  return 0;
}

void SYMBOLMAKROVORHANDEN(int& mayInsertMakro, int& mayAddInput, int& mayAddOutput) {
  const LayoutFacts& f = g_datamod.facts;
  mayInsertMakro = mayAddInput = mayAddOutput = 1;
  // Macros and macro symbols exclude each other: a drawing with macros may take more macros but no
  // symbols, and one with symbols may take no macro.
  if (f.containsMakros) {
    mayAddInput = mayAddOutput = 0;
    return;
  }
  if (f.containsMakroSymbols) mayInsertMakro = 0;
  // The question is whether one more fits, so a count equal to the limit already forbids it.
  if (f.makroInputs >= MAX_MAKRO_INPUTS) mayAddInput = 0;
  if (f.makroOutputs >= MAX_MAKRO_OUTPUTS) mayAddOutput = 0;
}

uint16_t GETOBJECTID(uint8_t kind, const void* ref) {
  if (!ref) return 0;
  // The casts are unchecked: kind must name the type ref really points to.
  switch (kind) {
    case KIND_MODEL: return static_cast<const ModelStruct*>(ref)->info.ID;
    case KIND_MAKRO: return static_cast<const MakroStruct*>(ref)->info.ID;
    case KIND_MAKROIOSYM: return static_cast<const MakroIOSymStruct*>(ref)->info.ID;
    case KIND_LINE: return static_cast<const LineStruct*>(ref)->info.ID;
    case KIND_PIN: return static_cast<const PinStruct*>(ref)->info.ID;
    default: return 0;  // texts have no identifier
  }
}

// Only empties the structure; freeing the records is the job of FREELAYOUT.
void SETLAYOUTSTRUCTEMPTY(Layout& layout) { layout = Layout{}; }

void FREELAYOUT(Layout& layout) {
  FreeList(layout.hPinFirst, layout.hPinLast);
  FreeList(layout.hModelFirst, layout.hModelLast);
  FreeList(layout.hMakroFirst, layout.hMakroLast);
  FreeList(layout.hMakroIOSymFirst, layout.hMakroIOSymLast);
  FreeList(layout.hLineFirst, layout.hLineLast);
  FreeList(layout.hTextFirst, layout.hTextLast);
}

PinStruct* APPENDPINSTRUCT(PinStruct*& first, PinStruct*& last) {
  auto* p = new PinStruct{};
  p->info.PinType = 0;  // zero-filled, as every creator expects
  AppendRecord(first, last, p);
  return p;
}

uint16_t GetNewId() {
  // Counting up before returning makes 1 the first identifier after a reset and 0xFFFF the last
  // one from the counter.
  if (g_datamod.idCounter < 0xFFFF) return ++g_datamod.idCounter;
  // The counter is exhausted: hand out the lowest identifier nobody carries.
  std::vector<bool> used(0x10000, false);
  const Layout& l = g_datamod.layout;
  // Records marked as removed are included, since they are still on a list with their identifier.
  // In this mode a new record must be listed before the next call, or the same identifier is
  // handed out again.
  for (auto* r = l.hPinFirst; r; r = r->hNext) used[r->info.ID] = true;
  for (auto* r = l.hModelFirst; r; r = r->hNext) used[r->info.ID] = true;
  for (auto* r = l.hMakroFirst; r; r = r->hNext) used[r->info.ID] = true;
  for (auto* r = l.hMakroIOSymFirst; r; r = r->hNext) used[r->info.ID] = true;
  for (auto* r = l.hLineFirst; r; r = r->hNext) used[r->info.ID] = true;
  // The loop variable is wider than 16 bits, as a 16-bit one would wrap from 0xFFFF to 0 and never
  // end. With 1, 2 and 4 in use the result is 3.
  for (uint32_t id = 1; id <= 0xFFFF; ++id)
    if (!used[id]) return static_cast<uint16_t>(id);
  return 0;
}

void RecomputeLayoutFacts() {
  const Layout& l = g_datamod.layout;
  // An empty layout leaves the counter at 0, so the next identifier is 1.
  uint16_t top = 0;
  LayoutFacts f;
  auto raise = [&top](uint16_t id) {
    if (id > top) top = id;
  };
  for (auto* r = l.hPinFirst; r; r = r->hNext) raise(r->info.ID);
  for (auto* r = l.hModelFirst; r; r = r->hNext) raise(r->info.ID);
  for (auto* r = l.hLineFirst; r; r = r->hNext) raise(r->info.ID);
  for (auto* r = l.hMakroFirst; r; r = r->hNext) {
    // A macro with this save state affects neither the counter nor the facts, while one that is
    // only UNDO_REMOVED still reserves its identifier.
    if (r->SaveState == SAVE_REMOVED) continue;
    raise(r->info.ID);
    if (r->UndoState != UNDO_REMOVED) f.containsMakros = true;
  }
  for (auto* r = l.hMakroIOSymFirst; r; r = r->hNext) {
    // Raised before the undo test, so a removed symbol keeps its identifier reserved without
    // counting towards the input and output limits.
    raise(r->info.ID);
    if (r->UndoState == UNDO_REMOVED) continue;
    f.containsMakroSymbols = true;
    if (r->info.SymbolType == SYM_INPUT) ++f.makroInputs;
    else ++f.makroOutputs;
  }
  // The counter holds the highest identifier in use, not the next free one: with 7 as the highest,
  // GetNewId returns 8.
  g_datamod.idCounter = top;
  g_datamod.facts = f;
}
