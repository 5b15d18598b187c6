// The diagram file reader on arbitrary bytes: never reads outside them, never allocates for
// counts the bytes cannot hold.
#include <cstddef>
#include <cstdint>
#include <string>

#include "chartfile/diagreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  chartfile::DiagramFile f;
  if (chartfile::ParseDiagramFile(std::string(reinterpret_cast<const char*>(data), size), f) == 0) {
    for (const chartfile::ReadCurve& c : f.curves)
      for (uint32_t k = 0; k < c.set.header.Count; ++k) (void)c.set.value(k, c.set.components() - 1);
  }
  return 0;
}
