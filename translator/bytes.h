// Little-endian fields of the translator's table files: a writer that appends to a byte string and
// a reader that never reads past the end of its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tbytes {

inline void PutU8(std::string& out, uint8_t v) { out.push_back(static_cast<char>(v)); }
inline void PutU16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}
inline void PutI16(std::string& out, int16_t v) { PutU16(out, static_cast<uint16_t>(v)); }
inline void PutI32(std::string& out, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
}
inline void PutBytes(std::string& out, const char* p, size_t n) { out.append(p, n); }

// Reads fields from `bytes` starting at `pos`; every read reports whether the bytes were there.
class Reader {
 public:
  Reader(std::string_view bytes, size_t pos = 0) : b_(bytes), pos_(pos) {}
  size_t pos() const { return pos_; }
  size_t left() const { return pos_ <= b_.size() ? b_.size() - pos_ : 0; }
  bool u8(uint8_t& v) {
    if (left() < 1) return false;
    v = static_cast<uint8_t>(b_[pos_++]);
    return true;
  }
  bool u16(uint16_t& v) {
    if (left() < 2) return false;
    v = static_cast<uint16_t>(static_cast<uint8_t>(b_[pos_]) | (static_cast<uint8_t>(b_[pos_ + 1]) << 8));
    pos_ += 2;
    return true;
  }
  bool i16(int16_t& v) {
    uint16_t u;
    if (!u16(u)) return false;
    v = static_cast<int16_t>(u);
    return true;
  }
  bool i32(int32_t& v) {
    if (left() < 4) return false;
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<uint8_t>(b_[pos_ + i])) << (8 * i);
    pos_ += 4;
    v = static_cast<int32_t>(u);
    return true;
  }
  bool bytes(char* dst, size_t n) {
    if (left() < n) return false;
    for (size_t i = 0; i < n; ++i) dst[i] = b_[pos_ + i];
    pos_ += n;
    return true;
  }

 private:
  std::string_view b_;
  size_t pos_;
};

// Whether a fixed-width field holds a NUL.
inline bool HasNul(const char* field, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (field[i] == '\0') return true;
  return false;
}

}  // namespace tbytes
