// Drawing the open drawing: object painters, list painters, the grid, the window paint, the
// overview in strips, the two selection images and rendering a rectangle into another device.
//
//   ZEICHNEMODELL, ZEICHNEMAKRO, ZEICHNESYMBOL, ZEICHNEKNOTEN, ZEICHNELINIE, ZEICHNETEXT,
//   ZEICHNEID, ZEICHNEKNOTENNUMMER          one object
//   MAKROSAUSGEBEN, MODELLEAUSGEBEN, SYMBOLEAUSGEBEN, LINIENAUSGEBEN, TEXTEAUSGEBEN,
//   KNOTENAUSGEBEN                          one list
//   ZEICHNEN                                the window in normal mode
//   RASTERZEICHNEN                          the dot grid, if it is on
//   UEBERSICHTZEICHNEN                      the window in overview mode
//   ZEICHNEINRECHTECK                       a rectangle of the drawing into another device
//   CreateSelectionImages / FreeSelectionImages      the background and the selection image
//   DrawSelectionImage                          shows the selection image at the selection rectangle
//   GIBSELEKTIERTENBEREICH, GIBGEZEICHNETENBEREICH   the selected and the drawn area
//
// All painters draw through a drawing context in surface coordinates; a context whose origin is
// an area's top-left corner draws that area into an image of the area's size. A list painter
// with no area draws the records that are neither selected nor removed; with an area and the
// selected-only flag it draws the selected added records (the copies being moved) instead.
// Macros removed since the last save are never drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "editor/records.h"
#include "platform/drawcontext.h"

struct RenderState {
  bool grid = false;
  bool labels = false;
  bool overview = false;
  std::unique_ptr<platform::Picture> background;  // what lies under the selection
  std::unique_ptr<platform::Picture> selection;   // the selected copies with the red frame
  std::unique_ptr<platform::Picture> overviewWork; // the 2398 x 180 strip image
};

RenderState& Render();

// Rows of one overview strip.
constexpr int OVERVIEW_STRIP_HEIGHT = 180;

void ZEICHNEMODELL(platform::DrawContext& dc, const ModelStruct& model);
void ZEICHNEMAKRO(platform::DrawContext& dc, const MakroStruct& makro);
void ZEICHNESYMBOL(platform::DrawContext& dc, const Rect16& rect, int number);
void ZEICHNEKNOTEN(platform::DrawContext& dc, const Rect16& rect, int side, int pinType);
void ZEICHNELINIE(platform::DrawContext& dc, const Rect16& rect, int direction);
void ZEICHNETEXT(platform::DrawContext& dc, const Rect16& rect, std::string_view text, int offX, int offY);
void ZEICHNEID(platform::DrawContext& dc, int dx, int dy, const Rect16& object, uint16_t id);
// Numbers 10 to 12 are drawn with two digits side by side.
void ZEICHNEKNOTENNUMMER(platform::DrawContext& dc, int dx, int dy, const Rect16& pin, int number, int side);

void MAKROSAUSGEBEN(platform::DrawContext& dc, const Rect16* area, int selectedOnly);
void MODELLEAUSGEBEN(platform::DrawContext& dc, const Rect16* area, int selectedOnly);
void SYMBOLEAUSGEBEN(platform::DrawContext& dc, const Rect16* area, int selectedOnly);
void LINIENAUSGEBEN(platform::DrawContext& dc, const Rect16* area, int selectedOnly);
void TEXTEAUSGEBEN(platform::DrawContext& dc, const Rect16* area, int selectedOnly);
void KNOTENAUSGEBEN(platform::DrawContext& dc, const Rect16* area, int selectedOnly);
// All six in painting order (macros, blocks, symbols, lines, texts, pins and nodes).
void DrawAll(platform::DrawContext& dc, const Rect16* area, int selectedOnly);

// Paints the window's area (surface coordinates) in normal mode; the selection image goes on
// top. The part of the area beyond the surface is filled with a neutral colour.
void ZEICHNEN(platform::DrawContext& dc, const Rect16& area);
// Returns the grid flag; draws the grid into the context when it is set (area null: the whole
// surface, as far as the context reaches).
int RASTERZEICHNEN(platform::DrawContext& dc, const Rect16* area);
// Paints the window's client area (client width x height) in overview mode. Nothing is drawn for
// a client height of 0; 0 when the work image could not be made (message 317 was shown).
int UEBERSICHTZEICHNEN(platform::DrawContext& dc, int clientWidth, int clientHeight);
// Renders the rectangle into `dc` with the rectangle's top-left corner at the device's (0, 0).
void ZEICHNEINRECHTECK(platform::DrawContext& dc, const Rect16& rect);

// Builds both images for the selection rectangle; 0 (message 317 shown, nothing kept) when one
// cannot be made.
int CreateSelectionImages();
void FreeSelectionImages();
// Copies the selection image to the selection rectangle of the context.
void DrawSelectionImage(platform::DrawContext& dc);
// Draws into `image` what lies under `rect` (white, grid, unselected records) or, with
// selectedOnly, the selected copies.
void RenderArea(platform::Picture& image, const Rect16& rect, int selectedOnly);

int GIBSELEKTIERTENBEREICH(Rect16& rect);
int GIBGEZEICHNETENBEREICH(Rect16& rect);
