#include "editor/insert.h"

#include <algorithm>
#include <new>

#include "editor/buttonmod.h"
#include "editor/create.h"
#include "editor/datamod.h"
#include "editor/editmod.h"
#include "editor/paintwnd.h"
#include "editor/render.h"
#include "platform/drawcontext.h"
#include "platform/picture.h"

namespace {

Layout& L() { return DataMod().layout; }

// Grid line at or below v.
int GridLineBelow(int v) {
  int d = v - GRID_OFFSET;
  int n = d >= 0 ? d / GRID_PITCH : -((-d + GRID_PITCH - 1) / GRID_PITCH);
  return GRID_OFFSET + GRID_PITCH * n;
}

void FreePinList(PinStruct* first) {
  for (PinStruct* p = first; p;) {
    PinStruct* next = p->hNext;
    delete p;
    p = next;
  }
}

// While a macro view or the overview is shown nothing may be added.
bool InsertionLocked() { return EditMod().makroOpen || Render().overview; }

// Ends what was going on and switches to the select-objects tool, so the new object can be
// dragged at once.
void BeginInsertion() {
  EDITFUNKTIONRUECKSETZEN(1);
  OBJEKTBUTTONAKTIVIEREN();
}

void MarkInsertionPending(bool duplicable) {
  EditMod().insertPending = true;
  MUELLAKTIVIEREN(1);
  if (duplicable) BUTTONAKTIVIEREN(1, BUTTON_DUPLICATE);
}

// The selection rectangle holds the new object and its pins; shows it and decides whether the
// insertion may be undone (free ground) or is dropped unless it is moved (it overlaps).
int EndInsertion() {
  EditModState& e = EditMod();
  e.selRect = MakeRect(e.selRect.left - 4, e.selRect.top - 4, e.selRect.right + 4, e.selRect.bottom + 4);
  e.startRect = e.lastRect = e.selRect;
  e.gridOffX = GridOffset(e.selRect.left);
  e.gridOffY = GridOffset(e.selRect.top);
  if (!CreateSelectionImages()) {
    EDITFUNKTIONRUECKSETZEN(1);
    return 0;
  }
  ShowSelectionImage();
  e.objectSelected = true;
  if (SCHNITTMENGE(1, e.selRect)) e.keep = true;
  else EnableCommand(CMD_UNDO, true);
  return 1;
}

// The drawing changed: code out of date, and for blocks, macros and symbols the parameters too.
int Changed(bool parameters) {
  EditModState& e = EditMod();
  e.modified = true;
  if (EditorHooksInUse().setChangeC) EditorHooksInUse().setChangeC(1);
  if (!parameters) return 1;
  return EditorHooksInUse().setTempParChange ? EditorHooksInUse().setTempParChange(1) : 1;
}

// Appends the prepared pins as added and selected records of the open drawing, each with a new
// identifier, and gives the object the next one. Each pin is appended as soon as it has its
// identifier, so a search for a free identifier sees it. False when no identifier is left: the
// pins not yet appended are freed, those appended go with the roll-back.
template <class T>
bool TakeIdentifiers(T* object, PinStruct* first) {
  // The appended pins stop naming the object, which is freed.
  auto orphan = [first](PinStruct* upTo) {
    for (PinStruct* q = first; q && q != upTo; q = q->hNext) SetOwnerLink(q, nullptr);
  };
  for (PinStruct* p = first; p;) {
    PinStruct* next = p->hNext;
    uint16_t id = GetNewId();
    if (id == 0) {
      orphan(p);
      FreePinList(p);
      return false;
    }
    p->info.ID = id;
    p->UndoState = UNDO_ADDED;
    p->select = 1;
    AppendRecord(L().hPinFirst, L().hPinLast, p);
    p = next;
  }
  object->info.ID = GetNewId();
  if (object->info.ID != 0) return true;
  orphan(nullptr);
  return false;
}

// The prepared object with its pins taken into the drawing; null when nothing was prepared or no
// identifier is left (the object is freed then).
template <class T>
T* InsertPrepared(T* object, PinStruct* first, Rect16& prepared, void (*freeObject)(T*)) {
  EditMod().insertFailed = false;
  if (!object) {
    FreePinList(first);
    return nullptr;
  }
  if (!TakeIdentifiers(object, first)) {
    EditMod().insertFailed = true;
    freeObject(object);
    return nullptr;
  }
  object->UndoState = UNDO_ADDED;
  object->select = 1;
  prepared = object->info.place;
  return object;
}

void FreeModel(ModelStruct* m) {
  platform::DestroyPicture(m->hBmp);
  delete m;
}
void FreeMakro(MakroStruct* m) { delete m; }

// The object and its pins, now selected, go to where the insertion wants them.
void MoveGroup(const Rect16& place, int x, int y) { OBJEKTGEBIETAENDERN(x - place.left, y - place.top); }

// Common start of a block or macro; (x, y) is the anchor.
bool StartObjectInsertion(int& x, int& y) {
  BeginInsertion();
  MarkInsertionPending(true);
  InsertAnchor(x, y);
  return true;
}

template <class T>
int FinishObjectInsertion(T* object, int ax, int ay) {
  EditModState& e = EditMod();
  if (!object) {
    if (EditMod().insertFailed)
      RollBackPreparation();
    else EDITFUNKTIONRUECKSETZEN(0);
    return 0;
  }
  e.selRect = MakeRect(ax, ay, object->info.place.right + 11, object->info.place.bottom + 11);
  if (!EndInsertion()) return 0;
  return Changed(true);
}

// Width of text lines in the text font, line breaks (CR LF) not counted.
int LinesWidth(std::string_view s) {
  int w = 0;
  size_t from = 0;
  while (from <= s.size()) {
    size_t cr = s.find("\r\n", from);
    std::string_view part = s.substr(from, cr == std::string_view::npos ? std::string_view::npos : cr - from);
    w = std::max(w, platform::DrawContext::TextWidth(platform::FONT_VARIABLE_BOLD, part));
    if (cr == std::string_view::npos) break;
    from = cr + 2;
  }
  return w;
}

}  // namespace

