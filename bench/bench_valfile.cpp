// Reading a measured-value file whose values are all in one set, alone and beside 20,000 sets
// without values. Reading must cost what the file holds: the 20,000 headers add a little, but the
// time ratio must not grow with the number of values times the number of empty sets.
#include <chrono>
#include <cstdio>
#include <string>

#include "valfile/tests/file_bytes.h"
#include "valfile/valreader.h"

namespace {

using Clock = std::chrono::steady_clock;

// A stored header of pairs of signed 8-bit values holding `count` tuples.
std::string Header(uint32_t count) {
  std::string h;
  valtest::Le(h, 1, 4);
  h.append(33 + 6 + 128, '\0');
  valtest::Le(h, count, 4);
  h.append(33 + 33 + 12, '\0');
  valtest::Le(h, 0, 1);  // type 0: one byte a component
  valtest::Le(h, 1, 2);  // pairs
  h.append(33 + 33, '\0');
  valtest::Le(h, 15, 4);
  h.append(40, '\0');
  return h;
}

// One set holding `values` tuples, then `emptySets` sets without any.
std::string File(uint32_t values, uint32_t emptySets) {
  std::string f = valtest::FileStart(emptySets + 1) + Header(values);
  for (uint32_t k = 0; k < emptySets; ++k) f += Header(0);
  f.append(2 * static_cast<size_t>(values), '\x05');
  return f;
}

double ReadMs(const std::string& bytes) {
  valfile::MeasuredValueFile f;
  auto t0 = Clock::now();
  int rc = valfile::ParseMeasuredValueFile(bytes, f);
  auto t1 = Clock::now();
  if (rc) std::fprintf(stderr, "bench_valfile: the file was refused (%d)\n", rc);
  return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

}  // namespace

int main() {
  const uint32_t values = 1000000, empty = 20000;
  double alone = ReadMs(File(values, 0));
  double beside = ReadMs(File(values, empty));
  std::printf("%u values in one set: alone %.1f ms, beside %u empty sets %.1f ms, ratio %.2f (a few, not thousands)\n",
              values, alone, empty, beside, beside / alone);
  return 0;
}
