// Block library files (".BIB"): plain 8-bit text that says which blocks exist, what they are
// called and described as, and where their inputs and outputs sit.
//
//   SplitLibraryLines     the visible lines of a library text (comments and empty lines dropped)
//   ParseBlockEntries     the entry state machine over the lines after the capacity line
//   ParseBlockLibrary     a whole library text: capacity, then entries
//   ReadBlockLibrary      a library file, with every block's picture loaded
//   FreeBlockLibrary      releases a table's pictures and the table
//
// Results are BIB_OK or the message kind that tells the user what went wrong: MSG_LIBRARY_NOT_OPENED
// the file cannot be read, MSG_NOT_A_LIBRARY it is no valid library, MSG_LIBRARY_NO_MEMORY the
// table cannot be allocated.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "resources/message_kinds.h"

namespace platform {
class Picture;
}

enum : uint8_t { PINDIR_INPUT = 0, PINDIR_OUTPUT = 1 };

constexpr size_t BIB_LINE_MAX = 127;        // characters of one line; the rest is the next line
constexpr size_t BLOCKNAME_MAX = 8;
constexpr size_t BLOCKTEXT_MAX = 20;
constexpr size_t PINLABEL_MAX = 10;
constexpr int BLOCK_PINS_MAX = 12;
constexpr int PIN_NUMBER_MAX = 9;
constexpr int PIN_POSITION_MAX = 4;

constexpr int BIB_OK = 0;

struct PinTemplate {
  uint8_t direction = PINDIR_INPUT;  // 0 input (IN line), 1 output (OUT line)
  uint8_t number = 0;                // 0 ... 9
  uint8_t side = 0;                  // 0 left, 1 right, 2 top, 3 bottom
  uint8_t position = 0;              // 0 ... 4 along the side
  char label[PINLABEL_MAX + 1] = {};
};

struct BlockTemplate {
  char name[BLOCKNAME_MAX + 1] = {};  // upper case; also the picture's name
  platform::Picture* bitmap = nullptr; // owned by the table
  char description[BLOCKTEXT_MAX + 1] = {};
  uint8_t pinCount = 0;
  PinTemplate pins[BLOCK_PINS_MAX];
};

// A loaded library: `capacity` slots (as the capacity line announced), the first `count` valid.
struct BlockLibrary {
  uint8_t capacity = 0;
  uint8_t count = 0;
  std::vector<BlockTemplate> table;
};

// The lines of `text` as the reader sees them: each CR or LF ends a line, a line longer than 127
// characters goes on as the next line, text after the last CR or LF is dropped, and comments
// (';' in the first column) and empty lines are left out. A NUL ends the visible part of a line.
std::vector<std::string_view> SplitLibraryLines(std::string_view text);

// Fills table[0 ...] from the entry lines; at most `capacity` blocks. Returns the block count.
[[nodiscard]] int ParseBlockEntries(const std::vector<std::string_view>& lines, size_t first, uint8_t capacity,
                      std::vector<BlockTemplate>& table);

// Parses a whole library text (no pictures). 0, 202 or 203.
[[nodiscard]] int ParseBlockLibrary(std::string_view text, BlockLibrary& out);

// Reads the library file at `path` and loads every block's picture by its name ("DEFMODEL" for a
// name without a picture). 0, 201, 202 or 203; on failure `out` is left empty.
[[nodiscard]] int ReadBlockLibrary(const std::string& path, BlockLibrary& out);

void FreeBlockLibrary(BlockLibrary& library);

// Name of the picture a block of that name shows: its own, or "DEFMODEL".
std::string BlockPictureName(std::string_view name);
