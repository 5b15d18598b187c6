// The records of a drawing: six singly linked lists (pins and nodes, blocks, macros, macro I/O
// symbols, flow lines, texts) anchored by `Layout`.
//
// References between records are plain pointers (the old system used 16-bit handles); a null
// pointer means "none". Fixed-width text fields keep their raw bytes, also those after a NUL, so a
// drawing that was read from a file is written back byte for byte; read them through `FieldText`,
// which stops at the first NUL or at the field's width, whichever comes first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Picture;
}

// Object kind numbers used by identifier lookup, selection and search.
enum ObjectKind : uint8_t {
  KIND_NONE = 0,
  KIND_MODEL = 1,      // block
  KIND_MAKRO = 2,      // macro
  KIND_MAKROIOSYM = 3, // macro input/output symbol
  KIND_LINE = 4,       // flow line
  KIND_TEXT = 5,       // text
  KIND_PIN = 6,        // pin or node
};

// Values of `UndoState`.
enum : uint8_t { UNDO_COMMITTED = 0, UNDO_ADDED = 1, UNDO_REMOVED = 2 };
// Values of `SaveState` (macros only).
enum : uint8_t { SAVE_REGISTERED = 0, SAVE_INSERTED = 1, SAVE_REMOVED = 2 };
// Values of `PinType`.
enum : uint8_t { PIN_INPUT = 0, PIN_OUTPUT = 1, PIN_NODE = 2 };
// Values of `PinSide`.
enum : uint8_t { SIDE_LEFT = 0, SIDE_RIGHT = 1, SIDE_TOP = 2, SIDE_BOTTOM = 3 };
// Values of `direction` of a flow line.
enum : uint8_t { DIR_LEFT = 0, DIR_RIGHT = 1, DIR_UP = 2, DIR_DOWN = 3 };
// Values of `SymbolType`.
enum : uint8_t { SYM_INPUT = 0, SYM_OUTPUT = 1 };

// Size of the drawing surface in pixels.
constexpr int SURFACE_WIDTH = 2398;
constexpr int SURFACE_HEIGHT = 1606;
// Pitch of the editing grid; grid lines lie at GRID_OFFSET + GRID_PITCH * k.
constexpr int GRID_PITCH = 11;
constexpr int GRID_OFFSET = 5;

// Field widths of the fixed text fields.
constexpr size_t MODELNAME_LEN = 9;
constexpr size_t MODELTEXT_LEN = 21;
constexpr size_t PINTEXT_LEN = 11;
constexpr size_t MAKRONAME_LEN = 9;
constexpr size_t MAKROFILEDIR_LEN = 66;

// Largest pin counts a record may carry.
constexpr int MAX_MODEL_PINS = 12;
constexpr int MAX_MAKRO_PINS = 18;
constexpr int MAX_MAKRO_INPUTS = 9;
constexpr int MAX_MAKRO_OUTPUTS = 9;

// A rectangle: left and top inclusive, right and bottom exclusive.
struct Rect16 {
  int16_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Rect16&) const = default;
};

// The text of a fixed-width field: up to the first NUL, never past the field's width.
template <size_t N>
std::string_view FieldText(const char (&field)[N]) {
  size_t n = 0;
  while (n < N && field[n] != '\0') ++n;
  return std::string_view(field, n);
}
// Stores `text` into a fixed-width field, cut to width - 1 bytes, NUL-filled to the end.
template <size_t N>
void SetFieldText(char (&field)[N], std::string_view text) {
  size_t n = text.size() < N - 1 ? text.size() : N - 1;
  for (size_t i = 0; i < N; ++i) field[i] = i < n ? text[i] : '\0';
}

struct PinStruct;
struct ModelStruct;
struct MakroStruct;
struct MakroIOSymStruct;
struct LineStruct;
struct TextStruct;

// Identifiers as a file stores them, kept on a freshly read record until the references are
// resolved. Unused once the record is linked.
struct StoredRefs {
  uint16_t a = 0, b = 0, c = 0, d = 0;
};

struct PinData {
  uint16_t ID = 0;
  Rect16 place;
  uint8_t PinType = PIN_NODE;  // 3 bits
  uint8_t PinSide = SIDE_LEFT; // 2 bits
  uint8_t PinToObject = 0;     // 3 bits: owner kind 1 block, 2 macro, 3 macro symbol, 0 node
  // Input pin and node: the flow line that ends here. Output pin: the owner object.
  void* hIn = nullptr;
  // Input pin: the owner object. Output pin and node: the first flow line that starts here.
  void* hOut = nullptr;
  LineStruct* hLineOut2 = nullptr; // output pin and node: second leaving line
  LineStruct* hLineOut3 = nullptr; // output pin and node: third leaving line
};

struct PinStruct {
  PinStruct* hNext = nullptr;
  PinData info;
  uint8_t UndoState = UNDO_COMMITTED;
  uint8_t select = 0;
  uint8_t dummy = 0;
  StoredRefs stored; // hIn, hOut, hLineOut2, hLineOut3 as read
};

struct PinInfo {
  uint8_t PinNr = 0; // number among the inputs or among the outputs, from 1
  char PinText[PINTEXT_LEN] = {};
  PinStruct* hPin = nullptr;
  uint16_t storedPin = 0; // hPin as read
};

