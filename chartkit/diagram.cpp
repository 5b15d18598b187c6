/*
 * Turns the stored part of a DiagramRecord into bytes and back. The encoder appends each field to
 * a string, and the decoder walks a pointer over the bytes in the same order. Positions follow
 * only from the order and width of the fields before them, so both functions and their group and
 * flag helpers must change together; a field moved on one side alone shifts or swaps values
 * without an error.
 */
#include "chartkit/diagram.h"

#include <cstring>

#include "platform/bytes.h"
#include "valfile/format.h"

namespace chartkit {

namespace {

// A stored real takes 10 bytes, whatever size a long double has in memory.
void PutReal(std::string& out, long double v) {
  unsigned char b[10];
  valfile::EncodeExtended(v, b);
  out.append(reinterpret_cast<const char*>(b), 10);
}

// Raw bytes: a text field keeps what follows its NUL.
void PutRaw(std::string& out, const void* p, size_t n) { out.append(static_cast<const char*>(p), n); }

void PutGroup(std::string& out, const DiagramHeaderGroup& g) {
  platform::PutU16(out, g.value1);
  platform::PutU16(out, g.value2);
  PutRaw(out, g.text, sizeof g.text);
}

void PutFlags(std::string& out, const DiagramFlags& f) {
  platform::PutU16(out, f.visible);
  platform::PutU16(out, f.scale);
  platform::PutU32(out, f.figure);
  platform::PutU8(out, f.grid);
  platform::PutU16(out, f.origin);
  platform::PutU16(out, f.generalView);
  platform::PutU16(out, f.moveAxis);
  platform::PutU16(out, f.legend);
  platform::PutU16(out, f.pail);
  platform::PutU16(out, f.scrollBar);
}

// Has no end to check against: the caller must supply all 452 bytes, as the file parser does by
// testing the size first.
class In {
 public:
  explicit In(const unsigned char* p) : p_(p) {}
  uint8_t u8() { return *p_++; }
  uint16_t u16() { return Take(platform::LoadU16(p_), 2); }
  int16_t i16() { return Take(platform::LoadI16(p_), 2); }
  uint32_t u32() { return Take(platform::LoadU32(p_), 4); }
  long double real() { return Take(valfile::DecodeExtended(p_), 10); }
  void raw(void* dst, size_t n) {
    std::memcpy(dst, p_, n);
    p_ += n;
  }
  void group(DiagramHeaderGroup& g) {
    g.value1 = u16();
    g.value2 = u16();
    raw(g.text, sizeof g.text);
  }
  void flags(DiagramFlags& f) {
    f.visible = u16();
    f.scale = u16();
    f.figure = u32();
    f.grid = u8();
    f.origin = u16();
    f.generalView = u16();
    f.moveAxis = u16();
    f.legend = u16();
    f.pail = u16();
    f.scrollBar = u16();
  }

 private:
  // The argument is evaluated before the body runs, so the value is loaded from the old position
  // and the pointer then moves past it.
  template <class T>
  T Take(T v, size_t n) {
    p_ += n;
    return v;
  }
  const unsigned char* p_;
};

}  // namespace

std::string EncodeDiagramRecord(const DiagramRecord& d) {
  std::string out;
  // 33 + 1 + 2 * 37 + 126 + 2 * 21 + 4 * 10 + 6 * 2 + 6 * 10 + 2 * 2 + 6 * 10 = 452.
  out.reserve(kStoredRecordSize);
  PutRaw(out, d.title, sizeof d.title);
  platform::PutU8(out, d.curveCount);
  PutGroup(out, d.group1);
  PutGroup(out, d.group2);
  PutRaw(out, d.hostData, sizeof d.hostData);
  PutFlags(out, d.flags);
  PutFlags(out, d.appliedFlags);
  for (long double v : {d.xMin, d.xMax, d.yMin, d.yMax}) PutReal(out, v);
  for (int16_t v : {d.left, d.top, d.width, d.height, d.widthPercent, d.heightPercent}) platform::PutI16(out, v);
  for (long double v : {d.xLow, d.xHigh, d.xFactor, d.yFactor, d.yLow, d.yHigh}) PutReal(out, v);
  platform::PutI16(out, d.xOrigin);
  platform::PutI16(out, d.yOrigin);
  for (long double v : {d.xBase, d.yBase, d.xStep, d.yStep, d.xLabelStep, d.yLabelStep}) PutReal(out, v);
  return out;
}

void DecodeDiagramRecord(const unsigned char* p, DiagramRecord& d) {
  In in(p);
  in.raw(d.title, sizeof d.title);
  d.curveCount = in.u8();
  in.group(d.group1);
  in.group(d.group2);
  in.raw(d.hostData, sizeof d.hostData);
  in.flags(d.flags);
  in.flags(d.appliedFlags);
  // Pointers let the loop write into the record itself; the order within the braces is the order
  // in the file.
  for (long double* v : {&d.xMin, &d.xMax, &d.yMin, &d.yMax}) *v = in.real();
  for (int16_t* v : {&d.left, &d.top, &d.width, &d.height, &d.widthPercent, &d.heightPercent}) *v = in.i16();
  for (long double* v : {&d.xLow, &d.xHigh, &d.xFactor, &d.yFactor, &d.yLow, &d.yHigh}) *v = in.real();
  d.xOrigin = in.i16();
  d.yOrigin = in.i16();
  for (long double* v : {&d.xBase, &d.yBase, &d.xStep, &d.yStep, &d.xLabelStep, &d.yLabelStep}) *v = in.real();
}

}  // namespace chartkit
