#include "documents/biblio.h"

#include <new>
#include <optional>

#include "editor/modelbmps.h"
#include "editor/pictures.h"
#include "platform/files.h"
#include "platform/picture.h"

namespace {

// Splits a line into tokens the way the library format separates them.
class Tokens {
 public:
  explicit Tokens(std::string_view line) : line_(line) {}
  // The next token, with `separators` ending it and skipped before it; empty when none is left.
  std::string_view next(std::string_view separators) {
    while (pos_ < line_.size() && separators.find(line_[pos_]) != std::string_view::npos) ++pos_;
    size_t start = pos_;
    while (pos_ < line_.size() && separators.find(line_[pos_]) == std::string_view::npos) ++pos_;
    std::string_view token = line_.substr(start, pos_ - start);
    if (pos_ < line_.size()) ++pos_;  // the separator that ended the token is used up
    return token;
  }

 private:
  std::string_view line_;
  size_t pos_ = 0;
};

constexpr std::string_view kSeparators = " \t,";
constexpr std::string_view kValueSeparators = " \t,=";

using platform::UpperCase;

bool IsKeyword(std::string_view token, std::string_view keyword) {
  if (token.size() != keyword.size()) return false;
  for (size_t i = 0; i < token.size(); ++i)
    if (UpperCase(token[i]) != keyword[i]) return false;
  return true;
}

// A decimal number as the C library reads it (leading white space, a sign, digits up to the first
// other character; nothing numeric reads as 0), kept modulo 256 so that no value overflows.
uint8_t DecimalModulo256(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  unsigned value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = (value * 10 + unsigned(text[i] - '0')) & 0xFF;
  if (negative) value = (256 - value) & 0xFF;
  return static_cast<uint8_t>(value);
}

// The text between the first and the last double quote of the line, cut to `max` characters.
std::string_view QuotedText(std::string_view line, size_t max) {
  size_t first = line.find('"');
  if (first == std::string_view::npos) return {};
  size_t last = line.rfind('"');
  std::string_view text = line.substr(first + 1, last > first ? last - first - 1 : 0);
  return text.substr(0, max);
}

template <size_t N>
void Store(char (&field)[N], std::string_view text) {
  size_t n = text.size() < N - 1 ? text.size() : N - 1;
  for (size_t i = 0; i < N; ++i) field[i] = i < n ? text[i] : '\0';
}

enum class LineKind { Bitmap, Pin, Other };

// The block name of a BITMAP line: up to the first '.', at most 8 characters, upper case. Empty
// when the line names no block.
std::string BlockName(std::string_view line) {
  Tokens t(line);
  t.next(kSeparators);
  std::string_view token = t.next(kSeparators);
  token = token.substr(0, token.find('.'));
  token = token.substr(0, BLOCKNAME_MAX);
  return UpperCase(std::string(token));
}

LineKind Classify(std::string_view line) {
  Tokens t(line);
  std::string_view first = t.next(kSeparators);
  // A BITMAP line that names no block (no second token, or only an extension such as ".bmp")
  // counts as any other line: a block without a name could be neither drawn nor computed.
  if (IsKeyword(first, "BITMAP")) return BlockName(line).empty() ? LineKind::Other : LineKind::Bitmap;
  if (IsKeyword(first, "IN") || IsKeyword(first, "OUT")) return LineKind::Pin;
  return LineKind::Other;
}

void ParseBitmapLine(std::string_view line, BlockTemplate& slot) {
  slot = BlockTemplate{};
  Store(slot.name, BlockName(line));
  Store(slot.description, QuotedText(line, BLOCKTEXT_MAX));
}

// One pin line into `pin`; false when it is malformed.
bool ParsePinLine(std::string_view line, PinTemplate& pin) {
  Tokens t(line);
  std::string_view keyword = t.next(kSeparators);
  std::string_view number = t.next(kSeparators);
  std::string_view place = t.next(kSeparators);
  if (number.empty() || place.empty() || place.size() < 2) return false;
  uint8_t n = DecimalModulo256(number);
  if (n > PIN_NUMBER_MAX) return false;
  uint8_t side;
  switch (UpperCase(place[0])) {
    case 'L': side = 0; break;
    case 'R': side = 1; break;
    case 'T': side = 2; break;
    case 'B': side = 3; break;
    default: return false;
  }
  uint8_t position = DecimalModulo256(place.substr(1));
  if (position > PIN_POSITION_MAX) return false;
  pin = PinTemplate{};
  pin.direction = IsKeyword(keyword, "OUT") ? PINDIR_OUTPUT : PINDIR_INPUT;
  pin.number = n;
  pin.side = side;
  pin.position = position;
  Store(pin.label, QuotedText(line, PINLABEL_MAX));
  return true;
}

// Adds the pin of a pin line to the slot; false when the entry has to be dropped.
bool AddPin(std::string_view line, BlockTemplate& slot) {
  if (slot.pinCount >= BLOCK_PINS_MAX) return false;
  PinTemplate& pin = slot.pins[slot.pinCount];
  if (!ParsePinLine(line, pin)) return false;
  // Two inputs (or two outputs) with one number could not be told apart: the entry is malformed.
  for (int k = 0; k < slot.pinCount; ++k)
    if (slot.pins[k].direction == pin.direction && slot.pins[k].number == pin.number) return false;
  ++slot.pinCount;
  return true;
}

}  // namespace

