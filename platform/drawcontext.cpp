/*
 * Draws into 32-bit images in the caller's coordinates: a point (x, y) lands on the pixel (x -
 * originX_, y - originY_). Fills, inversions and blits write the scan lines directly and clip
 * themselves with bounds(); text, slanted lines and focus marks go through a QPainter that begin()
 * sets up with the same clip and shift. Rectangles leave out their right and bottom edges. Without
 * a usable target the drawing calls do nothing. Helpers create blank pictures, register drawn ones
 * and start the Qt application that fonts need.
 */
#include "platform/drawcontext.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Rgb holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, as QRgb does; the direct
// writers therefore only add the top byte.
QColor ColorOf(Rgb rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Fonts are made once; the variable-pitch font stands for the system font, the fixed-pitch one
// for the text-mode font. Without antialiasing text keeps to the few colours the pictures use.
const QFont& FontOf(StockFont f) {
  // Made at the first call, when a QGuiApplication must already exist. The order of the entries
  // has to match the values of StockFont, which serve as the index.
  static const QFont fonts[3] = {
      [] {
        QFont font("DejaVu Sans");
        font.setPixelSize(12);
        font.setStyleStrategy(QFont::NoAntialias);
        return font;
      }(),
      [] {
        QFont font("DejaVu Sans");
        font.setPixelSize(12);
        font.setWeight(QFont::Bold);
        font.setStyleStrategy(QFont::NoAntialias);
        return font;
      }(),
      [] {
        QFont font("DejaVu Sans Mono");
        font.setPixelSize(12);
        font.setStyleHint(QFont::TypeWriter);
        font.setStyleStrategy(QFont::NoAntialias);
        return font;
      }(),
  };
  return fonts[f];
}

const QFontMetrics& MetricsOf(StockFont f) {
  // Kept beside the fonts, in the same order, so measuring does not build the metrics anew for
  // each text.
  static const QFontMetrics metrics[3] = {QFontMetrics(FontOf(FONT_VARIABLE)), QFontMetrics(FontOf(FONT_VARIABLE_BOLD)),
                                          QFontMetrics(FontOf(FONT_FIXED))};
  return metrics[f];
}

// Text lines end with carriage return + line feed (a lone line feed also ends a line).
std::vector<std::string_view> SplitLines(std::string_view text) {
  // The parts are views into the text, so it must outlive them. "a\r\nb\n" gives "a", "b" and an
  // empty last line; an empty text gives one empty line.
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      // Looks back only within the current line, so a carriage return is taken off only when it
      // stands directly before the line feed.
      size_t end = (i > start && text[i - 1] == '\r') ? i - 1 : i;
      lines.push_back(text.substr(start, end - start));
      start = i + 1;
    }
  }
  lines.push_back(text.substr(start));
  return lines;
}

QString Decode(std::string_view bytes) {
  // Drawing texts are 8-bit Windows-1252; Latin-1 covers every printable character but the few
  // of 0x80-0x9F, which the editor's texts do not use.
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The picture's pixels as 32-bit words: the picture itself, or a converted copy kept in `holder`.
const QImage* As32(const QImage& src, QImage& holder) {
  // Both formats lay out colour in the same bits and differ only in the top byte, which the blits
  // overwrite with 0xFF. The result may point to holder, so holder has to live as long as it is
  // used.
  if (src.format() == QImage::Format_RGB32 || src.format() == QImage::Format_ARGB32) return &src;
  holder = src.convertToFormat(QImage::Format_RGB32);
  return &holder;
}

}  // namespace

namespace {
// Largest number of pixels an offscreen picture may have; a negative value sets no limit.
long long g_pictureCeiling = -1;
}

void SetOffscreenPictureCeiling(long long pixels) { g_pictureCeiling = pixels; }

std::unique_ptr<Picture> CreateOffscreenPicture(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  // Widened before the multiplication, because a product such as 70000 * 70000 does not fit an
  // int.
  if (g_pictureCeiling >= 0 && static_cast<long long>(width) * height > g_pictureCeiling) return nullptr;
  QImage image(width, height, QImage::Format_RGB32);
  // The image is null when its memory could not be had; callers get the same null pointer as for a
  // bad size.
  if (image.isNull()) return nullptr;
  // A new QImage has undefined pixels until it is filled.
  image.fill(Qt::white);
  return std::make_unique<Picture>(std::move(image));
}

