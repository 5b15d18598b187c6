/*
 * Paints the records of the drawing, the grid, the selection and the reduced overview. The list
 * painters walk the layout lists, pick records with Wanted, skip those out of view and hand each
 * to its single-object painter; DrawAll runs them in stacking order. Selected objects are left out
 * of the normal pass and shown through an image made by CreateSelectionImages, which must run
 * after the selection rectangle is set. Pictures and pens come from BmpMan, while switches and
 * images live in the shared RenderState.
 */
#include "editor/render.h"
#include "resources/message_kinds.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "editor/bmpman.h"
#include "editor/datamod.h"
#include "editor/editmod.h"
#include "editor/pictures.h"

using platform::DrawContext;

namespace {
RenderState g_render;


// Which records a list painter takes.
template <class T>
bool Wanted(const T& r, const Rect16* area, int selectedOnly) {
  // selectedOnly counts only together with an area. That mode takes selected records added by the
  // pending operation; the other takes unselected ones that are not removed, so no record is drawn
  // by both.
  if (area && selectedOnly) return r.select == 1 && r.UndoState == UNDO_ADDED;
  return r.select == 0 && r.UndoState != UNDO_REMOVED;
}

// Whether anything of a record drawn around `place` (pin numbers reach 16 pixels beyond a block)
// can land on what the context shows.
struct Visible {
  int l, t, r, b;
  explicit Visible(const DrawContext& dc) { dc.visibleRect(l, t, r, b); }
  // Tests for overlap after growing the rectangle by margin: with margin 20, a record starting at
  // 100 counts as soon as the visible right edge is beyond 80.
  bool near(const Rect16& p, int margin) const {
    return p.left - margin < r && p.right + margin > l && p.top - margin < b && p.bottom + margin > t;
  }
};

constexpr int PIN_NUMBER_MARGIN = 20;

void PinNumbers(DrawContext& dc, const std::vector<PinInfo>& pins) {
  for (const PinInfo& pi : pins) {
    const PinStruct* p = pi.hPin;
    // An entry may have no pin linked; its number has no place to go and is skipped.
    if (!p) continue;
    int dx, dy;
    GETRELPINNRPOS(p->info.PinSide, dx, dy);
    ZEICHNEKNOTENNUMMER(dc, dx, dy, p->info.place, pi.PinNr, p->info.PinSide);
  }
}

}  // namespace

RenderState& Render() { return g_render; }

// ---- One object --------------------------------------------------------------------------------

void ZEICHNEMODELL(DrawContext& dc, const ModelStruct& m) {
  const Rect16& r = m.info.place;
  dc.fillRect(r.left, r.top, r.right, r.bottom, platform::RGB_WHITE);
  if (m.hBmp) dc.copyBlit(*m.hBmp, r.left + 2, r.top + 4);
  if (g_render.labels) ZEICHNEID(dc, 9, 6, r, m.info.ID);
  PinNumbers(dc, m.hModelPins);
}

void ZEICHNEMAKRO(DrawContext& dc, const MakroStruct& m) {
  const Rect16& r = m.info.place;
  dc.fillRect(r.left, r.top, r.right, r.bottom, platform::RGB_WHITE);
  platform::Picture* pic = BmpMan().windowMakro ? BmpMan().windowMakro : BmpMan().makro;
  // Without a picture, the height 37 still lets the name be placed.
  int picHeight = pic ? pic->height() : 37;
  if (pic) dc.copyBlit(*pic, r.left + 2, r.top + 4);
  // The name sits in the middle of the box; the offset uses the variable-pitch font's height,
  // as the box was laid out for it.
  int top = r.top + (picHeight / 2 - DrawContext::CharHeight(platform::FONT_VARIABLE) / 2 + 6);
  platform::StockFont oldFont = dc.selectFont(platform::FONT_FIXED);
  dc.setTextBackground(RGB_LIGHTGREY);
  dc.textCentred(r.left, top, r.right, FieldText(m.info.MakroName));
  dc.setTextBackground(platform::RGB_WHITE);
  dc.selectFont(oldFont);
  if (g_render.labels) ZEICHNEID(dc, 25, 11, r, m.info.ID);
  PinNumbers(dc, m.hMakroPins);
}

