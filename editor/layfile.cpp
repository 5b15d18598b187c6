/*
 * Loads and stores a drawing as a signature, a directory of counts and absolute offsets, and six
 * sections of little-endian records. Links between records are kept in the file as 16-bit
 * identifiers, so loading has two stages: READLAYOUT or ReadLayoutFile builds the lists with
 * identifiers, then CREATECHAINLAYOUT turns these into pointers. The Parse and Put functions
 * mirror each other field by field and must be changed together. Results are 0 for success, -1 for
 * a file or format failure and -2 for lack of memory; a failed load frees the lists it had built.
 */
#include "editor/layfile.h"

#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "editor/datamod.h"
#include "editor/modelbmps.h"
#include "platform/bytes.h"
#include "resources/message_kinds.h"

// Written and compared as raw bytes over its full length, the closing zero included, so string
// functions that stop at a zero do not fit here.
const char kLayoutSignature[LAYOUT_SIGNATURE_LEN] = {'L', 'A', 'Y', 'O', 'U', 'T', ' ', 'E', 'D', 'I', 'T', 'O', 'R',
                                                      ' ', 'F', 'I', 'L', 'E', ' ', 0x0A, 0x1A, 'L', 'E', 'F', 0x00};

bool IsLayoutSignature(const void* bytes, size_t n) {
  // The length is tested first, so a buffer shorter than the signature is refused without being
  // read past its end.
  return n >= LAYOUT_SIGNATURE_LEN && std::memcmp(bytes, kLayoutSignature, LAYOUT_SIGNATURE_LEN) == 0;
}

namespace {

// ---- little-endian fields -------------------------------------------------------------------

using platform::LoadI16;
using platform::LoadU16;
using platform::LoadU32;
using platform::PutI16;
using platform::PutU16;
using platform::PutU8;

// Four signed 16-bit values at offsets 0, 2, 4 and 6, in the order in which PutPlace writes them:
// left, top, right, bottom.
Rect16 Place(const uint8_t* p) { return Rect16{LoadI16(p), LoadI16(p + 2), LoadI16(p + 4), LoadI16(p + 6)}; }

void PutPlace(std::string& out, const Rect16& r) {
  PutI16(out, r.left);
  PutI16(out, r.top);
  PutI16(out, r.right);
  PutI16(out, r.bottom);
}
template <size_t N>
void PutField(std::string& out, const char (&field)[N]) {
  // The width comes from the array type, so resizing such a field in the record also changes the
  // file format and the fixed offsets the parsers use.
  out.append(field, N);  // raw, bytes after the terminator included
}

// Sets the file error and yields the -1 that callers pass on, so LoadFailureMessage can later turn
// the error into a message number.
int Invalid() {
  platform::SetFileError(platform::SYSERR_INVALID_DATA);
  return -1;
}
// Returns -2 instead of -1, which lets LoadFailureMessage tell lack of memory from a bad file
// without looking at the file error.
int OutOfMemory() {
  platform::SetFileError(platform::SYSERR_NOT_ENOUGH_MEMORY);
  return -2;
}

// ---- reading --------------------------------------------------------------------------------

// Reads one section from the file's position onwards in large chunks, never past the end of the
// file, and hands out the bytes record by record.
class SectionReader {
 public:
  explicit SectionReader(platform::File& file) : file_(file) {}

  // Must succeed before take is called. The file size is fixed here, and remaining() counts down
  // from it as records are handed out.
  bool begin() {
    pos_ = file_.tell();
    end_ = file_.size();
    return pos_ >= 0 && end_ >= 0;
  }
  // Bytes left in the file behind the records handed out so far.
  int64_t remaining() const { return end_ - pos_; }

  // The next n bytes, or null with the file error set (13 when the file ends early).
  const uint8_t* take(size_t n) {
    // Checked before the buffer is touched, so a length taken from a damaged file cannot make it
    // grow beyond what the file holds.
    if (static_cast<int64_t>(n) > remaining()) {
      Invalid();
      return nullptr;
    }
    if (buf_.size() - at_ < n && !refill(n)) return nullptr;
    // The pointer leads into the buffer and holds until the next take, which may move or
    // reallocate the bytes. Parsers therefore copy their fields out before asking for more.
    const uint8_t* p = buf_.data() + at_;
    at_ += n;
    pos_ += static_cast<int64_t>(n);
    return p;
  }

