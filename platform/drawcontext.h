// A drawing context over an image: what the editor draws with.
//
// The context has a movable origin: every coordinate handed to it is a surface coordinate, and
// the point (origin x, origin y) lands on the image's top-left pixel. A context selects one pen,
// one brush and one font at a time, as the system's drawing code expects; the blits copy, AND,
// stretch or invert whole pictures. Nothing here shows anything on a screen.
//
//   CreateOffscreenPicture   a white picture of a given size, null when memory ran out
//   DrawContext              the context: origin, pen, brush, font, fills, lines, text, blits
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/picture.h"

class QImage;
class QPainter;

namespace platform {

// The image a context draws into (a window's backing image, a control's, an off-screen one). Code
// above the platform layer only passes it on.
using Image = QImage;

// RGB colour as 0xRRGGBB.
using Rgb = uint32_t;
constexpr Rgb RGB_BLACK = 0x000000;
constexpr Rgb RGB_WHITE = 0xFFFFFF;

enum PenStyle { PEN_SOLID, PEN_DOT, PEN_NULL };
struct Pen {
  PenStyle style = PEN_SOLID;
  int width = 1;
  Rgb color = RGB_BLACK;
};

// The stock fonts: the proportional variable-pitch font (plain and bold) and the fixed-pitch
// font of the text mode.
enum StockFont { FONT_VARIABLE, FONT_VARIABLE_BOLD, FONT_FIXED };

// A white off-screen picture of w x h pixels; null when w or h is not positive or the memory
// cannot be had.
std::unique_ptr<Picture> CreateOffscreenPicture(int width, int height);
// Tests stand in for a machine short of memory: pictures of more than `pixels` pixels cannot be
// made from now on (a negative value lifts the ceiling).
void SetOffscreenPictureCeiling(long long pixels);

// Registers a picture resource of w x h pixels that `draw` draws on a white ground (pictures a
// module draws itself with a drawing context).
void RegisterDrawnPicture(const std::string& name, int width, int height, std::function<void(class DrawContext&)> draw);

// Text needs the font database of a GUI application; programs without windows (tessel-cli, core
// tests) call this once before drawing text. It creates a headless one when there is none.
void EnsureDrawingApplication();

class DrawContext {
 public:
  DrawContext() = default;
  explicit DrawContext(Image* target) : target_(target) {}
  explicit DrawContext(Picture& picture) : target_(&picture.image()) {}

  void setTarget(Image* target) { target_ = target; }
  void setTarget(Picture& picture) { target_ = &picture.image(); }
  bool hasTarget() const;
  int targetWidth() const;
  int targetHeight() const;

  // Limits every drawing operation to a rectangle (surface coordinates, right and bottom
  // exclusive); clearClip draws on the whole target again.
  void setClip(int left, int top, int right, int bottom);
  void clearClip() { clipped_ = false; }
  // The part of the surface the context can draw on now: the target under the origin, cut to
  // the clip rectangle.
  void visibleRect(int& left, int& top, int& right, int& bottom) const;

  // The surface coordinate shown at the target's top-left pixel.
  void setOrigin(int x, int y) { originX_ = x; originY_ = y; }
  int originX() const { return originX_; }
  int originY() const { return originY_; }

  // The selected tools; each returns the one it replaces.
  Pen selectPen(const Pen& pen);
  Rgb selectBrush(Rgb color);
  StockFont selectFont(StockFont font);
  // Background colour behind text.
  void setTextBackground(Rgb color) { textBackground_ = color; }

  // Fills right and bottom exclusive with a colour (not the selected brush).
  void fillRect(int left, int top, int right, int bottom, Rgb color);
  // A 1-pixel frame on the rectangle's inner edge.
  void frameRect(int left, int top, int right, int bottom, Rgb color);
  // A line with the selected pen from (x1, y1) to (x2, y2), the end point excluded.
  void line(int x1, int y1, int x2, int y2);
  // A closed polyline with the selected pen through four corners.
  void polygon(const int (&xy)[8]);
  // A rectangle outline with the selected pen, inverting the target along the pen's pixels
  // (the pixels the pen sets are inverted, the others are left alone): drawn twice it leaves
  // the target as it was.
  void invertFrame(int left, int top, int right, int bottom);
  // Inverts every pixel of the rectangle (right and bottom exclusive); twice gives the old pixels.
  void invertRect(int left, int top, int right, int bottom);

  // Text with the selected font, its top-left corner at (x, y), carriage return and line feed
  // starting a new line; drawn on the text background colour when `opaque`.
  void textOut(int x, int y, std::string_view text, bool opaque = false);
  // The focus rectangle of an owner-drawn entry: a dotted frame on the rectangle's inner edge.
  void focusRect(int left, int top, int right, int bottom);
  // The label of an owner-drawn entry: UTF-8 text horizontally centred below `top` in the
  // application's font, made smaller (down to 5 points) until it fits between left and right;
  // black on white, or white on black when `inverted`.
  void fittedLabel(int left, int top, int right, int bottom, std::string_view utf8, bool inverted);
  // Text horizontally centred between left and right, top at `top`, on the text background.
  void textCentred(int left, int top, int right, std::string_view text);
  // Width of one line of text in the selected font and the font's character height.
  int textWidth(std::string_view text) const;
  int charHeight() const;
  static int TextWidth(StockFont font, std::string_view text);
  static int CharHeight(StockFont font);

  // Blits of a picture (or of part of it, src rectangle in picture pixels) to (x, y).
  void copyBlit(const Picture& picture, int x, int y);
  void copyBlit(const Picture& picture, int x, int y, int srcLeft, int srcTop, int width, int height);
  // Combines the picture with the target by a logical AND of the colour bits: white parts of the
  // picture leave what is below.
  void andBlit(const Picture& picture, int x, int y);
  // Stretches a rectangle of the picture onto the rectangle (x, y, w, h).
  void stretchBlit(const Picture& picture, int srcLeft, int srcTop, int srcWidth, int srcHeight, int x, int y,
                   int width, int height);
  // Copies the target's pixels under (x, y, w, h) into `dest` at (destX, destY) (dest pixels).
  void copyOut(Picture& dest, int destX, int destY, int x, int y, int width, int height) const;

  // The colour of the target pixel under a surface point (0 outside the target).
  Rgb pixel(int x, int y) const;

 private:
  bool begin(QPainter& p) const;
  // Target pixels that may be drawn on (target rectangle cut to the clip).
  struct Box {
    int left, top, right, bottom;  // target pixels, right and bottom exclusive
    bool empty() const { return right <= left || bottom <= top; }
  };
  Box bounds() const;
  QImage* target_ = nullptr;
  bool clipped_ = false;
  int clipLeft_ = 0, clipTop_ = 0, clipRight_ = 0, clipBottom_ = 0;
  int originX_ = 0, originY_ = 0;
  Pen pen_{};
  Rgb brush_ = RGB_WHITE;
  StockFont font_ = FONT_VARIABLE;
  Rgb textBackground_ = RGB_WHITE;
};

}  // namespace platform