void ZEICHNESYMBOL(DrawContext& dc, const Rect16& r, int number) {
  platform::Picture* pic = BmpMan().symbol;
  if (!pic) return;
  // Only one character fits on the disc, the first of the number: symbol numbers stay below 10.
  char text[12];
  // The digit is drawn into the shared symbol picture itself, which keeps it until the next call
  // draws over it. The picture therefore has to be copied out before another symbol is painted.
  std::snprintf(text, sizeof text, "%d", number);
  char digit[2] = {text[0], 0};
  DrawContext pdc(*pic);
  pdc.selectFont(platform::FONT_FIXED);
  pdc.setTextBackground(RGB_YELLOW);
  // A font taller than 10 pixels moves up by half the excess: height 14 gives y = 4 instead of 6.
  pdc.textOut(8, 6 - (DrawContext::CharHeight(platform::FONT_FIXED) - 10) / 2, digit, true);
  dc.copyBlit(*pic, r.left, r.top);
}

void ZEICHNEKNOTEN(DrawContext& dc, const Rect16& r, int side, int pinType) {
  // The side matters only for input and output pins; a node has one picture for all sides.
  platform::Picture* pic = pinType == PIN_NODE ? BmpMan().node : GETPINBMP(pinType, side);
  if (pic) dc.andBlit(*pic, r.left, r.top);
}

void ZEICHNELINIE(DrawContext& dc, const Rect16& r, int direction) {
  platform::Pen old = dc.selectPen(BmpMan().linePen);
  // A direction outside 0 to 3 would index past the arrows, so it gets none and is drawn as a
  // vertical line.
  platform::Picture* arrow = direction >= 0 && direction <= 3 ? BmpMan().arrows[direction] : nullptr;
  if (direction == DIR_LEFT || direction == DIR_RIGHT) {
    dc.line(r.left, r.top + 4, r.right, r.top + 4);
    // The arrow starts at the middle of the line, and lines shorter than 12 pixels go without:
    // from 100 to 140 it sits at 120.
    if (r.right - r.left >= 12 && arrow) dc.copyBlit(*arrow, r.left + (r.right - r.left) / 2, r.top);
  } else {
    dc.line(r.left + 4, r.top, r.left + 4, r.bottom);
    if (r.bottom - r.top >= 12 && arrow) dc.copyBlit(*arrow, r.left, r.top + (r.bottom - r.top) / 2);
  }
  dc.selectPen(old);
}

void ZEICHNETEXT(DrawContext& dc, const Rect16& r, std::string_view text, int offX, int offY) {
  dc.fillRect(r.left, r.top, r.right, r.bottom, platform::RGB_WHITE);
  platform::StockFont old = dc.selectFont(platform::FONT_VARIABLE_BOLD);
  dc.textOut(r.left + offX, r.top + offY, text);
  dc.selectFont(old);
  dc.frameRect(r.left, r.top, r.right, r.bottom, platform::RGB_BLACK);
}

void ZEICHNEID(DrawContext& dc, int dx, int dy, const Rect16& object, uint16_t id) {
  if (!g_render.labels) return;
  int x = object.left + dx, y = object.top + dy;
  dc.fillRect(x - 2, y - 2, x + 29, y + 7, platform::RGB_WHITE);
  dc.frameRect(x - 2, y - 2, x + 29, y + 7, RGB_LABEL);
  if (BmpMan().charId) dc.copyBlit(*BmpMan().charId, x, y);
  // Five digits with leading zeros: 42 shows as 00042.
  unsigned v = id;
  // Digits are peeled off from the right, 4 pixels apart: for 42 the 2 lands at x + 24 and the 4
  // at x + 20. Five places are enough, as a 16-bit ID ends at 65535.
  for (int i = 4; i >= 0; --i) {
    if (platform::Picture* d = GETPINNRBMP(static_cast<int>(v % 10))) dc.copyBlit(*d, x + 8 + 4 * i, y);
    v /= 10;
  }
}

