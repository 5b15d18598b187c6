/*
 * Holds the edit state and turns clicks into selections, moves, commits and undo. Selecting splits
 * the touched pins, marks the original records removed and appends copies marked added; a drag
 * moves the copies. STATUSAKTUALISIEREN makes the change final by freeing the removed records, and
 * STATUSWIDERRUFEN swaps the two states. If startRect equals selRect the selection was not moved,
 * and ending it normally goes back to the originals. Preparing a selection accepts committed
 * records, so the pending operation must be committed before a new object is chosen.
 */
#include "editor/editmod.h"

#include <algorithm>
#include <new>
#include <unordered_map>

#include "messages/errorproc.h"
#include "editor/bmpman.h"
#include "editor/buttonmod.h"
#include "editor/create.h"
#include "editor/datamod.h"
#include "editor/editops.h"
#include "editor/linedraw.h"
#include "editor/paintwnd.h"
#include "editor/pinlinks.h"
#include "editor/render.h"

namespace {
EditModState g_edit;
EditorHooks g_hooks;  // kept across INIT_EDITMOD: the wiring installs it once

Layout& L() { return DataMod().layout; }

uint16_t TempParChange() { return g_hooks.getTempParChange ? g_hooks.getTempParChange() : 0; }
uint16_t InSim() { return g_hooks.getInSim ? g_hooks.getInSim() : 0; }
uint16_t ParTabSelected() { return g_hooks.isParTabSelected ? g_hooks.isParTabSelected() : 0; }
void ParObjSelect(uint16_t flag) {
  if (g_hooks.setParObjSelect) g_hooks.setParObjSelect(flag);
}

// The rectangle a hit or an area selection reports for an object.
Rect16 Grow(const Rect16& r, int dx, int dy) { return MakeRect(r.left - dx, r.top - dy, r.right + dx, r.bottom + dy); }
// The margin is 9 along the line and 5 across it. A horizontal line at 100,50 to 160,53 gives
// 91,45 to 169,58.
Rect16 LineRect(const LineStruct& l) {
  bool horizontal = l.info.direction == DIR_LEFT || l.info.direction == DIR_RIGHT;
  return horizontal ? Grow(l.info.place, 9, 5) : Grow(l.info.place, 5, 9);
}
// The rectangle is first widened by 11 on one side, left for an output and right for an input,
// then by 4 all round. An input from 20 to 40 becomes 16 to 55.
Rect16 SymbolRect(const MakroIOSymStruct& s) {
  Rect16 r = s.info.place;
  if (s.info.SymbolType == SYM_OUTPUT) r.left = static_cast<int16_t>(r.left - 11);
  else r.right = static_cast<int16_t>(r.right + 11);
  return Grow(r, 4, 4);
}

void SelectPins(std::vector<PinInfo>& pins) {
  for (PinInfo& pi : pins)
    if (pi.hPin) pi.hPin->select = 1;
}

// Searches for the predecessor because the lists are linked forwards. It does not clear references
// held elsewhere, so the caller has to remove those first.
template <class T>
void FreeRecordIn(T*& first, T*& last, T* rec) {
  T* prev = nullptr;
  for (T* r = first; r; prev = r, r = r->hNext)
    if (r == rec) {
      UnlinkRecord(first, last, prev, rec);
      delete rec;
      return;
    }
}

// ---- Selected references -----------------------------------------------------------------------

// Clears the references the editor keeps to a record that is about to be freed.
void Forget(const void* rec) {
  // Must run before the record is deleted. It compares addresses, so one function serves all
  // record kinds, and a later click or repaint does not follow a dangling pointer.
  SelectedRefs& s = DataMod().selected;
  if (s.model == rec) s.model = nullptr;
  if (s.makro == rec) s.makro = nullptr;
  if (s.symbol == rec) s.symbol = nullptr;
  if (s.line == rec) s.line = nullptr;
  if (s.text == rec) s.text = nullptr;
  if (g_edit.lineInCreation == rec) g_edit.lineInCreation = nullptr;
  if (g_edit.lineStartPin == rec) g_edit.lineStartPin = nullptr;
}

// Several block records can share one picture, so it is destroyed when no other block in the list
// still holds it. The freed record's own pointer is cleared first and cannot count as a user.
void ReleasePictureOf(ModelStruct* freed) {
  platform::Picture* p = freed->hBmp;
  freed->hBmp = nullptr;
  if (!p) return;
  for (const ModelStruct* m = L().hModelFirst; m; m = m->hNext)
    if (m->hBmp == p) return;
  platform::DestroyPicture(p);
}

// In list order, the live symbols get the numbers 1, 2, ... separately for inputs and outputs.
void RenumberSymbols() {
  int inputs = 0, outputs = 0;
  for (MakroIOSymStruct* s = L().hMakroIOSymFirst; s; s = s->hNext) {
    if (s->UndoState == UNDO_REMOVED) continue;
    int n = s->info.SymbolType == SYM_INPUT ? ++inputs : ++outputs;
    // A repaint is asked for where the number changes. If input 2 of 1, 2, 3 is removed, input 1
    // is left alone and 3 becomes 2.
    if (s->info.SymbolNr != n) {
      s->info.SymbolNr = static_cast<uint8_t>(n);
      RepaintSurface(&s->info.place, true);
    }
  }
  DataMod().facts.makroInputs = inputs;
  DataMod().facts.makroOutputs = outputs;
}

// Counts as RenumberSymbols does but leaves the numbers alone, for an undo in which no deletion is
// pending.
void CountLiveSymbols() {
  LayoutFacts& f = DataMod().facts;
  f.makroInputs = f.makroOutputs = 0;
  for (const MakroIOSymStruct* s = L().hMakroIOSymFirst; s; s = s->hNext) {
    if (s->UndoState == UNDO_REMOVED) continue;
    if (s->info.SymbolType == SYM_INPUT) ++f.makroInputs;
    else ++f.makroOutputs;
  }
}

// A freshly inserted object has equal startRect and selRect, just like an unmoved selection. This
// test keeps the callers from reverting the insertion once undo has been enabled for it.
bool IsAcceptedInsertion() { return g_edit.insertPending && g_edit.undoEnabled; }

void DisableSelectionButtons() {
  INFOAKTIVIEREN(0);
  MUELLAKTIVIEREN(0);
  BUTTONAKTIVIEREN(0, BUTTON_DUPLICATE);
  BUTTONAKTIVIEREN(0, BUTTON_PARAMETER);
  BUTTONAKTIVIEREN(0, BUTTON_NODEVALUE);
}

}  // namespace

