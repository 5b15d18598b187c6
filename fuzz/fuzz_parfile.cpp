// Parameter set files: the decoder never reads past its bytes, and what it accepts encodes to a
// file that decodes to the same table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "params/parfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  char comment[PARCOMMENT_LEN];
  ParTable t;
  if (DecodeParFile(bytes, comment, t) != 0) return 0;
  std::string again = EncodeParFile(comment, t);
  char comment2[PARCOMMENT_LEN];
  ParTable t2;
  if (DecodeParFile(again, comment2, t2) != 0 || EncodeParFile(comment2, t2) != again) std::abort();
  for (const ParSetEntry& e : t.entries)
    for (size_t k = 0; k < e.rhd.pcnt; ++k) {
      std::string text(ParWertAt(e.Werte, k));
      double v;
      // Any text of a decoded set must be judged without a fault; either answer is fine here.
      int rc = STRINGTODOUBLE(v, text);
      if (rc != 1 && rc != -1) std::abort();
    }
  return 0;
}
