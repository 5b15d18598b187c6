// The layout file layer: layouts (.LAY) and macros (.MAK) share one byte format, a 25-byte
// signature, a 36-byte directory of six sections with absolute file offsets, and the six record
// lists in their stored form, every reference replaced by the referenced record's identifier.
//
//   WriteSignature            write the 25 signature bytes at the file's position
//   CheckSignature            read 25 bytes and check them against the signature
//   ReadLayoutDirectory       read and check the 36-byte section directory
//   WRITELAYOUT               write directory and sections at the file's position
//   READLAYOUT                read directory and sections (file positioned after the signature)
//   READ...STRUCTLIST         read one section into a new list (file positioned at the section)
//   FREE...STRUCTLIST         free one list with its pin tables and text buffers
//   CREATECHAINLAYOUT         replace the identifiers read from a file by references
//   ReadLayoutFile            open, check the signature, READLAYOUT, close (no resolving)
//   LoadFailureMessage        the message kind for a failed read (208 or the file error)
//
// Results: 0 success; -1 a read or write failed (the file error holds the system's error number,
// 13 for a short or invalid file); -2 memory ran out. On failure a reader frees everything it
// read and leaves its lists empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/records.h"
#include "platform/files.h"

// The signature every layout and macro file begins with, terminator included.
constexpr size_t LAYOUT_SIGNATURE_LEN = 25;
extern const char kLayoutSignature[LAYOUT_SIGNATURE_LEN];
// Whether `bytes` begins with the signature (compared up to and including its terminator).
bool IsLayoutSignature(const void* bytes, size_t n);

// Sizes of the stored parts.
constexpr size_t LAYOUT_DIRECTORY_LEN = 36;
constexpr size_t LAYOUT_HEADER_LEN = LAYOUT_SIGNATURE_LEN + LAYOUT_DIRECTORY_LEN;  // 61
constexpr size_t PIN_RECORD_LEN = 19;
constexpr size_t MODEL_RECORD_LEN = 41;
constexpr size_t MAKRO_RECORD_LEN = 86;
constexpr size_t MAKROIOSYM_RECORD_LEN = 14;
constexpr size_t LINE_RECORD_LEN = 15;
constexpr size_t TEXT_RECORD_LEN = 14;
constexpr size_t PININFO_RECORD_LEN = 14;

// The sections in directory order (the order of the anchor).
enum LayoutSection : int {
  SECTION_PINS = 0,
  SECTION_MODELS = 1,
  SECTION_MAKROS = 2,
  SECTION_MAKROIOSYMS = 3,
  SECTION_LINES = 4,
  SECTION_TEXTS = 5,
  SECTION_COUNT = 6,
};

struct LayoutSectionEntry {
  uint16_t count = 0;
  uint32_t offset = 0;  // from the start of the file
};
struct LayoutDirectory {
  LayoutSectionEntry section[SECTION_COUNT];
  // A file is a macro when it holds macro input/output symbols.
  bool isMakro() const { return section[SECTION_MAKROIOSYMS].count != 0; }
};

[[nodiscard]] int WriteSignature(platform::File& file);
// 0 when the next 25 bytes are the signature; -1 otherwise (file error 13, or the read's own).
[[nodiscard]] int CheckSignature(platform::File& file);
// Reads the directory at the file's position. Refuses (-1, error 13) a short directory and any
// section whose offset lies outside the file or whose count cannot fit behind its offset.
[[nodiscard]] int ReadLayoutDirectory(platform::File& file, LayoutDirectory& dir);

// Writes the directory and the six sections at the file's position; the directory's offsets
// are absolute. -1 on a short write, -2 when memory ran out.
[[nodiscard]] int WRITELAYOUT(platform::File& file, const Layout& layout);
// Reads a whole drawing into `layout` (emptied first). The records keep the identifiers they
// name in their `stored` fields until CREATECHAINLAYOUT links them.
[[nodiscard]] int READLAYOUT(platform::File& file, Layout& layout);

[[nodiscard]] int READPINSTRUCTLIST(platform::File& file, uint16_t count, PinStruct*& first, PinStruct*& last);
[[nodiscard]] int READMODELSTRUCTLIST(platform::File& file, uint16_t count, ModelStruct*& first, ModelStruct*& last);
[[nodiscard]] int READMAKROSTRUCTLIST(platform::File& file, uint16_t count, MakroStruct*& first, MakroStruct*& last);
[[nodiscard]] int READMAKROIOSYMSTRUCTLIST(platform::File& file, uint16_t count, MakroIOSymStruct*& first,
                             MakroIOSymStruct*& last);
[[nodiscard]] int READLINESTRUCTLIST(platform::File& file, uint16_t count, LineStruct*& first, LineStruct*& last);
[[nodiscard]] int READTEXTSTRUCTLIST(platform::File& file, uint16_t count, TextStruct*& first, TextStruct*& last);

void FREEPINSTRUCTLIST(PinStruct*& first);
void FREEMODELSTRUCTLIST(ModelStruct*& first);
void FREEMAKROSTRUCTLIST(MakroStruct*& first);
void FREEMAKROIOSYMSTRUCTLIST(MakroIOSymStruct*& first);
void FREELINESTRUCTLIST(LineStruct*& first);
void FREETEXTSTRUCTLIST(TextStruct*& first);

// Links a freshly read drawing: every stored identifier becomes a reference to the first record
// of the right kind with that identifier. A line's start or end pin, a block's or macro's pin
// entry, a symbol's pin and a pin's owner must resolve: otherwise the drawing is freed, the anchor
// emptied, file error 13 set and -1 returned. A pin's lines that do not resolve become null.
// -2 (drawing freed) when memory ran out.
[[nodiscard]] int CREATECHAINLAYOUT(Layout& layout);

// Opens `path`, checks the signature, reads the drawing and closes the file, as opening a
// document does before it links the drawing. 0, -1 or -2 as READLAYOUT; `dir` gets the directory.
[[nodiscard]] int ReadLayoutFile(const std::string& path, Layout& layout, LayoutDirectory* dir = nullptr);

// The message kind for a failed read with result `rc`: 208 when memory ran out, else the file
// error (13 when none is set).
uint16_t LoadFailureMessage(int rc);
