// The example macro examples/PI.MAK (a PI controller: the error through P and I, the two added)
// and the example layout examples/KASKADE.LAY (a cascade control whose outer and inner
// controller are both PI), built here record by record as the editor would create them: blocks
// with the pins of their block library, the macro objects as macro insertion builds them, lines
// on the grid with support nodes where they bend. TESSEL_WRITE_EXAMPLES=1 writes the files
// afresh; otherwise the committed files must be exactly what is built here.
//
// A layout names its macros by directory; the committed layout names kExampleDir, where the
// README's walk-through copies both files. The walk-through itself is run here with tessel-cli
// in a directory of its own, on the same drawing naming that directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "documents/makroinsert.h"
#include "editor/bmpman.h"
#include "editor/datamod.h"
#include "editor/layfile.h"
#include "editor/tests/layfile_support.h"
#include "platform/files.h"
#include "platform/testsupport/run_cli.h"
#include "platform/testsupport/temp_dir.h"

namespace {

constexpr const char* kExampleDir = "/tmp/KASKADE/";

int16_t S(int v) { return static_cast<int16_t>(v); }
bool OnGrid(int v) { return (v - GRID_OFFSET) % GRID_PITCH == 0; }

// A drawing under construction: identifiers handed out in creation order, as the editor does.
class Sketch {
 public:
  Layout l;
  uint16_t next = 1;

  // The grid point of a pin's or node's ring.
  static int RingX(const PinStruct* p) {
    return p->info.PinType != PIN_NODE && p->info.PinSide == SIDE_RIGHT ? p->info.place.right - 5 : p->info.place.left + 4;
  }
  static int RingY(const PinStruct* p) { return p->info.place.top + 4; }

  // A block at (left, top) with its library's pins: inputs on the left, outputs on the right, at
  // the positions given (pins first, then the block get their identifiers).
  ModelStruct* Block(const char* name, const char* text, int left, int top, std::vector<int> inputs,
                     std::vector<int> outputs, std::vector<PinStruct*>& pins) {
    auto* m = new ModelStruct;
    m->info.place = Rect16{S(left), S(top), S(left + 45), S(top + 45)};
    SetFieldText(m->info.ModelName, name);
    SetFieldText(m->info.ModelText, text);
    pins.clear();
    for (size_t k = 0; k < inputs.size() + outputs.size(); ++k) {
      bool in = k < inputs.size();
      int pos = in ? inputs[k] : outputs[k - inputs.size()];
      auto* p = APPENDPINSTRUCT(l.hPinFirst, l.hPinLast);
      int x = in ? left - 15 : left + 43;
      int y = top + 11 * pos - 4;
      p->info.ID = next++;
      p->info.PinType = in ? PIN_INPUT : PIN_OUTPUT;
      p->info.PinSide = in ? SIDE_LEFT : SIDE_RIGHT;
      p->info.PinToObject = KIND_MODEL;
      p->info.place = Rect16{S(x), S(y), S(x + 17), S(y + 9)};
      if (in) p->info.hOut = m;
      else p->info.hIn = m;
      PinInfo pi;
      pi.PinNr = static_cast<uint8_t>(in ? k + 1 : k - inputs.size() + 1);
      std::string label = in ? (inputs.size() > 1 ? "u" + std::to_string(k + 1) : "u") : "y";
      SetFieldText(pi.PinText, label.c_str());
      pi.hPin = p;
      m->hModelPins.push_back(pi);
      pins.push_back(p);
    }
    m->info.PinCount = static_cast<uint8_t>(m->hModelPins.size());
    m->info.ID = next++;
    AppendRecord(l.hModelFirst, l.hModelLast, m);
    return m;
  }

  // A macro object of the file `path` with one input and one output, as macro insertion builds
  // it, moved so that its place starts at (left, top).
  MakroStruct* Makro(const std::string& path, int left, int top, PinStruct*& in, PinStruct*& out) {
    MakroStruct* m = nullptr;
    PinStruct *first = nullptr, *last = nullptr;
    EXPECT_EQ(BuildMacroObject(path, 1, 1, m, first, last), MAKRO_READ_OK);
    if (!m) return nullptr;
    int dx = left - m->info.place.left, dy = top - m->info.place.top;
    auto move = [dx, dy](Rect16& r) { r = Rect16{S(r.left + dx), S(r.top + dy), S(r.right + dx), S(r.bottom + dy)}; };
    move(m->info.place);
    for (PinStruct* p = first; p;) {
      PinStruct* following = p->hNext;
      p->hNext = nullptr;
      move(p->info.place);
      p->info.ID = next++;
      AppendRecord(l.hPinFirst, l.hPinLast, p);
      p = following;
    }
    m->info.ID = next++;
    m->SaveState = SAVE_REGISTERED;
    AppendRecord(l.hMakroFirst, l.hMakroLast, m);
    in = m->hMakroPins[0].hPin;
    out = m->hMakroPins[1].hPin;
    return m;
  }

