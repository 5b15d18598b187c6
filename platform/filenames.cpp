#include "platform/filenames.h"

#include <cstring>

#include "platform/paths.h"
#include "platform/textcodec.h"

namespace platform {

bool IsWorkFileName(const std::string& base) {
  std::string upper = UpperCase(base);
  return upper == "TMPFILE1" || upper == "TMPFILE0";
}

namespace {
constexpr int kBadName = 12;
constexpr int kReservedName = 16;

// The number of bytes of the UTF-8 character at `s[i]`, 0 when it is not one.
size_t Utf8Length(const std::string& s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return 0;
  return n;
}
}  // namespace

int DocumentBaseNameError(const std::string& base) {
  size_t characters = 0;
  for (size_t i = 0; i < base.size();) {
    size_t n = Utf8Length(base, i);
    if (n == 0) return kBadName;
    std::string ch = base.substr(i, n);
    if (n == 1) {
      unsigned char c = static_cast<unsigned char>(ch[0]);
      if (c <= 0x20 || c == 0x7f || std::strchr(kForbiddenNameChars, c) || c == '/' || c == '?' || c == '*')
        return kBadName;
    } else {
      // A character Windows-1252 holds in one byte, no control character and no blank (U+0080
      // to U+00A0 are the C1 controls and the no-break space).
      std::string byte = EncodeCp1252(ch);
      bool control = ch.size() == 2 && ch[0] == '\xc2' && static_cast<unsigned char>(ch[1]) <= 0xa0;
      if (byte.size() != 1 || DecodeCp1252(byte) != ch || control) return kBadName;
    }
    ++characters;
    i += n;
  }
  if (characters == 0 || characters > kDocumentBaseMax) return kBadName;
  if (IsWorkFileName(base)) return kReservedName;
  return 0;
}

}  // namespace platform
