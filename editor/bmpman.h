// The pictures and drawing tools of the editor and the pin geometry that goes with them.
//
//   INIT_BMPMAN / EXIT_BMPMAN          load / destroy "makro", the eight pin and ten digit pictures
//   GETMAKROBMP                        the "makro" picture
//   GETPINBMP                          the pin picture for a pin type and side (none for nodes)
//   GETPINNRBMP                        the digit picture for 0 ... 9
//   GETRELPINPOS                       a pin picture's corner relative to its object's picture
//   GETRELPINNRPOS                     a pin number's offset from its pin picture's corner
//   GETPINPOS                          a pin's position on its side, from the rectangles
//   LADEBITMAPS / ENTFERNEBITMAPS      the drawing window's pictures (macro, node, label, arrows,
//                                      macro symbol, grid tile); removing also frees the two
//                                      selection images
//   ERZEUGEPENBRUSHFONT / ENTFERNEPENBRUSHFONT   the drawing tools
#pragma once

#include <cstdint>

#include "editor/records.h"
#include "platform/drawcontext.h"
#include "platform/picture.h"

// The drawing tools.
constexpr platform::Rgb RGB_LINE = 0x0000FF;
constexpr platform::Rgb RGB_FRAME = 0xFF0000;
constexpr platform::Rgb RGB_LABEL = 0x00FF00;
constexpr platform::Rgb RGB_LIGHTGREY = 0xC0C0C0;
constexpr platform::Rgb RGB_YELLOW = 0xFFFF00;
constexpr platform::Rgb RGB_DARKGREY = 0x808080;
// Beyond the surface's edge a window larger than the surface shows this neutral colour.
constexpr platform::Rgb RGB_BEYOND_SURFACE = 0xA0A0A0;

struct BmpManState {
  // Loaded by INIT_BMPMAN.
  platform::Picture* makro = nullptr;
  platform::Picture* pins[2][4] = {};  // [input 0 / output 1][side]
  platform::Picture* digits[10] = {};
  // Loaded by LADEBITMAPS.
  platform::Picture* windowMakro = nullptr;
  platform::Picture* node = nullptr;
  platform::Picture* charId = nullptr;
  platform::Picture* arrows[4] = {};  // by line direction
  platform::Picture* symbol = nullptr;
  platform::Picture* raster = nullptr;
  // Made by ERZEUGEPENBRUSHFONT.
  bool toolsMade = false;
  platform::Pen linePen{platform::PEN_SOLID, 3, RGB_LINE};
  platform::Pen framePen{platform::PEN_SOLID, 3, RGB_FRAME};
  platform::Pen rubberPen{platform::PEN_DOT, 1, RGB_FRAME};
};

BmpManState& BmpMan();

void INIT_BMPMAN();
void EXIT_BMPMAN();
platform::Picture* GETMAKROBMP();
platform::Picture* GETPINBMP(int pinType, int side);
platform::Picture* GETPINNRBMP(int n);
void GETRELPINPOS(int side, int n, int pictureWidth, int pictureHeight, int& x, int& y);
void GETRELPINNRPOS(int side, int& dx, int& dy);
int GETPINPOS(const Rect16& object, const Rect16& pin, int side);

// The instance argument of the old system has no meaning here.
void LADEBITMAPS();
void ENTFERNEBITMAPS();
void ERZEUGEPENBRUSHFONT();
void ENTFERNEPENBRUSHFONT();