int SnapToGrid(int v) { return v - GridOffset(v); }

void InsertAnchor(int& x, int& y) {
  int ox = 0, oy = 0;
  GIBBILDVERSCHIEBUNG(ox, oy);
  x = SnapToGrid(ox + 5);
  y = SnapToGrid(oy + 5);
}

ModelStruct* MODELLEINFUEGEN(Rect16& prepared, int y, int x) {
  ModelStruct* model = nullptr;
  PinStruct *first = nullptr, *last = nullptr;
  if (EditorHooksInUse().getInsertModel) EditorHooksInUse().getInsertModel(model, first, last);
  model = InsertPrepared(model, first, prepared, FreeModel);
  if (!model) return nullptr;
  // Blocks of one name share one picture.
  for (ModelStruct* m = L().hModelFirst; m; m = m->hNext) {
    if (!m->hBmp || FieldText(m->info.ModelName) != FieldText(model->info.ModelName)) continue;
    if (model->hBmp != m->hBmp) {
      platform::DestroyPicture(model->hBmp);
      model->hBmp = m->hBmp;
    }
    break;
  }
  AppendRecord(L().hModelFirst, L().hModelLast, model);
  DataMod().selected.model = model;
  MoveGroup(prepared, x, y);
  return model;
}

MakroStruct* MAKROEINFUEGEN(Rect16& prepared, int y, int x) {
  MakroStruct* makro = nullptr;
  PinStruct *first = nullptr, *last = nullptr;
  if (EditorHooksInUse().getInsertMakro) EditorHooksInUse().getInsertMakro(makro, first, last);
  makro = InsertPrepared(makro, first, prepared, FreeMakro);
  if (!makro) return nullptr;
  makro->SaveState = SAVE_INSERTED;
  AppendRecord(L().hMakroFirst, L().hMakroLast, makro);
  DataMod().selected.makro = makro;
  DataMod().facts.containsMakros = true;
  MoveGroup(prepared, x, y);
  return makro;
}

