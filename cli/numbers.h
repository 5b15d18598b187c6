// Numbers as tessel-cli prints them: in the C locale, with every digit needed to read the same
// value back.
#pragma once

#include <string>

namespace cli {

// Shortest text that reads back as exactly `v` ("0.1", "1e+300", "-0", "inf", "nan").
std::string ExactNumber(long double v);
// The same as a JSON value: infinities and NaN become null.
std::string JsonNumber(long double v);

}  // namespace cli