void RegisterDrawnPicture(const std::string& name, int width, int height, std::function<void(DrawContext&)> draw) {
  // Nothing is drawn yet: the function keeps copies of the size and of draw and makes the image
  // when it is called.
  RegisterPictureResource(name, [width, height, draw] {
    // Sizes below 1 are raised to 1, since an image without width or height would be null and have
    // nothing to draw into.
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    image.fill(Qt::white);
    DrawContext dc(&image);
    if (draw) draw(dc);
    return image;
  });
}

void EnsureDrawingApplication() {
  // An application that already exists is kept. Otherwise the environment has to be set up first,
  // because the constructor of QGuiApplication reads it.
  if (QCoreApplication::instance()) return;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Without a session (a script, a service) there is no runtime directory; a private one keeps
  // the headless application from warning about it on every command.
  if (!std::getenv("XDG_RUNTIME_DIR")) {
    // Static because mkdtemp writes the final name into it and the exit handler reads it again.
    // rmdir removes the directory only when it is empty.
    static char dir[] = "/tmp/tessel-runtime-XXXXXX";
    if (::mkdtemp(dir)) {
      setenv("XDG_RUNTIME_DIR", dir, 0);
      std::atexit([] { ::rmdir(dir); });
    }
  }
  // Qt keeps references to argc and argv, so both must live as long as the application.
  static int argc = 1;
  static char arg0[] = "tessel";
  static char* argv[] = {arg0, nullptr};
  new QGuiApplication(argc, argv);
}

// Every image the context draws into holds 32-bit pixels; others are left alone.
bool DrawContext::hasTarget() const { return target_ && !target_->isNull() && target_->depth() == 32; }
int DrawContext::targetWidth() const { return hasTarget() ? target_->width() : 0; }
int DrawContext::targetHeight() const { return hasTarget() ? target_->height() : 0; }

// The clip is in the caller's coordinates and is stored as given; bounds() applies the origin and
// the image's edges at each use. A second call replaces the first clip.
void DrawContext::setClip(int left, int top, int right, int bottom) {
  clipped_ = true;
  clipLeft_ = left;
  clipTop_ = top;
  clipRight_ = right;
  clipBottom_ = bottom;
}

// The drawable box in image pixels. With origin 100, a clip of 150 ... 400 and an image 200 wide,
// left is max(0, 50) = 50 and right is min(200, 300) = 200. A clip that misses the image gives a
// box with right before left, so users must test or clamp it.
DrawContext::Box DrawContext::bounds() const {
  if (!hasTarget()) return {0, 0, 0, 0};
  Box b{0, 0, target_->width(), target_->height()};
  if (clipped_) {
    b.left = std::max(b.left, clipLeft_ - originX_);
    b.top = std::max(b.top, clipTop_ - originY_);
    b.right = std::min(b.right, clipRight_ - originX_);
    b.bottom = std::min(b.bottom, clipBottom_ - originY_);
  }
  return b;
}

// The same box shifted back into the caller's coordinates, for skipping what would not show.
void DrawContext::visibleRect(int& left, int& top, int& right, int& bottom) const {
  Box b = bounds();
  left = b.left + originX_;
  top = b.top + originY_;
  right = b.right + originX_;
  bottom = b.bottom + originY_;
}

// Returns the previous pen so that the caller can put it back afterwards; the brush and font
// selections work the same way.
Pen DrawContext::selectPen(const Pen& pen) {
  Pen old = pen_;
  pen_ = pen;
  return old;
}

Rgb DrawContext::selectBrush(Rgb color) {
  Rgb old = brush_;
  brush_ = color;
  return old;
}

StockFont DrawContext::selectFont(StockFont font) {
  StockFont old = font_;
  font_ = font;
  return old;
}

bool DrawContext::begin(QPainter& p) const {
  if (!hasTarget()) return false;
  if (!p.begin(target_)) return false;
  Box b = bounds();
  // Set before the translation because the box is in image pixels; after it the clip would be
  // shifted by the origin. An inverted box becomes an empty clip.
  p.setClipRect(QRect(b.left, b.top, std::max(0, b.right - b.left), std::max(0, b.bottom - b.top)));
  p.translate(-originX_, -originY_);
  p.setRenderHint(QPainter::Antialiasing, false);
  return true;
}

