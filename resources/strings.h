// The program's numbered string table (UTF-8). Texts are the system's own and are used exactly as
// they stand.
#pragma once

namespace resources {

// The text with that number, or null when the table has none (as for 56 and 59).
const char* LoadString(int number);

}  // namespace resources
