// Fuzz target for the block library reader: the input is a whole library text. Whatever it holds,
// the reader either refuses it with 202 or 203 and an empty table, or gives a table as large as
// the announced capacity with 1 ... capacity blocks, each with a name, 1 ... 12 pins, every field
// terminated inside its width and every pin value in its range.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "documents/biblio.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_bib: %s\n", what);
    std::abort();
  }
}

template <size_t N>
bool Terminated(const char (&field)[N]) {
  return std::memchr(field, '\0', N) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (std::string_view line : SplitLibraryLines(text)) {
    Check(!line.empty() && line.size() <= BIB_LINE_MAX, "line length");
    Check(line[0] != ';', "comment line seen");
    Check(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos, "terminator in a line");
  }
  BlockLibrary lib;
  int rc = ParseBlockLibrary(text, lib);
  if (rc != BIB_OK) {
    Check(rc == MSG_NOT_A_LIBRARY || rc == MSG_LIBRARY_NO_MEMORY, "result");
    Check(lib.count == 0 && lib.table.empty(), "refused library keeps a table");
    return 0;
  }
  Check(lib.capacity > 0 && lib.table.size() == lib.capacity, "table size");
  Check(lib.count > 0 && lib.count <= lib.capacity, "block count");
  for (size_t i = 0; i < lib.table.size(); ++i) {
    const BlockTemplate& t = lib.table[i];
    Check(Terminated(t.name) && Terminated(t.description), "block fields");
    Check(t.bitmap == nullptr, "picture without loading");
    if (i >= lib.count) {
      Check(t.name[0] == '\0' && t.pinCount == 0, "slot beyond the count");
      continue;
    }
    Check(t.name[0] != '\0', "block without name");
    for (const char* c = t.name; *c; ++c) Check(!(*c >= 'a' && *c <= 'z') && *c != '.', "name not upper case");
    Check(t.pinCount >= 1 && t.pinCount <= BLOCK_PINS_MAX, "pin count");
    for (int k = 0; k < t.pinCount; ++k) {
      const PinTemplate& p = t.pins[k];
      Check(p.direction <= 1 && p.number <= PIN_NUMBER_MAX && p.side <= 3 && p.position <= PIN_POSITION_MAX, "pin values");
      Check(Terminated(p.label), "pin label");
    }
  }
  FreeBlockLibrary(lib);
  return 0;
}
