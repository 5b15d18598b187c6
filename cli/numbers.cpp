#include "cli/numbers.h"

#include <charconv>
#include <cmath>

namespace cli {

std::string ExactNumber(long double v) {
  char buf[64];
  // A value that a double holds exactly is written as the double's shortest form, so the
  // measured values of type 8 read as the simulation computed them.
  double d = static_cast<double>(v);
  std::to_chars_result r = static_cast<long double>(d) == v || std::isnan(v)
                               ? std::to_chars(buf, buf + sizeof buf, d)
                               : std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string JsonNumber(long double v) { return std::isfinite(v) ? ExactNumber(v) : "null"; }

}  // namespace cli