void DrawContext::fillRect(int left, int top, int right, int bottom, Rgb color) {
  if (right <= left || bottom <= top || !hasTarget()) return;
  Box b = bounds();
  int l = std::max(left - originX_, b.left), t = std::max(top - originY_, b.top);
  int r = std::min(right - originX_, b.right), bt = std::min(bottom - originY_, b.bottom);
  // std::fill needs its range in order, and a rectangle outside the box would give an inverted
  // one.
  if (r <= l || bt <= t) return;
  // The top byte is the alpha of ARGB32 images; 0xFF keeps the pixels opaque.
  const QRgb c = 0xFF000000u | color;
  for (int y = t; y < bt; ++y) {
    auto* row = reinterpret_cast<QRgb*>(target_->scanLine(y));
    std::fill(row + l, row + r, c);
  }
}

void DrawContext::invertRect(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top || !hasTarget()) return;
  Box b = bounds();
  int l = std::max(left - originX_, b.left), t = std::max(top - originY_, b.top);
  int r = std::min(right - originX_, b.right), bt = std::min(bottom - originY_, b.bottom);
  for (int y = t; y < bt; ++y) {
    auto* row = reinterpret_cast<QRgb*>(target_->scanLine(y));
    // Inverting twice gives the old pixel back: 0x123456 becomes 0xEDCBA9 and then 0x123456 again.
    for (int x = l; x < r; ++x) row[x] = 0xFF000000u | (~row[x] & 0xFFFFFF);
  }
}

void DrawContext::frameRect(int left, int top, int right, int bottom, Rgb color) {
  if (right <= left || bottom <= top) return;
  // The four edges lie inside the rectangle. Their corners are filled twice, which changes nothing
  // with a plain colour.
  fillRect(left, top, right, top + 1, color);
  fillRect(left, bottom - 1, right, bottom, color);
  fillRect(left, top, left + 1, bottom, color);
  fillRect(right - 1, top, right, bottom, color);
}

void DrawContext::line(int x1, int y1, int x2, int y2) {
  if (pen_.style == PEN_NULL || !hasTarget()) return;
  const int w = std::max(1, pen_.width);
  // Offset of the band's first row or column: width 3 covers -1 ... 1 around the line, width 2
  // covers -1 and 0.
  const int lo = -(w / 2);
  if (y1 == y2 || x1 == x2) {
    // Straight lines are filled bands of the pen's width, centred on the line; the end point is
    // not drawn.
    bool horizontal = y1 == y2;
    // The ends are sorted, so the larger coordinate is the one left out, whichever way the line
    // runs: from 10 to 4 it fills 4 ... 9.
    int a = horizontal ? std::min(x1, x2) : std::min(y1, y2);
    int b = horizontal ? std::max(x1, x2) : std::max(y1, y2);
    if (a == b) return;
    if (pen_.style == PEN_DOT) {
      // One pixel on, one off along the line, counted from the smaller end; each dot spans the
      // full width of the pen.
      for (int v = a; v < b; v += 2) {
        if (horizontal) fillRect(v, y1 + lo, v + 1, y1 + lo + w, pen_.color);
        else fillRect(x1 + lo, v, x1 + lo + w, v + 1, pen_.color);
      }
      return;
    }
    if (horizontal) fillRect(a, y1 + lo, b, y1 + lo + w, pen_.color);
    else fillRect(x1 + lo, a, x1 + lo + w, b, pen_.color);
    return;
  }
  // Only slanted lines get here; they need a painter, which works in the caller's coordinates
  // after begin().
  QPainter p;
  if (!begin(p)) return;
  QPen pen(ColorOf(pen_.color), w, pen_.style == PEN_DOT ? Qt::DotLine : Qt::SolidLine, Qt::FlatCap);
  p.setPen(pen);
  p.drawLine(x1, y1, x2, y2);
}

