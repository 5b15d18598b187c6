/*
 * Converts between Windows-1252 bytes and UTF-8, and examines or edits UTF-8 text by character.
 * Decoding maps each byte through kHigh or straight to its code point and writes it with
 * AppendUtf8. The functions that count, cut, filter or change case walk the text with
 * ForEachCharacter, which relies on SequenceAt to recognise valid sequences and hands over any
 * other byte singly. ByteOf is the reverse lookup that decides whether a character fits the code
 * page. EncodeCp1252 runs its own decoding loop before that lookup.
 */
#include "platform/textcodec.h"

#include <cstdint>

namespace platform {

namespace {
// Code points of the bytes 0x80 ... 0x9F.
const char32_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes one to four bytes, six bits in each continuation byte. For example 0x20AC takes three:
// 0xE2, 0x82, 0xAC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Length of the valid UTF-8 sequence at `i` (1 to 4) and its code point; 0 when none starts there.
size_t SequenceAt(const std::string& s, size_t i, char32_t& c) {
  auto b = static_cast<unsigned char>(s[i]);
  // The length check comes first, so a sequence cut off by the end of the text is refused without
  // reading past it.
  auto cont = [&](size_t k) { return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80; };
  if (b < 0x80) {
    c = b;
    return 1;
  }
  // Lead bytes 0xC0 and 0xC1 are left out, since they could only spell values below 0x80, which
  // have a one-byte form.
  if (b >= 0xC2 && b <= 0xDF && cont(1)) {
    c = (static_cast<char32_t>(b & 0x1F) << 6) | (s[i + 1] & 0x3F);
    return 2;
  }
  if ((b & 0xF0) == 0xE0 && cont(1) && cont(2)) {
    c = (static_cast<char32_t>(b & 0x0F) << 12) | (static_cast<char32_t>(s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
    // Refuses overlong forms, such as 0xE0 0x80 0x80 for 0, and the surrogate range, which is not
    // valid in UTF-8.
    if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return 3;
  }
  if (b >= 0xF0 && b <= 0xF4 && cont(1) && cont(2) && cont(3)) {
    c = (static_cast<char32_t>(b & 0x07) << 18) | (static_cast<char32_t>(s[i + 1] & 0x3F) << 12) |
        (static_cast<char32_t>(s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
    // Lead byte 0xF0 can still give an overlong form and 0xF4 a value past the end of Unicode.
    if (c < 0x10000 || c > 0x10FFFF) return 0;
    return 4;
  }
  return 0;
}

// Returns the byte for a code point, or -1 when there is none. 0xFC maps to itself, 0x20AC is
// found at index 0 and gives 0x80, while 0x80 itself is not in the table and gives -1.
int ByteOf(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == c) return 0x80 + i;
  return -1;
}
}  // namespace

std::string DecodeCp1252(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  // Unsigned, because a signed char would make bytes from 0x80 up negative and send them down the
  // ASCII branch.
  for (unsigned char b : bytes) {
    if (b < 0x80) out += static_cast<char>(b);
    else if (b < 0xA0) AppendUtf8(out, kHigh[b - 0x80]);
    else AppendUtf8(out, b);
  }
  return out;
}

// Calls f(position, length, valid, code point) for every character of UTF-8 text, a byte that
// starts no valid sequence being one character of its own (not valid); stops when f is false.
template <class F>
void ForEachCharacter(const std::string& text, F f) {
  for (size_t i = 0; i < text.size();) {
    char32_t c = 0;
    size_t len = SequenceAt(text, i, c);
    const bool valid = len != 0;
    // A length of 0 would keep the loop on the same byte for ever.
    if (!valid) len = 1;
    if (!f(i, len, valid, c)) return;
    i += len;
  }
}

std::string DecodeMixedText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  ForEachCharacter(text, [&](size_t i, size_t len, bool valid, char32_t) {
    out += valid ? text.substr(i, len) : DecodeCp1252(text.substr(i, 1));
    return true;
  });
  return out;
}

bool FitsCp1252(const std::string& utf8) {
  // The callback returns the value it assigns, so the walk ends at the first character that does
  // not fit; empty text fits.
  bool fits = true;
  // A byte that is no UTF-8 is a byte of the code page already.
  ForEachCharacter(utf8, [&](size_t, size_t, bool valid, char32_t c) { return fits = !valid || ByteOf(c) >= 0; });
  return fits;
}

std::string DropNonCp1252(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  ForEachCharacter(utf8, [&](size_t i, size_t len, bool valid, char32_t c) {
    if (!valid || ByteOf(c) >= 0) out.append(utf8, i, len);
    return true;
  });
  return out;
}

size_t CharacterCount(const std::string& utf8) {
  size_t n = 0;
  ForEachCharacter(utf8, [&](size_t, size_t, bool, char32_t) { return ++n, true; });
  return n;
}

std::string FirstCharacters(const std::string& utf8, size_t count) {
  size_t end = 0, n = 0;
  ForEachCharacter(utf8, [&](size_t i, size_t len, bool, char32_t) {
    // Tested before `end` moves: with count 1 the second character stops the walk and `end` stays
    // behind the first. A count of 0 gives an empty string.
    if (n++ == count) return false;
    end = i + len;
    return true;
  });
  return utf8.substr(0, end);
}

std::string UpperCp1252(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  ForEachCharacter(utf8, [&](size_t i, size_t, bool valid, char32_t c) {
    // A stray code page byte is copied unchanged, without a change of case.
    if (!valid) {
      out += utf8[i];
      return true;
    }
    char32_t u = c;
    // Capitals lie 0x20 lower: ü 0xFC becomes Ü 0xDC. ß is 0xDF, just below the accented range,
    // and stays.
    if (c >= 'a' && c <= 'z') u = c - 0x20;
    else if (c >= 0xE0 && c <= 0xFE && c != 0xF7) u = c - 0x20;  // à ... þ, not ÷
    else if (c == 0xFF) u = 0x178;                               // ÿ -> Ÿ
    else if (c == 0x161 || c == 0x153 || c == 0x17E) u = c - 1;  // š œ ž
    AppendUtf8(out, u);
    return true;
  });
  return out;
}

std::string EncodeCp1252(const std::string& utf8) {
  std::string out;
  size_t i = 0, n = utf8.size();
  while (i < n) {
    auto b = static_cast<unsigned char>(utf8[i]);
    char32_t c = 0;
    size_t len = 0;
    if (b < 0x80) {
      c = b;
      len = 1;
    } else if ((b & 0xE0) == 0xC0 && i + 1 < n && (utf8[i + 1] & 0xC0) == 0x80) {
      // The bytes 0xC3 0xBC give (3 << 6) | 0x3C = 0xFC, which ByteOf turns into the single byte
      // 0xFC.
      c = (static_cast<char32_t>(b & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
      len = 2;
    } else if ((b & 0xF0) == 0xE0 && i + 2 < n && (utf8[i + 1] & 0xC0) == 0x80 && (utf8[i + 2] & 0xC0) == 0x80) {
      c = (static_cast<char32_t>(b & 0x0F) << 12) | (static_cast<char32_t>(utf8[i + 1] & 0x3F) << 6) |
          (utf8[i + 2] & 0x3F);
      len = 3;
    } else if ((b & 0xF8) == 0xF0 && i + 3 < n) {
      out += '?';
      i += 4;
      continue;
    } else {
      out += static_cast<char>(b);  // not UTF-8: already a byte of the code page
      ++i;
      continue;
    }
    int byte = ByteOf(c);
    out += byte < 0 ? '?' : static_cast<char>(byte);
    i += len;
  }
  return out;
}

}  // namespace platform
