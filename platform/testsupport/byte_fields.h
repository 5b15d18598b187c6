// Hand-made file contents for the format tests: bytes put together field by field, little-endian.
// A test derives its own builder with the records of its format:
//   struct Bytes : platform::ByteFields<Bytes> { Bytes& head() { return field("X", 9).u16(1); } };
#pragma once

#include <cstdint>
#include <string>

namespace platform {

template <class Derived>
struct ByteFields {
  std::string b;
  Derived& raw(const std::string& s) {
    b += s;
    return self();
  }
  Derived& u8(unsigned v) {
    b += static_cast<char>(v & 0xFF);
    return self();
  }
  Derived& u16(unsigned v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>((v >> 8) & 0xFF);
    return self();
  }
  Derived& i32(int32_t v) {
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) b += static_cast<char>((u >> (8 * i)) & 0xFF);
    return self();
  }
  // A text in a field of `width` bytes, NUL-filled; a text of `width` bytes has no NUL.
  Derived& field(const std::string& text, size_t width) {
    std::string f = text.substr(0, width);
    f.resize(width, '\0');
    b += f;
    return self();
  }

 private:
  Derived& self() { return static_cast<Derived&>(*this); }
};

}  // namespace platform
