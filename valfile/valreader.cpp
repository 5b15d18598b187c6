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

bool ReadRotatedValues(const std::string& bytes, size_t pos, const std::vector<ReadSet*>& sets, uint64_t& trailing) {
  if (pos > bytes.size()) return false;
  uint64_t need = 0;
  for (const ReadSet* s : sets)
    need += static_cast<uint64_t>(s->header.Count) * s->components() * ComponentSize(s->header.Type);
  uint64_t left = bytes.size() - pos;
  if (need > left) return false;
  trailing = left - need;
  Cursor c(bytes, pos);
  std::vector<uint32_t> remaining(sets.size());
  // The sets that still have tuples, in file order. A finished set leaves this list, so a pass
  // costs what it reads: thousands of empty sets beside one long one do not make every tuple of
  // the long one pass over all of them.
  std::vector<size_t> unfinished;
  for (size_t i = 0; i < sets.size(); ++i) {
    ReadSet& s = *sets[i];
    remaining[i] = s.header.Count;
    s.raw.reserve(static_cast<size_t>(s.header.Count) * s.components() * ComponentSize(s.header.Type));
    if (remaining[i]) unfinished.push_back(i);
  }
  // Tuples rotate over the sets; a set whose count is exhausted is passed over.
  while (!unfinished.empty()) {
    size_t kept = 0;
    for (size_t i : unfinished) {
      ReadSet& s = *sets[i];
      size_t n = s.components() * ComponentSize(s.header.Type);
      const unsigned char* p = c.take(n);
      if (!p) return false;
      s.raw.append(reinterpret_cast<const char*>(p), n);
      if (--remaining[i] != 0) unfinished[kept++] = i;
    }
    unfinished.resize(kept);
  }
  return true;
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
    for (ReadSet& s : out.sets) {
      size_t used = ReadSetHeader(reinterpret_cast<const unsigned char*>(bytes.data()) + c.pos(),
                                  bytes.size() - c.pos(), s.header);
      if (!used || !c.take(used)) return kInvalid;
    }
    std::vector<ReadSet*> sets;
    for (ReadSet& s : out.sets) sets.push_back(&s);
    if (!ReadRotatedValues(bytes, c.pos(), sets, out.trailingBytes)) return kInvalid;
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