  // A macro input (output) symbol at the grid point (x, y), as the symbol command places it.
  PinStruct* Symbol(bool input, int x, int y, int number) {
    auto* s = new MakroIOSymStruct;
    Rect16 r{S(x), S(y), S(x + 34), S(y + 23)};
    s->info.place = r;
    if (input) s->info.place.right = S(r.right - 11);
    else s->info.place.left = S(r.left + 11);
    s->info.SymbolType = input ? SYM_INPUT : SYM_OUTPUT;
    s->info.SymbolNr = static_cast<uint8_t>(number);
    auto* p = APPENDPINSTRUCT(l.hPinFirst, l.hPinLast);
    p->info.ID = next++;
    p->info.PinToObject = KIND_MAKROIOSYM;
    int px = input ? x + 33 : x, py = y + 11;
    if (input) {
      p->info.PinType = PIN_OUTPUT;
      p->info.PinSide = SIDE_RIGHT;
      p->info.place = Rect16{S(px - 12), S(py - 4), S(px + 5), S(py + 5)};
      p->info.hIn = s;
    } else {
      p->info.PinType = PIN_INPUT;
      p->info.PinSide = SIDE_LEFT;
      p->info.place = Rect16{S(px - 4), S(py - 4), S(px + 13), S(py + 5)};
      p->info.hOut = s;
    }
    s->info.hPin = p;
    s->info.ID = next++;
    AppendRecord(l.hMakroIOSymFirst, l.hMakroIOSymLast, s);
    return p;
  }

  // A support node on the grid point (x, y).
  PinStruct* Node(int x, int y) {
    auto* p = APPENDPINSTRUCT(l.hPinFirst, l.hPinLast);
    p->info.ID = next++;
    p->info.PinType = PIN_NODE;
    p->info.place = Rect16{S(x - 4), S(y - 4), S(x + 5), S(y + 5)};
    return p;
  }

  // A straight flow line from one ring to another on the same grid line: the band runs between
  // the two pictures, 9 pixels wide around the grid line.
  void Line(PinStruct* from, PinStruct* to) {
    auto* ln = new LineStruct;
    int fx = RingX(from), fy = RingY(from), tx = RingX(to), ty = RingY(to);
    EXPECT_TRUE(fx == tx || fy == ty);
    if (fy == ty) {
      ln->info.direction = tx > fx ? DIR_RIGHT : DIR_LEFT;
      ln->info.place = Rect16{S(std::min(fx, tx) + 5), S(fy - 4), S(std::max(fx, tx) - 4), S(fy + 5)};
    } else {
      ln->info.direction = ty > fy ? DIR_DOWN : DIR_UP;
      ln->info.place = Rect16{S(fx - 4), S(std::min(fy, ty) + 5), S(fx + 5), S(std::max(fy, ty) - 4)};
    }
    ln->info.ID = next++;
    ln->info.hStartPin = from;
    ln->info.hEndPin = to;
    if (!from->info.hOut || from->info.PinType == PIN_INPUT) from->info.hOut = ln;
    else if (!from->info.hLineOut2) from->info.hLineOut2 = ln;
    else from->info.hLineOut3 = ln;
    to->info.hIn = ln;
    AppendRecord(l.hLineFirst, l.hLineLast, ln);
  }

