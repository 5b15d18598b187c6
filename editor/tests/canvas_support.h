// Drawings built record by record for the canvas tests, and a screen that stands in for the
// drawing window: an image the editor draws on, repainted from what the editor marks.
#pragma once

#include <QImage>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "editor/bmpman.h"
#include "editor/datamod.h"
#include "editor/editmod.h"
#include "editor/modelbmps.h"
#include "editor/paintwnd.h"
#include "editor/render.h"
#include "platform/drawcontext.h"

// LeakSanitizer: the font database of the headless application lives until the process ends.
// One test file of each program says CANVAS_LEAK_SUPPRESSIONS once.
#define CANVAS_LEAK_SUPPRESSIONS                                                  \
  extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {   \
    return "leak:libfontconfig\nleak:libQt6Gui\nleak:libQt6Core\nleak:libfreetype\n"; \
  }

namespace canvas {

inline Layout& L() { return DataMod().layout; }

// A block with `inputs` pins on the left and `outputs` on the right; `left` and `top` on grid
// lines put every ring on a grid point.
inline ModelStruct* AddBlock(const char* name, int left, int top, int inputs = 1, int outputs = 1) {
  auto* m = new ModelStruct;
  m->info.ID = GetNewId();
  m->info.place = MakeRect(left, top, left + 45, top + 45);
  SetFieldText(m->info.ModelName, name);
  SetFieldText(m->info.ModelText, name);
  m->info.PinCount = static_cast<uint8_t>(inputs + outputs);
  for (int side = 0; side < 2; ++side) {
    int count = side == 0 ? inputs : outputs;
    for (int n = 1; n <= count; ++n) {
      PinStruct* p = APPENDPINSTRUCT(L().hPinFirst, L().hPinLast);
      p->info.ID = GetNewId();
      p->info.PinType = side == 0 ? PIN_INPUT : PIN_OUTPUT;
      p->info.PinSide = side == 0 ? SIDE_LEFT : SIDE_RIGHT;
      p->info.PinToObject = KIND_MODEL;
      int x = side == 0 ? left - 15 : left + 43, y = top + 11 * n - 4;
      p->info.place = MakeRect(x, y, x + 17, y + 9);
      if (side == 0) p->info.hOut = m;
      else p->info.hIn = m;
      PinInfo pi;
      pi.PinNr = static_cast<uint8_t>(n);
      pi.hPin = p;
      m->hModelPins.push_back(pi);
    }
  }
  AppendRecord(L().hModelFirst, L().hModelLast, m);
  READMODELBMPS(L().hModelFirst);  // blocks of one name share their picture
  return m;
}

// An empty drawing and a fresh editor, for the next case of a table.
inline void FreshDrawing() {
  FREEMODELBMPS(L().hModelFirst);
  FREELAYOUT(L());
  INIT_DATAMOD();
  INIT_EDITMOD();
}

inline PinStruct* PinOf(ModelStruct* m, uint8_t type, int nr) {
  for (PinInfo& pi : m->hModelPins)
    if (pi.hPin && pi.hPin->info.PinType == type && pi.PinNr == nr) return pi.hPin;
  return nullptr;
}

inline PinStruct* AddNode(int x, int y) {
  PinStruct* p = APPENDPINSTRUCT(L().hPinFirst, L().hPinLast);
  p->info.ID = GetNewId();
  p->info.PinType = PIN_NODE;
  p->info.place = MakeRect(x - 4, y - 4, x + 5, y + 5);
  return p;
}

inline void SetLeaving(PinStruct* p, LineStruct* l) {
  if (!p->info.hOut || p->info.PinType == PIN_INPUT) p->info.hOut = l;
  else if (!p->info.hLineOut2) p->info.hLineOut2 = l;
  else p->info.hLineOut3 = l;
}

// A line from a leaving pin to an entering pin on one row (or one column).
inline LineStruct* AddLine(PinStruct* from, PinStruct* to) {
  auto* l = new LineStruct;
  l->info.ID = GetNewId();
  l->info.hStartPin = from;
  l->info.hEndPin = to;
  const Rect16 &a = from->info.place, &b = to->info.place;
  if (a.top == b.top || (a.top + a.bottom) / 2 == (b.top + b.bottom) / 2) {
    int y = (a.top + a.bottom) / 2;
    bool right = a.right <= b.left;
    l->info.direction = right ? DIR_RIGHT : DIR_LEFT;
    l->info.place = right ? MakeRect(a.right, y - 4, b.left, y + 5) : MakeRect(b.right, y - 4, a.left, y + 5);
  } else {
    int x = (a.left + a.right) / 2;
    bool down = a.bottom <= b.top;
    l->info.direction = down ? DIR_DOWN : DIR_UP;
    l->info.place = down ? MakeRect(x - 4, a.bottom, x + 5, b.top) : MakeRect(x - 4, b.bottom, x + 5, a.top);
  }
  SetLeaving(from, l);
  to->info.hIn = l;
  AppendRecord(L().hLineFirst, L().hLineLast, l);
  return l;
}

inline TextStruct* AddText(const char* text, int left, int top, int right, int bottom) {
  auto* t = new TextStruct;
  t->info.place = MakeRect(left, top, right, bottom);
  t->hText = text;
  t->hText.push_back('\0');
  t->info.TextLen = static_cast<uint16_t>(std::string(text).size());
  t->info.TextOffX = 3;
  t->info.TextOffY = 2;
  AppendRecord(L().hTextFirst, L().hTextLast, t);
  return t;
}

inline MakroStruct* AddMakro(const char* name, int left, int top) {
  auto* m = new MakroStruct;
  m->info.ID = GetNewId();
  m->info.place = MakeRect(left, top, left + 78, top + 45);
  SetFieldText(m->info.MakroName, name);
  m->info.PinCount = 2;
  for (int side = 0; side < 2; ++side) {
    PinStruct* p = APPENDPINSTRUCT(L().hPinFirst, L().hPinLast);
    p->info.ID = GetNewId();
    p->info.PinType = side == 0 ? PIN_INPUT : PIN_OUTPUT;
    p->info.PinSide = side == 0 ? SIDE_LEFT : SIDE_RIGHT;
    p->info.PinToObject = KIND_MAKRO;
    int x = side == 0 ? left - 15 : left + 76, y = top + 22 - 4;
    p->info.place = MakeRect(x, y, x + 17, y + 9);
    if (side == 0) p->info.hOut = m;
    else p->info.hIn = m;
    PinInfo pi;
    pi.PinNr = 1;
    pi.hPin = p;
    m->hMakroPins.push_back(pi);
  }
  AppendRecord(L().hMakroFirst, L().hMakroLast, m);
  DataMod().facts.containsMakros = true;
  return m;
}

// A macro input symbol (its pin on the right) or output symbol (pin on the left).
inline MakroIOSymStruct* AddSymbol(bool input, int left, int top, int number) {
  auto* s = new MakroIOSymStruct;
  s->info.ID = GetNewId();
  s->info.place = MakeRect(left, top, left + 23, top + 23);
  s->info.SymbolType = input ? SYM_INPUT : SYM_OUTPUT;
  s->info.SymbolNr = static_cast<uint8_t>(number);
  PinStruct* p = APPENDPINSTRUCT(L().hPinFirst, L().hPinLast);
  p->info.ID = GetNewId();
  p->info.PinToObject = KIND_MAKROIOSYM;
  int py = top + 11;
  if (input) {
    int px = left + 23 + 10;
    p->info.PinType = PIN_OUTPUT;
    p->info.PinSide = SIDE_RIGHT;
    p->info.place = MakeRect(px - 12, py - 4, px + 5, py + 5);
    p->info.hIn = s;
  } else {
    int px = left - 11;
    p->info.PinType = PIN_INPUT;
    p->info.PinSide = SIDE_LEFT;
    p->info.place = MakeRect(px - 4, py - 4, px + 13, py + 5);
    p->info.hOut = s;
  }
  s->info.hPin = p;
  AppendRecord(L().hMakroIOSymFirst, L().hMakroIOSymLast, s);
  return s;
}

template <class T>
int Count(T* first, int state = -1) {
  int n = 0;
  for (T* r = first; r; r = r->hNext)
    if (state < 0 || r->UndoState == state) ++n;
  return n;
}

// The drawing window's stand-in: a client-sized image whose context has the scroll origin.
struct FakeScreen {
  QImage image;
  platform::DrawContext dc;
  std::vector<Rect16> invalidated;
  int captures = 0;
  bool captured = false, confined = false;

