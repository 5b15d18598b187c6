// Text in files is 8-bit Windows-1252; the user interface speaks UTF-8. These convert at the edge.
#pragma once

#include <string>

namespace platform {

// Windows-1252 bytes to UTF-8 (the five unassigned bytes map to the C1 controls of the same value).
std::string DecodeCp1252(const std::string& bytes);
// Text that may mix UTF-8 (the program's own texts, names typed in the window) and stored
// Windows-1252 bytes (names read from files) as UTF-8 for showing: valid UTF-8 sequences stay,
// every other byte is decoded as Windows-1252.
std::string DecodeMixedText(const std::string& text);
// Whether every character of UTF-8 text has a byte in Windows-1252 (text that is not valid UTF-8
// counts as Windows-1252 already).
bool FitsCp1252(const std::string& utf8);
// UTF-8 text without the characters Windows-1252 cannot hold.
std::string DropNonCp1252(const std::string& utf8);
// Number of characters of UTF-8 text (a byte that starts no valid sequence counts as one).
size_t CharacterCount(const std::string& utf8);
// The first `count` characters of UTF-8 text, never a part of one.
std::string FirstCharacters(const std::string& utf8, size_t count);
// UTF-8 text with its letters in upper case where Windows-1252 has the upper-case letter
// ("müller" -> "MÜLLER"; "ß" and "ÿ"... stay as they are when the upper case does not fit).
std::string UpperCp1252(const std::string& utf8);

// UTF-8 to Windows-1252; characters without a byte become '?'. Invalid UTF-8 bytes are taken as
// Windows-1252 already.
std::string EncodeCp1252(const std::string& utf8);

}  // namespace platform