  // Leaves the file positioned directly behind the records handed out.
  bool finish() { return file_.seek(static_cast<uint64_t>(pos_)); }

 private:
  static constexpr size_t kChunk = 64 * 1024;

  // Moves the unread tail to the front and fills up behind it, so a record that straddles two
  // chunks ends up contiguous. With 100 bytes left and 300 needed, the missing 200 are raised to a
  // chunk of 65536, or cut to 5000 if the file has no more than that.
  bool refill(size_t need) {
    size_t have = buf_.size() - at_;
    if (at_ != 0 && have != 0) std::memmove(buf_.data(), buf_.data() + at_, have);
    buf_.resize(have);
    at_ = 0;
    // What is still unread in the file starts behind the buffered bytes.
    int64_t unread = remaining() - static_cast<int64_t>(have);
    size_t want = need - have;
    if (want < kChunk) want = kChunk;
    if (static_cast<int64_t>(want) > unread) want = static_cast<size_t>(unread);
    buf_.resize(have + want);
    long r = file_.read(buf_.data() + have, want);
    if (r < 0) return false;
    // A short read is accepted as long as the buffer now covers the request; the size is cut back
    // so that bytes which were not read are not handed out.
    buf_.resize(have + static_cast<size_t>(r));
    if (buf_.size() < need) {
      Invalid();  // the file shrank under us
      return false;
    }
    return true;
  }

