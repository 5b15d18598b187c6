/*
 * Loads and destroys the editor's pictures, kept in one module-wide state, and computes where pins
 * and their numbers sit around an object. INIT_BMPMAN and LADEBITMAPS fill separate parts of that
 * state, and each first runs its removal counterpart, so repeating a load replaces the earlier
 * pictures. The getters lend out pointers that are stale once the matching removal has run. The
 * geometry functions need no loaded picture, only sizes and rectangles on an 11-pixel pin pitch.
 */
#include "editor/bmpman.h"

#include <string>

#include "editor/pictures.h"
#include "editor/render.h"

namespace {
BmpManState g_bmp;

// Our own pictures are registered before the first one is loaded.
platform::Picture* Load(const std::string& name) {
  static bool registered = false;
  if (!registered) {
    registered = true;
    RegisterEditorPictures();
  }
  return platform::LoadPicture(name);
}

// Takes the pointer by reference so that the state's own field is cleared and a getter returns
// null instead of a destroyed picture.
void Drop(platform::Picture*& p) {
  platform::DestroyPicture(p);
  p = nullptr;
}
}  // namespace

BmpManState& BmpMan() { return g_bmp; }

void INIT_BMPMAN() {
  EXIT_BMPMAN();
  g_bmp.makro = Load("makro");
  // A letter's place in this string is its side index, so an input pin on side 2 loads "pin_it".
  static const char* const kSides = "lrtb";
  for (int side = 0; side < 4; ++side) {
    g_bmp.pins[0][side] = Load(std::string("pin_i") + kSides[side]);
    g_bmp.pins[1][side] = Load(std::string("pin_o") + kSides[side]);
  }
  for (int d = 0; d < 10; ++d) g_bmp.digits[d] = Load("pinnr_" + std::to_string(d));
}

void EXIT_BMPMAN() {
  Drop(g_bmp.makro);
  for (auto& type : g_bmp.pins)
    for (auto*& p : type) Drop(p);
  for (auto*& d : g_bmp.digits) Drop(d);
}

platform::Picture* GETMAKROBMP() { return g_bmp.makro; }

platform::Picture* GETPINBMP(int pinType, int side) {
  if (pinType < 0 || pinType > 1 || side < 0 || side > 3) return nullptr;
  return g_bmp.pins[pinType][side];
}

platform::Picture* GETPINNRBMP(int n) { return n >= 0 && n <= 9 ? g_bmp.digits[n] : nullptr; }

void GETRELPINPOS(int side, int n, int pictureWidth, int pictureHeight, int& x, int& y) {
  // Left and top pins sit at a fixed distance before the picture; right and bottom ones are moved
  // out by its width or height. Position 2 on the left gives x = -15 and y = 11 * 2 - 4 = 18.
  switch (side) {
    case SIDE_LEFT: x = -15; y = 11 * n - 4; break;
    case SIDE_RIGHT: x = pictureWidth + 2; y = 11 * n - 4; break;
    case SIDE_TOP: x = 11 * n - 4; y = -15; break;
    default: x = 11 * n - 4; y = pictureHeight + 4; break;
  }
}

void GETRELPINNRPOS(int side, int& dx, int& dy) {
  switch (side) {
    case SIDE_LEFT: dx = 13; dy = -3; break;
    case SIDE_RIGHT: dx = 1; dy = -3; break;
    case SIDE_TOP: dx = -2; dy = 13; break;
    default: dx = -2; dy = 1; break;
  }
}

int GETPINPOS(const Rect16& object, const Rect16& pin, int side) {
  // Reverses GETRELPINPOS: an offset of 18 gives (18 + 4) / 11 = 2. Integer division maps offsets
  // 18 to 28 to the same position.
  if (side == SIDE_TOP || side == SIDE_BOTTOM) return (pin.left - object.left + 4) / 11;
  return (pin.top - object.top + 4) / 11;
}

void LADEBITMAPS() {
  ENTFERNEBITMAPS();
  g_bmp.windowMakro = Load("Makro");
  g_bmp.node = Load("Knoten");
  g_bmp.charId = Load("char_id");
  g_bmp.arrows[DIR_LEFT] = Load("LPfeil");
  g_bmp.arrows[DIR_RIGHT] = Load("RPfeil");
  g_bmp.arrows[DIR_UP] = Load("OPfeil");
  g_bmp.arrows[DIR_DOWN] = Load("UPfeil");
  g_bmp.symbol = Load("MSymbol");
  g_bmp.raster = Load("Raster");
}

void ENTFERNEBITMAPS() {
  Drop(g_bmp.windowMakro);
  Drop(g_bmp.node);
  Drop(g_bmp.charId);
  for (auto*& a : g_bmp.arrows) Drop(a);
  Drop(g_bmp.symbol);
  Drop(g_bmp.raster);
  FreeSelectionImages();
}

// The pens already exist through the state's initialisers; only the flag changes.
void ERZEUGEPENBRUSHFONT() { g_bmp.toolsMade = true; }
void ENTFERNEPENBRUSHFONT() { g_bmp.toolsMade = false; }