  // A text in a frame on the grid, its extent as the bold text font gives it about.
  void Text(const std::string& text, int left, int top, int width) {
    auto* t = new TextStruct;
    const int height = 16;
    auto snapDown = [](int v) { return 5 + 11 * ((v - 5) / 11); };
    int right = snapDown(left + width) + 11 + 1;
    int bottom = snapDown(top + height) + 11 + 1;
    t->info.place = Rect16{S(left), S(top), S(right), S(bottom)};
    t->info.TextOffX = S((right - left - width) / 2);
    t->info.TextOffY = S((bottom - top - height) / 2);
    t->hText = text + '\0';
    t->info.TextLen = static_cast<uint16_t>(text.size());
    AppendRecord(l.hTextFirst, l.hTextLast, t);
  }
};

// PI: input symbol 1 -> node -> P and I; P -> ADD input 1; I -> nodes -> ADD input 2; ADD ->
// output symbol 1.
Layout BuildPi() {
  Sketch s;
  s.Text("PI-Regler", 137, 16, 72);
  PinStruct* in = s.Symbol(true, 27, 71, 1);  // ring (60, 82)
  std::vector<PinStruct*> p, i, add;
  s.Block("P", "Proportionalglied", 137, 60, {2}, {2}, p);   // rings (126, 82), (192, 82)
  s.Block("I", "Integrierer", 137, 126, {2}, {2}, i);        // rings (126, 148), (192, 148)
  s.Block("ADD", "Addierer", 247, 71, {1, 3}, {2}, add);     // rings (236, 82), (236, 104), (302, 93)
  PinStruct* out = s.Symbol(false, 335, 82, 1);              // ring (335, 93)
  PinStruct* split = s.Node(93, 82);
  s.Line(in, split);
  s.Line(split, p[0]);
  PinStruct* down = s.Node(93, 148);
  s.Line(split, down);
  s.Line(down, i[0]);
  s.Line(p[1], add[0]);
  PinStruct* turn = s.Node(214, 148);
  s.Line(i[1], turn);
  PinStruct* up = s.Node(214, 104);
  s.Line(turn, up);
  s.Line(up, add[1]);
  s.Line(add[2], out);
  return s.l;
}

// An output that goes on to `onward` and back into the input `back`: a node right of the output,
// down to the grid line `below`, left to a node left of the input, up to its height and in.
void FeedBack(Sketch& s, PinStruct* from, PinStruct* onward, int below, PinStruct* back) {
  PinStruct* split = s.Node(Sketch::RingX(from) + 22, Sketch::RingY(from));
  s.Line(from, split);
  s.Line(split, onward);
  PinStruct* down = s.Node(Sketch::RingX(split), below);
  s.Line(split, down);
  PinStruct* left = s.Node(Sketch::RingX(back) - 22, below);
  s.Line(down, left);
  PinStruct* up = s.Node(Sketch::RingX(left), Sketch::RingY(back));
  s.Line(left, up);
  s.Line(up, back);
}

// The cascade: SPRUNG (setpoint) -> SUB -> PI (outer) -> SUB -> PI (inner) -> PT1 (inner plant,
// x) -> PT1 (outer plant, y) -> IP_DAU; x back into the inner SUB, y back into the outer SUB.
struct Kaskade {
  Layout l;
  uint16_t outerPlant = 0;
};
Kaskade BuildKaskade(const std::string& makroDir) {
  Sketch s;
  s.Text("Kaskadenregelung mit zwei PI-Reglern", 27, 27, 260);
  std::vector<PinStruct*> sprung, sub1, sub2, inner, outer, dau;
  s.Block("SPRUNG", "Sprungfunktion", 27, 104, {}, {2}, sprung);  // out (82, 126)
  s.Block("SUB", "Subtrahierer", 137, 115, {1, 3}, {2}, sub1);    // in (126, 126), (126, 148); out (192, 137)
  PinStruct *pi1In = nullptr, *pi1Out = nullptr, *pi2In = nullptr, *pi2Out = nullptr;
  MakroStruct* pi1 = s.Makro(makroDir + "PI.MAK", 247, 115, pi1In, pi1Out);
  int x = Sketch::RingX(pi1Out) + 55;
  s.Block("SUB", "Subtrahierer", x, 126, {1, 3}, {2}, sub2);
  s.Makro(makroDir + "PI.MAK", Sketch::RingX(sub2[2]) + 55, 126, pi2In, pi2Out);
  s.Block("PT1", "Verzögerungsglied", Sketch::RingX(pi2Out) + 55, 126, {2}, {2}, inner);
  ModelStruct* plant = s.Block("PT1", "Verzögerungsglied", Sketch::RingX(inner[1]) + 55, 126, {2}, {2}, outer);
  s.Block("IP_DAU", "Ausgang DA-Wandler", Sketch::RingX(outer[1]) + 55, 126, {2}, {}, dau);
  EXPECT_TRUE(pi1);

  s.Line(sprung[0], sub1[0]);
  s.Line(sub1[2], pi1In);
  s.Line(pi1Out, sub2[0]);
  s.Line(sub2[2], pi2In);
  s.Line(pi2Out, inner[0]);
  // x on to the outer plant and back below into the inner SUB; y on to the output and back
  // further below into the outer SUB.
  FeedBack(s, inner[1], outer[0], 225, sub2[1]);
  FeedBack(s, outer[1], dau[0], 258, sub1[1]);
  return Kaskade{s.l, plant->info.ID};
}

std::string ExamplePath(const char* name) {
  const char* src = std::getenv("TESSEL_SOURCE_DIR");
  return std::string(src ? src : ".") + "/examples/" + name;
}

class KaskadeExample : public ::testing::Test {
 protected:
  void SetUp() override { LADEBITMAPS(); }
  void TearDown() override { ENTFERNEBITMAPS(); }
};

TEST_F(KaskadeExample, EveryRingLiesOnTheGridAndEveryLineJoinsTwoRings) {
  Layout pi = BuildPi();
  Kaskade k = BuildKaskade(kExampleDir);
  for (Layout* l : {&pi, &k.l}) {
    for (PinStruct* p = l->hPinFirst; p; p = p->hNext) {
      EXPECT_TRUE(OnGrid(Sketch::RingX(p)) && OnGrid(Sketch::RingY(p))) << "pin " << p->info.ID;
      EXPECT_TRUE(p->info.place.left >= 0 && p->info.place.right <= SURFACE_WIDTH && p->info.place.top >= 0 &&
                  p->info.place.bottom <= SURFACE_HEIGHT);
    }
    for (LineStruct* ln = l->hLineFirst; ln; ln = ln->hNext) {
      EXPECT_LT(ln->info.place.left, ln->info.place.right) << "line " << ln->info.ID;
      EXPECT_LT(ln->info.place.top, ln->info.place.bottom) << "line " << ln->info.ID;
    }
    FREELAYOUT(*l);
  }
}

TEST_F(KaskadeExample, CommittedFilesAreTheBuiltDrawings) {
  Layout pi = BuildPi();
  std::string piBytes = lftest::SaveBytes(pi);
  FREELAYOUT(pi);
  Kaskade k = BuildKaskade(kExampleDir);
  std::string kBytes = lftest::SaveBytes(k.l);
  FREELAYOUT(k.l);
  if (std::getenv("TESSEL_WRITE_EXAMPLES")) {
    lftest::WriteBytes(ExamplePath("PI.MAK"), piBytes);
    lftest::WriteBytes(ExamplePath("KASKADE.LAY"), kBytes);
  }
  EXPECT_EQ(lftest::ReadBytes(ExamplePath("PI.MAK")), piBytes);
  EXPECT_EQ(lftest::ReadBytes(ExamplePath("KASKADE.LAY")), kBytes);
}

// The README's walk-through: translate and build the macro, then simulate the layout with the
// block-model libraries and with its built module; both runs record the same values.
TEST_F(KaskadeExample, TheWalkThroughTranslatesBuildsAndSimulates) {
  platform::TempDir tmp("kaskade");
  const std::string dir = tmp.dir();
  ASSERT_LE(dir.size(), 65u);
  Layout pi = BuildPi();
  lftest::WriteBytes(dir + "PI.MAK", lftest::SaveBytes(pi));
  FREELAYOUT(pi);
  Kaskade k = BuildKaskade(dir);
  lftest::WriteBytes(dir + "KASKADE.LAY", lftest::SaveBytes(k.l));
  FREELAYOUT(k.l);
  const std::string record = " --record " + std::to_string(k.outerPlant);
  for (const std::string& args :
       {"translate " + dir + "PI.MAK", "build " + dir + "PI.MAK blmsim",
        "--yes simulate " + dir + "KASKADE.LAY -D 20 -W 0.01" + record + " --out BLOCKS",
        "--yes simulate " + dir + "KASKADE.LAY -D 20 -W 0.01" + record + " --out MODUL --compiled",
        "export " + dir + "BLOCKS.DAT -o " + dir + "blocks.csv", "export " + dir + "MODUL.DAT -o " + dir + "modul.csv"}) {
    SCOPED_TRACE(args);
    platform::CliRun r = platform::RunTesselCli(args);
    ASSERT_EQ(r.status, 0) << r.err;
  }
  for (const char* f : {"PI.MC", "PI.MST", "PI.MSG", "PI.MPR", "PI.OBJ", "KASKADE.LC", "KASKADE.DLL"})
    EXPECT_TRUE(platform::FileExists(dir + f)) << f;
  std::string blocks = lftest::ReadBytes(dir + "blocks.csv");
  EXPECT_GT(blocks.size(), 2000u);
  EXPECT_EQ(blocks, lftest::ReadBytes(dir + "modul.csv"));
}

}  // namespace