  platform::File& file_;
  int64_t pos_ = 0;
  int64_t end_ = 0;
  std::vector<uint8_t> buf_;
  size_t at_ = 0;
};

template <class T>
void FreeChain(T*& first) {
  for (T* r = first; r;) {
    // The successor is fetched before the delete, since the record cannot be read afterwards.
    T* next = r->hNext;
    delete r;
    r = next;
  }
  first = nullptr;
}

// Reads `count` records with `parse` into a new list. The count is checked against the rest of
// the file before anything is allocated.
template <class T, class Parse>
int ReadList(platform::File& file, uint16_t count, T*& first, T*& last, size_t minRecordLen, Parse parse) {
  // Both ends are cleared at once, so a failure further down leaves an empty list and not the
  // caller's old pointers.
  first = last = nullptr;
  if (count == 0) return 0;
  try {
    SectionReader in(file);
    if (!in.begin()) return -1;
    // The product is formed in 64 bits. It is a lower bound, because pin tables and texts add to
    // the minimum length; parse checks those itself.
    if (static_cast<int64_t>(count) * static_cast<int64_t>(minRecordLen) > in.remaining()) return Invalid();
    for (uint32_t i = 0; i < count; ++i) {
      // Until it is appended, the record belongs to the unique_ptr: a failed parse or an exception
      // frees it, and FreeChain takes care of the records already in the list.
      auto rec = std::make_unique<T>();
      if (!parse(in, *rec)) {
        FreeChain(first);
        last = nullptr;
        return -1;
      }
      AppendRecord(first, last, rec.release());
    }
    if (!in.finish()) {
      FreeChain(first);
      last = nullptr;
      return -1;
    }
    return 0;
  } catch (const std::bad_alloc&) {
    FreeChain(first);
    last = nullptr;
    return OutOfMemory();
  }
}

// Reads the table behind the fixed part of a block or macro. The whole table is checked against
// the rest of the file before the vector grows; the pins stay null until LinkPins resolves
// storedPin.
bool ParsePinInfos(SectionReader& in, uint8_t count, std::vector<PinInfo>& pins) {
  if (static_cast<int64_t>(count) * static_cast<int64_t>(PININFO_RECORD_LEN) > in.remaining()) {
    Invalid();
    return false;
  }
  pins.resize(count);
  for (PinInfo& pi : pins) {
    const uint8_t* p = in.take(PININFO_RECORD_LEN);
    if (!p) return false;
    pi.PinNr = p[0];
    std::memcpy(pi.PinText, p + 1, PINTEXT_LEN);
    pi.storedPin = LoadU16(p + 12);
    pi.hPin = nullptr;
  }
  return true;
}

bool ParsePin(SectionReader& in, PinStruct& rec) {
  const uint8_t* p = in.take(PIN_RECORD_LEN);
  if (!p) return false;
  rec.info.ID = LoadU16(p);
  rec.info.place = Place(p + 2);
  // Three fields share one byte: type in bits 0 to 2, side in bits 3 and 4, owner kind in bits 5
  // to 7. The byte 0x71 gives type 1, side 2 and kind 3.
  uint8_t bits = p[10];
  rec.info.PinType = bits & 0x07;
  rec.info.PinSide = (bits >> 3) & 0x03;
  rec.info.PinToObject = (bits >> 5) & 0x07;
  // Three bits can hold values up to 7, so types above PIN_NODE are refused here. An unknown owner
  // kind passes and fails later in LinkLayout if the pin is an input or output.
  if (rec.info.PinType > PIN_NODE) {
    Invalid();
    return false;
  }
  // Kept in file order: a and b are the in and out links, whose meaning depends on the pin type, c
  // and d the second and third outgoing line.
  rec.stored = StoredRefs{LoadU16(p + 11), LoadU16(p + 13), LoadU16(p + 15), LoadU16(p + 17)};
  return true;
}

bool ParseModel(SectionReader& in, ModelStruct& rec) {
  const uint8_t* p = in.take(MODEL_RECORD_LEN);
  if (!p) return false;
  rec.info.ID = LoadU16(p);
  rec.info.place = Place(p + 2);
  std::memcpy(rec.info.ModelName, p + 10, MODELNAME_LEN);
  std::memcpy(rec.info.ModelText, p + 19, MODELTEXT_LEN);
  rec.info.PinCount = p[40];
  // The count is one byte and may exceed what a block can have, so it is bounded before the table
  // is read.
  if (rec.info.PinCount > MAX_MODEL_PINS) {
    Invalid();
    return false;
  }
  return ParsePinInfos(in, rec.info.PinCount, rec.hModelPins);
}

bool ParseMakro(SectionReader& in, MakroStruct& rec) {
  const uint8_t* p = in.take(MAKRO_RECORD_LEN);
  if (!p) return false;
  rec.info.ID = LoadU16(p);
  rec.info.place = Place(p + 2);
  std::memcpy(rec.info.MakroName, p + 10, MAKRONAME_LEN);
  std::memcpy(rec.info.MakroFileDir, p + 19, MAKROFILEDIR_LEN);
  // The last field read through p: the table's take calls may refill the buffer and make the
  // pointer stale.
  rec.info.PinCount = p[85];
  if (rec.info.PinCount > MAX_MAKRO_PINS) {
    Invalid();
    return false;
  }
  return ParsePinInfos(in, rec.info.PinCount, rec.hMakroPins);
}

bool ParseMakroIOSym(SectionReader& in, MakroIOSymStruct& rec) {
  const uint8_t* p = in.take(MAKROIOSYM_RECORD_LEN);
  if (!p) return false;
  rec.info.ID = LoadU16(p);
  rec.info.place = Place(p + 2);
  rec.info.SymbolType = p[10];
  rec.info.SymbolNr = p[11];
  // Stays an identifier until LinkLayout looks it up; a symbol whose pin cannot be found makes the
  // whole drawing invalid.
  rec.storedPin = LoadU16(p + 12);
  return true;
}

bool ParseLine(SectionReader& in, LineStruct& rec) {
  const uint8_t* p = in.take(LINE_RECORD_LEN);
  if (!p) return false;
  rec.info.ID = LoadU16(p);
  rec.info.place = Place(p + 2);
  // A line has just two ends, start pin in a and end pin in b; the unused c and d are zero, which
  // stands for no record.
  rec.stored = StoredRefs{LoadU16(p + 10), LoadU16(p + 12), 0, 0};
  rec.info.direction = p[14];
  return true;
}

bool ParseText(SectionReader& in, TextStruct& rec) {
  const uint8_t* p = in.take(TEXT_RECORD_LEN);
  if (!p) return false;
  rec.info.place = Place(p);
  rec.info.TextLen = LoadU16(p + 8);
  rec.info.TextOffX = LoadI16(p + 10);
  rec.info.TextOffY = LoadI16(p + 12);
  // The stored text has one byte more than TextLen. The sum is formed in size_t, so a length of
  // 65535 gives 65536 and does not wrap to 0.
  size_t stored = static_cast<size_t>(rec.info.TextLen) + 1;
  if (static_cast<int64_t>(stored) > in.remaining()) {  // before the buffer is allocated
    Invalid();
    return false;
  }
  const uint8_t* text = in.take(stored);
  if (!text) return false;
  // The extra byte is kept, so hText holds TextLen + 1 characters, the amount PutText writes back.
  rec.hText.assign(reinterpret_cast<const char*>(text), stored);
  return true;
}

// Expects the file directly behind the signature. The directory is handed out as soon as it is
// valid, even if a section fails later. The first failing section stops the reading, and the lists
// read so far are freed.
int ReadLayoutBody(platform::File& file, Layout& layout, LayoutDirectory* dirOut) {
  SETLAYOUTSTRUCTEMPTY(layout);
  LayoutDirectory dir;
  if (ReadLayoutDirectory(file, dir) != 0) return -1;
  if (dirOut) *dirOut = dir;
  auto section = [&](int s, auto&& read) -> int {
    // Sections are found by their offsets and not by following one another, so gaps or a different
    // order in the file do no harm.
    if (!file.seek(dir.section[s].offset)) return -1;
    return read(dir.section[s].count);
  };
  int rc = section(SECTION_PINS, [&](uint16_t n) { return READPINSTRUCTLIST(file, n, layout.hPinFirst, layout.hPinLast); });
  if (rc == 0)
    rc = section(SECTION_MODELS,
                 [&](uint16_t n) { return READMODELSTRUCTLIST(file, n, layout.hModelFirst, layout.hModelLast); });
  if (rc == 0)
    rc = section(SECTION_MAKROS,
                 [&](uint16_t n) { return READMAKROSTRUCTLIST(file, n, layout.hMakroFirst, layout.hMakroLast); });
  if (rc == 0)
    rc = section(SECTION_MAKROIOSYMS, [&](uint16_t n) {
      return READMAKROIOSYMSTRUCTLIST(file, n, layout.hMakroIOSymFirst, layout.hMakroIOSymLast);
    });
  if (rc == 0)
    rc = section(SECTION_LINES,
                 [&](uint16_t n) { return READLINESTRUCTLIST(file, n, layout.hLineFirst, layout.hLineLast); });
  if (rc == 0)
    rc = section(SECTION_TEXTS,
                 [&](uint16_t n) { return READTEXTSTRUCTLIST(file, n, layout.hTextFirst, layout.hTextLast); });
  if (rc != 0) FREELAYOUT(layout);
  return rc;
}

// ---- writing --------------------------------------------------------------------------------

// The owner of a pin as identifier; kinds other than block, macro and symbol name nothing.
uint16_t OwnerId(const PinStruct* p, const void* owner) {
  // The kind is checked before GETOBJECTID is asked, so a pin with another kind is stored with
  // identifier 0.
  uint8_t kind = p->info.PinToObject;
  if (kind != KIND_MODEL && kind != KIND_MAKRO && kind != KIND_MAKROIOSYM) return 0;
  return GETOBJECTID(kind, owner);
}

void PutPin(std::string& out, const PinStruct* p) {
  const PinData& d = p->info;
  PutU16(out, d.ID);
  PutPlace(out, d.place);
  // Each field is masked to its width, so an oversized value cannot spill into its neighbour: type
  // 1, side 2 and kind 3 give 1 + 16 + 96 = 0x71.
  PutU8(out, static_cast<uint8_t>((d.PinType & 0x07) | ((d.PinSide & 0x03) << 3) | ((d.PinToObject & 0x07) << 5)));
  uint16_t in, outId;
  // The type decides what the two links point to: an input pin comes from a line and leads to its
  // owner, an output pin the reverse, and a node has lines on both sides. LinkLayout reads them
  // back by the same rule.
  switch (d.PinType) {
    case PIN_INPUT:
      in = GETOBJECTID(KIND_LINE, d.hIn);
      outId = OwnerId(p, d.hOut);
      break;
    case PIN_OUTPUT:
      in = OwnerId(p, d.hIn);
      outId = GETOBJECTID(KIND_LINE, d.hOut);
      break;
    default:
      in = GETOBJECTID(KIND_LINE, d.hIn);
      outId = GETOBJECTID(KIND_LINE, d.hOut);
      break;
  }
  PutU16(out, in);
  PutU16(out, outId);
  PutU16(out, GETOBJECTID(KIND_LINE, d.hLineOut2));
  PutU16(out, GETOBJECTID(KIND_LINE, d.hLineOut3));
}

// The pin table is what the record owns, so its length is the stored PinCount.
bool PutPinInfos(std::string& out, const std::vector<PinInfo>& pins) {
  // The count has one byte in the file; a longer table is refused, as a truncated count would
  // misplace the records that follow.
  if (pins.size() > 0xFF) return false;
  PutU8(out, static_cast<uint8_t>(pins.size()));
  for (const PinInfo& pi : pins) {
    PutU8(out, pi.PinNr);
    PutField(out, pi.PinText);
    PutU16(out, GETOBJECTID(KIND_PIN, pi.hPin));
  }
  return true;
}

bool PutModel(std::string& out, const ModelStruct* m) {
  PutU16(out, m->info.ID);
  PutPlace(out, m->info.place);
  PutField(out, m->info.ModelName);
  PutField(out, m->info.ModelText);
  // The count byte and table end the record, matching p[40] and ParsePinInfos on the reading side.
  return PutPinInfos(out, m->hModelPins);
}

bool PutMakro(std::string& out, const MakroStruct* m) {
  PutU16(out, m->info.ID);
  PutPlace(out, m->info.place);
  PutField(out, m->info.MakroName);
  PutField(out, m->info.MakroFileDir);
  return PutPinInfos(out, m->hMakroPins);
}

void PutMakroIOSym(std::string& out, const MakroIOSymStruct* s) {
  PutU16(out, s->info.ID);
  PutPlace(out, s->info.place);
  PutU8(out, s->info.SymbolType);
  PutU8(out, s->info.SymbolNr);
  PutU16(out, GETOBJECTID(KIND_PIN, s->info.hPin));
}

void PutLine(std::string& out, const LineStruct* l) {
  PutU16(out, l->info.ID);
  PutPlace(out, l->info.place);
  PutU16(out, GETOBJECTID(KIND_PIN, l->info.hStartPin));
  PutU16(out, GETOBJECTID(KIND_PIN, l->info.hEndPin));
  PutU8(out, l->info.direction);
}

// A text always occupies TextLen + 1 bytes: the buffer as stored, filled with zeros if it is
// shorter than its length says.
void PutText(std::string& out, const TextStruct* t) {
  PutPlace(out, t->info.place);
  PutU16(out, t->info.TextLen);
  PutI16(out, t->info.TextOffX);
  PutI16(out, t->info.TextOffY);
  size_t stored = static_cast<size_t>(t->info.TextLen) + 1;
  // For TextLen 5 the record has 6 bytes: a buffer of 3 is followed by three zeros, one of 10 is
  // cut after 6. Readers can thus rely on the length alone.
  size_t have = t->hText.size() < stored ? t->hText.size() : stored;
  out.append(t->hText.data(), have);
  out.append(stored - have, '\0');
}

// Appends one section and notes its count and absolute offset in the directory.
template <class T, class Put>
bool PutSection(std::string& out, uint64_t base, int section, const T* first, Put put) {
  // Offsets count from the start of the file, so the position where the directory begins is added
  // to the bytes collected so far. An empty section still gets a valid offset, with count 0.
  uint64_t offset = base + out.size();
  if (offset > 0xFFFFFFFFu) return false;
  uint32_t count = 0;
  for (const T* r = first; r; r = r->hNext) {
    if (++count > 0xFFFF) return false;
    if (!put(out, r)) return false;
  }
  // An entry has 6 bytes, a 16-bit count and a 32-bit offset: section 2 has its count at byte 12
  // and its offset at byte 14 of the directory.
  size_t entry = static_cast<size_t>(section) * 6;
  platform::StoreU16(out, entry, static_cast<uint16_t>(count));
  platform::StoreU32(out, entry + 2, static_cast<uint32_t>(offset));
  return true;
}

// Gives Put functions that cannot fail the bool result PutSection expects.
template <class F>
auto Always(F f) {
  return [f](std::string& out, const auto* r) {
    f(out, r);
    return true;
  };
}

}  // namespace

