// The example layout examples/REGELK.LAY, built here record by record as the editor would create
// it: a step source (SPRUNG) feeding a first-order lag (PT1) feeding the D/A output (IP_DAU),
// joined by two flow lines, with the text "Regelkreis" above. TESSEL_WRITE_EXAMPLES=1 writes the
// file afresh; otherwise the committed file must be exactly what is built here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "editor/datamod.h"
#include "editor/layfile.h"
#include "editor/modelbmps.h"
#include "editor/tests/layfile_fixtures.h"
#include "editor/tests/layfile_support.h"
#include "platform/picture.h"

namespace {

constexpr int16_t kTop = 115;  // all three blocks on one row, top on a grid line
constexpr int kPinPosition = 2;  // the middle of the three pin places on a side

int16_t S(int v) { return static_cast<int16_t>(v); }

// A block's pin on the left or right side at position n, placed as the editor places it.
PinStruct* AddSidePin(Layout& l, uint16_t id, ModelStruct* owner, uint8_t type, uint8_t side, int n) {
  PinStruct* p = APPENDPINSTRUCT(l.hPinFirst, l.hPinLast);
  const Rect16& o = owner->info.place;
  int x = side == SIDE_LEFT ? o.left - 15 : o.left + MODEL_PICTURE_WIDTH + 2;
  int y = o.top + 11 * n - 4;
  p->info.ID = id;
  p->info.PinType = type;
  p->info.PinSide = side;
  p->info.PinToObject = KIND_MODEL;
  p->info.place = Rect16{S(x), S(y), S(x + 17), S(y + 9)};
  if (type == PIN_INPUT) p->info.hOut = owner;
  else p->info.hIn = owner;
  PinInfo pi;
  pi.PinNr = 1;
  SetFieldText(pi.PinText, type == PIN_INPUT ? "u" : "y");
  pi.hPin = p;
  owner->hModelPins.push_back(pi);
  owner->info.PinCount = static_cast<uint8_t>(owner->hModelPins.size());
  return p;
}

ModelStruct* AddBlock(Layout& l, uint16_t id, int left, const char* name, const char* text) {
  auto* m = new ModelStruct;
  m->info.ID = id;
  m->info.place = Rect16{S(left), kTop, S(left + MODEL_PICTURE_WIDTH + 4), S(kTop + MODEL_PICTURE_HEIGHT + 8)};
  SetFieldText(m->info.ModelName, name);
  SetFieldText(m->info.ModelText, text);
  AppendRecord(l.hModelFirst, l.hModelLast, m);
  return m;
}

// A horizontal flow line from an output pin to the input pin to its right: the band runs from
// the leaving pin's right edge to the entering pin's left edge, 9 pixels high around the grid line.
LineStruct* AddLine(Layout& l, uint16_t id, PinStruct* from, PinStruct* to) {
  auto* ln = new LineStruct;
  int gridY = from->info.place.top + 4;
  ln->info.ID = id;
  ln->info.place = Rect16{from->info.place.right, S(gridY - 4), to->info.place.left, S(gridY + 5)};
  ln->info.hStartPin = from;
  ln->info.hEndPin = to;
  ln->info.direction = DIR_RIGHT;
  from->info.hOut = ln;
  to->info.hIn = ln;
  AppendRecord(l.hLineFirst, l.hLineLast, ln);
  return ln;
}

// Identifiers in the order the editor hands them out: a block's pins, then the block; the lines
// as they are drawn.
Layout BuildRegelkreis() {
  Layout l;
  ModelStruct* sprung = AddBlock(l, 2, 115, "SPRUNG", "Sprungfunktion");
  PinStruct* sprungOut = AddSidePin(l, 1, sprung, PIN_OUTPUT, SIDE_RIGHT, kPinPosition);
  ModelStruct* pt1 = AddBlock(l, 5, 225, "PT1", "PT1-Glied");
  PinStruct* pt1In = AddSidePin(l, 3, pt1, PIN_INPUT, SIDE_LEFT, kPinPosition);
  PinStruct* pt1Out = AddSidePin(l, 4, pt1, PIN_OUTPUT, SIDE_RIGHT, kPinPosition);
  ModelStruct* dau = AddBlock(l, 7, 335, "IP_DAU", "D/A-Ausgabe");
  PinStruct* dauIn = AddSidePin(l, 6, dau, PIN_INPUT, SIDE_LEFT, kPinPosition);
  AddLine(l, 8, sprungOut, pt1In);
  AddLine(l, 9, pt1Out, dauIn);

  // The text's extent in the bold text font (about 80 x 16 for "Regelkreis"), its frame snapped
  // outward to the grid from the grid point (115, 71), the text centred in it.
  auto* t = new TextStruct;
  const int textW = 80, textH = 16;
  int left = 115, top = 71;
  auto snapDown = [](int v) { return 5 + 11 * ((v - 5) / 11); };
  int right = snapDown(left + textW) + 11 + 1;
  int bottom = snapDown(top + textH) + 11 + 1;
  t->info.place = Rect16{S(left), S(top), S(right), S(bottom)};
  t->info.TextOffX = S((right - left - textW) / 2);
  t->info.TextOffY = S((bottom - top - textH) / 2);
  t->hText = std::string("Regelkreis") + '\0';
  t->info.TextLen = 10;
  AppendRecord(l.hTextFirst, l.hTextLast, t);
  return l;
}

bool Inside(const Rect16& r) {
  return r.left >= 0 && r.top >= 0 && r.right <= SURFACE_WIDTH && r.bottom <= SURFACE_HEIGHT && r.left < r.right &&
         r.top < r.bottom;
}
bool Overlap(const Rect16& a, const Rect16& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
bool OnGrid(int v) { return (v - GRID_OFFSET) % GRID_PITCH == 0; }

std::string ExamplePath() {
  const char* src = std::getenv("TESSEL_SOURCE_DIR");
  return std::string(src ? src : ".") + "/examples/REGELK.LAY";
}

}  // namespace

TEST(RegelkreisExample, GeometryFollowsTheEditorsRules) {
  Layout l = BuildRegelkreis();
  for (ModelStruct* m = l.hModelFirst; m; m = m->hNext) {
    EXPECT_TRUE(Inside(m->info.place));
    EXPECT_TRUE(OnGrid(m->info.place.left) && OnGrid(m->info.place.top)) << FieldText(m->info.ModelName);
    EXPECT_EQ(m->info.place.right - m->info.place.left, 45);
    EXPECT_EQ(m->info.place.bottom - m->info.place.top, 45);
    for (const PinInfo& pi : m->hModelPins) {
      const Rect16& p = pi.hPin->info.place;
      EXPECT_EQ((p.top - m->info.place.top + 4) / 11, kPinPosition);  // the position read back from the place
      EXPECT_TRUE(OnGrid(p.top + 4));
      // The pin's ring sits on a grid point: 4 pixels in from the left edge on the left side, 5
      // pixels in from the right edge on the right side.
      EXPECT_TRUE(OnGrid(pi.hPin->info.PinSide == SIDE_LEFT ? p.left + 4 : p.right - 5));
      EXPECT_EQ(PinOwner(pi.hPin), m);
    }
  }
  for (LineStruct* ln = l.hLineFirst; ln; ln = ln->hNext) {
    EXPECT_EQ(ln->info.place.bottom - ln->info.place.top, 9);
    EXPECT_EQ(ln->info.place.left, ln->info.hStartPin->info.place.right);
    EXPECT_EQ(ln->info.place.right, ln->info.hEndPin->info.place.left);
    EXPECT_EQ(PinLineOut(ln->info.hStartPin, 1), ln);
    EXPECT_EQ(PinLineIn(ln->info.hEndPin), ln);
  }
  const Rect16& text = l.hTextFirst->info.place;
  EXPECT_TRUE(OnGrid(text.left) && OnGrid(text.top) && OnGrid(text.right - 1) && OnGrid(text.bottom - 1));
  // No two objects overlap (lines may touch their pins).
  for (ModelStruct* a = l.hModelFirst; a; a = a->hNext) {
    EXPECT_FALSE(Overlap(a->info.place, text));
    for (ModelStruct* b = a->hNext; b; b = b->hNext) EXPECT_FALSE(Overlap(a->info.place, b->info.place));
    for (LineStruct* ln = l.hLineFirst; ln; ln = ln->hNext) EXPECT_FALSE(Overlap(a->info.place, ln->info.place));
  }
  FREELAYOUT(l);
}

TEST(RegelkreisExample, CommittedFileIsTheBuiltDrawing) {
  Layout built = BuildRegelkreis();
  std::string bytes = lftest::SaveBytes(built);
  FREELAYOUT(built);
  if (std::getenv("TESSEL_WRITE_EXAMPLES")) lftest::WriteBytes(ExamplePath(), bytes);
  EXPECT_EQ(lftest::ReadBytes(ExamplePath()), bytes);

  // It opens like any document: signature, records, links, pictures.
  Layout l;
  ASSERT_EQ(ReadLayoutFile(ExamplePath(), l), 0);
  ASSERT_EQ(CREATECHAINLAYOUT(l), 0);
  READMODELBMPS(l.hModelFirst);
  ASSERT_EQ(lftest::Count(l.hModelFirst), 3);
  EXPECT_EQ(lftest::Count(l.hPinFirst), 4);
  EXPECT_EQ(lftest::Count(l.hLineFirst), 2);
  EXPECT_EQ(l.hMakroIOSymFirst, nullptr);
  ModelStruct* sprung = l.hModelFirst;
  ModelStruct* pt1 = sprung->hNext;
  ModelStruct* dau = pt1->hNext;
  EXPECT_EQ(FieldText(sprung->info.ModelName), "SPRUNG");
  EXPECT_EQ(FieldText(pt1->info.ModelName), "PT1");
  EXPECT_EQ(FieldText(dau->info.ModelName), "IP_DAU");
  // The signal runs SPRUNG -> PT1 -> IP_DAU.
  LineStruct* first = l.hLineFirst;
  EXPECT_EQ(PinOwner(first->info.hStartPin), sprung);
  EXPECT_EQ(PinOwner(first->info.hEndPin), pt1);
  EXPECT_EQ(PinOwner(first->hNext->info.hStartPin), pt1);
  EXPECT_EQ(PinOwner(first->hNext->info.hEndPin), dau);
  EXPECT_EQ(l.hTextFirst->text(), "Regelkreis");
  for (ModelStruct* m = l.hModelFirst; m; m = m->hNext) {
    ASSERT_TRUE(m->hBmp);
    EXPECT_EQ(m->hBmp->name(), std::string(FieldText(m->info.ModelName)));
  }
  FREEMODELBMPS(l.hModelFirst);
  FREELAYOUT(l);
}

// The committed file once more, this time spelled out field by field without the writer: a fault
// in the writer cannot hide in both the file and the drawing built above.
TEST(RegelkreisExample, CommittedFileHasTheFormatsBytes) {
  using namespace fx;
  using namespace std::string_literals;
  const Bytes expected =
      Signature() + Directory({{4, 61}, {3, 137}, {0, 316}, {0, 316}, {2, 316}, {1, 346}}) +
      // pins: SPRUNG's output, PT1's input and output, IP_DAU's input (owner, line or line, owner)
      Pin(1, 158, 133, 175, 142, 0x29, 2, 8) + Pin(3, 210, 133, 227, 142, 0x20, 8, 5) +
      Pin(4, 268, 133, 285, 142, 0x29, 5, 9) + Pin(6, 320, 133, 337, 142, 0x20, 9, 7) +
      // blocks with their pin tables
      Model(2, 115, 115, 160, 160, "SPRUNG", "Sprungfunktion", 1) + Entry(1, "y", 1) +
      Model(5, 225, 115, 270, 160, "PT1", "PT1-Glied", 2) + Entry(1, "u", 3) + Entry(1, "y", 4) +
      Model(7, 335, 115, 380, 160, "IP_DAU", "D/A-Ausgabe", 1) + Entry(1, "u", 6) +
      // two flow lines to the right, the framed text
      Line(8, 175, 133, 210, 142, 1, 3, 1) + Line(9, 285, 133, 320, 142, 4, 6, 1) +
      Text(115, 71, 204, 94, 10, 4, 3, "Regelkreis\0"s);
  ASSERT_EQ(expected.size(), 371u);
  EXPECT_EQ(lftest::ReadBytes(ExamplePath()), expected);
}