int SYMBOLEINFUEGEN(const Rect16& picture, int pinX, int pinY, int input) {
  LayoutFacts& f = DataMod().facts;
  int number = input ? ++f.makroInputs : ++f.makroOutputs;
  PinStruct* pin = CreatePin(nullptr, true);
  if (!pin) return 0;
  uint16_t id = GetNewId();
  if (id == 0) return 0;
  auto* s = new MakroIOSymStruct{};
  s->info.ID = id;
  s->info.place = picture;
  s->info.SymbolType = input ? SYM_INPUT : SYM_OUTPUT;
  s->info.SymbolNr = static_cast<uint8_t>(number);
  s->info.hPin = pin;
  s->UndoState = UNDO_ADDED;
  s->select = 1;
  AppendRecord(L().hMakroIOSymFirst, L().hMakroIOSymLast, s);
  DataMod().selected.symbol = s;
  pin->select = 1;
  pin->info.PinToObject = KIND_MAKROIOSYM;
  if (input) {
    // An input symbol feeds the macro: its pin is an output on its right.
    pin->info.PinType = PIN_OUTPUT;
    pin->info.PinSide = SIDE_RIGHT;
    pin->info.hIn = s;
    pin->info.place = MakeRect(pinX - 12, pinY - 4, pinX + 5, pinY + 5);
  } else {
    pin->info.PinType = PIN_INPUT;
    pin->info.PinSide = SIDE_LEFT;
    pin->info.hOut = s;
    pin->info.place = MakeRect(pinX - 4, pinY - 4, pinX + 13, pinY + 5);
  }
  f.containsMakroSymbols = true;
  return 1;
}

int TEXTEINFUEGEN(const Rect16& frame, int offX, int offY, const std::string& text, int length) {
  if (length < 0 || static_cast<size_t>(length) > text.size() || length > 0xFFFF) return 0;
  auto* t = new TextStruct{};
  t->info.place = frame;
  t->info.TextLen = static_cast<uint16_t>(length);
  t->info.TextOffX = static_cast<int16_t>(offX);
  t->info.TextOffY = static_cast<int16_t>(offY);
  t->hText.assign(text, 0, static_cast<size_t>(length));
  t->hText.push_back('\0');
  t->UndoState = UNDO_ADDED;
  t->select = 1;
  AppendRecord(L().hTextFirst, L().hTextLast, t);
  DataMod().selected.text = t;
  return 1;
}

namespace {
// A prepared block or macro: taken in any case, so no insertion stays pending; freed when the
// insertion is refused.
template <class T>
int InsertObject(bool refused, const std::function<void(T*&, PinStruct*&, PinStruct*&)>& take, T* (*insert)(Rect16&, int, int),
                 void (*freeObject)(T*)) {
  try {
    if (refused) {
      T* object = nullptr;
      PinStruct *first = nullptr, *last = nullptr;
      if (take) take(object, first, last);
      FreePinList(first);
      if (object) freeObject(object);
      return 0;
    }
    int ax = 0, ay = 0;
    StartObjectInsertion(ax, ay);
    Rect16 prepared;
    return FinishObjectInsertion(insert(prepared, ay + 11, ax + 11), ax, ay);
  } catch (const std::bad_alloc&) {
    RollBackPreparation();
    return 0;
  }
}
}  // namespace

int ERZEUGEMODELLEINTRAG() {
  return InsertObject(InsertionLocked(), EditorHooksInUse().getInsertModel, MODELLEINFUEGEN, FreeModel);
}

int ERZEUGEMAKROEINTRAG() {
  // A macro drawing holds no macros; the menu refuses it beforehand, this keeps the drawing
  // sound when the command arrives anyway.
  bool refused = InsertionLocked() || DataMod().facts.containsMakroSymbols;
  return InsertObject(refused, EditorHooksInUse().getInsertMakro, MAKROEINFUEGEN, FreeMakro);
}

