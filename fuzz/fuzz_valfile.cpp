// The measured-value file reader on arbitrary bytes: never reads outside them, never allocates
// for counts the bytes cannot hold.
#include <cstddef>
#include <cstdint>
#include <string>

#include "valfile/valreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  valfile::MeasuredValueFile f;
  if (valfile::ParseMeasuredValueFile(std::string(reinterpret_cast<const char*>(data), size), f) == 0) {
    for (const valfile::ReadSet& s : f.sets)
      for (uint32_t k = 0; k < s.header.Count; ++k) (void)s.value(k, 1);
  }
  return 0;
}