void ZEICHNEKNOTENNUMMER(DrawContext& dc, int dx, int dy, const Rect16& pin, int number, int side) {
  // A minus sign is no digit and would give a negative picture index below.
  if (number < 0) return;
  std::string digits = std::to_string(number);
  // Extra digits grow away from the object: to the right on the right side, to the left
  // elsewhere, so the last digit keeps the place a single digit has.
  int n = static_cast<int>(digits.size());
  // For 12 on a left pin, the 1 moves 4 pixels left and the 2 stays at dx; on a right pin the 1
  // stays and the 2 goes 4 pixels further right.
  int x0 = pin.left + dx - (side == SIDE_RIGHT ? 0 : 4 * (n - 1));
  for (int i = 0; i < n; ++i)
    if (platform::Picture* d = GETPINNRBMP(digits[i] - '0')) dc.copyBlit(*d, x0 + 4 * i, pin.top + dy);
}

// ---- Lists -------------------------------------------------------------------------------------

void MAKROSAUSGEBEN(DrawContext& dc, const Rect16* area, int selectedOnly) {
  // The visible part is read once per pass, so origin and clip of the context have to be set
  // before the call. Macros are the one kind that also has a SaveState to check.
  Visible vis(dc);
  for (const MakroStruct* m = DataMod().layout.hMakroFirst; m; m = m->hNext)
    if (m->SaveState != SAVE_REMOVED && Wanted(*m, area, selectedOnly) && vis.near(m->info.place, PIN_NUMBER_MARGIN))
      ZEICHNEMAKRO(dc, *m);
}

void MODELLEAUSGEBEN(DrawContext& dc, const Rect16* area, int selectedOnly) {
  Visible vis(dc);
  for (const ModelStruct* m = DataMod().layout.hModelFirst; m; m = m->hNext)
    if (Wanted(*m, area, selectedOnly) && vis.near(m->info.place, PIN_NUMBER_MARGIN)) ZEICHNEMODELL(dc, *m);
}

void SYMBOLEAUSGEBEN(DrawContext& dc, const Rect16* area, int selectedOnly) {
  Visible vis(dc);
  for (const MakroIOSymStruct* s = DataMod().layout.hMakroIOSymFirst; s; s = s->hNext)
    if (Wanted(*s, area, selectedOnly) && vis.near(s->info.place, 0)) ZEICHNESYMBOL(dc, s->info.place, s->info.SymbolNr);
}

void LINIENAUSGEBEN(DrawContext& dc, const Rect16* area, int selectedOnly) {
  Visible vis(dc);
  for (const LineStruct* l = DataMod().layout.hLineFirst; l; l = l->hNext)
    if (Wanted(*l, area, selectedOnly) && vis.near(l->info.place, 2)) ZEICHNELINIE(dc, l->info.place, l->info.direction);
}

void TEXTEAUSGEBEN(DrawContext& dc, const Rect16* area, int selectedOnly) {
  // Texts are drawn without clipping and may reach past their frame: no culling here.
  for (const TextStruct* t = DataMod().layout.hTextFirst; t; t = t->hNext)
    if (Wanted(*t, area, selectedOnly)) ZEICHNETEXT(dc, t->info.place, t->text(), t->info.TextOffX, t->info.TextOffY);
}

void KNOTENAUSGEBEN(DrawContext& dc, const Rect16* area, int selectedOnly) {
  Visible vis(dc);
  for (const PinStruct* p = DataMod().layout.hPinFirst; p; p = p->hNext)
    if (Wanted(*p, area, selectedOnly) && vis.near(p->info.place, 0))
      ZEICHNEKNOTEN(dc, p->info.place, p->info.PinSide, p->info.PinType);
}

// The order is the stacking order. Blocks, macros and texts fill their rectangles white and cover
// what was drawn before, so lines run over blocks, texts cover lines, and pins come last to stay
// visible on top.
void DrawAll(DrawContext& dc, const Rect16* area, int selectedOnly) {
  MAKROSAUSGEBEN(dc, area, selectedOnly);
  MODELLEAUSGEBEN(dc, area, selectedOnly);
  SYMBOLEAUSGEBEN(dc, area, selectedOnly);
  LINIENAUSGEBEN(dc, area, selectedOnly);
  TEXTEAUSGEBEN(dc, area, selectedOnly);
  KNOTENAUSGEBEN(dc, area, selectedOnly);
}

// ---- Grid, window, overview --------------------------------------------------------------------

