/*
 * Converts set headers and single component values between memory and the little-endian bytes of
 * the file. The writer appends header fields one after another, while the reader fetches them from
 * fixed offsets, so a change to one field must be made in both and in the size constants.
 * Component values are coded by type number, and the size table, encoder and decoder must agree on
 * each number. Ranges use the 80-bit coding whatever the component type is.
 */
#include "valfile/format.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace valfile {

// A hex escape takes in every hex digit that follows; it ends after E1 here because 'w' is not
// one.
const char kIdentification[] = "Windows Anwenderprogramm Varlo, Version 1.0, Me\xE1wertdatei";

// The result 0 makes ReadSetHeader reject a set and makes EncodeComponent write nothing.
size_t ComponentSize(unsigned type) {
  switch (type) {
    case 0:
    case 1: return 1;
    case 2:
    case 3:
    case 4: return 2;
    case 5:
    case 6:
    case 7: return 4;
    case 8:
    case 16: return 8;
    case 9:
    case 17: return 10;
    default: return 0;
  }
}

void EncodeExtended(long double v, unsigned char out[10]) {
  // signbit also catches negative zero, which a test for v < 0 would miss.
  uint16_t signExp = std::signbit(v) ? 0x8000 : 0;
  uint64_t mantissa = 0;
  if (std::isnan(v)) {
    signExp |= 0x7fff;
    mantissa = 0xC000000000000000ull;
  } else if (std::isinf(v)) {
    signExp |= 0x7fff;
    mantissa = 0x8000000000000000ull;
  } else if (v != 0) {
    int e = 0;
    long double m = std::frexp(std::fabs(v), &e);  // m in [0.5, 1)
    // frexp yields a fraction from 0.5, but the format counts from 1, hence e - 1. For 1.0, m is
    // 0.5 and e is 1, so the field is 16383 and the mantissa 2^63.
    int field = e - 1 + 16383;
    long double scaled = std::ldexp(m, 64);  // in [2^63, 2^64)
    if (field <= 0) {
      // Below the smallest normal exponent: shift the mantissa down.
      scaled = std::ldexp(scaled, field - 1);
      field = 0;
    }
    // Where long double has only 53 bits of precision, the literal rounds to 2^64. Converting a
    // value that large to uint64_t would be undefined, so it is caught first.
    mantissa = scaled >= 18446744073709551615.0L ? ~0ull : static_cast<uint64_t>(scaled);
    signExp |= static_cast<uint16_t>(field);
  }
  for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(mantissa >> (8 * i));
  out[8] = static_cast<unsigned char>(signExp & 0xff);
  out[9] = static_cast<unsigned char>(signExp >> 8);
}

long double DecodeExtended(const unsigned char in[10]) {
  uint64_t mantissa = GetLe(in, 8);
  unsigned signExp = static_cast<unsigned>(in[8]) | (static_cast<unsigned>(in[9]) << 8);
  bool negative = (signExp & 0x8000) != 0;
  int field = static_cast<int>(signExp & 0x7fff);
  long double v;
  if (field == 0x7fff) {
    // The shift drops the explicit integer bit; infinity has no other mantissa bit set, while the
    // NaN written by EncodeExtended keeps one.
    v = (mantissa << 1) == 0 ? std::numeric_limits<long double>::infinity()
                             : std::numeric_limits<long double>::quiet_NaN();
  } else {
    // Field 0 has the same scale as field 1, matching the shift in the encoder. The further 63 is
    // there because the mantissa is read as a whole number: 2^63 with field 16383 gives 1.0.
    int e = (field == 0 ? 1 : field) - 16383 - 63;
    v = std::ldexp(static_cast<long double>(mantissa), e);
  }
  return negative ? -v : v;
}

namespace {
// The value as a 64-bit integer truncated toward zero, limited to the 64-bit range.
int64_t ToInteger(long double v) {
  if (std::isnan(v)) return 0;
  constexpr long double kMax = 9223372036854775807.0L;
  constexpr long double kMin = -9223372036854775808.0L;
  // The test must include equality: kMax may round up to 2^63, which int64_t cannot hold.
  if (v >= kMax) return std::numeric_limits<int64_t>::max();
  if (v <= kMin) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(std::trunc(v));
}
}  // namespace

void EncodeComponent(unsigned type, long double v, unsigned char* out) {
  switch (type) {
    case 7: {
      float f = static_cast<float>(v);
      uint32_t bits;
      std::memcpy(&bits, &f, 4);
      for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(bits >> (8 * i));
      return;
    }
    case 8:
    case 16: {
      double d = static_cast<double>(v);
      uint64_t bits;
      std::memcpy(&bits, &d, 8);
      for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(bits >> (8 * i));
      return;
    }
    case 9:
    case 17: EncodeExtended(v, out); return;
    // Two's complement lets signed and unsigned types share this path. For a one-byte type, 300
    // (0x12C) is stored as 0x2C, which reads back as 44; -1.9 becomes -1 and fills the field with
    // FF.
    default: {
      uint64_t bits = static_cast<uint64_t>(ToInteger(v));
      size_t n = ComponentSize(type);
      for (size_t i = 0; i < n; ++i) out[i] = static_cast<unsigned char>(bits >> (8 * i));
      return;
    }
  }
}

