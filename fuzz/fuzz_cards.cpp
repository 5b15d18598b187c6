// The measured-value window's reading of a file's sets on arbitrary bytes: never reads outside
// them, never allocates for counts the bytes cannot hold, and every set's values are as long as
// its header says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "measured/cards.h"
#include "valfile/format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::unique_ptr<measured::CardSet>> sets;
  if (measured::LoadCardSets(std::string(reinterpret_cast<const char*>(data), size), sets) == 0) {
    for (const auto& s : sets) {
      size_t per = (s->header.bTupel ? 2u : 3u) * valfile::ComponentSize(s->header.Type);
      if (s->values.size() != static_cast<size_t>(s->header.Count) * per) std::abort();
      (void)measured::CardLabel(s->header);
      (void)measured::CardDate(s->header);
    }
  }
  return 0;
}