void DrawContext::polygon(const int (&xy)[8]) {
  if (pen_.style == PEN_NULL) return;
  // Each side reaches half the pen's width past its corners so the corners are filled.
  const int w = std::max(1, pen_.width);
  // With width 1 these are 0 and 1, so a side from 10 to 20 fills 10 ... 20 with both ends, where
  // line() would stop at 19.
  const int lo = -(w / 2), hi = lo + w;
  for (int i = 0; i < 4; ++i) {
    int x1 = xy[2 * i], y1 = xy[2 * i + 1];
    // The remainder closes the outline: for i = 3 the indexes 8 and 9 become 0 and 1, the first
    // corner.
    int x2 = xy[(2 * i + 2) % 8], y2 = xy[(2 * i + 3) % 8];
    if (y1 == y2) fillRect(std::min(x1, x2) + lo, y1 + lo, std::max(x1, x2) + hi, y1 + hi, pen_.color);
    else if (x1 == x2) fillRect(x1 + lo, std::min(y1, y2) + lo, x1 + hi, std::max(y1, y2) + hi, pen_.color);
    else line(x1, y1, x2, y2);
  }
}

void DrawContext::invertFrame(int left, int top, int right, int bottom) {
  if (!hasTarget() || right <= left || bottom <= top) return;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // Each pixel of the outline exactly once, every other one when the pen is dotted; the pen's
  // colour is combined by not-xor, which applied twice gives the old pixel back.
  const QRgb pen = pen_.color & 0xFFFFFF;
  const bool dotted = pen_.style == PEN_DOT;
  const Box box = bounds();
  // Clips each pixel by itself, so a frame partly outside the box keeps its visible part.
  auto touch = [&](int x, int y) {
    // The pattern follows the caller's coordinates, not the image's, so pieces of a frame drawn
    // with different origins fit together.
    if (dotted && ((x + y) & 1)) return;
    int ix = x - originX_, iy = y - originY_;
    if (ix < box.left || iy < box.top || ix >= box.right || iy >= box.bottom) return;
    auto* row = reinterpret_cast<QRgb*>(target_->scanLine(iy));
    // A black pen inverts the pixel and a white one leaves it as it is. Removing a frame needs the
    // same pen and the same corners as drawing it.
    row[ix] = 0xFF000000u | (~(pen ^ (row[ix] & 0xFFFFFF)) & 0xFFFFFF);
  };
  const int r = right - 1, b = bottom - 1;
  for (int x = left; x <= r; ++x) touch(x, top);
  // A frame one pixel high has a single row; touching it a second time would undo it. The test
  // before the right column does the same for a frame one pixel wide.
  if (b > top)
    for (int x = left; x <= r; ++x) touch(x, b);
  // The corner rows are left out because the horizontal edges have already touched them.
  for (int y = top + 1; y < b; ++y) touch(left, y);
  if (r > left)
    for (int y = top + 1; y < b; ++y) touch(r, y);
}

void DrawContext::textOut(int x, int y, std::string_view text, bool opaque) {
  QPainter p;
  if (!begin(p)) return;
  p.setFont(FontOf(font_));
  // Text is black whatever pen is selected; only the background colour can be chosen.
  p.setPen(ColorOf(RGB_BLACK));
  const QFontMetrics& fm = MetricsOf(font_);
  int lineY = y;
  for (std::string_view l : SplitLines(text)) {
    QString s = Decode(l);
    // Each line gets a background of its own width, so a short line leaves the area to its right
    // untouched.
    if (opaque) p.fillRect(x, lineY, fm.horizontalAdvance(s), fm.height(), ColorOf(textBackground_));
    // y is the top of the line while drawText expects the baseline, hence the ascent.
    p.drawText(x, lineY + fm.ascent(), s);
    lineY += fm.height();
  }
}

