// Loading (read, link, pictures) and saving drawings of 1,000 and 60,000 records. The cost must
// grow with the number of records and no faster: the ratio of the two times should stay near the
// ratio of the sizes (60).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "editor/datamod.h"
#include "editor/layfile.h"
#include "editor/modelbmps.h"
#include "platform/files.h"

namespace {

using Clock = std::chrono::steady_clock;

// A chain of blocks, each with an input and an output pin, every output feeding the next block's
// input through a flow line, and one text: 4 records per block, less the last line, plus the text.
Layout MakeChain(int records) {
  static const char* const names[] = {"PT1", "ADD", "SUB", "MULT", "P", "I", "D", "SIN"};
  Layout l;
  // The total comes out exact for a multiple of 4: 1,000 gives 250 blocks, hence 250 blocks + 500
  // pins + 249 lines + 1 text. Identifiers have 16 bits and run up to 4k + 3, so more than 16,384
  // blocks would repeat them; 60,000 records end at 59,999.
  int blocks = records / 4;
  PinStruct* previousOut = nullptr;
  for (int k = 0; k < blocks; ++k) {
    uint16_t base = static_cast<uint16_t>(4 * k);
    // 30 blocks to a row and 28 rows, then the places start over: block 840 lies on block 0. The
    // coordinates so stay within 16 bits however long the chain is.
    int16_t x = static_cast<int16_t>(16 + 77 * (k % 30));
    int16_t y = static_cast<int16_t>(16 + 55 * ((k / 30) % 28));
    auto* m = new ModelStruct;
    m->info.ID = base + 3;
    m->info.place = Rect16{x, y, static_cast<int16_t>(x + 45), static_cast<int16_t>(y + 45)};
    SetFieldText(m->info.ModelName, names[k % 8]);
    SetFieldText(m->info.ModelText, "Kettenglied");
    m->info.PinCount = 2;
    PinStruct* in = APPENDPINSTRUCT(l.hPinFirst, l.hPinLast);
    in->info.ID = base + 1;
    in->info.PinType = PIN_INPUT;
    in->info.PinSide = SIDE_LEFT;
    in->info.PinToObject = KIND_MODEL;
    in->info.place = Rect16{static_cast<int16_t>(x - 15), static_cast<int16_t>(y + 18), static_cast<int16_t>(x + 2),
                            static_cast<int16_t>(y + 27)};
    // The links follow the signal: an input pin has its line in hIn and its block in hOut, an
    // output pin the other way round.
    in->info.hOut = m;
    PinStruct* out = APPENDPINSTRUCT(l.hPinFirst, l.hPinLast);
    out->info.ID = base + 2;
    out->info.PinType = PIN_OUTPUT;
    out->info.PinSide = SIDE_RIGHT;
    out->info.PinToObject = KIND_MODEL;
    out->info.place = Rect16{static_cast<int16_t>(x + 43), static_cast<int16_t>(y + 18),
                             static_cast<int16_t>(x + 60), static_cast<int16_t>(y + 27)};
    out->info.hIn = m;
    m->hModelPins.resize(2);
    m->hModelPins[0].PinNr = 1;
    m->hModelPins[0].hPin = in;
    SetFieldText(m->hModelPins[0].PinText, "u");
    m->hModelPins[1].PinNr = 1;
    m->hModelPins[1].hPin = out;
    SetFieldText(m->hModelPins[1].PinText, "y");
    AppendRecord(l.hModelFirst, l.hModelLast, m);
    // Block 0 has no predecessor, so no line takes identifier 0.
    if (previousOut) {
      auto* line = new LineStruct;
      line->info.ID = base;  // 4k: the slot left free for the line into block k
      line->info.place = Rect16{previousOut->info.place.right, previousOut->info.place.top, in->info.place.left,
                                previousOut->info.place.bottom};
      line->info.hStartPin = previousOut;
      line->info.hEndPin = in;
      line->info.direction = DIR_RIGHT;
      previousOut->info.hOut = line;
      in->info.hIn = line;
      AppendRecord(l.hLineFirst, l.hLineLast, line);
    }
    previousOut = out;
  }
  auto* t = new TextStruct;
  t->info.place = Rect16{16, 5, 104, 28};
  // The stored text includes its closing zero, 6 characters here, while TextLen counts only the 5
  // visible ones.
  t->hText = std::string("Kette") + '\0';
  t->info.TextLen = 5;
  AppendRecord(l.hTextFirst, l.hTextLast, t);
  return l;
}

// The signature must precede the records. The result of close counts too, so a file is reported as
// written only when closing it succeeded.
bool Save(const std::string& path, const Layout& l) {
  platform::File f = platform::File::Create(path);
  return f && WriteSignature(f) == 0 && WRITELAYOUT(f, l) == 0 && f.close();
}

// The order matters: the links are made from records already read, and the pictures are fetched by
// walking the finished block list. A failure in the first two steps returns before any picture is
// fetched.
bool Load(const std::string& path, Layout& l) {
  if (ReadLayoutFile(path, l) != 0 || CREATECHAINLAYOUT(l) != 0) return false;
  READMODELBMPS(l.hModelFirst);
  return true;
}

// Takes a copy, so sorting leaves the caller's list alone. The list must not be empty; with an
// even count the upper of the two middle values is returned, v[10] of 20.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

template <class T>
int Count(const T* r) {
  int n = 0;
  for (; r; r = r->hNext) ++n;
  return n;
}
int CountRecords(const Layout& l) {
  return Count(l.hPinFirst) + Count(l.hModelFirst) + Count(l.hMakroFirst) + Count(l.hMakroIOSymFirst) +
         Count(l.hLineFirst) + Count(l.hTextFirst);
}

struct Timing {
  int records = 0;
  double loadMs = 0, saveMs = 0;
};

// Each repetition loads the file and saves it again under the same path, so from the second one on
// it reads what the one before wrote.
Timing Measure(int records, int repetitions, const std::string& path) {
  Timing t;
  Layout made = MakeChain(records);
  t.records = CountRecords(made);
  if (!Save(path, made)) std::fprintf(stderr, "bench_layfile: cannot write %s\n", path.c_str());
  FREELAYOUT(made);
  std::vector<double> loads, saves;
  for (int r = 0; r < repetitions; ++r) {
    Layout l;
    auto t0 = Clock::now();
    bool ok = Load(path, l);
    auto t1 = Clock::now();
    // A failed load skips the save, so a broken layout never overwrites the file.
    ok = ok && Save(path, l);
    auto t2 = Clock::now();
    if (!ok) std::fprintf(stderr, "bench_layfile: load or save failed\n");
    // Releasing happens after the last clock reading and is in neither time. The pictures go
    // first, because they are reached through the block list that FREELAYOUT takes down.
    FREEMODELBMPS(l.hModelFirst);
    FREELAYOUT(l);
    loads.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    saves.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
  t.loadMs = Median(loads);
  t.saveMs = Median(saves);
  return t;
}

}  // namespace

int main() {
  // The process number in the name keeps runs at the same time from sharing a file.
  std::string path = "/tmp/bench_layfile_" + std::to_string(::getpid()) + ".LAY";
  Measure(1000, 20, path);  // warm up caches and the picture registry
  Timing small = Measure(1000, 201, path);
  Timing large = Measure(60000, 15, path);
  std::remove(path.c_str());

  std::printf("%-10s %12s %12s %16s %16s\n", "records", "load ms", "save ms", "load us/record", "save us/record");
  for (const Timing& t : {small, large})
    std::printf("%-10d %12.3f %12.3f %16.4f %16.4f\n", t.records, t.loadMs, t.saveMs, 1000.0 * t.loadMs / t.records,
                1000.0 * t.saveMs / t.records);
  // Uses the records counted in the lists, not the numbers asked for; 60,000 / 1,000 gives 60.
  double sizeRatio = static_cast<double>(large.records) / small.records;
  std::printf("size ratio %.1f, load time ratio %.1f, save time ratio %.1f (linear growth keeps them near %.1f)\n",
              sizeRatio, large.loadMs / small.loadMs, large.saveMs / small.saveMs, sizeRatio);
  return 0;
}
