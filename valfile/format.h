// The byte layout of measured-value files, shared by the writer and the reader: the
// identification block, the stored sizes of set headers and components, and 80-bit extended reals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/bytes.h"
#include "valfile/valfile.h"

namespace valfile {

// Identification text in the DOS code page ("ß" is 0xE1), stored NUL-terminated in a block of
// 100 bytes padded with blanks, followed by 0x1A and one byte 0.
extern const char kIdentification[];
constexpr size_t kIdentificationSize = 100;
constexpr size_t kSetCountOffset = 102;
constexpr size_t kFirstHeaderOffset = 106;

// Offsets inside a stored set header.
constexpr size_t kCountOffset = 171;
constexpr size_t kPairFieldsSize = 326;    // up to and including Figure
constexpr size_t kTripleFieldsSize = 359;  // with strZAxis
constexpr size_t kRangeSize = 20;          // min and max, extended each

// Stored size of a set header: 366 for pairs, 419 for triples.
constexpr size_t HeaderSize(bool pairs) { return pairs ? kPairFieldsSize + 2 * kRangeSize : kTripleFieldsSize + 3 * kRangeSize; }
// Offset of the ranges inside a stored header.
constexpr size_t RangesOffset(bool pairs) { return pairs ? kPairFieldsSize : kTripleFieldsSize; }

// Bytes of one component of a value type; 0 for a type the format does not support.
size_t ComponentSize(unsigned type);

// 80-bit extended real: 64-bit mantissa with explicit integer bit, 15-bit exponent, sign;
// little-endian, 10 bytes.
void EncodeExtended(long double v, unsigned char out[10]);
long double DecodeExtended(const unsigned char in[10]);

// A component converted to its stored form and back. Integer types truncate toward zero and keep
// the low-order bytes; NaN gives 0 and values beyond the 64-bit range are limited to it first.
void EncodeComponent(unsigned type, long double v, unsigned char* out);
long double DecodeComponent(unsigned type, const unsigned char* in);

// Little-endian fields.
using platform::GetLe;
using platform::PutLe;
// A text field of `size` bytes: the text up to its first NUL (at most size - 1 bytes), then
// zeros.
void PutText(std::string& out, const char* text, size_t size);

// A range as stored: min and max, extended each.
void PutRange(std::string& out, const VALUERANGE& r);
// A set header as stored (HeaderSize bytes): the fields up to Figure, strZAxis for triples, the
// ranges. Measured-value and diagram files hold the same bytes.
std::string SetHeaderBytes(const MEASUREDVALUESET& s);
// A stored set header from the `avail` bytes at p (texts get their NUL forced); the bytes it
// took, or 0 when it does not fit or its type has no encoding.
size_t ReadSetHeader(const unsigned char* p, size_t avail, MEASUREDVALUESET& s);

}  // namespace valfile
