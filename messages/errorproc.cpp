/*
 * Turns a message kind into the text and caption of a modal box. A fixed table gives the text
 * number, the string table supplies the template under that number, and the argument is put into
 * it before the box is shown. Kinds outside the table share one fallback text; for those that are
 * system error numbers the argument first grows by the system's description. Nothing is kept
 * between calls.
 */
#include "messages/errorproc.h"

#include "platform/files.h"
#include "resources/strings.h"

namespace {
struct KindEntry {
  uint16_t kind;
  int text;
};

// Each kind with the number of its text in the string table.
const KindEntry kKinds[] = {
    {MSG_FILE_NOT_FOUND, 2},
    {MSG_PATH_NOT_FOUND, 3},
    {MSG_ACCESS_DENIED, 4},
    {MSG_BAD_FILE_NAME, 5},
    {MSG_INVALID_FILE, 6},
    {MSG_INVALID_DRIVE, 7},
    {MSG_RESERVED_NAME, 8},
    {MSG_RESERVED_MAKRO_NAME, 9},
    {MSG_FP_INVALID, 55},
    {MSG_FP_DENORMAL, 56},
    {MSG_FP_ZERODIVIDE, 57},
    {MSG_FP_OVERFLOW, 58},
    {MSG_FP_UNDERFLOW, 59},
    {MSG_FP_INEXACT, 60},
    {MSG_FP_UNEMULATED, 61},
    {MSG_FP_SQRTNEG, 62},
    {MSG_FP_STACKOVERFLOW, 63},
    {MSG_FP_STACKUNDERFLOW, 64},
    {MSG_LIBRARY_NOT_OPENED, 20},
    {MSG_NOT_A_LIBRARY, 21},
    {MSG_LIBRARY_NO_MEMORY, 22},
    {MSG_MAKROS_IN_MAKRO, 30},
    {MSG_BAD_EXTENSION, 31},
    {MSG_FILE_EXISTS, 32},
    {MSG_MAKRO_IN_USE, 33},
    {MSG_NO_MEMORY_FOR_FILE, 34},
    {MSG_NOT_A_MAKRO, 35},
    {MSG_MAKRO_USED_NO_DELETE, 37},
    {MSG_NOTHING_TO_SAVE, 38},
    {MSG_PRINT_FAILED, 39},
    {MSG_BLOCK_NO_MEMORY, 41},
    {MSG_MAKRO_NO_MEMORY, 42},
    {MSG_DIALOG_NO_MEMORY, 40},
    {MSG_SAVE_CHANGES, 50},
    {MSG_DELETE_FILE, 51},
    {MSG_CREATE_NEW_FILE, 52},
    {MSG_MAKRO_SIM_RENAME, 135},
    {MSG_NO_PARFILE, 128},
    {MSG_NO_FORMFILE, 121},
    {MSG_DIALOG_NOT_CREATED, 122},
    {MSG_NO_FORM_FOR_BLOCK, 123},
    {MSG_STEP_CHANGE_RESTART, 126},
    {MSG_NOTHING_TO_TRANSLATE, 120},
    {MSG_BAD_SIM_TIMES, 127},
    {MSG_MAKRO_NEEDS_NAME, 132},
    {MSG_OUT_OF_MEMORY, 129},
    {MSG_NO_NODE_SEARCH, 130},
    {MSG_NO_OBJECT_WITH_ID, 131},
    {MSG_NO_MAKRO_OBJECT, 133},
    {MSG_SIGNAL_FILE_ERROR, 134},
    {MSG_SIMULATION_ERROR, 136},
    {MSG_MAKRO_USED, 137},
    {MSG_REAL_MODE, 138},
    {MSG_NO_PARTAB_SELECTED, 139},
    {MSG_NOT_A_PARFILE, 141},
    {MSG_NOT_A_FORMFILE, 142},
    {MSG_PARTAB_FAILED, 140},
    {MSG_NOT_A_FLOAT, 143},
    {MSG_PARSETS_FULL, 144},
    {MSG_DEFAULT_SET_READONLY, 145},
    {MSG_PARSET_INVALID, 146},
    {MSG_SIMULATION_BREAK, 147},
    {MSG_BLOCK_NOT_IN_LIBRARY, 148},
    {MSG_INIT_FUNCTION_MISSING, 150},
    {MSG_LIBRARY_NOT_FOUND, 149},
    {MSG_PARSET_OUTDATED, 151},
    {MSG_TOO_MANY_SIGNALS, 160},
    {MSG_WORK_FILES_IN_USE, 161},
    {MSG_BUILD_FAILED, 165},
    {MSG_BUILD_RUNNING, 166},
    {MSG_MAKE_NOT_STARTED, 167},
    {MSG_MAKRO_PINS_CHANGED, 170},
    {MSG_MODULE_OUT_OF_DATE, 171},
};
// Doubles as the mark for a kind without a row, since ErrorText compares against it; a row using
// 99 as its own text would count as missing.
const int kUnknownKindText = 99;
}  // namespace

// The search stops at the first match, so rows may stand in any order, but a second row for the
// same kind would never be reached.
int ErrorTextNumber(uint16_t kind) {
  for (const KindEntry& e : kKinds)
    if (e.kind == kind) return e.text;
  return kUnknownKindText;
}

std::string ErrorCaption(uint16_t kind) { return "ZEDRIX  - " + std::to_string(kind); }

// Also true for low kinds that do have a row, such as 2, so ErrorText looks at the table's result
// first.
bool IsSystemErrorKind(uint16_t kind) {
  return kind > 0 && kind < MSG_LIBRARY_NOT_OPENED && !(kind >= MSG_FP_INVALID && kind <= MSG_FP_STACKUNDERFLOW);
}

std::string ErrorText(uint16_t kind, const char* argument) {
  const int number = ErrorTextNumber(kind);
  const char* format = resources::LoadString(number);
  // A text that cannot be loaded becomes an empty template, so the result is empty and the
  // argument is not shown either.
  std::string text = format ? format : "";
  std::string arg = argument ? argument : "";
  // A system error number without a text of its own would only say that there is no text for
  // it; the system's own description says what happened to the file.
  if (number == kUnknownKindText && IsSystemErrorKind(kind)) {
    std::string description = platform::SystemErrorDescription(kind);
    // The line break is added only after an existing argument; an empty one becomes the
    // description alone.
    if (!description.empty()) arg += (arg.empty() ? "" : "\n") + description;
  }
  // The argument is data: it goes in as it is, and only the text's own "%s" is replaced.
  std::string out;
  out.reserve(text.size() + arg.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // The bound on i + 1 lets a lone "%" at the end pass as plain text. Inserted text is not
    // scanned again, so an argument "A%sB" stays whole. A template with two "%s" gets the argument
    // twice, one without drops it.
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
      out += arg;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

int ERRORPROC(platform::WindowHandle owner, uint16_t kind, unsigned style, const char* argument) {
  return platform::MessageBox(owner, ErrorText(kind, argument), ErrorCaption(kind), style);
}
