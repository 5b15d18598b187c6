// Full repaint of a densely filled drawing (about 1,500 blocks with lines) and of the overview,
// in milliseconds per frame, with a plain fill of the surface image as the reference.
#include <memory>

#include <chrono>
#include <cstdio>

#include "editor/bmpman.h"
#include "editor/datamod.h"
#include "editor/editmod.h"
#include "editor/modelbmps.h"
#include "editor/pictures.h"
#include "editor/render.h"
#include "platform/drawcontext.h"

namespace {

// The block counter modulo 8 picks the name, so the list and that divisor must change together.
const char* const kNames[] = {"AND", "OR", "PT1", "SUB", "SPRUNG", "BEGRENZ", "SIN", "MULT"};

// Enters the pin twice: in the layout's pin list and, as a PinInfo pointing to the same record, in
// the block's own list. The caller still has to set PinCount and connect the line.
PinStruct* AddPin(ModelStruct* m, uint8_t type, int x, int y) {
  Layout& l = DataMod().layout;
  PinStruct* p = APPENDPINSTRUCT(l.hPinFirst, l.hPinLast);
  p->info.ID = GetNewId();
  p->info.PinType = type;
  p->info.PinSide = type == PIN_INPUT ? SIDE_LEFT : SIDE_RIGHT;
  p->info.PinToObject = KIND_MODEL;
  p->info.place = MakeRect(x, y, x + 17, y + 9);
  if (type == PIN_INPUT) p->info.hOut = m;
  else p->info.hIn = m;
  PinInfo pi;
  pi.PinNr = 1;
  pi.hPin = p;
  m->hModelPins.push_back(pi);
  return p;
}

// Blocks 66 pixels apart in rows 36 pixels apart (about 1,500 of them); each block's output feeds
// the next block's input.
int BuildDrawing() {
  Layout& l = DataMod().layout;
  int blocks = 0;
  // On the 2398 x 1606 surface named in the report, top runs from 16 to 1528 and left from 27 to
  // 2271: 43 rows of 35 blocks, 1,505 in all. Blocks are 45 high but rows only 36 apart, so
  // neighbouring rows overlap by 9 pixels.
  for (int top = 5 + 11; top + 45 + 11 < SURFACE_HEIGHT; top += 36) {
    // Starting afresh in each row keeps lines from running from the end of one row to the start of
    // the next.
    PinStruct* previous = nullptr;
    for (int left = 5 + 22; left + 45 + 22 < SURFACE_WIDTH; left += 66) {
      auto* m = new ModelStruct;
      m->info.ID = GetNewId();
      m->info.place = MakeRect(left, top, left + 45, top + 45);
      SetFieldText(m->info.ModelName, kNames[blocks % 8]);
      PinStruct* in = AddPin(m, PIN_INPUT, left - 15, top + 7);
      PinStruct* out = AddPin(m, PIN_OUTPUT, left + 43, top + 7);
      m->info.PinCount = 2;
      AppendRecord(l.hModelFirst, l.hModelLast, m);
      if (previous) {
        auto* line = new LineStruct;
        line->info.ID = GetNewId();
        line->info.place = MakeRect(previous->info.place.right, top + 7, in->info.place.left, top + 16);
        line->info.hStartPin = previous;
        line->info.hEndPin = in;
        previous->info.hOut = line;
        in->info.hIn = line;
        AppendRecord(l.hLineFirst, l.hLineLast, line);
      }
      previous = out;
      ++blocks;
    }
  }
  // Fetched once, when all blocks are in the list, so the timed frames do not include loading the
  // pictures.
  READMODELBMPS(l.hModelFirst);
  return blocks;
}

// Gives the mean over all frames, the first included, so one slow frame raises the result. The
// number of frames must be above zero.
template <class F>
double MsPerFrame(int frames, F&& frame) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) frame();
  std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - start;
  return d.count() / frames;
}

}  // namespace

int main() {
  platform::EnsureDrawingApplication();
  RegisterEditorPictures();
  // The data module has to be set up before BuildDrawing, which takes identifiers from it and
  // appends to its layout.
  INIT_DATAMOD();
  INIT_BMPMAN();
  LADEBITMAPS();
  ERZEUGEPENBRUSHFONT();
  int blocks = BuildDrawing();
  Render().grid = true;

  std::unique_ptr<platform::Picture> surface = platform::CreateOffscreenPicture(SURFACE_WIDTH, SURFACE_HEIGHT);
  // Exactly half the surface in each direction: 2 x 1199 = 2398 and 2 x 803 = 1606.
  std::unique_ptr<platform::Picture> window = platform::CreateOffscreenPicture(1199, 803);
  std::unique_ptr<platform::Picture> client = platform::CreateOffscreenPicture(1000, 700);
  if (!surface || !window || !client) return 1;
  platform::DrawContext dc(*surface);
  const Rect16 all = MakeRect(0, 0, SURFACE_WIDTH, SURFACE_HEIGHT);
  const int frames = 20;
  double fill = MsPerFrame(frames, [&] { dc.fillRect(0, 0, SURFACE_WIDTH, SURFACE_HEIGHT, platform::RGB_WHITE); });
  // Each frame includes the same white fill as the reference, so the ratio shows what grid and
  // drawing add: 3.0 would mean twice the fill's time on top of it.
  double full = MsPerFrame(frames, [&] {
    dc.fillRect(0, 0, SURFACE_WIDTH, SURFACE_HEIGHT, platform::RGB_WHITE);
    RASTERZEICHNEN(dc, nullptr);
    ZEICHNEN(dc, all);
  });
  platform::DrawContext wdc(*window);
  double overview = MsPerFrame(frames, [&] { UEBERSICHTZEICHNEN(wdc, 1199, 803); });
  // A window-sized repaint scrolled into the middle of the drawing.
  platform::DrawContext cdc(*client);
  // With this origin the calls below keep using drawing coordinates: 700 to 1700 across and 450 to
  // 1150 down fall on the 1000 x 700 picture.
  cdc.setOrigin(700, 450);
  double part = MsPerFrame(frames, [&] {
    cdc.fillRect(700, 450, 1700, 1150, platform::RGB_WHITE);
    RASTERZEICHNEN(cdc, nullptr);
    ZEICHNEN(cdc, MakeRect(700, 450, 1700, 1150));
  });

  std::printf("drawing: %d blocks, grid on, %d frames each\n", blocks, frames);
  std::printf("reference: fill of the 2398 x 1606 surface   %8.3f ms/frame\n", fill);
  std::printf("full repaint of the surface                 %8.3f ms/frame  (%.1f x reference)\n", full, full / fill);
  std::printf("repaint of a 1000 x 700 window              %8.3f ms/frame  (%.1f x reference)\n", part, part / fill);
  std::printf("overview into 1199 x 803 (9 strips)         %8.3f ms/frame  (%.1f x reference)\n", overview,
              overview / fill);

  // The pictures are released through the block list, so this must come before FREELAYOUT.
  FREEMODELBMPS(DataMod().layout.hModelFirst);
  FREELAYOUT(DataMod().layout);
  ENTFERNEBITMAPS();
  EXIT_BMPMAN();
  return 0;
}