// ---- signature and directory ----------------------------------------------------------------

int WriteSignature(platform::File& file) { return file.write(kLayoutSignature, LAYOUT_SIGNATURE_LEN) ? 0 : -1; }

// On success the file stands directly behind the signature, where ReadLayoutDirectory expects to
// start.
int CheckSignature(platform::File& file) {
  uint8_t head[LAYOUT_SIGNATURE_LEN];
  if (!file.readExact(head, sizeof head)) return -1;
  return IsLayoutSignature(head, sizeof head) ? 0 : Invalid();
}

int ReadLayoutDirectory(platform::File& file, LayoutDirectory& dir) {
  // Indexed by section number, so the order must follow the SECTION_ constants. A text needs one
  // byte more than its fixed part, as even an empty one stores its closing byte.
  static const size_t kMinRecordLen[SECTION_COUNT] = {PIN_RECORD_LEN,        MODEL_RECORD_LEN, MAKRO_RECORD_LEN,
                                                      MAKROIOSYM_RECORD_LEN, LINE_RECORD_LEN,  TEXT_RECORD_LEN + 1};
  dir = LayoutDirectory{};
  uint8_t raw[LAYOUT_DIRECTORY_LEN];
  if (!file.readExact(raw, sizeof raw)) return -1;
  int64_t size = file.size();
  if (size < 0) return -1;
  LayoutDirectory d;
  for (int s = 0; s < SECTION_COUNT; ++s) {
    d.section[s].count = LoadU16(raw + 6 * s);
    d.section[s].offset = LoadU32(raw + 6 * s + 2);
    int64_t offset = d.section[s].offset;
    if (offset > size) return Invalid();
    // Catches impossible counts before a list is built. With 100 bytes behind the offset and a
    // minimum of 15, six records (90) pass and seven (105) are refused.
    if (static_cast<int64_t>(d.section[s].count) * static_cast<int64_t>(kMinRecordLen[s]) > size - offset)
      return Invalid();
  }
  // Handed over after the last entry has passed, so on failure the caller sees the empty directory
  // set at the start.
  dir = d;
  return 0;
}