struct ModelData {
  uint16_t ID = 0;
  Rect16 place;
  char ModelName[MODELNAME_LEN] = {};
  char ModelText[MODELTEXT_LEN] = {};
  uint8_t PinCount = 0;
};

struct ModelStruct {
  ModelStruct* hNext = nullptr;
  ModelData info;
  uint8_t UndoState = UNDO_COMMITTED;
  uint8_t select = 0;
  uint8_t dummy = 0;
  platform::Picture* hBmp = nullptr; // shared between blocks of the same name
  std::vector<PinInfo> hModelPins;   // PinCount entries
};

struct MakroData {
  uint16_t ID = 0;
  Rect16 place;
  char MakroName[MAKRONAME_LEN] = {};
  char MakroFileDir[MAKROFILEDIR_LEN] = {};
  uint8_t PinCount = 0;
};

struct MakroStruct {
  MakroStruct* hNext = nullptr;
  MakroData info;
  uint8_t UndoState = UNDO_COMMITTED;
  uint8_t SaveState = SAVE_REGISTERED;
  uint8_t select = 0;
  std::vector<PinInfo> hMakroPins; // PinCount entries: inputs first, then outputs
};

struct MakroIOSymData {
  uint16_t ID = 0;
  Rect16 place;
  uint8_t SymbolType = SYM_INPUT;
  uint8_t SymbolNr = 0;
  PinStruct* hPin = nullptr;
};

struct MakroIOSymStruct {
  MakroIOSymStruct* hNext = nullptr;
  MakroIOSymData info;
  uint8_t UndoState = UNDO_COMMITTED;
  uint8_t select = 0;
  uint8_t dummy = 0;
  uint16_t storedPin = 0;
};

struct LineData {
  uint16_t ID = 0;
  Rect16 place;
  PinStruct* hStartPin = nullptr;
  PinStruct* hEndPin = nullptr;
  uint8_t direction = DIR_RIGHT;
};

struct LineStruct {
  LineStruct* hNext = nullptr;
  LineData info;
  uint8_t UndoState = UNDO_COMMITTED;
  uint8_t select = 0;
  uint8_t dummy = 0;
  uint8_t HelpType = 0; // while a selection is prepared: leaving slot (1..3) of the start pin
  StoredRefs stored;    // hStartPin, hEndPin as read
};

struct TextData {
  Rect16 place;
  uint16_t TextLen = 0;
  int16_t TextOffX = 0;
  int16_t TextOffY = 0;
};

struct TextStruct {
  TextStruct* hNext = nullptr;
  TextData info;
  uint8_t UndoState = UNDO_COMMITTED;
  uint8_t select = 0;
  uint8_t dummy = 0;
  // TextLen + 1 bytes as stored (the last one is the terminator); line breaks are CR LF.
  std::string hText;
  // The characters up to the first NUL, never more than TextLen.
  std::string_view text() const {
    std::string_view all(hText.data(), hText.size() < info.TextLen ? hText.size() : info.TextLen);
    size_t nul = all.find('\0');
    return nul == std::string_view::npos ? all : all.substr(0, nul);
  }
};

// The anchor of a drawing: first and last record of each of the six lists.
struct Layout {
  PinStruct* hPinFirst = nullptr;
  PinStruct* hPinLast = nullptr;
  ModelStruct* hModelFirst = nullptr;
  ModelStruct* hModelLast = nullptr;
  MakroStruct* hMakroFirst = nullptr;
  MakroStruct* hMakroLast = nullptr;
  MakroIOSymStruct* hMakroIOSymFirst = nullptr;
  MakroIOSymStruct* hMakroIOSymLast = nullptr;
  LineStruct* hLineFirst = nullptr;
  LineStruct* hLineLast = nullptr;
  TextStruct* hTextFirst = nullptr;
  TextStruct* hTextLast = nullptr;
};

// Appends `rec` to the list given by its first and last references.
template <class T>
void AppendRecord(T*& first, T*& last, T* rec) {
  rec->hNext = nullptr;
  if (last) last->hNext = rec;
  else first = rec;
  last = rec;
}

// Unlinks `rec` (whose predecessor is `prev`, null for the first) from a list.
template <class T>
void UnlinkRecord(T*& first, T*& last, T* prev, T* rec) {
  if (prev) prev->hNext = rec->hNext;
  else first = rec->hNext;
  if (last == rec) last = prev;
  rec->hNext = nullptr;
}

// Typed views of a pin's links, which depend on its PinType.
inline LineStruct* PinLineIn(const PinStruct* p) {
  return p->info.PinType == PIN_OUTPUT ? nullptr : static_cast<LineStruct*>(p->info.hIn);
}
// Leaving line in slot 1 (hOut), 2 (hLineOut2) or 3 (hLineOut3); null for input pins.
inline LineStruct* PinLineOut(const PinStruct* p, int slot) {
  if (p->info.PinType == PIN_INPUT) return nullptr;
  switch (slot) {
    case 1: return static_cast<LineStruct*>(p->info.hOut);
    case 2: return p->info.hLineOut2;
    case 3: return p->info.hLineOut3;
    default: return nullptr;
  }
}
// The owner object of a pin of a block, macro or symbol (kind in PinToObject); null for nodes.
inline void* PinOwner(const PinStruct* p) {
  switch (p->info.PinType) {
    case PIN_INPUT: return p->info.hOut;
    case PIN_OUTPUT: return p->info.hIn;
    default: return nullptr;
  }
}
