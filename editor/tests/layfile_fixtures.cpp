#include "editor/tests/layfile_fixtures.h"

#include <stdexcept>

namespace fx {

using namespace std::string_literals;

Bytes U8(int v) { return Bytes(1, static_cast<char>(v & 0xFF)); }
Bytes U16(int v) { return U8(v) + U8(v >> 8); }
Bytes U32(uint32_t v) { return U16(static_cast<int>(v & 0xFFFF)) + U16(static_cast<int>(v >> 16)); }
Bytes Rect(int l, int t, int r, int b) { return U16(l) + U16(t) + U16(r) + U16(b); }
Bytes Field(const std::string& text, size_t width) {
  if (text.size() > width) throw std::logic_error("fixture field too long");
  return text + Bytes(width - text.size(), '\0');
}

Bytes Signature() { return "LAYOUT EDITOR FILE \x0a\x1a" "LEF\0"s; }

Bytes Directory(const std::vector<std::pair<int, uint32_t>>& entries) {
  if (entries.size() != 6) throw std::logic_error("a directory has six entries");
  Bytes out;
  for (const auto& [count, offset] : entries) out += U16(count) + U32(offset);
  return out;
}

Bytes Pin(int id, int l, int t, int r, int b, int bits, int in, int out, int out2, int out3) {
  return U16(id) + Rect(l, t, r, b) + U8(bits) + U16(in) + U16(out) + U16(out2) + U16(out3);
}
Bytes Model(int id, int l, int t, int r, int b, const Bytes& name9, const Bytes& text21, int pinCount) {
  return U16(id) + Rect(l, t, r, b) + Field(name9, 9) + Field(text21, 21) + U8(pinCount);
}
Bytes Makro(int id, int l, int t, int r, int b, const Bytes& name9, const Bytes& dir66, int pinCount) {
  return U16(id) + Rect(l, t, r, b) + Field(name9, 9) + Field(dir66, 66) + U8(pinCount);
}
Bytes Entry(int nr, const Bytes& text11, int pin) { return U8(nr) + Field(text11, 11) + U16(pin); }
Bytes Symbol(int id, int l, int t, int r, int b, int type, int nr, int pin) {
  return U16(id) + Rect(l, t, r, b) + U8(type) + U8(nr) + U16(pin);
}
Bytes Line(int id, int l, int t, int r, int b, int start, int end, int direction) {
  return U16(id) + Rect(l, t, r, b) + U16(start) + U16(end) + U8(direction);
}
Bytes Text(int l, int t, int r, int b, int len, int offX, int offY, const Bytes& stored) {
  return Rect(l, t, r, b) + U16(len) + U16(offX) + U16(offY) + stored;
}

void Patch16(Bytes& file, size_t at, int v) {
  file[at] = static_cast<char>(v & 0xFF);
  file[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void Patch8(Bytes& file, size_t at, int v) { file[at] = static_cast<char>(v & 0xFF); }

// 25 + 36 = 61 bytes.
Bytes EmptyDrawing() { return Signature() + Directory({{0, 61}, {0, 61}, {0, 61}, {0, 61}, {0, 61}, {0, 61}}); }

// 61 + 19 = 80 bytes: a node 9 x 9 around the grid point (16, 16).
Bytes OneNode() {
  return Signature() + Directory({{1, 61}, {0, 80}, {0, 80}, {0, 80}, {0, 80}, {0, 80}}) +
         Pin(1, 12, 12, 21, 21, 0x02, 0, 0);
}

// 61 + 14 + 3 = 78 bytes.
Bytes TextAB() {
  return Signature() + Directory({{0, 61}, {0, 61}, {0, 61}, {0, 61}, {0, 61}, {1, 61}}) +
         Text(16, 16, 38, 39, 2, 3, 4, "AB\0"s);
}

namespace {
// The records of SmallLayout, section by section.
//   pin 1: output pin of block 10 (type 1, right, block: 0x29), owner 10, leaving line 20
//   pin 2: input pin of macro 11 (type 0, left, macro: 0x40), entering line 21, owner 11
//   pin 3: node (0x02), entering line 20, leaving line 21
//   pin 4: output pin of macro 11 (type 1, right, macro: 0x49), owner 11, no line
Bytes SmallPins() {
  return Pin(1, 158, 133, 175, 142, 0x29, 10, 20) + Pin(2, 285, 133, 302, 142, 0x40, 21, 11) +
         Pin(3, 226, 133, 235, 142, 0x02, 20, 21) + Pin(4, 376, 133, 393, 142, 0x49, 11, 0);
}
// The name carries bytes behind its terminator, the description fills all 21 bytes without one,
// the label has a stray byte behind its terminator.
Bytes SmallModels() {
  return Model(10, 115, 115, 160, 160, "AND\0xy"s, "ABCDEFGHIJKLMNOPQRSTU", 1) + Entry(1, "y\0\x7f"s, 1);
}
Bytes SmallMakros() {
  return Makro(11, 300, 115, 378, 160, "REGLER", "/home/user/makros/\0ZZ"s, 2) + Entry(1, "", 2) + Entry(1, "", 4);
}
Bytes SmallLines() {
  return Line(20, 175, 133, 226, 142, 1, 3, 1) + Line(21, 235, 133, 285, 142, 3, 2, 1);
}
Bytes SmallTexts() { return Text(115, 71, 204, 94, 2, 4, 3, "AB\0"s); }
}  // namespace

// pins 61..137, block 137..192, macro 192..306, no symbols (306), lines 306..336, text 336..353.
Bytes SmallLayout() {
  return Signature() + Directory({{4, 61}, {1, 137}, {1, 192}, {0, 306}, {2, 306}, {1, 336}}) + SmallPins() +
         SmallModels() + SmallMakros() + SmallLines() + SmallTexts();
}

// text 61..78, three stray bytes, lines 81..111, macro 111..225 (no symbols at 111), block
// 225..280, pins 280..356.
Bytes OutOfOrder() {
  return Signature() + Directory({{4, 280}, {1, 225}, {1, 111}, {0, 111}, {2, 81}, {1, 61}}) + SmallTexts() +
         "\xEE\xEE\xEE"s + SmallLines() + SmallMakros() + SmallModels() + SmallPins();
}

// pins 61..137, block 137..206, no macros (206), symbols 206..234, lines 234..264, no texts.
//   pin 1: output pin of input symbol 5 (0x69), owner 5, leaving line 7
//   pin 2: input pin of block 6 (0x20), entering line 7, owner 6
//   pin 3: output pin of block 6 (0x29), owner 6, leaving line 8
//   pin 4: input pin of output symbol 9 (0x60), entering line 8, owner 9
Bytes SmallMakro() {
  return Signature() + Directory({{4, 61}, {1, 137}, {0, 206}, {2, 206}, {2, 234}, {0, 264}}) +
         Pin(1, 71, 126, 88, 135, 0x69, 5, 7) + Pin(2, 101, 126, 118, 135, 0x20, 7, 6) +
         Pin(3, 159, 126, 176, 135, 0x29, 6, 8) + Pin(4, 198, 126, 215, 135, 0x60, 8, 9) +
         Model(6, 116, 104, 161, 149, "PT1", "PT1-Glied", 2) + Entry(1, "u", 2) + Entry(1, "y", 3) +
         Symbol(5, 49, 115, 72, 138, 0, 1, 1) + Symbol(9, 214, 115, 237, 138, 1, 1, 4) +
         Line(7, 88, 126, 101, 135, 1, 2, 1) + Line(8, 176, 126, 198, 135, 3, 4, 1);
}

// pins 61..137, no blocks, macros or symbols (137), lines 137..182, no texts.
//   pin 1: node, no entering line, leaving lines 20, 21 and 22 in its three slots
//   pins 2, 3, 4: nodes entering lines 20, 21, 22
Bytes ThreeWayNode() {
  return Signature() + Directory({{4, 61}, {0, 137}, {0, 137}, {0, 137}, {3, 137}, {0, 182}}) +
         Pin(1, 100, 100, 109, 109, 0x02, 0, 20, 21, 22) + Pin(2, 200, 100, 209, 109, 0x02, 20, 0) +
         Pin(3, 100, 200, 109, 209, 0x02, 21, 0) + Pin(4, 200, 200, 209, 209, 0x02, 22, 0) +
         Line(20, 109, 100, 200, 109, 1, 2, 1) + Line(21, 100, 109, 109, 200, 1, 3, 3) +
         Line(22, 109, 104, 200, 200, 1, 4, 1);
}

const std::vector<NamedFile>& SeedFiles() {
  static const std::vector<NamedFile> files = {
      {"empty.LAY", EmptyDrawing}, {"onenode.LAY", OneNode},   {"textab.LAY", TextAB},
      {"small.LAY", SmallLayout},  {"small.MAK", SmallMakro}, {"outoforder.LAY", OutOfOrder},
  };
  return files;
}

}  // namespace fx