// ---- whole drawings -------------------------------------------------------------------------

int WRITELAYOUT(platform::File& file, const Layout& layout) {
  int64_t start = file.tell();
  if (start < 0) return -1;
  try {
    // Space for the directory is reserved first and filled in by PutSection once counts and
    // offsets are known.
    std::string out(LAYOUT_DIRECTORY_LEN, '\0');
    uint64_t base = static_cast<uint64_t>(start);
    // The drawing is built in memory and written in one go, so one that does not fit the format
    // fails before a byte reaches the file.
    bool ok = PutSection(out, base, SECTION_PINS, layout.hPinFirst, Always(PutPin)) &&
              PutSection(out, base, SECTION_MODELS, layout.hModelFirst, PutModel) &&
              PutSection(out, base, SECTION_MAKROS, layout.hMakroFirst, PutMakro) &&
              PutSection(out, base, SECTION_MAKROIOSYMS, layout.hMakroIOSymFirst, Always(PutMakroIOSym)) &&
              PutSection(out, base, SECTION_LINES, layout.hLineFirst, Always(PutLine)) &&
              PutSection(out, base, SECTION_TEXTS, layout.hTextFirst, Always(PutText));
    // A drawing that does not fit the format's counts and offsets cannot be stored.
    if (!ok) return Invalid();
    return file.write(out.data(), out.size()) ? 0 : -1;
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  }
}