int RASTERZEICHNEN(DrawContext& dc, const Rect16* area) {
  // Returns 0 only when the grid is switched off; a missing tile picture still counts as success.
  if (!g_render.grid) return 0;
  platform::Picture* tile = BmpMan().raster;
  if (!tile) return 1;
  Rect16 whole = MakeRect(0, 0, SURFACE_WIDTH, SURFACE_HEIGHT);
  const Rect16& a = area ? *area : whole;
  int vl, vt, vr, vb;
  dc.visibleRect(vl, vt, vr, vb);
  const int tw = tile->width(), th = tile->height();
  // Tiles are counted from the surface's origin and not from the area's corner, so the grid keeps
  // its phase whichever part is repainted. Tiles wholly outside the visible part are skipped.
  for (int y = 0; y <= a.bottom; y += th) {
    if (y + th <= vt || y >= vb) continue;
    for (int x = 0; x <= a.right; x += tw) {
      if (x + tw <= vl || x >= vr) continue;
      // The last tile is cut at the area's edge: with tiles 110 wide and a right edge of 250, the
      // one at 220 is copied 30 wide.
      dc.copyBlit(*tile, x, y, 0, 0, std::min(tw, a.right - x), std::min(th, a.bottom - y));
    }
  }
  return 1;
}

void ZEICHNEN(DrawContext& dc, const Rect16& area) {
  // The clip alone limits the painting here; DrawAll gets no area and so takes the unselected
  // records. The grid is not drawn by this function.
  dc.setClip(area.left, area.top, area.right, area.bottom);
  DrawAll(dc, nullptr, 0);
  const EditModState& e = EditMod();
  if ((e.objectSelected || e.areaSelected) && g_render.selection) {
    // The selection always lies on top; its background is taken afresh from the drawing.
    if (g_render.background) RenderArea(*g_render.background, e.selRect, 0);
    DrawSelectionImage(dc);
  }
  // Only the part past the surface is filled: an area from 2300 to 2500 is painted from 2398 on.
  if (area.right > SURFACE_WIDTH)
    dc.fillRect(std::max<int>(area.left, SURFACE_WIDTH), area.top, area.right, area.bottom, RGB_BEYOND_SURFACE);
  if (area.bottom > SURFACE_HEIGHT)
    dc.fillRect(area.left, std::max<int>(area.top, SURFACE_HEIGHT), area.right, area.bottom, RGB_BEYOND_SURFACE);
  dc.clearClip();
}

int UEBERSICHTZEICHNEN(DrawContext& dc, int clientWidth, int clientHeight) {
  int ox = dc.originX(), oy = dc.originY();
  dc.setOrigin(0, 0);
  dc.fillRect(0, 0, clientWidth, clientHeight, RGB_DARKGREY);
  // A client area without height would make the scale below divide by zero. There is nothing to
  // show, so this is reported as success.
  if (clientHeight <= 0 || clientWidth <= 0) {
    dc.setOrigin(ox, oy);
    return 1;
  }
  std::unique_ptr<platform::Picture> own;
  // A work picture kept in the render state is reused; otherwise a temporary one is made and freed
  // on return. Either must hold a strip of full surface width and OVERVIEW_STRIP_HEIGHT rows.
  platform::Picture* work = g_render.overviewWork.get();
  if (!work) {
    own = platform::CreateOffscreenPicture(SURFACE_WIDTH, OVERVIEW_STRIP_HEIGHT);
    work = own.get();
  }
  if (!work) {
    dc.setOrigin(ox, oy);
    ShowEditorMessage(MSG_OUT_OF_MEMORY);
    return 0;
  }
  // Surface rows per window row: a client height of 803 gives 2. Only heights use it; the width is
  // stretched to the client width on its own.
  const double s = static_cast<double>(SURFACE_HEIGHT) / clientHeight;
  int outY = 0;
  for (int y = 0; y <= SURFACE_HEIGHT; y += OVERVIEW_STRIP_HEIGHT) {
    int h = y + OVERVIEW_STRIP_HEIGHT > SURFACE_HEIGHT ? SURFACE_HEIGHT - y : OVERVIEW_STRIP_HEIGHT;
    if (h <= 0) break;
    work->image().fill(0xFFFFFFFFu);
    DrawContext wdc(*work);
    // Moving the origin to y lets the painters keep using surface coordinates while the strip
    // lands at the top of the work picture.
    wdc.setOrigin(0, y);
    wdc.setClip(0, y, SURFACE_WIDTH, y + h);
    Rect16 strip = MakeRect(0, y, SURFACE_WIDTH, y + OVERVIEW_STRIP_HEIGHT);
    RASTERZEICHNEN(wdc, &strip);
    DrawAll(wdc, &strip, 0);
    int outH = static_cast<int>(h / s);
    dc.stretchBlit(*work, 0, 0, SURFACE_WIDTH, h, 0, outY, clientWidth, outH);
    // Adding up the rounded-down heights makes each strip start exactly where the one before
    // ended.
    outY += outH;
  }
  dc.setOrigin(ox, oy);
  return 1;
}

