// The system's rules for the name of a document file: the name part of its last path component
// (the base name, without the extension). The file dialog gives a document no other name, and
// whatever puts a document's name into generated text relies on them.
//
//   DocumentBaseNameError   0 for a name the rules allow, else the error number of the refusal
//   IsWorkFileName          the base names reserved for work files
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Longest base name and longest extension (with its dot), in characters.
inline constexpr size_t kDocumentBaseMax = 8;
inline constexpr size_t kDocumentExtensionMax = 4;
// Characters no file name of the system holds.
inline constexpr const char* kForbiddenNameChars = "\\|<>[]+=;:,\"";

// TMPFILE1 and TMPFILE0, in any case.
bool IsWorkFileName(const std::string& base);

// 0 when `base` (UTF-8) is a base name the file dialog gives a document: 1 to 8 characters, each
// a printable character that Windows-1252 holds, none a blank, a path separator, a wildcard or a
// forbidden character. Otherwise 12, or 16 for a work-file name.
int DocumentBaseNameError(const std::string& base);

}  // namespace platform