int ERZEUGESYMBOLEINTRAG(int input) {
  if (InsertionLocked() || DataMod().facts.containsMakros) return 0;
  try {
    BeginInsertion();
    // Counted after the reset: a dropped insertion no longer counts.
    const LayoutFacts& f = DataMod().facts;
    if ((input ? f.makroInputs : f.makroOutputs) >= (input ? MAX_MAKRO_INPUTS : MAX_MAKRO_OUTPUTS)) return 0;
    MarkInsertionPending(false);
    int ax = 0, ay = 0;
    InsertAnchor(ax, ay);
    Rect16 r = MakeRect(SnapToGrid(ax), SnapToGrid(ay), SnapToGrid(ax + 34) + 1, SnapToGrid(ay + 23) + 1);
    Rect16 picture = r;
    if (input) picture.right = static_cast<int16_t>(picture.right - 11);
    else picture.left = static_cast<int16_t>(picture.left + 11);
    int px = SnapToGrid(input ? r.right : r.left);
    int py = SnapToGrid(picture.top + 11);
    if (!SYMBOLEINFUEGEN(picture, px, py, input)) {
      RollBackPreparation();
      return 0;
    }
    EditMod().selRect = r;
    if (!EndInsertion()) return 0;
    return Changed(true);
  } catch (const std::bad_alloc&) {
    RollBackPreparation();
    return 0;
  }
}

int ERZEUGETEXTEINTRAG(const std::string& text, int length, const std::vector<int>& lineLengths, int lineCount) {
  if (length > static_cast<int>(text.size())) length = static_cast<int>(text.size());
  if (length <= 0) {
    EDITFUNKTIONRUECKSETZEN(1);
    return 0;
  }
  if (InsertionLocked()) return 0;
  try {
    BeginInsertion();
    MarkInsertionPending(false);
    int ax = 0, ay = 0;
    InsertAnchor(ax, ay);
    // The dialog wrapped its lines where it had to; the stored text gets a line break there.
    std::string buf(text, 0, static_cast<size_t>(length));
    size_t pos = 0;
    int width = 0, lines = 1;
    for (int i = 1; i < lineCount && static_cast<size_t>(i) < lineLengths.size(); ++i) {
      int l = lineLengths[static_cast<size_t>(i)];
      if (l <= 0 || pos + static_cast<size_t>(l) > buf.size()) break;  // the rest is the last line
      std::string_view line(buf.data() + pos, static_cast<size_t>(l));
      int w = platform::DrawContext::TextWidth(platform::FONT_VARIABLE_BOLD, line);
      pos += static_cast<size_t>(l);
      if (line.back() == ' ') {
        buf.replace(pos - 1, 1, "\r\n");
        pos += 1;
      } else if (line.back() == '\n') {
        w = LinesWidth(line);
      } else {
        buf.insert(pos, "\r\n");
        pos += 2;
      }
      width = std::max(width, w);
      ++lines;
    }
    width = std::max(width, LinesWidth(std::string_view(buf).substr(pos)));
    const int height = lines * platform::DrawContext::CharHeight(platform::FONT_VARIABLE_BOLD);
    int left = GridLineBelow(ax), top = GridLineBelow(ay);
    int right = GridLineBelow(ax + width) + GRID_PITCH + 1;
    int bottom = GridLineBelow(ay + height) + GRID_PITCH + 1;
    // A text near the surface's far edge is moved in by whole grid steps so it stays inside.
    while (right > SURFACE_WIDTH && left - GRID_PITCH >= GRID_OFFSET) left -= GRID_PITCH, right -= GRID_PITCH;
    while (bottom > SURFACE_HEIGHT && top - GRID_PITCH >= GRID_OFFSET) top -= GRID_PITCH, bottom -= GRID_PITCH;
    Rect16 frame = MakeRect(left, top, right, bottom);
    int offX = (right - left - width) / 2, offY = (bottom - top - height) / 2;
    if (!TEXTEINFUEGEN(frame, offX, offY, buf, static_cast<int>(buf.size()))) {
      RollBackPreparation();
      return 0;
    }
    EditMod().selRect = frame;
    if (!EndInsertion()) return 0;
    return Changed(false);
  } catch (const std::bad_alloc&) {
    RollBackPreparation();
    return 0;
  }
}