std::vector<std::string_view> SplitLibraryLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t end = text.find_last_of("\r\n");
  if (end == std::string_view::npos) return lines;
  text = text.substr(0, end + 1);
  size_t start = 0;
  while (start < text.size()) {
    size_t stop = text.find_first_of("\r\n", start);
    std::string_view whole = text.substr(start, stop - start);
    start = stop + 1;
    // A long line is read in pieces of at most 127 characters, each a line of its own.
    do {
      std::string_view piece = whole.substr(0, BIB_LINE_MAX);
      whole.remove_prefix(piece.size());
      piece = piece.substr(0, piece.find('\0'));
      if (!piece.empty() && piece[0] != ';') lines.push_back(piece);
    } while (!whole.empty());
  }
  return lines;
}

int ParseBlockEntries(const std::vector<std::string_view>& lines, size_t first, uint8_t capacity,
                      std::vector<BlockTemplate>& table) {
  enum class State { Seeking, Header, Pins } state = State::Seeking;
  size_t k = 0;
  if (capacity == 0 || table.size() < capacity) return 0;
  for (size_t i = first; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    LineKind kind = Classify(line);
    switch (state) {
      case State::Seeking:
        if (kind == LineKind::Bitmap) {
          ParseBitmapLine(line, table[k]);
          state = State::Header;
        }
        break;
      case State::Header:
        if (kind == LineKind::Bitmap) ParseBitmapLine(line, table[k]);
        else if (kind == LineKind::Pin) state = AddPin(line, table[k]) ? State::Pins : State::Seeking;
        else state = State::Seeking;
        break;
      case State::Pins:
        if (kind == LineKind::Bitmap) {
          if (++k == capacity) return static_cast<int>(k);
          ParseBitmapLine(line, table[k]);
          state = State::Header;
        } else if (kind == LineKind::Pin) {
          if (!AddPin(line, table[k])) state = State::Seeking;
        } else {
          state = State::Seeking;
        }
        break;
    }
  }
  if (state == State::Pins) ++k;
  // A dropped slot beyond the count is cleared, so the table holds exactly the blocks it counts.
  for (size_t i = k; i < table.size(); ++i) table[i] = BlockTemplate{};
  return static_cast<int>(k);
}

int ParseBlockLibrary(std::string_view text, BlockLibrary& out) {
  out = BlockLibrary{};
  try {
    std::vector<std::string_view> lines = SplitLibraryLines(text);
    size_t i = 0;
    bool found = false;
    uint8_t capacity = 0;
    for (; i < lines.size() && !found; ++i) {
      Tokens t(lines[i]);
      if (!IsKeyword(t.next(kSeparators), "MODELCOUNTER")) continue;
      std::string_view value = t.next(kValueSeparators);
      if (value.empty()) continue;
      capacity = DecimalModulo256(value);
      found = true;
    }
    if (!found || capacity == 0) return MSG_NOT_A_LIBRARY;
    try {
      out.table.resize(capacity);
    } catch (const std::bad_alloc&) {
      out = BlockLibrary{};
      return MSG_LIBRARY_NO_MEMORY;
    }
    out.capacity = capacity;
    out.count = static_cast<uint8_t>(ParseBlockEntries(lines, i, capacity, out.table));
    if (out.count == 0) {
      out = BlockLibrary{};
      return MSG_NOT_A_LIBRARY;
    }
    return BIB_OK;
  } catch (const std::bad_alloc&) {
    // The line index of a huge file is what could not be had: the library cannot be read in.
    out = BlockLibrary{};
    return MSG_LIBRARY_NO_MEMORY;
  }
}

int ReadBlockLibrary(const std::string& path, BlockLibrary& out) {
  out = BlockLibrary{};
  std::optional<std::string> text;
  try {
    text = platform::ReadWholeFile(path);
  } catch (const std::bad_alloc&) {
    return MSG_LIBRARY_NO_MEMORY;
  }
  if (!text) return MSG_LIBRARY_NOT_OPENED;
  int rc = ParseBlockLibrary(*text, out);
  if (rc != BIB_OK) return rc;
  // The drawn block pictures, not their blank stand-ins, even before the editor loaded any.
  static bool registered = false;
  if (!registered) {
    registered = true;
    RegisterEditorPictures();
  }
  for (size_t i = 0; i < out.count; ++i) out.table[i].bitmap = LoadModelPicture(std::string_view(out.table[i].name));
  return BIB_OK;
}

void FreeBlockLibrary(BlockLibrary& library) {
  for (BlockTemplate& t : library.table) {
    platform::DestroyPicture(t.bitmap);
    t.bitmap = nullptr;
  }
  library = BlockLibrary{};
}

std::string BlockPictureName(std::string_view name) {
  if (!platform::PictureResourceExists(std::string(kDefaultModelPicture))) RegisterBlankModelPictures();
  std::string n(name);
  return platform::PictureResourceExists(n) ? n : std::string(kDefaultModelPicture);
}