void ZEICHNEINRECHTECK(DrawContext& dc, const Rect16& rect) {
  // The rectangle's corner becomes the context's origin and stays so after the call.
  dc.setOrigin(rect.left, rect.top);
  const EditModState& e = EditMod();
  bool selection = e.objectSelected || e.areaSelected;
  // Asking for exactly the selection's rectangle means the selected objects alone. They are drawn
  // from their records, because the selection image also carries the frame.
  if (selection && rect == e.selRect) {
    RASTERZEICHNEN(dc, &rect);
    DrawAll(dc, &rect, 1);
    return;
  }
  RASTERZEICHNEN(dc, &rect);
  DrawAll(dc, &rect, 0);
  if (selection && g_render.selection) dc.copyBlit(*g_render.selection, e.selRect.left, e.selRect.top);
}

// ---- Selection images --------------------------------------------------------------------------

void RenderArea(platform::Picture& image, const Rect16& rect, int selectedOnly) {
  // The image may hold an earlier rendering, as ZEICHNEN refreshes the background in place, so it
  // is wiped before anything is drawn.
  image.image().fill(0xFFFFFFFFu);
  DrawContext dc(image);
  dc.setOrigin(rect.left, rect.top);
  RASTERZEICHNEN(dc, &rect);
  DrawAll(dc, &rect, selectedOnly);
}

int CreateSelectionImages() {
  // The old images go first, so after a failure there are none and the painters skip the selection
  // image.
  FreeSelectionImages();
  const Rect16& r = EditMod().selRect;
  int w = r.right - r.left, h = r.bottom - r.top;
  auto background = platform::CreateOffscreenPicture(w, h);
  auto selection = platform::CreateOffscreenPicture(w, h);
  if (!background || !selection) {
    ShowEditorMessage(MSG_OUT_OF_MEMORY);
    return 0;
  }
  RenderArea(*background, r, 0);
  // Mode 1 takes only selected records in state UNDO_ADDED, so the selection must already consist
  // of such records.
  RenderArea(*selection, r, 1);
  DrawContext dc(*selection);
  dc.selectPen(BmpMan().framePen);
  // The frame runs 4 pixels inside the edges: for a width of 100, from column 4 to column 95.
  const int frame[8] = {4, 4, w - 5, 4, w - 5, h - 5, 4, h - 5};
  dc.polygon(frame);
  g_render.background = std::move(background);
  g_render.selection = std::move(selection);
  return 1;
}

void FreeSelectionImages() {
  g_render.background.reset();
  g_render.selection.reset();
}

void DrawSelectionImage(DrawContext& dc) {
  // The place is read from selRect at each call, so a moved rectangle moves the image without
  // rendering it again; a new size needs new images.
  if (g_render.selection) dc.copyBlit(*g_render.selection, EditMod().selRect.left, EditMod().selRect.top);
}

int GIBSELEKTIERTENBEREICH(Rect16& rect) {
  const EditModState& e = EditMod();
  if (e.objectSelected || e.areaSelected) {
    rect = e.selRect;
    return 1;
  }
  // Without a selection the caller gets an empty rectangle and not its old contents.
  rect = Rect16{};
  return 0;
}

int GIBGEZEICHNETENBEREICH(Rect16& rect) {
  // Objects may reach the surface's last column and row; the frame reaches one beyond.
  Rect16 r = MakeRect(0, 0, SURFACE_WIDTH + 1, SURFACE_HEIGHT + 1);
  // `rect` is written in both outcomes, so the result must be checked to tell an empty drawing
  // from a found area.
  if (SELEKTOBJEKTEINGEBIET(r, 0)) {
    rect = r;
    return 1;
  }
  rect = Rect16{};
  return 0;
}
