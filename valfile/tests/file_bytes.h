// Measured-value file bytes put together field by field for the tests, independent of the
// writer: little-endian numbers, text fields, and the identification block with the set count.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace valtest {

inline void Le(std::string& out, uint64_t v, int n) {
  for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
inline void Field(std::string& out, const std::string& text, size_t size) {
  out += text;
  out.append(size - text.size(), '\0');
}
inline void Double(std::string& out, double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, 8);
  Le(out, bits, 8);
}
// The first 106 bytes: the identification text ("ß" as 0xE1), NUL, blanks, 0x1A, 0, the count.
inline std::string FileStart(uint32_t sets) {
  std::string out = "Windows Anwenderprogramm Varlo, Version 1.0, Me\xE1wertdatei";
  out.push_back('\0');
  out.append(100 - out.size(), ' ');
  out += "\x1A";
  out.push_back('\0');
  Le(out, sets, 4);
  return out;
}

// A stored header of a set of pairs of doubles ("REGELK", created 24.12.2026 16:30, figures 15),
// its ranges 0: readers and the drawing take them from the values.
inline std::string PairHeader(uint32_t id, const std::string& label, const std::string& detailed,
                              const std::string& xAxis, uint32_t count) {
  std::string h;
  Le(h, id, 4);
  Field(h, label, 33);
  h += std::string("\x18\x0c\x7e\x00\x10\x1e", 6);
  Field(h, "", 128);
  Le(h, count, 4);
  Field(h, "REGELK", 33);
  Field(h, detailed, 33);
  h.append(12, '\0');
  Le(h, 8, 1);
  Le(h, 1, 2);
  Field(h, xAxis, 33);
  Field(h, "", 33);
  Le(h, 15, 4);
  h.append(40, '\0');
  return h;
}

}  // namespace valtest
