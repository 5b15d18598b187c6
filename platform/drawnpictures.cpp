#include "platform/drawnpictures.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <string>

#include "platform/picture.h"

namespace platform {

namespace {

const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kGrey(192, 192, 192);
const QColor kDarkGrey(128, 128, 128);
const QColor kDarkRed(128, 0, 0);
const QColor kYellow(255, 255, 0);

// The fonts of the pictures: without antialiasing, so the pictures keep to their few colours.
QFont PictureFont(int pixels, const char* family = "DejaVu Sans") {
  QFont f(family);
  f.setPixelSize(pixels);
  f.setBold(true);
  f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

QImage Blank(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(kWhite);
  return img;
}

void Dot(QImage& img, int x, int y, const QColor& c) {
  if (x >= 0 && y >= 0 && x < img.width() && y < img.height()) img.setPixel(x, y, c.rgb());
}

// Pixel patterns: one string per row, '#' set.
void Pattern(QImage& img, int x0, int y0, std::initializer_list<const char*> rows, const QColor& c) {
  int y = y0;
  for (const char* row : rows) {
    for (int x = 0; row[x]; ++x)
      if (row[x] == '#') Dot(img, x0 + x, y, c);
    ++y;
  }
}

// A connection ring: a blue ring of radius about 3 and a black centre dot.
void Ring(QImage& img, int cx, int cy) {
  for (int y = -4; y <= 4; ++y)
    for (int x = -4; x <= 4; ++x) {
      double d = std::sqrt(double(x * x + y * y));
      if (d >= 2.6 && d <= 4.1) Dot(img, cx + x, cy + y, kBlue);
    }
  Dot(img, cx, cy, kBlack);
}

// An arrow head of three columns (or rows) along a stem, tip at (tx, ty), pointing by (dx, dy).
void ArrowHead(QImage& img, int tx, int ty, int dx, int dy, const QColor& c) {
  for (int k = 0; k < 3; ++k) {
    int bx = tx - dx * k, by = ty - dy * k;
    for (int s = -k; s <= k; ++s) Dot(img, bx + (dy != 0 ? s : 0), by + (dx != 0 ? s : 0), c);
  }
}

// A pin picture: ring at the outer end, a stem to the object and an arrow head pointing to the
// object for an input, away from it for an output.
QImage PinPicture(int side, bool input) {
  bool horizontal = side == 0 || side == 1;
  QImage img = horizontal ? Blank(17, 9) : Blank(9, 19);
  switch (side) {
    case 0:  // left of the object: ring left, object to the right
      Ring(img, 4, 4);
      for (int x = 9; x < 17; ++x) Dot(img, x, 4, kBlue);
      if (input) ArrowHead(img, 16, 4, 1, 0, kBlue);
      else ArrowHead(img, 9, 4, -1, 0, kBlue);
      break;
    case 1:  // right of the object: ring right
      Ring(img, 12, 4);
      for (int x = 0; x < 8; ++x) Dot(img, x, 4, kBlue);
      if (input) ArrowHead(img, 0, 4, -1, 0, kBlue);
      else ArrowHead(img, 7, 4, 1, 0, kBlue);
      break;
    case 2:  // above the object: ring on top
      Ring(img, 4, 4);
      for (int y = 9; y < 19; ++y) Dot(img, 4, y, kBlue);
      if (input) ArrowHead(img, 4, 18, 0, 1, kBlue);
      else ArrowHead(img, 4, 9, 0, -1, kBlue);
      break;
    default:  // below the object: ring at the bottom
      Ring(img, 4, 14);
      for (int y = 0; y < 10; ++y) Dot(img, 4, y, kBlue);
      if (input) ArrowHead(img, 4, 0, 0, -1, kBlue);
      else ArrowHead(img, 4, 9, 0, 1, kBlue);
      break;
  }
  return img;
}

QImage DigitPicture(int d) {
  static const char* const kDigits[10][5] = {
      {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"}, {"###", "..#", "###", "#..", "###"},
      {"###", "..#", ".##", "..#", "###"}, {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
      {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."}, {"###", "#.#", "###", "#.#", "###"},
      {"###", "#.#", "###", "..#", "###"},
  };
  QImage img = Blank(3, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 3; ++x)
      if (kDigits[d][y][x] == '#') Dot(img, x, y, kBlack);
  return img;
}

QImage MakroPicture() {
  QImage img = Blank(MAKRO_PICTURE_WIDTH, MAKRO_PICTURE_HEIGHT);
  QPainter p(&img);
  p.fillRect(0, 0, 74, 37, kBlue);
  p.fillRect(2, 2, 70, 33, kGrey);
  p.setPen(kDarkRed);
  p.drawRect(4, 4, 65, 28);
  p.drawRect(5, 5, 63, 26);
  return img;
}

QImage NodePicture() {
  QImage img = Blank(NODE_SIZE, NODE_SIZE);
  Ring(img, 4, 4);
  return img;
}

QImage IdPicture() {
  QImage img = Blank(ID_PICTURE_WIDTH, ID_PICTURE_HEIGHT);
  Pattern(img, 0, 0, {"###.##.", ".#..#.#", ".#..#.#", ".#..#.#", "###.##."}, kBlack);
  return img;
}

// Arrow heads of the flow lines: a filled triangle; the line's three middle rows (or columns)
// run through the whole picture so the line does not break under it.
QImage ArrowPicture(int direction) {
  bool horizontal = direction <= 1;
  QImage img = horizontal ? Blank(5, 9) : Blank(9, 5);
  for (int a = 0; a < 5; ++a)
    for (int s = 3; s <= 5; ++s) horizontal ? Dot(img, a, s, kBlue) : Dot(img, s, a, kBlue);
  for (int a = 0; a < 5; ++a) {
    int k = 0;
    switch (direction) {
      case 0: k = a; break;      // tip at the left
      case 1: k = 4 - a; break;  // tip at the right
      case 2: k = a; break;      // tip at the top
      default: k = 4 - a; break; // tip at the bottom
    }
    for (int s = 4 - k; s <= 4 + k; ++s) horizontal ? Dot(img, a, s, kBlue) : Dot(img, s, a, kBlue);
  }
  return img;
}

QImage SymbolPicture() {
  QImage img = Blank(MSYMBOL_SIZE, MSYMBOL_SIZE);
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 23; ++x) {
      double d = std::sqrt(double((x - 11) * (x - 11) + (y - 11) * (y - 11)));
      if (d <= 9.3) Dot(img, x, y, kYellow);
      else if (d <= 11.3) Dot(img, x, y, kBlue);
    }
  return img;
}

QImage RasterPicture() {
  QImage img = Blank(RASTER_WIDTH, RASTER_HEIGHT);
  for (int j = 0; j <= 18; ++j)
    for (int i = 0; i <= 27; ++i) Dot(img, 5 + 11 * i, 5 + 11 * j, kBlack);
  return img;
}

// ---- Block pictures --------------------------------------------------------------------------

// The common look: a black frame and a small name in the top-left corner; the symbol is drawn
// into the area below.
struct BlockCanvas {
  QImage img = Blank(MODEL_PICTURE_WIDTH, MODEL_PICTURE_HEIGHT);
  QPainter p{&img};
  explicit BlockCanvas(const QColor& frame = kBlack) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(frame);
    p.drawRect(0, 0, 40, 36);
    p.setPen(QPen(kBlack, 1));
  }
  void label(const char* text, int size = 9, int y = 10, bool centred = false) {
    p.setFont(PictureFont(size));
    p.setPen(kBlack);
    if (centred) p.drawText(QRect(1, 1, 39, 35), Qt::AlignCenter, text);
    else p.drawText(3, y, text);
  }
  // Axes of a small time plot: origin (6, 30), t to the right, value upwards.
  void axes() {
    p.setPen(kDarkGrey);
    p.drawLine(5, 30, 36, 30);
    p.drawLine(6, 13, 6, 31);
    p.setPen(QPen(kBlue, 1));
  }
  void curve(const std::function<double(double)>& f, int x0 = 6, int x1 = 36) {
    QPainterPath path;
    for (int x = x0; x <= x1; ++x) {
      double v = f(double(x - x0) / double(x1 - x0));
      QPointF pt(x, 30 - v * 16);
      if (x == x0) path.moveTo(pt);
      else path.lineTo(pt);
    }
    p.setPen(QPen(kBlue, 1));
    p.drawPath(path);
  }
  void lines(std::initializer_list<int> xy) {
    const int* v = xy.begin();
    for (size_t i = 0; i + 3 < xy.size(); i += 2) p.drawLine(v[i], v[i + 1], v[i + 2], v[i + 3]);
  }
};

using BlockPainter = void (*)(BlockCanvas&);

void PaintP(BlockCanvas& c) {
  c.label("P");
  c.axes();
  c.lines({6, 30, 12, 30, 12, 17, 35, 17});
}
void PaintI(BlockCanvas& c) {
  c.label("I");
  c.axes();
  c.lines({6, 30, 12, 30, 34, 14});
}
void PaintD(BlockCanvas& c) {
  c.label("D");
  c.axes();
  c.lines({6, 30, 12, 30, 12, 14, 13, 14});
  c.curve([](double t) { return t < 0.22 ? 0 : std::exp(-(t - 0.22) * 14); }, 6, 36);
}
void PaintPT1(BlockCanvas& c) {
  c.label("PT1");
  c.axes();
  c.curve([](double t) { return 1 - std::exp(-t * 4); });
}
void PaintGate(BlockCanvas& c, const char* sign, bool inverted) {
  c.p.setPen(kBlack);
  c.p.drawRect(10, 5, 18, 26);
  c.p.setFont(PictureFont(12));
  c.p.drawText(QRect(10, 5, 19, 27), Qt::AlignCenter, sign);
  if (inverted) {
    c.p.setBrush(kWhite);
    c.p.drawEllipse(29, 15, 5, 5);
  }
}
void PaintAND(BlockCanvas& c) { PaintGate(c, "&", false); }
void PaintOR(BlockCanvas& c) { PaintGate(c, "\u22651", false); }
void PaintNOT(BlockCanvas& c) { PaintGate(c, "1", true); }
// A summing circle with a sign in it.
void PaintCircleSign(BlockCanvas& c, const char* sign) {
  c.p.setPen(QPen(kBlack, 1));
  c.p.drawEllipse(8, 6, 24, 24);
  c.p.setFont(PictureFont(18));
  c.p.drawText(QRect(8, 6, 25, 25), Qt::AlignCenter, QString::fromUtf8(sign));
}
void PaintADD(BlockCanvas& c) { PaintCircleSign(c, "+"); }
void PaintSUB(BlockCanvas& c) { PaintCircleSign(c, "\u2212"); }
void PaintMULT(BlockCanvas& c) { PaintCircleSign(c, "\u00d7"); }
void PaintDIVID(BlockCanvas& c) { PaintCircleSign(c, "\u00f7"); }
void PaintSIN(BlockCanvas& c) {
  c.label("SIN", 8, 9);
  c.p.setPen(kDarkGrey);
  c.p.drawLine(4, 22, 37, 22);
  c.curve([](double t) { return 0.5 + 0.5 * std::sin(t * 2 * M_PI); }, 5, 36);
}
void PaintWURZEL(BlockCanvas& c) {
  c.p.setPen(QPen(kBlack, 1));
  c.lines({7, 20, 11, 18, 16, 29, 22, 8, 35, 8});
  c.label("x", 11, 22);
  c.p.setFont(PictureFont(12));
  c.p.drawText(24, 22, "x");
}
void PaintABSG(BlockCanvas& c) {
  c.label("|x|", 9, 10);
  c.p.setPen(kDarkGrey);
  c.lines({5, 30, 36, 30});
  c.lines({20, 12, 20, 31});
  c.p.setPen(kBlue);
  c.lines({7, 14, 20, 29, 33, 14});
}
void PaintBEGRENZ(BlockCanvas& c) {
  c.p.setPen(kDarkGrey);
  c.lines({4, 20, 37, 20});
  c.lines({20, 5, 20, 34});
  c.p.setPen(QPen(kBlue, 1));
  c.lines({5, 30, 13, 30, 27, 10, 36, 10});
}
void PaintDREIECK(BlockCanvas& c) {
  c.axes();
  c.lines({6, 30, 13, 14, 20, 30, 27, 14, 34, 30});
}
void PaintIMPULS(BlockCanvas& c) {
  c.axes();
  c.lines({6, 30, 10, 30, 10, 15, 14, 15, 14, 30, 22, 30, 22, 15, 26, 15, 26, 30, 35, 30});
}
void PaintSPRUNG(BlockCanvas& c) {
  c.axes();
  c.lines({6, 30, 16, 30, 16, 12, 35, 12});
  c.p.setPen(kBlack);
  c.lines({13, 8, 16, 8});
}
void PaintIP_ADU(BlockCanvas& c) {
  c.label("A/D", 12, 0, true);
  c.p.setPen(kBlue);
  c.lines({4, 31, 9, 31, 9, 28, 14, 28, 14, 25});
}
void PaintIP_DAU(BlockCanvas& c) {
  c.label("D/A", 12, 0, true);
  c.p.setPen(kBlue);
  c.lines({4, 31, 9, 31, 9, 28, 14, 28, 14, 25});
}

QImage DefaultModelPicture() {
  BlockCanvas c(kBlue);
  c.p.setPen(kBlue);
  c.p.drawRect(1, 1, 38, 34);
  c.p.setPen(kBlue);
  c.p.setFont(PictureFont(22));
  c.p.drawText(QRect(1, 1, 39, 35), Qt::AlignCenter, "?");
  c.p.end();
  return c.img;
}

struct NamedBlock {
  const char* name;
  BlockPainter paint;
};
const NamedBlock kBlocks[] = {
    {"D", PaintD},         {"I", PaintI},           {"P", PaintP},           {"PT1", PaintPT1},
    {"AND", PaintAND},     {"NOT", PaintNOT},       {"OR", PaintOR},         {"ADD", PaintADD},
    {"DIVID", PaintDIVID}, {"MULT", PaintMULT},     {"SIN", PaintSIN},       {"SUB", PaintSUB},
    {"WURZEL", PaintWURZEL}, {"ABSG", PaintABSG},   {"BEGRENZ", PaintBEGRENZ}, {"DREIECK", PaintDREIECK},
    {"IMPULS", PaintIMPULS}, {"SPRUNG", PaintSPRUNG}, {"IP_ADU", PaintIP_ADU}, {"IP_DAU", PaintIP_DAU},
};

// ---- Tool buttons ----------------------------------------------------------------------------

// The icon of each button, drawn in `ink` into a 32 x 32 button face shifted by `off`.
void ButtonIcon(QPainter& p, int slot, const QColor& ink, int off) {
  p.translate(off, off);
  p.setPen(QPen(ink, 1));
  p.setBrush(Qt::NoBrush);
  switch (slot) {
    case 0: {  // select objects: the arrow pointer over a small block
      p.drawRect(15, 14, 11, 10);
      QPolygon arrow;
      arrow << QPoint(7, 5) << QPoint(7, 20) << QPoint(11, 16) << QPoint(14, 23) << QPoint(16, 22) << QPoint(13, 15)
            << QPoint(18, 15);
      p.setBrush(ink);
      p.drawPolygon(arrow);
      break;
    }
    case 1: {  // select an area: a dashed frame around two small blocks
      p.setPen(QPen(ink, 1, Qt::DashLine));
      p.drawRect(5, 6, 21, 19);
      p.setPen(QPen(ink, 1));
      p.drawRect(8, 9, 6, 5);
      p.drawRect(17, 16, 6, 5);
      break;
    }
    case 2: {  // draw lines: two rings joined by a line with an arrow head
      p.drawEllipse(4, 13, 5, 5);
      p.drawEllipse(22, 13, 5, 5);
      p.drawLine(10, 15, 21, 15);
      p.drawLine(10, 16, 21, 16);
      p.drawLine(15, 12, 18, 15);
      p.drawLine(15, 19, 18, 16);
      break;
    }
    case 3: {  // insert a text: a large T with a caret
      p.setFont(PictureFont(20, "DejaVu Serif"));
      p.drawText(QRect(3, 4, 22, 24), Qt::AlignCenter, "T");
      p.drawLine(24, 8, 24, 24);
      break;
    }
    case 4: {  // delete: a waste bin
      p.drawLine(8, 9, 23, 9);
      p.drawRect(13, 6, 5, 3);
      p.drawLine(9, 10, 11, 25);
      p.drawLine(22, 10, 20, 25);
      p.drawLine(11, 25, 20, 25);
      p.drawLine(13, 12, 14, 23);
      p.drawLine(16, 12, 16, 23);
      p.drawLine(18, 12, 17, 23);
      break;
    }
    case 5: {  // information: an i in a circle
      p.drawEllipse(6, 5, 20, 20);
      p.fillRect(15, 9, 2, 2, ink);
      p.fillRect(15, 13, 2, 8, ink);
      p.fillRect(13, 20, 6, 1, ink);
      break;
    }
    case 6: {  // duplicate: two overlapping blocks
      p.drawRect(5, 6, 13, 11);
      p.fillRect(12, 13, 14, 12, QColor(192, 192, 192));
      p.drawRect(12, 13, 13, 11);
      break;
    }
    case 7: {  // parameterise: three sliders
      for (int i = 0; i < 3; ++i) {
        int x = 9 + 7 * i;
        p.drawLine(x, 6, x, 25);
        int knob = i == 0 ? 17 : (i == 1 ? 9 : 14);
        p.fillRect(x - 2, knob, 5, 3, ink);
      }
      break;
    }
    default: {  // node value: a ring with a small meter
      p.drawEllipse(5, 17, 7, 7);
      p.fillRect(8, 20, 1, 1, ink);
      p.drawRect(15, 6, 12, 9);
      p.drawLine(17, 13, 21, 9);
      p.drawLine(12, 18, 17, 15);
      break;
    }
  }
  p.translate(-off, -off);
}

QImage ButtonPicture(int slot, int look) {
  QImage img = Blank(BUTTON_PICTURE_SIZE, BUTTON_PICTURE_SIZE);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  const bool down = look == 1;
  p.fillRect(0, 0, 32, 32, down ? QColor(160, 160, 160) : kGrey);
  // Raised edges for the normal and the disabled look, sunken ones for the pressed look.
  QColor light = down ? kDarkGrey : kWhite, dark = down ? kWhite : kDarkGrey;
  p.setPen(kBlack);
  p.drawRect(0, 0, 31, 31);
  p.setPen(light);
  p.drawLine(1, 1, 30, 1);
  p.drawLine(1, 1, 1, 30);
  p.setPen(dark);
  p.drawLine(1, 30, 30, 30);
  p.drawLine(30, 1, 30, 30);
  if (look == 2) {
    // The disabled look: the icon embossed in grey.
    ButtonIcon(p, slot, kWhite, 1);
    ButtonIcon(p, slot, kDarkGrey, 0);
  } else {
    ButtonIcon(p, slot, down ? kBlue : kBlack, down ? 1 : 0);
  }
  return img;
}

std::string g_buttonNames[9][3];

// The program's icon, 64 x 64 on a transparent ground: two blocks of a block diagram joined by a
// flow line with its arrow. resources/icons/tessel.svg is the same picture on the same grid, for
// the desktop.
QImage IconPicture() {
  QImage img(ICON_SIZE, ICON_SIZE, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0, 0, 128), 2));
  p.setBrush(kWhite);
  p.drawRoundedRect(QRectF(1, 1, 62, 62), 8, 8);
  QPen line(kBlue, 4, Qt::SolidLine, Qt::FlatCap);
  p.setPen(line);
  p.drawLine(QLineF(4, 32, 10, 32));
  p.drawLine(QLineF(26, 32, 36, 32));
  p.drawLine(QLineF(58, 32, 62, 32));
  p.setPen(QPen(kBlue, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(QColor(255, 255, 0));
  p.drawRect(QRectF(10, 20, 16, 24));
  p.setPen(QPen(QColor(255, 0, 0), 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(QColor(192, 192, 192));
  p.drawRect(QRectF(42, 16, 16, 32));
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue);
  const QPointF arrow[3] = {{34, 25}, {42, 32}, {34, 39}};
  p.drawPolygon(arrow, 3);
  p.end();
  return img;
}

}  // namespace

const char* ButtonPictureName(int slot, int look) {
  if (slot < 0 || slot > 8 || look < 0 || look > 2) return "";
  std::string& n = g_buttonNames[slot][look];
  if (n.empty()) n = "butt" + std::to_string(slot + 1) + static_cast<char>('a' + look);
  return n.c_str();
}

void RegisterDrawnPictures(const char* defaultBlockPicture) {
  RegisterPictureResource("makro", MakroPicture);
  RegisterPictureResource("Makro", MakroPicture);
  static const char* const kSides = "lrtb";
  for (int side = 0; side < 4; ++side) {
    RegisterPictureResource(std::string("pin_i") + kSides[side], [side] { return PinPicture(side, true); });
    RegisterPictureResource(std::string("pin_o") + kSides[side], [side] { return PinPicture(side, false); });
  }
  for (int d = 0; d < 10; ++d) RegisterPictureResource("pinnr_" + std::to_string(d), [d] { return DigitPicture(d); });
  RegisterPictureResource("Knoten", NodePicture);
  RegisterPictureResource("char_id", IdPicture);
  RegisterPictureResource("LPfeil", [] { return ArrowPicture(0); });
  RegisterPictureResource("RPfeil", [] { return ArrowPicture(1); });
  RegisterPictureResource("OPfeil", [] { return ArrowPicture(2); });
  RegisterPictureResource("UPfeil", [] { return ArrowPicture(3); });
  RegisterPictureResource("MSymbol", SymbolPicture);
  RegisterPictureResource("Raster", RasterPicture);
  for (const NamedBlock& b : kBlocks) {
    BlockPainter paint = b.paint;
    RegisterPictureResource(b.name, [paint] {
      BlockCanvas c;
      paint(c);
      c.p.end();
      return c.img;
    });
  }
  RegisterPictureResource(defaultBlockPicture, DefaultModelPicture);
  RegisterPictureResource("Icon", IconPicture);
  for (int slot = 0; slot < 9; ++slot)
    for (int look = 0; look < 3; ++look)
      RegisterPictureResource(ButtonPictureName(slot, look), [slot, look] { return ButtonPicture(slot, look); });
}

}  // namespace platform
