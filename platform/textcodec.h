// Text in files is 8-bit Windows-1252; the user interface speaks UTF-8. These convert at the edge.
#pragma once

#include <string>

namespace platform {

// Windows-1252 bytes to UTF-8 (the five unassigned bytes map to the C1 controls of the same value).
std::string DecodeCp1252(const std::string& bytes);
// UTF-8 to Windows-1252; characters without a byte become '?'. Invalid UTF-8 bytes are taken as
// Windows-1252 already.
std::string EncodeCp1252(const std::string& utf8);

}  // namespace platform