// Gives up a selection whose preparation failed: the partial work is undone and committed away.
void RollBackPreparation() {
  ShowEditorMessage(MSG_OUT_OF_MEMORY);
  // The swap turns the copies to removed and the originals to added; the commit then frees the
  // copies. After it no record has a pending state, so the undo inside the reset below finds
  // nothing to swap.
  STATUSWIDERRUFEN(1, g_edit.keep);
  STATUSAKTUALISIEREN(0, g_edit.keep);
  RepaintSurface(nullptr, true);
  EDITFUNKTIONRUECKSETZEN(0);
}

namespace {

// Pins come first, because the object copies take over the pin references that the split has set.
// Running out of memory is reported as 0 by return value or exception; the lists may then be half
// changed and the caller must call RollBackPreparation.
int PrepareSelection() {
  try {
    if (!ERZEUGESELEKTKNOTEN() || !ERZEUGESELEKTOBJEKT()) return 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

}  // namespace

EditModState& EditMod() { return g_edit; }

void SetEditorHooks(const EditorHooks& hooks) { g_hooks = hooks; }
const EditorHooks& EditorHooksInUse() { return g_hooks; }

// ---- Helpers -----------------------------------------------------------------------------------

void EnableCommand(int command, bool enable) {
  // The state is mirrored here because IsAcceptedInsertion and ENTFERNEOBJEKTE ask for it, and the
  // menu hook gives no answer back.
  if (command == CMD_UNDO) g_edit.undoEnabled = enable;
  if (g_hooks.enableCommand) g_hooks.enableCommand(command, enable);
}

void ShowEditorMessage(uint16_t kind) {
  if (g_hooks.message) g_hooks.message(kind);
  else ERRORPROC(nullptr, kind, platform::BOX_OK | platform::BOX_ICONSTOP, nullptr);
}

void RepaintSurface(const Rect16* rect, bool erase) {
  if (g_edit.view.invalidate) g_edit.view.invalidate(rect, erase);
}
void UpdateSurface() {
  if (g_edit.view.update) g_edit.view.update();
}
void SetCapture(bool on) {
  // Remembered so that CancelStartedLine can release the mouse just when it is held.
  g_edit.captured = on;
  if (g_edit.view.capture) g_edit.view.capture(on);
}
void SetConfine(bool on) {
  g_edit.confined = on;
  if (g_edit.view.confine) g_edit.view.confine(on);
}

void ShowSelectionImage() {
  if (platform::DrawContext* dc = g_edit.view.screen ? g_edit.view.screen() : nullptr) {
    DrawSelectionImage(*dc);
    if (g_edit.view.shown) g_edit.view.shown(g_edit.selRect);
  }
}

// Commit and undo both call this first, so no half-drawn line keeps pointers to records they free
// or swap. Without a started line it resets the fields and repaints nothing.
void CancelStartedLine() {
  bool started = PaintMod().line || !g_edit.waitFirstPoint;
  PaintMod().line = false;
  g_edit.waitFirstPoint = true;
  g_edit.lineStartPin = nullptr;
  g_edit.lineInCreation = nullptr;
  if (started) {
    if (!RectEmpty(g_edit.rubberRect)) RepaintSurface(&g_edit.rubberRect, true);
    // The start's records go with the rolled-back line; its picture must go from the screen too.
    if (!RectEmpty(g_edit.lineStartRect)) RepaintSurface(&g_edit.lineStartRect, true);
    g_edit.rubberRect = g_edit.lineStartRect = Rect16{};
    // Between the two clicks the window held the mouse; a cancelled line gives it back.
    if (g_edit.captured) SetCapture(false);
    if (g_edit.confined) SetConfine(false);
  }
}

// Signed distance to a grid line, kept while dragging so that SnapWithOffset can restore it.
// Remainders from 6 up are measured from the next line: with a pitch of 10 and GRID_OFFSET 0, 25
// gives 5 but 27 gives -3.
int GridOffset(int v) {
  int d = v - GRID_OFFSET;
  int n = d >= 0 ? d / GRID_PITCH : -((-d + GRID_PITCH - 1) / GRID_PITCH);
  if (d - GRID_PITCH * n >= 6) ++n;
  return d - GRID_PITCH * n;
}

void INIT_EDITMOD() {
  // The view callbacks belong to the window and survive the reset. The commands are disabled after
  // the reset, since EnableCommand also writes into the new state.
  EditorView view = g_edit.view;
  g_edit = EditModState{};
  g_edit.view = view;
  Render().grid = Render().labels = Render().overview = false;
  FreeSelectionImages();
  EnableCommand(CMD_MAKRO_OPEN, false);
  EnableCommand(CMD_UNDO, false);
  INFOAKTIVIEREN(0);
  MUELLAKTIVIEREN(0);
  BUTTONAKTIVIEREN(0, BUTTON_DUPLICATE);
  BUTTONAKTIVIEREN(0, BUTTON_PARAMETER);
  BUTTONAKTIVIEREN(0, BUTTON_NODEVALUE);
  ParObjSelect(0);
  // The editor's own parts find each other here; other modules are wired by the program.
  DataModHooks data;
  // Lets GETLAYOUT end a pending selection before it hands out the lists, so the receiver does not
  // meet originals and copies side by side.
  data.endEditOperation = [] { EDITFUNKTIONRUECKSETZEN(0); };
  SetDataModHooks(data);
  InstallLineTool();
}

// ---- Hit test and area selection ---------------------------------------------------------------

int CURSORINGEBIET(int x, int y, Rect16& rect, uint8_t& kind) {
  SelectedRefs& sel = DataMod().selected;
  // The first hit wins, in the order block, macro, line, text, symbol. It sets the reference and
  // the select flags of the object and its pins without clearing older ones, so callers deselect
  // first. On a miss rect and kind stay untouched.
  for (ModelStruct* m = L().hModelFirst; m; m = m->hNext) {
    if (m->UndoState == UNDO_REMOVED || !RectContains(m->info.place, x, y)) continue;
    sel.model = m;
    m->select = 1;
    SelectPins(m->hModelPins);
    rect = Grow(m->info.place, 15, 15);
    kind = KIND_MODEL;
    return 1;
  }
  for (MakroStruct* m = L().hMakroFirst; m; m = m->hNext) {
    // Macros need the extra test because a deleted registered macro stays in the list as
    // committed, marked only by its SaveState.
    if (!MakroIsLive(m) || !RectContains(m->info.place, x, y)) continue;
    sel.makro = m;
    m->select = 1;
    SelectPins(m->hMakroPins);
    rect = Grow(m->info.place, 15, 15);
    kind = KIND_MAKRO;
    return 1;
  }
  for (LineStruct* l = L().hLineFirst; l; l = l->hNext) {
    if (l->UndoState == UNDO_REMOVED || !RectContains(l->info.place, x, y)) continue;
    sel.line = l;
    l->select = 1;
    if (l->info.hStartPin) l->info.hStartPin->select = 1;
    if (l->info.hEndPin) l->info.hEndPin->select = 1;
    rect = LineRect(*l);
    kind = KIND_LINE;
    return 1;
  }
  for (TextStruct* t = L().hTextFirst; t; t = t->hNext) {
    if (t->UndoState == UNDO_REMOVED || !RectContains(t->info.place, x, y)) continue;
    sel.text = t;
    t->select = 1;
    rect = Grow(t->info.place, 4, 4);
    kind = KIND_TEXT;
    return 1;
  }
  for (MakroIOSymStruct* s = L().hMakroIOSymFirst; s; s = s->hNext) {
    if (s->UndoState == UNDO_REMOVED || !RectContains(s->info.place, x, y)) continue;
    sel.symbol = s;
    s->select = 1;
    if (s->info.hPin) s->info.hPin->select = 1;
    rect = SymbolRect(*s);
    kind = KIND_MAKROIOSYM;
    return 1;
  }
  return 0;
}

// On entry rect is the frame, on return the bounds of what was found, margins included. With
// select 0 it measures without touching any flag. An object counts when both its upper left and
// lower right corners lie in the frame.
int SELEKTOBJEKTEINGEBIET(Rect16& rect, int select) {
  const Rect16 frame = rect;
  auto inside = [&frame](const Rect16& p) {
    return RectContains(frame, p.left, p.top) && RectContains(frame, p.right, p.bottom);
  };
  int l = SURFACE_WIDTH, t = SURFACE_HEIGHT, r = 0, b = 0;
  bool found = false;
  auto take = [&](const Rect16& g) {
    found = true;
    l = std::min<int>(l, g.left);
    t = std::min<int>(t, g.top);
    r = std::max<int>(r, g.right);
    b = std::max<int>(b, g.bottom);
  };
  for (ModelStruct* m = L().hModelFirst; m; m = m->hNext) {
    if (m->UndoState == UNDO_REMOVED || !inside(m->info.place)) continue;
    take(Grow(m->info.place, 15, 15));
    if (select) {
      m->select = 1;
      // A selected object moves with all of its pins.
      SelectPins(m->hModelPins);
    }
  }
  for (MakroStruct* m = L().hMakroFirst; m; m = m->hNext) {
    if (!MakroIsLive(m) || !inside(m->info.place)) continue;
    take(Grow(m->info.place, 15, 15));
    if (select) {
      m->select = 1;
      SelectPins(m->hMakroPins);
    }
  }
  for (LineStruct* ln = L().hLineFirst; ln; ln = ln->hNext) {
    if (ln->UndoState == UNDO_REMOVED || !inside(ln->info.place)) continue;
    take(LineRect(*ln));
    if (select) {
      ln->select = 1;
      // A line's ends touch its pins without overlapping them; they are split with the line.
      if (ln->info.hStartPin) ln->info.hStartPin->select = 1;
      if (ln->info.hEndPin) ln->info.hEndPin->select = 1;
    }
  }
  for (TextStruct* tx = L().hTextFirst; tx; tx = tx->hNext) {
    if (tx->UndoState == UNDO_REMOVED || !inside(tx->info.place)) continue;
    take(Grow(tx->info.place, 4, 4));
    if (select) tx->select = 1;
  }
  for (MakroIOSymStruct* s = L().hMakroIOSymFirst; s; s = s->hNext) {
    if (s->UndoState == UNDO_REMOVED || !inside(s->info.place)) continue;
    take(SymbolRect(*s));
    if (select) {
      s->select = 1;
      if (s->info.hPin) s->info.hPin->select = 1;
    }
  }
  // Pins in the frame are selected even if their owner is not. Such a pin is split later, and the
  // moving half is dropped again if no selected line needs it.
  if (select)
    for (PinStruct* p = L().hPinFirst; p; p = p->hNext)
      if (p->UndoState != UNDO_REMOVED && RectsIntersect(p->info.place, frame)) p->select = 1;
  // With nothing found the start values are returned, an inverted rectangle with left at
  // SURFACE_WIDTH and right at 0, so the caller must check the result before using it.
  rect = MakeRect(l, t, r, b);
  return found ? 1 : 0;
}

// Clears removed records as well, since they stay in the lists until a commit. A discard looks at
// the pins' select flags, so it has to run before this.
void OBJEKTEDESELEKTIEREN() {
  DataMod().selected = SelectedRefs{};
  for (PinStruct* p = L().hPinFirst; p; p = p->hNext) p->select = 0;
  for (ModelStruct* m = L().hModelFirst; m; m = m->hNext) m->select = 0;
  for (MakroStruct* m = L().hMakroFirst; m; m = m->hNext) m->select = 0;
  for (MakroIOSymStruct* s = L().hMakroIOSymFirst; s; s = s->hNext) s->select = 0;
  for (LineStruct* l = L().hLineFirst; l; l = l->hNext) l->select = 0;
  for (TextStruct* t = L().hTextFirst; t; t = t->hNext) t->select = 0;
}

// ---- Preparing a selection ---------------------------------------------------------------------

int ERZEUGESELEKTKNOTEN() {
  // New pins go to the end of the list with state added, so the walk does not meet them as
  // candidates.
  for (PinStruct* P = L().hPinFirst; P; P = P->hNext) {
    // Each selected pin P is split into M, which moves with the selection, and S, which stays with
    // the rest. A block that stays with a selected line on its pin gives S the block and M the
    // line.
    if (!P->select || P->UndoState != UNDO_COMMITTED) continue;
    PinStruct* M = CreatePin(P, false);
    if (!M) return 0;
    M->select = 1;
    PinStruct* S = CreatePin(P, true);
    if (!S) return 0;
    // S starts without links and receives just those that stay; M keeps the links that move and
    // has the others taken away.
    S->info.hIn = S->info.hOut = nullptr;
    S->info.hLineOut2 = S->info.hLineOut3 = nullptr;
    // P's own links are not changed. Undo depends on this, because Relink reads from P which
    // records to point back to it.
    P->UndoState = UNDO_REMOVED;
    g_edit.movingToOld[M] = P;

    bool hasOwner = PinOwner(P) != nullptr;
    bool ownerSelected = OwnerSelected(P);
    if (hasOwner) {
      if (ownerSelected) {
        RepointOwner(P, M);
      } else {
        RepointOwner(P, S);
        SetOwnerLink(S, PinOwner(P));
        SetOwnerLink(M, nullptr);
      }
    }
    if (LineStruct* in = PinLineIn(P)) {
      if (in->select) {
        in->info.hEndPin = M;
      } else {
        in->info.hEndPin = S;
        SetLineIn(S, in);
        SetLineIn(M, nullptr);
      }
    }
    for (int k = 1; k <= 3; ++k) {
      LineStruct* out = PinLineOut(P, k);
      if (!out) continue;
      if (out->select) {
        out->info.hStartPin = M;
        // Notes the leaving slot of the line, so that ERZEUGESELEKTOBJEKT can put the copied line
        // into the same slot of the moving pin. A commit or discard sets it back to 0.
        out->HelpType = static_cast<uint8_t>(k);
      } else {
        out->info.hStartPin = S;
        SetLineOut(S, k, out);
        SetLineOut(M, k, nullptr);
      }
    }
    // The half that lost its owner but keeps lines becomes a node; a half without any connection
    // is not needed.
    if (hasOwner && !ownerSelected && HasLines(M)) TurnIntoNode(M);
    if (hasOwner && ownerSelected && HasLines(S)) TurnIntoNode(S);
    // A half is needed if it has the owner or a line. For a selected block whose pin has no
    // unselected line, S has neither and is freed at once.
    bool mUsed = (hasOwner && ownerSelected) || HasLines(M);
    bool sUsed = (hasOwner && !ownerSelected) || HasLines(S);
    if (!mUsed) {
      // The map entry goes before the record, otherwise the map would hold the address of freed
      // memory.
      g_edit.movingToOld.erase(M);
      FreeRecordIn(L().hPinFirst, L().hPinLast, M);
    }
    if (!sUsed) FreeRecordIn(L().hPinFirst, L().hPinLast, S);
  }
  return 1;
}

namespace {
// A pin that was not split is returned as it is, null included, so callers need no test of their
// own.
PinStruct* OldPinOf(PinStruct* moving) {
  auto it = g_edit.movingToOld.find(moving);
  return it == g_edit.movingToOld.end() ? moving : it->second;
}

// A copy could not be made: the old object gets its own pins back and stays as it was.
void RestoreOldPins(std::vector<PinInfo>& pins) {
  for (PinInfo& pi : pins) pi.hPin = OldPinOf(pi.hPin);
}

// The split has already put the moving pins into the old record, and the copy took them over. Here
// those pins get the copy as owner, and the old record gets its former pins back, so that it is
// complete again if undo restores it.
template <class T>
void GiveOwnPins(T* copy, T* old, std::vector<PinInfo>& copyPins, std::vector<PinInfo>& oldPins) {
  for (size_t i = 0; i < copyPins.size(); ++i) {
    if (PinStruct* m = copyPins[i].hPin) SetOwnerLink(m, copy);
    if (i < oldPins.size()) oldPins[i].hPin = OldPinOf(oldPins[i].hPin);
  }
  (void)old;
}

// Replaces `from` by `to` in whichever leaving slot of `pin` holds it.
void ReplaceLeaving(PinStruct* pin, LineStruct* from, LineStruct* to) {
  // Used when HelpType names no slot: the slot is found by the line it still points to.
  for (int k = 1; k <= 3; ++k)
    if (PinLineOut(pin, k) == from) {
      SetLineOut(pin, k, to);
      return;
    }
}
}  // namespace

// Copies are appended to the list being walked. They must not carry the committed state, or the
// loop would copy them again. A failed copy sets the result to 0 but the walk goes on, and the
// caller rolls everything back.
int ERZEUGESELEKTOBJEKT() {
  SelectedRefs& sel = DataMod().selected;
  int ok = 1;
  for (ModelStruct* m = L().hModelFirst; m; m = m->hNext) {
    if (!m->select || m->UndoState != UNDO_COMMITTED) continue;
    ModelStruct* c = KOPIEREMODELL(m);
    if (!c) {
      RestoreOldPins(m->hModelPins);
      ok = 0;
      continue;
    }
    AppendRecord(L().hModelFirst, L().hModelLast, c);
    m->UndoState = UNDO_REMOVED;
    GiveOwnPins(c, m, c->hModelPins, m->hModelPins);
    // The selection has to follow the copy; the original now counts as removed and is freed by the
    // next commit.
    if (sel.model == m) sel.model = c;
  }
  for (MakroStruct* m = L().hMakroFirst; m; m = m->hNext) {
    if (!m->select || m->UndoState != UNDO_COMMITTED || m->SaveState == SAVE_REMOVED) continue;
    MakroStruct* c = CopyMakro(m);
    if (!c) {
      RestoreOldPins(m->hMakroPins);
      ok = 0;
      continue;
    }
    AppendRecord(L().hMakroFirst, L().hMakroLast, c);
    m->UndoState = UNDO_REMOVED;
    GiveOwnPins(c, m, c->hMakroPins, m->hMakroPins);
    if (sel.makro == m) sel.makro = c;
  }
  for (LineStruct* ln = L().hLineFirst; ln; ln = ln->hNext) {
    if (!ln->select || ln->UndoState != UNDO_COMMITTED) continue;
    LineStruct* c = CopyLine(ln);
    if (!c) {
      ln->info.hStartPin = OldPinOf(ln->info.hStartPin);
      ln->info.hEndPin = OldPinOf(ln->info.hEndPin);
      ok = 0;
      continue;
    }
    AppendRecord(L().hLineFirst, L().hLineLast, c);
    ln->UndoState = UNDO_REMOVED;
    if (PinStruct* start = c->info.hStartPin) {
      // The moving pin still points to the old line here. The copy replaces it in the noted slot,
      // and the old line goes back to its former start pin.
      if (c->HelpType >= 1 && c->HelpType <= 3) SetLineOut(start, c->HelpType, c);
      else ReplaceLeaving(start, ln, c);
      ln->info.hStartPin = OldPinOf(start);
    }
    if (PinStruct* end = c->info.hEndPin) {
      SetLineIn(end, c);
      ln->info.hEndPin = OldPinOf(end);
    }
    if (sel.line == ln) sel.line = c;
  }
  for (TextStruct* t = L().hTextFirst; t; t = t->hNext) {
    if (!t->select || t->UndoState != UNDO_COMMITTED) continue;
    TextStruct* c = CopyText(t);
    if (!c) {
      ok = 0;
      continue;
    }
    AppendRecord(L().hTextFirst, L().hTextLast, c);
    t->UndoState = UNDO_REMOVED;
    if (sel.text == t) sel.text = c;
  }
  for (MakroIOSymStruct* s = L().hMakroIOSymFirst; s; s = s->hNext) {
    if (!s->select || s->UndoState != UNDO_COMMITTED) continue;
    MakroIOSymStruct* c = CopySymbol(s);
    if (!c) {
      s->info.hPin = OldPinOf(s->info.hPin);
      ok = 0;
      continue;
    }
    AppendRecord(L().hMakroIOSymFirst, L().hMakroIOSymLast, c);
    s->UndoState = UNDO_REMOVED;
    // A symbol has a single pin, so the exchange of GiveOwnPins is done directly: the copy owns
    // the moving pin and the original gets the old one back.
    if (PinStruct* m = c->info.hPin) SetOwnerLink(m, c);
    s->info.hPin = OldPinOf(s->info.hPin);
    if (sel.symbol == s) sel.symbol = c;
  }
  return ok;
}

// ---- Overlap test ------------------------------------------------------------------------------

int SCHNITTMENGE(int linesAndPins, const Rect16& rect) {
  // Selected records are skipped because the dragged objects must not collide with themselves, and
  // removed ones because their place is free.
  auto live = [](const auto* r) { return !r->select && r->UndoState != UNDO_REMOVED; };
  for (const ModelStruct* m = L().hModelFirst; m; m = m->hNext)
    if (live(m) && RectsIntersect(m->info.place, rect)) return 1;
  for (const MakroStruct* m = L().hMakroFirst; m; m = m->hNext)
    if (live(m) && m->SaveState != SAVE_REMOVED && RectsIntersect(m->info.place, rect)) return 1;
  for (const TextStruct* t = L().hTextFirst; t; t = t->hNext)
    if (live(t) && RectsIntersect(t->info.place, rect)) return 1;
  for (const MakroIOSymStruct* s = L().hMakroIOSymFirst; s; s = s->hNext)
    if (live(s) && RectsIntersect(s->info.place, rect)) return 1;
  if (!linesAndPins) return 0;
  for (const PinStruct* p = L().hPinFirst; p; p = p->hNext)
    if (live(p) && RectsIntersect(p->info.place, rect)) return 1;
  for (const LineStruct* ln = L().hLineFirst; ln; ln = ln->hNext) {
    if (!live(ln) || ln == g_edit.lineInCreation) continue;
    int w = std::min(ln->info.place.right, rect.right) - std::max(ln->info.place.left, rect.left);
    int h = std::min(ln->info.place.bottom, rect.bottom) - std::max(ln->info.place.top, rect.top);
    // Crossing at a right angle leaves a square; running along the line does not.
    if (w > 0 && h > 0 && w != h) return 1;
  }
  return 0;
}

// ---- Commit, discard, undo ---------------------------------------------------------------------

int STATUSAKTUALISIEREN(int discard, int keep) {
  // With discard 0 the pending operation becomes final; with discard 1 the added records are
  // dropped and the removed ones stay for undo. Facts and identifier counter are rebuilt in the
  // same pass.
  CancelStartedLine();
  LayoutFacts& facts = DataMod().facts;
  facts = LayoutFacts{};
  uint16_t top = 0;
  auto raise = [&top](uint16_t id) { top = std::max(top, id); };
  // r is the state whose records are freed, k the one that ends as committed. A discard leaves
  // removed records as they are.
  const uint8_t r = discard ? UNDO_ADDED : UNDO_REMOVED;
  const uint8_t k = discard ? UNDO_COMMITTED : UNDO_ADDED;
  Layout& l = L();

  {
    PinStruct* prev = nullptr;
    for (PinStruct* p = l.hPinFirst; p;) {
      PinStruct* next = p->hNext;
      // In a discard an unselected added pin is the half that stays with the remaining drawing. It
      // is kept as added, so a later undo can exchange it for the old pin.
      if (p->UndoState == r && (!discard || p->select)) {
        Forget(p);
        UnlinkRecord(l.hPinFirst, l.hPinLast, prev, p);
        delete p;
      } else {
        if (p->UndoState == k) p->UndoState = UNDO_COMMITTED;
        raise(p->info.ID);
        prev = p;
      }
      p = next;
    }
  }
  {
    ModelStruct* prev = nullptr;
    for (ModelStruct* m = l.hModelFirst; m;) {
      ModelStruct* next = m->hNext;
      if (m->UndoState == r) {
        Forget(m);
        UnlinkRecord(l.hModelFirst, l.hModelLast, prev, m);
        ReleasePictureOf(m);
        delete m;
      } else {
        if (m->UndoState == k) m->UndoState = UNDO_COMMITTED;
        raise(m->info.ID);
        prev = m;
      }
      m = next;
    }
  }
  {
    MakroStruct* prev = nullptr;
    for (MakroStruct* m = l.hMakroFirst; m;) {
      MakroStruct* next = m->hNext;
      // keep tells a deletion from a move. After a move the original can simply be freed, since
      // its copy lives on.
      if (m->UndoState == r && !discard && keep && m->SaveState == SAVE_REGISTERED) {
        // Kept only so that saving can take the document out of the macro's usage registry.
        m->SaveState = SAVE_REMOVED;
        m->UndoState = UNDO_COMMITTED;
        m->select = 0;
        // Its pins go with this commit; the record keeps its name only.
        for (PinInfo& pi : m->hMakroPins) pi.hPin = nullptr;
        Forget(m);
        prev = m;
      } else if (m->UndoState == r) {
        Forget(m);
        UnlinkRecord(l.hMakroFirst, l.hMakroLast, prev, m);
        delete m;
      } else {
        // Taken before the state changes. In a discard the records still marked removed wait for
        // undo and do not count as part of the drawing, though their identifiers stay reserved.
        bool counts = !discard || m->UndoState == UNDO_COMMITTED;
        if (m->UndoState == k) m->UndoState = UNDO_COMMITTED;
        if (m->SaveState != SAVE_REMOVED) {
          raise(m->info.ID);
          if (counts) facts.containsMakros = true;
        }
        prev = m;
      }
      m = next;
    }
  }
  bool symbolFreed = false;
  {
    MakroIOSymStruct* prev = nullptr;
    for (MakroIOSymStruct* s = l.hMakroIOSymFirst; s;) {
      MakroIOSymStruct* next = s->hNext;
      if (s->UndoState == r) {
        Forget(s);
        UnlinkRecord(l.hMakroIOSymFirst, l.hMakroIOSymLast, prev, s);
        delete s;
        symbolFreed = true;
      } else {
        bool counts = !discard || s->UndoState == UNDO_COMMITTED;
        if (s->UndoState == k) s->UndoState = UNDO_COMMITTED;
        raise(s->info.ID);
        if (counts) {
          facts.containsMakroSymbols = true;
          if (s->info.SymbolType == SYM_INPUT) ++facts.makroInputs;
          else ++facts.makroOutputs;
        }
        prev = s;
      }
      s = next;
    }
  }
  {
    LineStruct* prev = nullptr;
    for (LineStruct* ln = l.hLineFirst; ln;) {
      LineStruct* next = ln->hNext;
      if (ln->UndoState == r) {
        Forget(ln);
        UnlinkRecord(l.hLineFirst, l.hLineLast, prev, ln);
        delete ln;
      } else {
        if (ln->UndoState == k) ln->UndoState = UNDO_COMMITTED;
        ln->HelpType = 0;
        raise(ln->info.ID);
        prev = ln;
      }
      ln = next;
    }
  }
  {
    TextStruct* prev = nullptr;
    for (TextStruct* t = l.hTextFirst; t;) {
      TextStruct* next = t->hNext;
      if (t->UndoState == r) {
        Forget(t);
        UnlinkRecord(l.hTextFirst, l.hTextLast, prev, t);
        delete t;
      } else {
        if (t->UndoState == k) t->UndoState = UNDO_COMMITTED;
        prev = t;
      }
      t = next;
    }
  }
  // The highest identifier left in the lists, counting removed records that undo may bring back.
  // If 4, 9 and 12 exist and 12 is freed, the counter falls to 9.
  DataMod().idCounter = top;
  // Deleting a symbol leaves a gap in the numbers. After a mere move the copy has replaced the
  // original, so keep is 0 and the numbers stand.
  if (discard && symbolFreed && keep) RenumberSymbols();
  return 1;
}

namespace {
// Two calls in a row restore the states, which makes a second undo a redo. Committed records are
// not touched. The result tells whether the record took part.
template <class T>
bool SwapState(T* rec) {
  if (rec->UndoState == UNDO_REMOVED) {
    rec->UndoState = UNDO_ADDED;
    rec->select = 0;
    return true;
  }
  if (rec->UndoState == UNDO_ADDED) {
    rec->UndoState = UNDO_REMOVED;
    return true;
  }
  return false;
}

// A restored pin is linked back into the committed records that were repointed away from it.
void Relink(PinStruct* p) {
  // Only committed records are redirected: those in the added or removed state kept or got back
  // their own pins when the selection was prepared.
  if (LineStruct* in = PinLineIn(p))
    if (in->UndoState == UNDO_COMMITTED) in->info.hEndPin = p;
  for (int k = 1; k <= 3; ++k)
    if (LineStruct* out = PinLineOut(p, k))
      if (out->UndoState == UNDO_COMMITTED) out->info.hStartPin = p;
  void* owner = PinOwner(p);
  if (!owner) return;
  if (p->info.PinToObject == KIND_MAKROIOSYM) {
    auto* s = static_cast<MakroIOSymStruct*>(owner);
    if (s->UndoState == UNDO_COMMITTED) s->info.hPin = p;
    return;
  }
  std::vector<PinInfo>* pins = nullptr;
  if (p->info.PinToObject == KIND_MODEL) {
    auto* m = static_cast<ModelStruct*>(owner);
    if (m->UndoState == UNDO_COMMITTED) pins = &m->hModelPins;
  } else if (p->info.PinToObject == KIND_MAKRO) {
    auto* m = static_cast<MakroStruct*>(owner);
    if (m->UndoState == UNDO_COMMITTED) pins = &m->hMakroPins;
  }
  // The staying half of a split pin does not move, so the committed owner's entry still has a pin
  // at the old place. Place and pin type together identify it.
  if (!pins) return;
  // The entry whose pin lies where this one lies is the one it was split from.
  for (PinInfo& pi : *pins)
    if (pi.hPin && pi.hPin != p && RectsIntersect(pi.hPin->info.place, p->info.place) &&
        pi.hPin->info.PinType == p->info.PinType) {
      pi.hPin = p;
      return;
    }
}
}  // namespace

// Exchanges the two versions of the pending operation: for a moved block the copy turns to removed
// and the original to added. No record is freed, so calling it again goes forward once more.
int STATUSWIDERRUFEN(int relink, int keep) {
  CancelStartedLine();
  LayoutFacts& facts = DataMod().facts;
  facts.containsMakros = false;
  facts.containsMakroSymbols = false;
  Layout& l = L();
  for (ModelStruct* m = l.hModelFirst; m; m = m->hNext) SwapState(m);
  for (LineStruct* ln = l.hLineFirst; ln; ln = ln->hNext) SwapState(ln);
  for (TextStruct* t = l.hTextFirst; t; t = t->hNext) SwapState(t);
  for (MakroStruct* m = l.hMakroFirst; m; m = m->hNext) {
    SwapState(m);
    if (m->UndoState != UNDO_REMOVED && m->SaveState != SAVE_REMOVED) facts.containsMakros = true;
  }
  bool symbolChanged = false;
  for (MakroIOSymStruct* s = l.hMakroIOSymFirst; s; s = s->hNext) {
    if (SwapState(s)) symbolChanged = true;
    if (s->UndoState != UNDO_REMOVED) facts.containsMakroSymbols = true;
  }
  for (PinStruct* p = l.hPinFirst; p; p = p->hNext) {
    if (p->UndoState == UNDO_ADDED) {
      // With relink every added pin gives way to the old one. Without it the unselected halves
      // become committed, because the rest of the drawing keeps using them; ENTFERNEOBJEKTE needs
      // this for a moved selection.
      p->UndoState = (relink || p->select) ? UNDO_REMOVED : UNDO_COMMITTED;
    } else if (p->UndoState == UNDO_REMOVED) {
      p->UndoState = UNDO_ADDED;
      if (relink) Relink(p);
    }
  }
  // A removed record is never selected.
  SelectedRefs& sel = DataMod().selected;
  if (sel.model && sel.model->UndoState == UNDO_REMOVED) sel.model = nullptr;
  if (sel.makro && sel.makro->UndoState == UNDO_REMOVED) sel.makro = nullptr;
  if (sel.symbol && sel.symbol->UndoState == UNDO_REMOVED) sel.symbol = nullptr;
  if (sel.line && sel.line->UndoState == UNDO_REMOVED) sel.line = nullptr;
  if (sel.text && sel.text->UndoState == UNDO_REMOVED) sel.text = nullptr;
  // Numbers have to close up or reopen when a deletion is undone or redone. In other cases
  // counting is enough.
  if (symbolChanged && keep) RenumberSymbols();
  else CountLiveSymbols();
  return 1;
}

// ---- Mouse operations --------------------------------------------------------------------------

int OSELEKTIEREN(int x, int y, int show) {
  // A click inside the current selection prepares another drag; one outside ends that selection
  // and looks for a new object. Returns 1 when an object is selected afterwards, 0 on a miss or
  // when memory runs out.
  g_edit.dragX = x;
  g_edit.dragY = y;
  BEWEGERAHMEN(x, y, 1);
  uint8_t kind = KIND_NONE;
  if (RectContains(g_edit.selRect, x, y)) {
    g_edit.gridOffX = GridOffset(g_edit.lastRect.left);
    g_edit.gridOffY = GridOffset(g_edit.lastRect.top);
    void* ref = nullptr;
    GETSELECTEDOBJECT(kind, ref);
  } else {
    OBJEKTEDESELEKTIEREN();
    g_edit.objectSelected = false;
    if (!RectEmpty(g_edit.selRect)) RepaintSurface(&g_edit.selRect, true);
    // An unmoved selection goes back to its originals, so a click alone does not replace records.
    // A moved one keeps its copies, which the commit below makes final.
    if (g_edit.startRect == g_edit.selRect && !IsAcceptedInsertion()) STATUSWIDERRUFEN(1, g_edit.keep);
    EnableCommand(CMD_MAKRO_OPEN, false);
    EnableCommand(CMD_UNDO, false);
    g_edit.insertPending = false;
    // This must come before the hit test: the preparation skips records that are not committed,
    // and removed originals must be gone from the lists.
    STATUSAKTUALISIEREN(0, g_edit.keep);
    g_edit.keep = false;

    Rect16 hit;
    if (!CURSORINGEBIET(x, y, hit, kind)) {
      FreeSelectionImages();
      INFOAKTIVIEREN(0);
      MUELLAKTIVIEREN(0);
      BUTTONAKTIVIEREN(0, BUTTON_DUPLICATE);
      BUTTONAKTIVIEREN(0, BUTTON_PARAMETER);
      BUTTONAKTIVIEREN(0, BUTTON_NODEVALUE);
      g_edit.hitRect = g_edit.selRect = Rect16{};
      return 0;
    }
    g_edit.hitRect = hit;
    if (kind == KIND_MODEL || kind == KIND_MAKRO) {
      INFOAKTIVIEREN(1);
      // Only one macro level is viewed: a macro inside the viewed one cannot be opened.
      if (kind == KIND_MAKRO && !g_edit.makroOpen) EnableCommand(CMD_MAKRO_OPEN, true);
    } else {
      INFOAKTIVIEREN(0);
      BUTTONAKTIVIEREN(0, BUTTON_PARAMETER);
    }
    if (!g_edit.makroOpen && !InSim()) MUELLAKTIVIEREN(1);
    // The rectangles are set only after the preparation succeeded, and the images are made last
    // because they need selRect and the finished copies.
    if (!PrepareSelection()) {
      RollBackPreparation();
      return 0;
    }
    g_edit.startRect = g_edit.selRect = g_edit.lastRect = hit;
    g_edit.gridOffX = GridOffset(hit.left);
    g_edit.gridOffY = GridOffset(hit.top);
    if (!CreateSelectionImages()) {
      EDITFUNKTIONRUECKSETZEN(1);
      return 0;
    }
    if (show) ShowSelectionImage();
  }
  g_edit.objectSelected = true;
  bool object = kind == KIND_MODEL || kind == KIND_MAKRO;
  if (object) ParObjSelect(1);
  // The parameter button needs a non-zero isParTabSelected and a zero getTempParChange; a hook
  // that is not installed counts as 0.
  const bool parAllowed = ParTabSelected() && !TempParChange();
  if (!object || g_edit.makroOpen) {
    BUTTONAKTIVIEREN(0, BUTTON_DUPLICATE);
    BUTTONAKTIVIEREN(object && parAllowed && !InSim(), BUTTON_PARAMETER);
    BUTTONAKTIVIEREN(0, BUTTON_NODEVALUE);
  } else if (InSim()) {
    BUTTONAKTIVIEREN(0, BUTTON_PARAMETER);
    BUTTONAKTIVIEREN(1, BUTTON_NODEVALUE);
    BUTTONAKTIVIEREN(0, BUTTON_DUPLICATE);
    MUELLAKTIVIEREN(0);
  } else {
    BUTTONAKTIVIEREN(parAllowed, BUTTON_PARAMETER);
    BUTTONAKTIVIEREN(0, BUTTON_NODEVALUE);
    BUTTONAKTIVIEREN(1, BUTTON_DUPLICATE);
  }
  if (InSim() && g_hooks.getShowNode && g_hooks.getShowNode() && g_hooks.command)
    g_hooks.command(CMD_SHOW_NODE_VALUE);
  return 1;
}

// Returns 1 when the click hits the selected area and a drag may follow, 0 when a new frame is
// started. In the second case the pending operation is ended first.
int GSELEKTIEREN(int x, int y) {
  if (g_edit.areaSelected && RectContains(g_edit.selRect, x, y)) {
    g_edit.dragX = x;
    g_edit.dragY = y;
    BEWEGERAHMEN(x, y, 1);
    return 1;
  }
  if (g_edit.areaSelected) {
    MUELLAKTIVIEREN(0);
    BUTTONAKTIVIEREN(0, BUTTON_DUPLICATE);
    FreeSelectionImages();
    RepaintSurface(&g_edit.selRect, true);
    OBJEKTEDESELEKTIEREN();
    if (g_edit.startRect == g_edit.selRect) STATUSWIDERRUFEN(1, g_edit.keep);
    STATUSAKTUALISIEREN(0, g_edit.keep);
    g_edit.startRect = g_edit.selRect = Rect16{};
  } else {
    MUELLAKTIVIEREN(0);
    EnableCommand(CMD_UNDO, false);
    BUTTONAKTIVIEREN(0, BUTTON_DUPLICATE);
    STATUSAKTUALISIEREN(0, g_edit.keep);
    g_edit.keep = false;
  }
  g_edit.keep = false;
  g_edit.anchorX = x;
  g_edit.anchorY = y;
  g_edit.frameShown = false;
  // Anchor and pointer are the same here, so the first frame covers one pixel. Nothing is erased,
  // as frameShown was just cleared.
  RAHMENAUFZIEHEN(x, y, 0, 1);
  SetConfine(true);
  SetCapture(true);
  g_edit.areaSelected = false;
  return 0;
}

int ERZEUGEGEBIET(int x, int y) {
  SetCapture(false);
  SetConfine(false);
  RAHMENAUFZIEHEN(x, y, 1, 0);
  Rect16 frame = g_edit.lastFrame;
  Rect16 found = frame;
  // On entry found is the drawn frame, afterwards the bounds of the objects. If nothing lies
  // wholly inside, the reset also clears pins that were selected because they touched the frame.
  if (!SELEKTOBJEKTEINGEBIET(found, 1)) {
    EDITFUNKTIONRUECKSETZEN(1);
    return 0;
  }
  if (!g_edit.makroOpen && !InSim()) MUELLAKTIVIEREN(1);
  g_edit.gridOffX = GridOffset(found.left);
  g_edit.gridOffY = GridOffset(found.top);
  g_edit.startRect = g_edit.lastRect = g_edit.selRect = found;
  if (!PrepareSelection()) {
    RollBackPreparation();
    return 0;
  }
  if (!CreateSelectionImages()) {
    EDITFUNKTIONRUECKSETZEN(1);
    return 0;
  }
  ShowSelectionImage();
  // Set last, so that a failure in the preparation or the images does not leave an area marked as
  // selected.
  g_edit.areaSelected = true;
  return 1;
}

// The common way out of any edit operation, also used after errors. It can be called with nothing
// pending. The repaint argument only decides whether the window is updated at once; the
// invalidation happens in both cases.
void EDITFUNKTIONRUECKSETZEN(int repaint) {
  OBJEKTEDESELEKTIEREN();
  // Compared before the rectangles are cleared. A deletion has emptied selRect but kept startRect,
  // so they differ and the deletion is committed, not reverted.
  if (g_edit.startRect == g_edit.selRect && !IsAcceptedInsertion()) STATUSWIDERRUFEN(1, g_edit.keep);
  EnableCommand(CMD_MAKRO_OPEN, false);
  EnableCommand(CMD_UNDO, false);
  STATUSAKTUALISIEREN(0, g_edit.keep);
  CancelStartedLine();
  g_edit.objectSelected = g_edit.areaSelected = false;
  g_edit.keep = false;
  g_edit.insertPending = false;
  ParObjSelect(0);
  Rect16 old = g_edit.selRect;
  g_edit.hitRect = g_edit.startRect = g_edit.lastRect = g_edit.selRect = Rect16{};
  FreeSelectionImages();
  if (!RectEmpty(old)) RepaintSurface(&old, true);
  DisableSelectionButtons();
  if (repaint) UpdateSurface();
}

void WIDERRUFEN() {
  INFOAKTIVIEREN(0);
  MUELLAKTIVIEREN(0);
  BUTTONAKTIVIEREN(0, BUTTON_DUPLICATE);
  OBJEKTEDESELEKTIEREN();
  STATUSWIDERRUFEN(1, g_edit.keep);
  // With a selection still open, its present place is the one to clean up. For a block moved from
  // 100 to 130, undoRect takes the rectangle at 130 and startRect still has the one at 100, and
  // both are repainted.
  if (g_edit.objectSelected || g_edit.areaSelected) {
    g_edit.undoRect = g_edit.selRect;
    g_edit.objectSelected = g_edit.areaSelected = false;
    g_edit.selRect = Rect16{};
    FreeSelectionImages();
  } else if (ISTLINIENBUTTONAKTIV() || g_edit.keep) {
    g_edit.undoRect = g_edit.startRect;
  }
  if (!RectEmpty(g_edit.undoRect)) RepaintSurface(&g_edit.undoRect, true);
  if (!RectEmpty(g_edit.startRect)) RepaintSurface(&g_edit.startRect, true);
  // After the swap the rectangles fit the opposite direction, so the next call can repaint the
  // same two places.
  std::swap(g_edit.undoRect, g_edit.startRect);
  UpdateSurface();
}

// dx and dy are the distance from the last accepted place, not from the last mouse position. The
// caller has already tested the target against the surface bounds and other objects.
void OBJEKTGEBIETAENDERN(int dx, int dy) {
  auto move = [dx, dy](Rect16& r) {
    r.left = static_cast<int16_t>(r.left + dx);
    r.right = static_cast<int16_t>(r.right + dx);
    r.top = static_cast<int16_t>(r.top + dy);
    r.bottom = static_cast<int16_t>(r.bottom + dy);
  };
  // Both conditions are needed: originals can still be selected but are marked removed and must
  // keep their old place for undo, while unselected added pins are the halves that stay.
  auto moving = [](const auto* r) { return r->select && r->UndoState == UNDO_ADDED; };
  for (PinStruct* p = L().hPinFirst; p; p = p->hNext)
    if (moving(p)) move(p->info.place);
  for (ModelStruct* m = L().hModelFirst; m; m = m->hNext)
    if (moving(m)) move(m->info.place);
  for (MakroStruct* m = L().hMakroFirst; m; m = m->hNext)
    if (moving(m)) move(m->info.place);
  for (MakroIOSymStruct* s = L().hMakroIOSymFirst; s; s = s->hNext)
    if (moving(s)) move(s->info.place);
  for (LineStruct* ln = L().hLineFirst; ln; ln = ln->hNext)
    if (moving(ln)) move(ln->info.place);
  for (TextStruct* t = L().hTextFirst; t; t = t->hNext)
    if (moving(t)) move(t->info.place);
}

int ISTOBJEKTSELEKTIERT() { return g_edit.objectSelected ? 1 : 0; }
int ISTGEBIETSELEKTIERT() { return g_edit.areaSelected ? 1 : 0; }
int ISTMAKROAUF() { return g_edit.makroOpen ? 1 : 0; }
int ISTUEBERSICHTEIN() { return Render().overview ? 1 : 0; }