// The narrowing casts decide the sign: bytes FE FF give -2 for type 2 but 65534 for type 4. The
// caller must provide ComponentSize(type) bytes, as no length is checked here.
long double DecodeComponent(unsigned type, const unsigned char* in) {
  switch (type) {
    case 0: return static_cast<int8_t>(in[0]);
    case 1: return in[0];
    case 2:
    case 3: return static_cast<int16_t>(GetLe(in, 2));
    case 4: return static_cast<uint16_t>(GetLe(in, 2));
    case 5: return static_cast<int32_t>(GetLe(in, 4));
    case 6: return static_cast<uint32_t>(GetLe(in, 4));
    case 7: {
      uint32_t bits = static_cast<uint32_t>(GetLe(in, 4));
      float f;
      std::memcpy(&f, &bits, 4);
      return f;
    }
    case 8:
    case 16: {
      uint64_t bits = GetLe(in, 8);
      double d;
      std::memcpy(&d, &bits, 8);
      return d;
    }
    case 9:
    case 17: return DecodeExtended(in);
    default: return 0;
  }
}

// Stopping at size - 1 leaves room for at least one zero, so "abc" in a field of 5 is followed by
// two.
void PutText(std::string& out, const char* text, size_t size) {
  size_t n = 0;
  while (n + 1 < size && text[n] != '\0') ++n;
  out.append(text, n);
  out.append(size - n, '\0');
}

void PutRange(std::string& out, const VALUERANGE& r) {
  unsigned char b[10];
  EncodeExtended(r.min, b);
  out.append(reinterpret_cast<char*>(b), 10);
  EncodeExtended(r.max, b);
  out.append(reinterpret_cast<char*>(b), 10);
}

// Fields are written singly, so struct padding and host byte order don't reach the file. The text
// sizes come from the struct and must stay equal to the literal 33 and 128 in ReadSetHeader.
std::string SetHeaderBytes(const MEASUREDVALUESET& s) {
  bool pairs = s.bTupel != 0;
  std::string out;
  PutLe(out, s.Id, 4);
  PutText(out, s.strLabel, sizeof s.strLabel);
  PutLe(out, s.CreateDate.day, 1);
  PutLe(out, s.CreateDate.month, 1);
  PutLe(out, s.CreateDate.year, 2);
  PutLe(out, s.CreateDate.hour, 1);
  PutLe(out, s.CreateDate.minute, 1);
  PutText(out, s.strIconPath, sizeof s.strIconPath);
  PutLe(out, s.Count, 4);
  PutText(out, s.strFromWhere, sizeof s.strFromWhere);
  PutText(out, s.strDetailed, sizeof s.strDetailed);
  PutLe(out, s.MeasuredPoint.Number, 4);
  PutLe(out, s.MeasuredPoint.Detailed, 2);
  PutLe(out, s.Ground.Number, 4);
  PutLe(out, s.Ground.Detailed, 2);
  PutLe(out, s.Type, 1);
  PutLe(out, s.bTupel, 2);
  PutText(out, s.strXAxis, sizeof s.strXAxis);
  PutText(out, s.strYAxis, sizeof s.strYAxis);
  PutLe(out, s.Figure, 4);
  if (!pairs) PutText(out, s.strZAxis, sizeof s.strZAxis);
  PutRange(out, s.xRange);
  PutRange(out, s.yRange);
  if (!pairs) PutRange(out, s.zRange);
  return out;
}

namespace {
// A stored text field into its in-memory field, NUL forced at the end.
void Text(char* dst, const unsigned char* src, size_t size) {
  std::memcpy(dst, src, size);
  // A field filled to its last byte loses that byte.
  dst[size - 1] = '\0';
}

VALUERANGE Range(const unsigned char* p) { return VALUERANGE{DecodeExtended(p), DecodeExtended(p + 10)}; }
}  // namespace

size_t ReadSetHeader(const unsigned char* p, size_t avail, MEASUREDVALUESET& s) {
  // The pair flag at offset 254 decides the full size, so the common part must be present before
  // it can be read. With 400 bytes available, a pair set passes the second check and a triple set
  // fails it.
  if (avail < kPairFieldsSize) return 0;
  s.Id = static_cast<uint32_t>(GetLe(p, 4));
  Text(s.strLabel, p + 4, 33);
  s.CreateDate.day = p[37];
  s.CreateDate.month = p[38];
  s.CreateDate.year = static_cast<uint16_t>(GetLe(p + 39, 2));
  s.CreateDate.hour = p[41];
  s.CreateDate.minute = p[42];
  Text(s.strIconPath, p + 43, 128);
  // The same place as kCountOffset; both move if an earlier field changes size.
  s.Count = static_cast<uint32_t>(GetLe(p + 171, 4));
  Text(s.strFromWhere, p + 175, 33);
  Text(s.strDetailed, p + 208, 33);
  s.MeasuredPoint.Number = static_cast<uint32_t>(GetLe(p + 241, 4));
  s.MeasuredPoint.Detailed = static_cast<uint16_t>(GetLe(p + 245, 2));
  s.Ground.Number = static_cast<uint32_t>(GetLe(p + 247, 4));
  s.Ground.Detailed = static_cast<uint16_t>(GetLe(p + 251, 2));
  s.Type = p[253];
  s.bTupel = static_cast<uint16_t>(GetLe(p + 254, 2));
  Text(s.strXAxis, p + 256, 33);
  Text(s.strYAxis, p + 289, 33);
  s.Figure = static_cast<uint32_t>(GetLe(p + 322, 4));
  bool pairs = s.bTupel != 0;
  size_t size = HeaderSize(pairs);
  if (avail < size) return 0;
  if (!pairs) Text(s.strZAxis, p + kPairFieldsSize, 33);
  const unsigned char* r = p + RangesOffset(pairs);
  s.xRange = Range(r);
  s.yRange = Range(r + 20);
  if (!pairs) s.zRange = Range(r + 40);
  // The type is checked last, so a result of 0 can leave s partly or wholly filled. For pairs,
  // strZAxis and zRange keep their previous contents.
  return ComponentSize(s.Type) != 0 ? size : 0;
}
}  // namespace valfile
