// Set headers of measured-value files put together field by field for the tests of the
// measured-value window, independent of any writer.
#pragma once

#include <cstdint>
#include <string>

#include "valfile/tests/file_bytes.h"

namespace mvtest {

struct SetSpec {
  std::string label = "Zeitfunktion";
  uint8_t day = 24, month = 12, hour = 18;
  uint16_t year = 126;
  uint8_t minute = 5;
  std::string iconPath;
  uint32_t count = 0;
  uint8_t type = 2;  // signed 16-bit
  bool pairs = true;
};

inline std::string SetHeader(const SetSpec& s) {
  using valtest::Field;
  using valtest::Le;
  std::string h;
  Le(h, 7, 4);                        // Id
  Field(h, s.label.substr(0, 33), 33);  // strLabel (33 bytes: no NUL)
  Le(h, s.day, 1);
  Le(h, s.month, 1);
  Le(h, s.year, 2);
  Le(h, s.hour, 1);
  Le(h, s.minute, 1);
  Field(h, s.iconPath, 128);
  Le(h, s.count, 4);
  Field(h, "", 33);  // strFromWhere
  Field(h, "", 33);  // strDetailed
  h.append(12, '\0');  // MeasuredPoint, Ground
  Le(h, s.type, 1);
  Le(h, s.pairs ? 1 : 0, 2);
  Field(h, "Zeit t", 33);
  Field(h, "", 33);
  Le(h, 15, 4);  // Figure
  if (!s.pairs) Field(h, "z", 33);
  h.append(s.pairs ? 40 : 60, '\0');  // ranges
  return h;
}

// A 16-bit component.
inline std::string I16(int v) {
  std::string s;
  valtest::Le(s, static_cast<uint16_t>(v), 2);
  return s;
}

// A file of `n` sets of pairs of 16-bit values, each with one value (k, k).
inline std::string ManySets(uint32_t n) {
  std::string f = valtest::FileStart(n);
  for (uint32_t k = 0; k < n; ++k) {
    SetSpec s;
    s.label = "Satz " + std::to_string(k);
    s.count = 1;
    f += SetHeader(s);
  }
  for (uint32_t k = 0; k < n; ++k) f += I16(static_cast<int>(k)) + I16(static_cast<int>(k));
  return f;
}

}  // namespace mvtest
