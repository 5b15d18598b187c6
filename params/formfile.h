// The form file "PANELS.FRM" in the program directory: per block type its default sampling
// multiple, the default start values of its inputs and the names and defaults of its parameters.
//
//   INIT_PARAM      FormPath = program directory + "PANELS.FRM", then READFORMTAB
//   READFORMTAB     reads the directory of the forms (names and body lengths)
//   OPENFORMFILE    opens the file, checks the identifier, reads the number of forms
//   SEEKFORMULAR    looks a block type name up in the directory (case-sensitive)
//   READFORMULAR    reads the body of the form found last into `Formular`
//   LoadFormFileImage, ReadFormularImage   the same from the file's bytes read once
//   NAMEALLOC, WERTALLOC, NAMELOCK, WERTLOCK, POINTERUNLOCK   the arrays of a form
//
// File layout (little-endian): "FORMULARDATEI" and its NUL (14 bytes), the number of forms
// (16-bit); per form its name (9 bytes), the body length L (16-bit) and the body: the sampling
// text (4 bytes), icnt and pcnt (16-bit each), icnt input start values (17 bytes each), then per
// parameter its value (17 bytes) and its name (25 bytes). Texts are NUL-terminated in their
// fields; a field without a NUL is terminated in memory on its last byte.
//
// The reader trusts nothing in the file: the identifier, the number of forms and every L are
// checked against the file's size, and a body shorter than its counts require is refused.
// A parameter named "RESERVIERT" and every parameter after it are working values of the block:
// they belong to its parameters but are not shown for editing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

inline constexpr const char* FORMFILE_NAME = "PANELS.FRM";
inline constexpr const char* FORMFILE_ID = "FORMULARDATEI";
inline constexpr const char* FORM_HIDDEN_NAME = "RESERVIERT";

// Sizes of the file's fields.
inline constexpr size_t FORMFILE_ID_LEN = 14;      // identifier with its NUL
inline constexpr size_t FORMFILE_HEAD_LEN = 16;    // identifier + number of forms
inline constexpr size_t FORMNAME_LEN = 9;
inline constexpr size_t FORMHEAD_LEN = 11;         // name + L
inline constexpr size_t ABTASTTEXT_LEN = 4;
inline constexpr size_t FORMBODY_HEAD_LEN = 8;     // sampling text + icnt + pcnt
inline constexpr size_t FORMWERT_LEN = 17;
inline constexpr size_t FORMPARNAME_LEN = 25;
inline constexpr size_t FORMPARAM_LEN = FORMWERT_LEN + FORMPARNAME_LEN;

// One entry of the form directory.
struct FormDirEntry {
  char name[FORMNAME_LEN] = {};
  uint16_t L = 0;
};

// An owned array of fixed-width text fields: Names (count × 25 bytes), Werte and InWerte
// (count × 17 bytes). An array of count 0 is empty.
using FormArray = std::vector<char>;

// The current form record: the form found or read last, or the entry being edited.
struct FormularRecord {
  char name[FORMNAME_LEN] = {};
  uint16_t index = 0;    // directory index of the form found last
  uint16_t visible = 0;  // number of visible parameters (set by the form dialog)
  char AbtastText[ABTASTTEXT_LEN] = {};
  uint16_t pcnt = 0;
  uint16_t icnt = 0;
  FormArray Names;
  FormArray Werte;
  FormArray InWerte;
};

struct FormFileState {
  std::string FormPath;
  uint16_t FormularZahl = 0;
  std::vector<FormDirEntry> FormularTab;
  std::vector<uint64_t> FormularOffsets;  // where each form starts, from the directory's lengths
  FormularRecord Formular;
  bool found = false;  // SEEKFORMULAR found the form `Formular.index`
};

FormFileState& FormFile();

// 0 done, -1 failed (message shown).
int INIT_PARAM();
// 0 done, -1 failed: message 301 when the file is missing or not a form file, 327 when its
// directory runs past its end, 317 without memory. A failed read leaves an empty directory.
[[nodiscard]] int READFORMTAB(const std::string& path);
// The open file positioned after the number of forms, which goes to `formularZahl`; a closed
// file when it cannot be opened or has another identifier. Reports nothing.
platform::File OPENFORMFILE(const std::string& path, uint16_t& formularZahl);
// 1 found (Formular's name and index set), 0 not found.
int SEEKFORMULAR(std::string_view name);
// Makes directory entry `index` the form found last; 1, or 0 when there is none.
int SeekFormularIndex(uint16_t index);
// 1 done (new arrays in Formular), -1 failed: 301 when the file cannot be opened or has another
// identifier, 13 with the path when the form is not where the directory says or its body is
// short, 317 without memory. On failure Formular holds no counts and no arrays.
[[nodiscard]] int READFORMULAR(const std::string& path);

// The whole form file, read once for a run over many blocks.
struct FormFileImage {
  std::string path;
  std::string bytes;
};
// 0 read, -1 after message 301 (or 317 without memory).
int LoadFormFileImage(const std::string& path, FormFileImage& image);
// READFORMULAR from the image instead of the file: the same checks, results and messages.
int ReadFormularImage(const FormFileImage& image);

// Allocate an array of count fields; null and message 317 when that is impossible.
char* NAMEALLOC(FormArray& handle, size_t count);
char* WERTALLOC(FormArray& handle, size_t count);
// Access an array; null and message 317 for an array that does not exist.
char* NAMELOCK(FormArray& handle);
char* WERTLOCK(FormArray& handle);
// The arrays are plain memory: there is nothing to release.
void POINTERUNLOCK();

// Field i of an array, up to its NUL; empty when i is out of range.
std::string_view FormNameAt(const FormArray& names, size_t i);
std::string_view FormWertAt(const FormArray& werte, size_t i);
// The text of a fixed field, up to its NUL.
std::string_view FormFieldText(const char* field, size_t width);
// Number of parameters before the first one named "RESERVIERT".
uint16_t FormVisibleCount(const FormularRecord& form);