// The lists come back with identifiers in place of links; CREATECHAINLAYOUT has to follow before
// the pointers between records are used.
int READLAYOUT(platform::File& file, Layout& layout) { return ReadLayoutBody(file, layout, nullptr); }

int READPINSTRUCTLIST(platform::File& file, uint16_t count, PinStruct*& first, PinStruct*& last) {
  return ReadList(file, count, first, last, PIN_RECORD_LEN, ParsePin);
}
int READMODELSTRUCTLIST(platform::File& file, uint16_t count, ModelStruct*& first, ModelStruct*& last) {
  return ReadList(file, count, first, last, MODEL_RECORD_LEN, ParseModel);
}
int READMAKROSTRUCTLIST(platform::File& file, uint16_t count, MakroStruct*& first, MakroStruct*& last) {
  return ReadList(file, count, first, last, MAKRO_RECORD_LEN, ParseMakro);
}
int READMAKROIOSYMSTRUCTLIST(platform::File& file, uint16_t count, MakroIOSymStruct*& first,
                             MakroIOSymStruct*& last) {
  return ReadList(file, count, first, last, MAKROIOSYM_RECORD_LEN, ParseMakroIOSym);
}
int READLINESTRUCTLIST(platform::File& file, uint16_t count, LineStruct*& first, LineStruct*& last) {
  return ReadList(file, count, first, last, LINE_RECORD_LEN, ParseLine);
}
int READTEXTSTRUCTLIST(platform::File& file, uint16_t count, TextStruct*& first, TextStruct*& last) {
  // The extra byte is the one stored behind each text, the same minimum ReadLayoutDirectory uses.
  return ReadList(file, count, first, last, TEXT_RECORD_LEN + 1, ParseText);
}

