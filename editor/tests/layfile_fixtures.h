// Layout files written byte by byte for the tests (and, committed, as the fuzzing seeds). Every
// offset and count is spelled out by hand; nothing here uses the writer under test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fx {

using Bytes = std::string;

Bytes U8(int v);
Bytes U16(int v);
Bytes U32(uint32_t v);
Bytes Rect(int l, int t, int r, int b);
// `text` padded with NUL bytes to `width` (text may itself contain NULs and be exactly `width`).
Bytes Field(const std::string& text, size_t width);

Bytes Signature();
// Six (count, offset) pairs.
Bytes Directory(const std::vector<std::pair<int, uint32_t>>& entries);

Bytes Pin(int id, int l, int t, int r, int b, int bits, int in, int out, int out2 = 0, int out3 = 0);
Bytes Model(int id, int l, int t, int r, int b, const Bytes& name9, const Bytes& text21, int pinCount);
Bytes Makro(int id, int l, int t, int r, int b, const Bytes& name9, const Bytes& dir66, int pinCount);
Bytes Entry(int nr, const Bytes& text11, int pin);
Bytes Symbol(int id, int l, int t, int r, int b, int type, int nr, int pin);
Bytes Line(int id, int l, int t, int r, int b, int start, int end, int direction);
Bytes Text(int l, int t, int r, int b, int len, int offX, int offY, const Bytes& stored);

// Overwrites a little-endian 16-bit value or one byte at a file offset.
void Patch16(Bytes& file, size_t at, int v);
void Patch8(Bytes& file, size_t at, int v);

// The files (sizes in the comments of the .cpp).
Bytes EmptyDrawing();  // 61 bytes, every section empty at 61
Bytes OneNode();       // one node at 61, the other sections empty at 80
Bytes TextAB();        // one text "AB"
Bytes SmallLayout();   // pins, a block, a macro, lines and a text; raw bytes after NULs
Bytes SmallMakro();    // a macro drawing: two symbols, a block and two lines
Bytes OutOfOrder();    // SmallLayout's records with the sections stored backwards and a gap
Bytes ThreeWayNode();  // a node whose three leaving lines each end in a node of their own

// Offsets inside SmallLayout used to damage it on purpose.
namespace small {
constexpr size_t PINS = 61;           // 4 pins of 19 bytes
constexpr size_t MODELS = 137;        // 1 block of 41 + 14 bytes
constexpr size_t MAKROS = 192;        // 1 macro of 86 + 2 * 14 bytes
constexpr size_t LINES = 306;         // 2 lines of 15 bytes
constexpr size_t TEXTS = 336;         // 1 text of 14 + 3 bytes
constexpr size_t SIZE = 353;
}  // namespace small

struct NamedFile {
  const char* name;
  Bytes (*make)();
};
// The files committed as fuzzing seeds.
const std::vector<NamedFile>& SeedFiles();

}  // namespace fx
