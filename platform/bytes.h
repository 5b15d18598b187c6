// Little-endian fields of the system's files, for every reader and writer of them.
//
//   PutLe, GetLe                 a field of any width up to 8 bytes
//   PutU8 ... PutI32, PutBytes   append a field to a byte string
//   PutText                      append a text field, zeros after its NUL
//   StoreU16, StoreU32           overwrite a field already reserved in a byte string
//   LoadU16 ... LoadI32          a field at a position the caller has checked against the file
//   ByteReader                   reads fields in order and never past the end of its bytes
//   HasNul                       whether a fixed-width text field holds its NUL
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A field of `bytes` bytes (1 ... 8), least significant first.
inline void PutLe(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline uint64_t GetLe(const void* at, int bytes) {
  const auto* p = static_cast<const uint8_t*>(at);
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
  return v;
}

inline void PutU8(std::string& out, uint8_t v) { out.push_back(static_cast<char>(v)); }
inline void PutU16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
inline void PutI16(std::string& out, int16_t v) { PutU16(out, static_cast<uint16_t>(v)); }
inline void PutU32(std::string& out, uint32_t v) { PutLe(out, v, 4); }
inline void PutI32(std::string& out, int32_t v) { PutU32(out, static_cast<uint32_t>(v)); }
inline void PutBytes(std::string& out, const char* p, size_t n) { out.append(p, n); }
// A fixed-width text field as the system writes it: the text up to its NUL, then zeros, whatever
// memory held after the NUL (those bytes carry no meaning); a field without a NUL as it is.
inline void PutText(std::string& out, const char* field, size_t width) {
  size_t n = 0;
  while (n < width && field[n] != '\0') ++n;
  out.append(field, n);
  out.append(width - n, '\0');
}

inline void StoreU16(std::string& out, size_t at, uint16_t v) {
  out[at] = static_cast<char>(v & 0xFF);
  out[at + 1] = static_cast<char>(v >> 8);
}
inline void StoreU32(std::string& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline uint16_t LoadU16(const void* at) {
  const auto* p = static_cast<const uint8_t*>(at);
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline int16_t LoadI16(const void* at) { return static_cast<int16_t>(LoadU16(at)); }
inline uint32_t LoadU32(const void* at) { return static_cast<uint32_t>(GetLe(at, 4)); }
inline int32_t LoadI32(const void* at) { return static_cast<int32_t>(LoadU32(at)); }

// Reads fields from `bytes` starting at `pos`; every read reports whether the bytes were there.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes, size_t pos = 0) : b_(bytes), pos_(pos) {}
  size_t pos() const { return pos_; }
  size_t left() const { return pos_ <= b_.size() ? b_.size() - pos_ : 0; }
  bool u8(uint8_t& v) {
    if (left() < 1) return false;
    v = static_cast<uint8_t>(b_[pos_++]);
    return true;
  }
  bool u16(uint16_t& v) {
    if (left() < 2) return false;
    v = LoadU16(b_.data() + pos_);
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
    v = LoadI32(b_.data() + pos_);
    pos_ += 4;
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

}  // namespace platform