void DrawContext::focusRect(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  QPainter p;
  if (!begin(p)) return;
  p.setPen(QPen(Qt::black, 1, Qt::DotLine));
  p.setBrush(Qt::NoBrush);
  // With a pen one pixel wide drawRect reaches one pixel beyond the given size, so 1 is taken off
  // to stay inside the rectangle.
  p.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

void DrawContext::fittedLabel(int left, int top, int right, int bottom, std::string_view utf8, bool inverted) {
  QPainter p;
  if (!begin(p)) return;
  QRect area(left, top, right - left, bottom - top);
  QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  // Starts from the painter's default font, not from the selected one.
  QFont font = p.font();
  // Shrinks point by point until the text fits with two pixels to spare, and stops at 5 points
  // even if it is still too wide.
  while (font.pointSize() > 5 && QFontMetrics(font).horizontalAdvance(text) > area.width() - 2)
    font.setPointSize(font.pointSize() - 1);
  p.setFont(font);
  // Only the box around the text is filled, so the rest of the area keeps its picture.
  QRect box = p.fontMetrics().boundingRect(area, Qt::AlignHCenter | Qt::AlignTop, text);
  p.fillRect(box, inverted ? Qt::black : Qt::white);
  p.setPen(inverted ? Qt::white : Qt::black);
  p.drawText(area, Qt::AlignHCenter | Qt::AlignTop, text);
}

void DrawContext::textCentred(int left, int top, int right, std::string_view text) {
  int w = textWidth(text);
  // A text 40 wide between 10 and 110 starts at 10 + 60 / 2 = 40. A wider text gets a negative
  // offset and sticks out on both sides.
  textOut(left + (right - left - w) / 2, top, text, true);
}

int DrawContext::textWidth(std::string_view text) const { return TextWidth(font_, text); }
int DrawContext::charHeight() const { return CharHeight(font_); }

// Static, so a layout can be measured without a context or an image; the result is for the text
// taken as a single line.
int DrawContext::TextWidth(StockFont font, std::string_view text) {
  return MetricsOf(font).horizontalAdvance(Decode(text));
}

int DrawContext::CharHeight(StockFont font) { return MetricsOf(font).height(); }

void DrawContext::copyBlit(const Picture& picture, int x, int y) {
  copyBlit(picture, x, y, 0, 0, picture.width(), picture.height());
}

void DrawContext::copyBlit(const Picture& picture, int x, int y, int srcLeft, int srcTop, int width, int height) {
  if (!hasTarget() || width <= 0 || height <= 0) return;
  const QImage& src = picture.image();
  // Cuts the wanted part down to what the picture really has.
  QRect s = QRect(srcLeft, srcTop, width, height) & src.rect();
  if (s.isEmpty()) return;
  // What was cut off at the left or top moves the target as well: srcLeft = -5 begins at source
  // column 0 and five pixels further right.
  int dx = x - originX_ + (s.left() - srcLeft), dy = y - originY_ + (s.top() - srcTop);
  Box b = bounds();
  QRect d = QRect(dx, dy, s.width(), s.height()) & QRect(b.left, b.top, b.right - b.left, b.bottom - b.top);
  // bounds() can return an inverted box, so it is tested in addition to the intersection.
  if (b.empty() || d.isEmpty()) return;
  QImage converted;
  const QImage* from = As32(src, converted);
  for (int row = d.top(); row <= d.bottom(); ++row) {
    // row - dy counts rows from the top of the cut source part, and d.left() - dx skips the
    // columns clipped at the left of the target.
    const auto* in = reinterpret_cast<const QRgb*>(from->constScanLine(s.top() + row - dy)) + s.left() + (d.left() - dx);
    auto* out = reinterpret_cast<QRgb*>(target_->scanLine(row)) + d.left();
    for (int i = 0; i < d.width(); ++i) out[i] = 0xFF000000u | in[i];
  }
}

void DrawContext::andBlit(const Picture& picture, int x, int y) {
  if (!hasTarget()) return;
  const QImage& src = picture.image();
  int dx = x - originX_, dy = y - originY_;
  Box b = bounds();
  QRect d = QRect(dx, dy, src.width(), src.height()) & QRect(b.left, b.top, b.right - b.left, b.bottom - b.top);
  if (b.empty() || d.isEmpty()) return;
  QImage converted;
  const QImage* from = As32(src, converted);
  for (int row = d.top(); row <= d.bottom(); ++row) {
    const auto* in = reinterpret_cast<const QRgb*>(from->constScanLine(row - dy)) + (d.left() - dx);
    auto* out = reinterpret_cast<QRgb*>(target_->scanLine(row)) + d.left();
    // White source pixels leave the target unchanged and black ones make it black, so a dark
    // drawing on white goes over a picture without covering it.
    for (int i = 0; i < d.width(); ++i) out[i] = 0xFF000000u | (out[i] & in[i]);
  }
}

void DrawContext::stretchBlit(const Picture& picture, int srcLeft, int srcTop, int srcWidth, int srcHeight, int x,
                              int y, int width, int height) {
  if (!hasTarget() || width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0) return;
  const QImage& src = picture.image();
  QImage converted;
  const QImage* from = As32(src, converted);
  // Shrinking ANDs the source pixels that fall on one target pixel, so thin dark lines stay
  // visible; growing repeats pixels.
  const int ox = x - originX_, oy = y - originY_;
  const Box box = bounds();
  if (box.empty()) return;
  const QRect tr(box.left, box.top, box.right - box.left, box.bottom - box.top);
  // For each target column the source columns it takes in, from colFrom up to but not including
  // colTo.
  std::vector<int> colFrom(width), colTo(width);
  for (int i = 0; i < width; ++i) {
    // 10 source columns on 4 target columns give the ranges 0-2, 2-5, 5-7 and 7-10, without gap or
    // overlap. The product is formed in 64 bits so large sizes do not overflow.
    int a = static_cast<int>(static_cast<int64_t>(i) * srcWidth / width);
    int b = static_cast<int>(static_cast<int64_t>(i + 1) * srcWidth / width);
    colFrom[i] = srcLeft + a;
    // When growing, a and b are often equal; at least one column is then taken, so 2 columns on 4
    // give 0, 0, 1, 1.
    colTo[i] = srcLeft + std::max(b, a + 1);
  }
  std::vector<QRgb> acc(width);
  for (int j = 0; j < height; ++j) {
    int ty = oy + j;
    // QRect's bottom() and right() are the last row and column inside, so only values beyond them
    // are left out.
    if (ty < tr.top() || ty > tr.bottom()) continue;
    int a = static_cast<int>(static_cast<int64_t>(j) * srcHeight / height);
    int b = static_cast<int>(static_cast<int64_t>(j + 1) * srcHeight / height);
    int r0 = srcTop + a, r1 = srcTop + std::max(b, a + 1);
    // All bits set is the neutral start for the AND, so a target pixel whose source lies outside
    // the picture comes out white.
    std::fill(acc.begin(), acc.end(), 0xFFFFFFFFu);
    // The row and column limits keep the reads inside the picture when the source rectangle
    // reaches beyond it.
    for (int sy = std::max(r0, 0); sy < std::min(r1, from->height()); ++sy) {
      const auto* in = reinterpret_cast<const QRgb*>(from->constScanLine(sy));
      for (int i = 0; i < width; ++i) {
        QRgb v = acc[i];
        for (int sx = std::max(colFrom[i], 0); sx < std::min(colTo[i], from->width()); ++sx) v &= in[sx];
        acc[i] = v;
      }
    }
    auto* out = reinterpret_cast<QRgb*>(target_->scanLine(ty));
    for (int i = 0; i < width; ++i) {
      int tx = ox + i;
      if (tx >= tr.left() && tx <= tr.right()) out[tx] = 0xFF000000u | acc[i];
    }
  }
}

// Reads back from the target, for instance to keep what a later drawing will cover. Only the edges
// of the two images limit it, not the clip. dest must hold 32-bit pixels, because its rows are
// written as QRgb words.
void DrawContext::copyOut(Picture& dest, int destX, int destY, int x, int y, int width, int height) const {
  if (!hasTarget() || width <= 0 || height <= 0) return;
  QImage& out = dest.image();
  for (int j = 0; j < height; ++j) {
    int sy = y - originY_ + j, ty = destY + j;
    if (sy < 0 || sy >= target_->height() || ty < 0 || ty >= out.height()) continue;
    const auto* in = reinterpret_cast<const QRgb*>(target_->constScanLine(sy));
    auto* o = reinterpret_cast<QRgb*>(out.scanLine(ty));
    for (int i = 0; i < width; ++i) {
      int sx = x - originX_ + i, tx = destX + i;
      // Pixels without a source or a place in dest are skipped, so dest keeps its old content
      // there.
      if (sx < 0 || sx >= target_->width() || tx < 0 || tx >= out.width()) continue;
      o[tx] = in[sx];
    }
  }
}

// Gives 0 outside the image or without a target, which cannot be told from a black pixel. The clip
// is not considered.
Rgb DrawContext::pixel(int x, int y) const {
  if (!hasTarget()) return 0;
  int ix = x - originX_, iy = y - originY_;
  if (ix < 0 || iy < 0 || ix >= target_->width() || iy >= target_->height()) return 0;
  return target_->pixel(ix, iy) & 0xFFFFFF;
}

}  // namespace platform
