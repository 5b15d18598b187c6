// The program's numbered string table (UTF-8). Texts are the system's own and are used exactly as
// they stand.
#pragma once

namespace resources {

// Texts loaded by their number rather than through a message kind.
enum StringNumber : int {
  STR_MAKE_RUN_STARTED = 168,  // "%s wird erzeugt ...": a make run is under way
  STR_MAKE_RUN_BUILT = 169,    // "%s erzeugt": the make run made its product
};

// The text with that number, or null when the table has none (as for 56 and 59).
const char* LoadString(int number);

}  // namespace resources
