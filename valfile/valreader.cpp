#include "valfile/valreader.h"

#include <cstring>
#include <new>

#include "platform/files.h"
#include "valfile/format.h"

namespace valfile {

namespace {
constexpr int kInvalid = 13;

class Cursor {
 public:
  Cursor(const std::string& b, size_t pos) : b_(b), pos_(pos) {}
  const unsigned char* take(size_t n) {
    if (b_.size() - pos_ < n) return nullptr;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(b_.data()) + pos_;
    pos_ += n;
    return p;
  }
  size_t pos() const { return pos_; }

 private:
  const std::string& b_;
  size_t pos_;
};

// A stored text field into its in-memory field, NUL forced at the end.
void Text(char* dst, const unsigned char* src, size_t size) {
  std::memcpy(dst, src, size);
  dst[size - 1] = '\0';
}

VALUERANGE Range(const unsigned char* p) { return VALUERANGE{DecodeExtended(p), DecodeExtended(p + 10)}; }

// One stored header; false when the file ends inside it or its type is unknown.
bool ReadHeader(Cursor& c, MEASUREDVALUESET& s) {
  const unsigned char* p = c.take(kPairFieldsSize);
  if (!p) return false;
  s.Id = static_cast<uint32_t>(GetLe(p, 4));
  Text(s.strLabel, p + 4, 33);
  s.CreateDate.day = p[37];
  s.CreateDate.month = p[38];
  s.CreateDate.year = static_cast<uint16_t>(GetLe(p + 39, 2));
  s.CreateDate.hour = p[41];
  s.CreateDate.minute = p[42];
  Text(s.strIconPath, p + 43, 128);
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
  if (!pairs) {
    const unsigned char* z = c.take(33);
    if (!z) return false;
    Text(s.strZAxis, z, 33);
  }
  const unsigned char* r = c.take(pairs ? 2 * kRangeSize : 3 * kRangeSize);
  if (!r) return false;
  s.xRange = Range(r);
  s.yRange = Range(r + 20);
  if (!pairs) s.zRange = Range(r + 40);
  return ComponentSize(s.Type) != 0;
}
}  // namespace

long double ReadSet::value(uint32_t k, unsigned c) const {
  size_t size = ComponentSize(header.Type);
  size_t at = (static_cast<size_t>(k) * components() + c) * size;
  if (c >= components() || at + size > raw.size()) return 0;
  return DecodeComponent(header.Type, reinterpret_cast<const unsigned char*>(raw.data()) + at);
}

bool HasIdentification(const std::string& head) {
  size_t n = std::strlen(kIdentification);
  return head.size() > n && head.compare(0, n, kIdentification) == 0 && head[n] == '\0';
}

namespace {
int Parse(const std::string& bytes, MeasuredValueFile& out) {
  if (bytes.size() < kFirstHeaderOffset || !HasIdentification(bytes)) return kInvalid;
  uint64_t count = GetLe(reinterpret_cast<const unsigned char*>(bytes.data()) + kSetCountOffset, 4);
  // Every set needs at least a header of pairs: a count the file cannot hold is refused before
  // anything is made for it.
  if (count > (bytes.size() - kFirstHeaderOffset) / HeaderSize(true)) return kInvalid;
  try {
    out.sets.resize(count);
    Cursor c(bytes, kFirstHeaderOffset);
    uint64_t need = 0;
    for (ReadSet& s : out.sets) {
      if (!ReadHeader(c, s.header)) return kInvalid;
      need += static_cast<uint64_t>(s.header.Count) * s.components() * ComponentSize(s.header.Type);
    }
    uint64_t left = bytes.size() - c.pos();
    if (need > left) return kInvalid;
    out.trailingBytes = left - need;
    std::vector<uint32_t> remaining(count);
    size_t unfinished = 0;
    for (size_t i = 0; i < count; ++i) {
      ReadSet& s = out.sets[i];
      remaining[i] = s.header.Count;
      s.raw.reserve(static_cast<size_t>(s.header.Count) * s.components() * ComponentSize(s.header.Type));
      if (remaining[i]) ++unfinished;
    }
    // Tuples rotate over the sets; a set whose count is exhausted is passed over.
    while (unfinished) {
      for (size_t i = 0; i < count; ++i) {
        if (!remaining[i]) continue;
        ReadSet& s = out.sets[i];
        size_t n = s.components() * ComponentSize(s.header.Type);
        const unsigned char* p = c.take(n);
        if (!p) return kInvalid;
        s.raw.append(reinterpret_cast<const char*>(p), n);
        if (--remaining[i] == 0) --unfinished;
      }
    }
  } catch (const std::bad_alloc&) {
    return platform::SYSERR_NOT_ENOUGH_MEMORY;
  }
  return 0;
}
}  // namespace

int ParseMeasuredValueFile(const std::string& bytes, MeasuredValueFile& out) {
  out = MeasuredValueFile{};
  int rc = Parse(bytes, out);
  if (rc) out = MeasuredValueFile{};
  return rc;
}

int ReadMeasuredValueFile(const std::string& path, MeasuredValueFile& out) {
  std::optional<std::string> bytes = platform::ReadWholeFile(path);
  if (!bytes) {
    int err = platform::FileError();
    return err ? err : kInvalid;
  }
  return ParseMeasuredValueFile(*bytes, out);
}

}  // namespace valfile
