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

}  // namespace valtest
