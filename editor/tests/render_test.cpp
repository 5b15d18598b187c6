// Rendering: the pixels each kind of object leaves in the window's image.
#include <gtest/gtest.h>

#include "editor/bmpman.h"
#include "editor/editops.h"
#include "editor/pictures.h"
#include "editor/render.h"
#include "editor/tests/canvas_support.h"
#include "platform/picture.h"
#include "resources/message_kinds.h"

CANVAS_LEAK_SUPPRESSIONS

using namespace canvas;

namespace {
constexpr uint32_t WHITE = 0xFFFFFF, BLACK = 0x000000, BLUE = 0x0000FF, GREEN = 0x00FF00, RED = 0xFF0000;

class Rendering : public Canvas {};

QImage Blank41x37() {
  QImage img(41, 37, QImage::Format_RGB32);
  img.fill(0xFFFFFFFFu);
  return img;
}

using PicturePtr = std::unique_ptr<platform::Picture, void (*)(platform::Picture*)>;
PicturePtr Pic(const char* name) { return PicturePtr(platform::LoadPicture(name), platform::DestroyPicture); }
}  // namespace

TEST_F(Rendering, PicturesHaveTheirSizesAndRingsOnTheGrid) {
  struct Case {
    const char* name;
    int w, h, ringX, ringY;  // ring centre, -1 for pictures without a ring
  } cases[] = {
      {"pin_il", 17, 9, 4, 4},  {"pin_ol", 17, 9, 4, 4},  {"pin_ir", 17, 9, 12, 4}, {"pin_or", 17, 9, 12, 4},
      {"pin_it", 9, 19, 4, 4},  {"pin_ot", 9, 19, 4, 4},  {"pin_ib", 9, 19, 4, 14}, {"pin_ob", 9, 19, 4, 14},
      {"Knoten", 9, 9, 4, 4},   {"makro", 74, 37, -1, -1}, {"char_id", 7, 5, -1, -1}, {"LPfeil", 5, 9, -1, -1},
      {"OPfeil", 9, 5, -1, -1}, {"MSymbol", 23, 23, -1, -1}, {"Raster", 308, 209, -1, -1}, {"pinnr_7", 3, 5, -1, -1},
      {"butt5b", 32, 32, -1, -1}, {"DEFMODEL", 41, 37, -1, -1}, {"BEGRENZ", 41, 37, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PicturePtr p = Pic(c.name);
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_EQ(p->width(), c.w) << c.name;
    EXPECT_EQ(p->height(), c.h) << c.name;
    if (c.ringX >= 0) {
      EXPECT_EQ(p->image().pixel(c.ringX, c.ringY) & 0xFFFFFF, BLACK) << c.name << " centre dot";
      EXPECT_EQ(p->image().pixel(c.ringX + 3, c.ringY) & 0xFFFFFF, BLUE) << c.name << " ring";
      EXPECT_EQ(p->image().pixel(c.ringX + 1, c.ringY + 1) & 0xFFFFFF, WHITE) << c.name << " inside the ring";
    }
  }
  // Every block picture is drawn: no two look alike and none is blank.
  std::vector<QImage> seen;
  for (const char* name : kModelPictureNames) {
    QImage img = Pic(name)->image();
    EXPECT_NE(img, Blank41x37()) << name;
    for (const QImage& other : seen) EXPECT_NE(img, other) << name;
    seen.push_back(img);
  }
  // The grid tile has a dot exactly at every grid point.
  const QImage grid = Pic("Raster")->image();
  int dots = 0;
  for (int y = 0; y < grid.height(); ++y)
    for (int x = 0; x < grid.width(); ++x)
      if ((grid.pixel(x, y) & 0xFFFFFF) == BLACK) {
        ++dots;
        EXPECT_EQ((x - 5) % 11, 0);
        EXPECT_EQ((y - 5) % 11, 0);
      }
  EXPECT_EQ(dots, 28 * 19);
}

TEST_F(Rendering, BlockShowsItsPicturePinsAndNumbers) {
  ModelStruct* m = AddBlock("SPRUNG", 115, 115, 2, 1);
  screen.repaintAll();
  EXPECT_TRUE(ShowsPicture(screen, *m->hBmp, 117, 119));
  // The rings' centre dots lie on grid points: inputs 11 left of the block, the output 11 right
  // of its last column.
  EXPECT_EQ(screen.at(104, 126), BLACK);
  EXPECT_EQ(screen.at(104, 137), BLACK);
  EXPECT_EQ(screen.at(170, 126), BLACK);
  // Pin numbers at the pin picture's corner plus the side's offset: input 2 at (100+13, 133-3).
  EXPECT_TRUE(ShowsPicture(screen, *GETPINNRBMP(2), 113, 130));
  EXPECT_TRUE(ShowsPicture(screen, *GETPINNRBMP(1), 158 + 1, 122 - 3));
}

TEST_F(Rendering, PinNumbersAboveNineUseTwoDigits) {
  ModelStruct* m = AddBlock("ADD", 115, 115, 12, 0);
  // The twelfth input lies far below the block; its picture still sits at corner + (13, -3).
  PinStruct* p12 = PinOf(m, PIN_INPUT, 12);
  screen.repaintAll();
  int x = p12->info.place.left + 13, y = p12->info.place.top - 3;
  EXPECT_TRUE(ShowsPicture(screen, *GETPINNRBMP(2), x, y));
  EXPECT_TRUE(ShowsPicture(screen, *GETPINNRBMP(1), x - 4, y));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(Rendering, IdentifierLabelShowsFiveDigits) {
  ModelStruct* m = AddBlock("P", 115, 115);
  m->info.ID = 7;
  Render().labels = true;
  screen.repaintAll();
  int x = 115 + 9, y = 115 + 6;
  EXPECT_TRUE(ShowsPicture(screen, *Pic("char_id"), x, y));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(ShowsPicture(screen, *GETPINNRBMP(0), x + 8 + 4 * i, y)) << i;
  EXPECT_TRUE(ShowsPicture(screen, *GETPINNRBMP(7), x + 8 + 16, y));
  EXPECT_EQ(screen.at(x - 2, y - 2), GREEN);
  EXPECT_EQ(screen.at(x + 28, y + 6), GREEN);
  EXPECT_EQ(screen.at(x + 27, y + 5), WHITE);
  Render().labels = false;
  screen.repaintAll();
  EXPECT_FALSE(ShowsPicture(screen, *Pic("char_id"), x, y));
}

TEST_F(Rendering, LinesGetAnArrowFromTwelvePixelsOn) {
  struct Case {
    int length;
    bool arrow;
  } cases[] = {{11, false}, {12, true}, {40, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &cases[0]));
    FREELAYOUT(L());
    PinStruct* a = AddNode(104, 104);
    PinStruct* b = AddNode(104 + 9 + c.length, 104);
    LineStruct* l = AddLine(a, b);
    ASSERT_EQ(l->info.place.right - l->info.place.left, c.length);
    screen.repaintAll();
    const Rect16& r = l->info.place;
    // The 3-pixel blue band runs along top + 3 ... top + 5.
    EXPECT_EQ(screen.at(r.left + 1, r.top + 3), BLUE);
    EXPECT_EQ(screen.at(r.left + 1, r.top + 5), BLUE);
    EXPECT_EQ(screen.at(r.left + 1, r.top + 2), WHITE);
    int ax = r.left + (r.right - r.left) / 2;
    EXPECT_EQ(ShowsPicture(screen, *Pic("RPfeil"), ax, r.top), c.arrow) << c.length;
  }
}

TEST_F(Rendering, PinsAndNodesAreAndedOntoWhatLiesBelow) {
  PinStruct* n = AddNode(104, 104);
  screen.dc.fillRect(95, 95, 115, 115, 0x00FF00);
  ZEICHNEKNOTEN(screen.dc, n->info.place, 0, PIN_NODE);
  EXPECT_EQ(screen.at(104, 104), BLACK);
  EXPECT_EQ(screen.at(107, 104), GREEN & BLUE);  // blue ring AND green = black-ish 0
  EXPECT_EQ(screen.at(105, 105), GREEN);         // white inside the ring leaves the green
  EXPECT_EQ(screen.at(99, 99), GREEN);
}

TEST_F(Rendering, TextsMacrosAndSymbols) {
  AddText("Regler", 104, 203, 160, 225);
  MakroStruct* mk = AddMakro("REGLER", 225, 115);
  AddSymbol(true, 104, 313, 3);
  screen.repaintAll();
  // The text's frame and some dark ink inside it.
  EXPECT_EQ(screen.at(104, 203), BLACK);
  EXPECT_EQ(screen.at(159, 224), BLACK);
  int ink = 0;
  for (int y = 205; y < 223; ++y)
    for (int x = 106; x < 158; ++x) ink += screen.at(x, y) == BLACK;
  EXPECT_GT(ink, 20);
  // The macro's box at (left + 2, top + 4) with its blue outer frame, the name on light grey.
  EXPECT_EQ(screen.at(227, 119), BLUE);
  int grey = 0, dark = 0;
  for (int y = 125; y < 150; ++y)
    for (int x = 240; x < 290; ++x) {
      grey += screen.at(x, y) == 0xC0C0C0;
      dark += screen.at(x, y) == BLACK;
    }
  EXPECT_GT(grey, 100);
  EXPECT_GT(dark, 20);
  (void)mk;
  // The symbol: blue rim, yellow disc, the number in black on it.
  EXPECT_EQ(screen.at(104 + 11, 313), BLUE);
  EXPECT_EQ(screen.at(104 + 5, 313 + 11), 0xFFFF00);
  int digit = 0;
  for (int y = 313 + 4; y < 313 + 20; ++y)
    for (int x = 104 + 8; x < 104 + 16; ++x) digit += screen.at(x, y) == BLACK;
  EXPECT_GT(digit, 5);
}

TEST_F(Rendering, SymbolShowsTheFirstCharacterOfItsNumber) {
  // Two symbols side by side, numbered 12 and 1: the disc has room for one character only, the
  // first one, so both show the same picture.
  AddSymbol(true, 104, 313, 12);
  AddSymbol(true, 214, 313, 1);
  screen.repaintAll();
  int differ = 0, ink = 0;
  for (int y = 313; y < 313 + 23; ++y)
    for (int x = 0; x < 23; ++x) {
      differ += screen.at(104 + x, y) != screen.at(214 + x, y);
      ink += screen.at(104 + x, y) == BLACK;
    }
  EXPECT_GT(ink, 5);
  EXPECT_EQ(differ, 0);
}

TEST_F(Rendering, GridDotsAtEveryGridPointOnlyWhenOn) {
  screen.repaintAll();
  EXPECT_EQ(screen.at(5, 5), WHITE);
  Render().grid = true;
  screen.repaintAll();
  for (int y = 5; y < 600; y += 11)
    for (int x = 5; x < 800; x += 11) ASSERT_EQ(screen.at(x, y), BLACK) << x << "," << y;
  EXPECT_EQ(screen.at(6, 5), WHITE);
  EXPECT_EQ(screen.at(10, 10), WHITE);
  // Scrolled by a non-multiple of the tile, the dots stay on the surface's grid points.
  PaintMod().originX = 1000;
  PaintMod().originY = 700;
  screen.dc.setOrigin(1000, 700);
  screen.repaintAll();
  EXPECT_EQ(screen.at(5 + 11 * 91, 5 + 11 * 64), BLACK);  // (1006, 709)
  EXPECT_EQ(screen.at(1007, 709), WHITE);
  Render().grid = false;
  screen.repaintAll();
  EXPECT_EQ(screen.at(1006, 709), WHITE);
}

TEST_F(Rendering, RubberBandDrawnTwiceRestoresEveryPixel) {
  Render().grid = true;
  AddBlock("AND", 115, 115);
  AddText("x", 225, 225, 260, 250);
  screen.repaintAll();
  QImage before = screen.image.copy();
  EditMod().anchorX = 100;
  EditMod().anchorY = 110;
  RAHMENAUFZIEHEN(300, 260, 0, 1);
  EXPECT_NE(screen.image, before);
  // The frame is red where it crosses white.
  EXPECT_EQ(screen.at(100, 110), RED);
  RAHMENAUFZIEHEN(301, 262, 1, 1);
  RAHMENAUFZIEHEN(301, 262, 1, 0);
  EXPECT_EQ(screen.image, before);
}

TEST_F(Rendering, RemovedAndSelectedRecordsAreNotPaintedByTheLists) {
  ModelStruct* removed = AddBlock("AND", 115, 115);
  ModelStruct* selected = AddBlock("OR", 225, 115);
  removed->UndoState = UNDO_REMOVED;
  selected->select = 1;
  MakroStruct* gone = AddMakro("ALT", 115, 225);
  gone->SaveState = SAVE_REMOVED;
  screen.repaintAll();
  EXPECT_FALSE(ShowsPicture(screen, *removed->hBmp, 117, 119));
  EXPECT_FALSE(ShowsPicture(screen, *selected->hBmp, 227, 119));
  EXPECT_EQ(screen.at(117 + 2, 229 + 2), WHITE);
}

TEST_F(Rendering, SelectionImagesHoldTheBackgroundAndTheFramedCopies) {
  Render().grid = true;
  ModelStruct* m = AddBlock("AND", 115, 115);
  screen.repaintAll();
  ASSERT_EQ(OSELEKTIEREN(120, 120, 1), 1);
  const Rect16 sel = EditMod().selRect;
  EXPECT_EQ(sel, MakeRect(100, 100, 175, 175));
  ASSERT_TRUE(Render().background && Render().selection);
  const QImage& bg = Render().background->image();
  const QImage& im = Render().selection->image();
  EXPECT_EQ(bg.width(), 75);
  // Background: grid only, the block is selected and not in it.
  EXPECT_EQ(bg.pixel(4, 4) & 0xFFFFFF, BLACK);  // the grid point (104, 104)
  EXPECT_EQ(bg.pixel(19, 20) & 0xFFFFFF, WHITE);
  // Selection image: the red frame through (4, 4), the copy of the block inside.
  EXPECT_EQ(im.pixel(4, 30) & 0xFFFFFF, RED);
  EXPECT_EQ(im.pixel(70, 30) & 0xFFFFFF, RED);
  EXPECT_EQ(im.pixel(30, 70) & 0xFFFFFF, RED);
  platform::Picture* pic = DataMod().selected.model->hBmp;
  EXPECT_EQ(pic, m->hBmp);
  for (int y = 0; y < pic->height(); ++y)
    for (int x = 0; x < pic->width(); ++x)
      ASSERT_EQ(im.pixel(17 + x, 19 + y), pic->image().pixel(x, y)) << x << "," << y;
  // The window shows the selection image on top.
  screen.repaintAll();
  EXPECT_EQ(screen.at(104, 130), RED);
}

TEST_F(Rendering, SelectionImageShowsTheGridInsideItsFrame) {
  // An area around two blocks leaves empty surface inside the frame: the selection image is
  // white, then the grid, then the selected copies, so the dots between the blocks stay.
  Render().grid = true;
  AddBlock("AND", 115, 115);
  AddBlock("OR", 335, 115);
  RecomputeLayoutFacts();
  screen.repaintAll();
  EXPECT_EQ(GSELEKTIEREN(90, 90), 0);
  ASSERT_EQ(ERZEUGEGEBIET(420, 200), 1);
  const Rect16 sel = EditMod().selRect;
  ASSERT_TRUE(Render().selection);
  const QImage& im = Render().selection->image();
  const int gx = 104 + 11 * 12, gy = 104 + 11 * 3;  // a grid point between the blocks
  EXPECT_EQ(im.pixel(gx - sel.left, gy - sel.top) & 0xFFFFFF, BLACK);
  EXPECT_EQ(im.pixel(gx + 1 - sel.left, gy - sel.top) & 0xFFFFFF, WHITE);
  // And the window shows them there while the selection lies on top.
  screen.repaintAll();
  EXPECT_EQ(screen.at(gx, gy), BLACK);
  Render().grid = false;
}

TEST_F(Rendering, AnOverviewWithoutMemoryForItsStripSaysSo) {
  // The work image of a strip (2398 x 180) cannot be made: message 317, the client area stays
  // dark grey and nothing else is drawn.
  AddBlock("AND", 115, 115);
  Render().overviewWork.reset();
  QImage img(600, 400, QImage::Format_RGB32);
  img.fill(0xFF123456u);
  platform::DrawContext dc(&img);
  platform::SetOffscreenPictureCeiling(2398 * 180 - 1);
  EXPECT_EQ(UEBERSICHTZEICHNEN(dc, 600, 400), 0);
  platform::SetOffscreenPictureCeiling(-1);
  EXPECT_EQ(Messages(), std::vector<uint16_t>{MSG_OUT_OF_MEMORY});
  int grey = 0;
  for (int y = 0; y < 400; y += 7)
    for (int x = 0; x < 600; x += 7) grey += (img.pixel(x, y) & 0xFFFFFF) == RGB_DARKGREY;
  EXPECT_EQ(grey, ((600 + 6) / 7) * ((400 + 6) / 7));
}

TEST_F(Rendering, WindowBeyondTheSurfaceIsNeutral) {
  PaintMod().originX = 2398 - 700;
  screen.dc.setOrigin(2398 - 700, 0);
  screen.repaintAll();
  EXPECT_EQ(screen.at(2397, 10), WHITE);
  EXPECT_EQ(screen.at(2398, 10), RGB_BEYOND_SURFACE);
  EXPECT_EQ(screen.at(2398 + 99, 599), RGB_BEYOND_SURFACE);
}

TEST_F(Rendering, OverviewStripsAreScaledIntoTheClientArea) {
  // Blocks near the top, across the boundary of the first two strips and at the bottom.
  AddBlock("AND", 115, 5 + 11 * 2);
  AddBlock("OR", 1203, 5 + 11 * 15);
  AddBlock("NOT", 2300, 5 + 11 * 140);
  struct Case {
    int w, h;
    int filledRows;  // rows of the client area the strips cover
  } cases[] = {
      {1199, 803, 8 * 90 + 83},  // scale 2: every strip of 180 rows becomes 90
      {600, 500, 8 * 56 + 51},   // scale 3.212: 56 rows a strip, the last one 51
      {300, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &cases[0]));
    QImage img(std::max(c.w, 1), std::max(c.h, 1), QImage::Format_RGB32);
    img.fill(0xFF123456u);
    platform::DrawContext dc(&img);
    ASSERT_EQ(UEBERSICHTZEICHNEN(dc, c.w, c.h), 1);
    if (c.h == 0) {
      EXPECT_EQ(img.pixel(0, 0), 0xFF123456u);  // nothing is drawn for a client height of 0
      continue;
    }
    for (int y = 0; y < c.h; ++y) {
      bool covered = (img.pixel(c.w / 3, y) & 0xFFFFFF) != RGB_DARKGREY;
      ASSERT_EQ(covered, y < c.filledRows) << c.w << "x" << c.h << " row " << y;
    }
    // Each block shows up dark at its scaled place.
    auto dark = [&](int sx, int sy) {
      int x = static_cast<int>(int64_t(sx) * c.w / 2398), y = static_cast<int>(sy * double(c.h) / 1606);
      int n = 0;
      for (int j = -2; j <= 12; ++j)
        for (int i = -2; i <= 12; ++i) {
          int px = x + i, py = y + j;
          if (px >= 0 && py >= 0 && px < c.w && py < c.h && (img.pixel(px, py) & 0xFFFFFF) == BLACK) ++n;
        }
      return n;
    };
    EXPECT_GT(dark(117, 5 + 22 + 4), 0) << c.h;
    EXPECT_GT(dark(1205, 5 + 165 + 4), 0) << c.h;
    EXPECT_GT(dark(2302, 5 + 1540 + 4), 0) << c.h;
  }
}

TEST_F(Rendering, RenderingARectangleIntoAnotherDevice) {
  ModelStruct* m = AddBlock("P", 115, 115);
  QImage img(200, 150, QImage::Format_RGB32);
  img.fill(0xFFFFFFFFu);
  platform::DrawContext dc(&img);
  ZEICHNEINRECHTECK(dc, MakeRect(100, 100, 300, 250));
  for (int y = 0; y < m->hBmp->height(); ++y)
    for (int x = 0; x < m->hBmp->width(); ++x) ASSERT_EQ(img.pixel(17 + x, 19 + y), m->hBmp->image().pixel(x, y));
  Rect16 drawn;
  ASSERT_EQ(GIBGEZEICHNETENBEREICH(drawn), 1);
  EXPECT_EQ(drawn, MakeRect(100, 100, 175, 175));
}