// These functions reset the head alone. A caller that also keeps a tail pointer has to clear it,
// or it goes on naming a freed record.
void FREEPINSTRUCTLIST(PinStruct*& first) { FreeChain(first); }
void FREEMODELSTRUCTLIST(ModelStruct*& first) { FreeChain(first); }
void FREEMAKROSTRUCTLIST(MakroStruct*& first) { FreeChain(first); }
void FREEMAKROIOSYMSTRUCTLIST(MakroIOSymStruct*& first) { FreeChain(first); }
void FREELINESTRUCTLIST(LineStruct*& first) { FreeChain(first); }
void FREETEXTSTRUCTLIST(TextStruct*& first) { FreeChain(first); }

// ---- resolving identifiers ------------------------------------------------------------------

namespace {

// Identifier -> first record of one list that carries it. Later records with the same
// identifier never replace the first, as a walk from the list's start would find the first.
template <class T>
class IdIndex {
 public:
  // Counting first lets the map reserve its room and avoid rehashing. Records with identifier 0
  // are left out, since 0 means no link.
  explicit IdIndex(T* first) {
    size_t n = 0;
    for (T* r = first; r; r = r->hNext) ++n;
    map_.reserve(n);
    for (T* r = first; r; r = r->hNext)
      if (r->info.ID != 0) map_.emplace(r->info.ID, r);
  }
  T* find(uint16_t id) const {
    if (id == 0) return nullptr;
    auto it = map_.find(id);
    return it == map_.end() ? nullptr : it->second;
  }

 private:
  std::unordered_map<uint16_t, T*> map_;
};

// Built once per drawing, so each link costs a hash lookup and not a walk through a list. The
// indexes point into the lists and are valid while the records live.
struct Indexes {
  explicit Indexes(const Layout& l)
      : pins(l.hPinFirst), models(l.hModelFirst), makros(l.hMakroFirst), symbols(l.hMakroIOSymFirst),
        lines(l.hLineFirst) {}
  IdIndex<PinStruct> pins;
  IdIndex<ModelStruct> models;
  IdIndex<MakroStruct> makros;
  IdIndex<MakroIOSymStruct> symbols;
  IdIndex<LineStruct> lines;