  void install(int width, int height) {
    image = QImage(width, height, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    dc.setTarget(&image);
    dc.setOrigin(PaintMod().originX, PaintMod().originY);
    Current() = this;
    EditorView& v = EditMod().view;
    v.screen = [] { return &Current()->dc; };
    v.shown = [](const Rect16&) {};
    v.invalidate = [](const Rect16* r, bool) {
      FakeScreen* s = Current();
      s->invalidated.push_back(r ? *r : MakeRect(s->dc.originX(), s->dc.originY(), s->dc.originX() + s->image.width(),
                                                 s->dc.originY() + s->image.height()));
    };
    v.update = [] { Current()->flush(); };
    v.capture = [](bool on) {
      Current()->captured = on;
      if (on) ++Current()->captures;
    };
    v.confine = [](bool on) { Current()->confined = on; };
  }
  void uninstall() {
    EditMod().view = EditorView{};
    Current() = nullptr;
  }
  // Paints every marked rectangle the way the window does: erase (white or grid), then paint.
  void flush() {
    std::vector<Rect16> rects;
    rects.swap(invalidated);
    for (const Rect16& r : rects) {
      dc.fillRect(r.left, r.top, r.right, r.bottom, platform::RGB_WHITE);
      dc.setClip(r.left, r.top, r.right, r.bottom);
      RASTERZEICHNEN(dc, nullptr);
      dc.clearClip();
      ZEICHNEN(dc, r);
    }
  }
  void repaintAll() {
    invalidated.clear();
    invalidated.push_back(MakeRect(dc.originX(), dc.originY(), dc.originX() + image.width(), dc.originY() + image.height()));
    flush();
  }
  uint32_t at(int x, int y) const { return dc.pixel(x, y); }
  static FakeScreen*& Current() {
    static FakeScreen* s = nullptr;
    return s;
  }
};

// Every canvas test starts from an empty drawing with the pictures loaded and a screen.
class Canvas : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::EnsureDrawingApplication();
    INIT_DATAMOD();
    INIT_PAINTMOD();
    EditorHooks hooks;
    hooks.message = [](uint16_t kind) { Messages().push_back(kind); };
    hooks.enableCommand = [](int c, bool on) { Commands()[c] = on; };
    SetEditorHooks(hooks);
    Messages().clear();
    Commands().clear();
    INIT_EDITMOD();
    INIT_BMPMAN();
    LADEBITMAPS();
    ERZEUGEPENBRUSHFONT();
    screen.install(800, 600);
  }
  void TearDown() override {
    EDITFUNKTIONRUECKSETZEN(0);
    FREEMODELBMPS(L().hModelFirst);
    FREELAYOUT(L());
    screen.uninstall();
    ENTFERNEBITMAPS();
    EXIT_BMPMAN();
    Render().grid = Render().labels = false;
  }
  static std::vector<uint16_t>& Messages() {
    static std::vector<uint16_t> m;
    return m;
  }
  static std::map<int, bool>& Commands() {
    static std::map<int, bool> c;
    return c;
  }
  FakeScreen screen;
};

// Whether the picture's pixels appear unchanged at (x, y) of the screen.
inline bool ShowsPicture(const FakeScreen& s, const platform::Picture& p, int x, int y) {
  for (int j = 0; j < p.height(); ++j)
    for (int i = 0; i < p.width(); ++i)
      if ((p.image().pixel(i, j) & 0xFFFFFF) != s.at(x + i, y + j)) return false;
  return true;
}

}  // namespace canvas