  // Returns null for an unknown kind as well as for an unknown identifier, so LinkLayout treats
  // both as a missing owner.
  void* owner(uint8_t kind, uint16_t id) const {
    switch (kind) {
      case KIND_MODEL: return models.find(id);
      case KIND_MAKRO: return makros.find(id);
      case KIND_MAKROIOSYM: return symbols.find(id);
      default: return nullptr;
    }
  }
};

bool LinkPins(const Indexes& ix, std::vector<PinInfo>& pins) {
  for (PinInfo& pi : pins) {
    pi.hPin = ix.pins.find(pi.storedPin);
    // A table entry without its pin makes the drawing invalid, which includes a stored identifier
    // of 0.
    if (!pi.hPin) return false;
  }
  return true;
}

bool LinkLayout(Layout& layout) {
  Indexes ix(layout);
  for (PinStruct* p = layout.hPinFirst; p; p = p->hNext) {
    PinData& d = p->info;
    // Missing lines are allowed and become null, for an unconnected pin is normal; a missing owner
    // of an input or output pin is an error.
    d.hLineOut2 = ix.lines.find(p->stored.c);
    d.hLineOut3 = ix.lines.find(p->stored.d);
    switch (d.PinType) {
      case PIN_INPUT:
        d.hIn = ix.lines.find(p->stored.a);
        d.hOut = ix.owner(d.PinToObject, p->stored.b);
        if (!d.hOut) return false;
        break;
      case PIN_OUTPUT:
        d.hIn = ix.owner(d.PinToObject, p->stored.a);
        d.hOut = ix.lines.find(p->stored.b);
        if (!d.hIn) return false;
        break;
      case PIN_NODE:
        d.hIn = ix.lines.find(p->stored.a);
        d.hOut = ix.lines.find(p->stored.b);
        break;
      default:
        break;
    }
  }
  for (ModelStruct* m = layout.hModelFirst; m; m = m->hNext)
    if (!LinkPins(ix, m->hModelPins)) return false;
  for (MakroStruct* m = layout.hMakroFirst; m; m = m->hNext)
    if (!LinkPins(ix, m->hMakroPins)) return false;
  for (MakroIOSymStruct* s = layout.hMakroIOSymFirst; s; s = s->hNext) {
    s->info.hPin = ix.pins.find(s->storedPin);
    if (!s->info.hPin) return false;
  }
  for (LineStruct* l = layout.hLineFirst; l; l = l->hNext) {
    l->info.hStartPin = ix.pins.find(l->stored.a);
    l->info.hEndPin = ix.pins.find(l->stored.b);
    // Unlike a pin, which can do without a line, a line needs both of its ends.
    if (!l->info.hStartPin || !l->info.hEndPin) return false;
  }
  return true;
}

void DropLayout(Layout& layout) {
  // Comes before FREELAYOUT, as it needs the block list that is freed there.
  FREEMODELBMPS(layout.hModelFirst);
  FREELAYOUT(layout);
}

}  // namespace

int CREATECHAINLAYOUT(Layout& layout) {
  try {
    if (LinkLayout(layout)) return 0;
    // After a failure part of the links are set and part are not, so the whole drawing is dropped.
    // The caller must not use records from it afterwards.
    DropLayout(layout);
    return Invalid();
  } catch (const std::bad_alloc&) {
    DropLayout(layout);
    return OutOfMemory();
  }
}

int ReadLayoutFile(const std::string& path, Layout& layout, LayoutDirectory* dir) {
  // Done before the file is opened, so a missing file or a wrong signature also leaves an emptied
  // layout behind.
  SETLAYOUTSTRUCTEMPTY(layout);
  platform::File file = platform::File::Open(path);
  if (!file) return -1;
  if (CheckSignature(file) != 0) return -1;
  return ReadLayoutBody(file, layout, dir);
}

uint16_t LoadFailureMessage(int rc) {
  if (rc == -2) return MSG_NO_MEMORY_FOR_FILE;
  // The file error itself serves as the message number. Values that do not fit, such as 0 or
  // 70000, are replaced by SYSERR_INVALID_DATA. Call this before another file operation can change
  // the error.
  int err = platform::FileError();
  return static_cast<uint16_t>(err > 0 && err <= 0xFFFF ? err : platform::SYSERR_INVALID_DATA);
}
