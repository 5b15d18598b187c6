/*
 * Turns parameter tables into the bytes of a parameter set file and back, and builds the default
 * table of a drawing from its live blocks and macros. Reading goes through OPENFILEREADING and
 * DecodeParFile, writing through EncodeParFile and WriteParBytes. A macro entry finds its head by
 * index (ParTabNr into heads, where slot 0 is the document's own), so entries may be sorted freely
 * but heads must keep their places. DecodeParFile and BuildDefParTable fill a local table and hand
 * it over only on success, which leaves the caller an empty table after a failure. Block defaults
 * pass through the one shared form record, so each form must be sought, read and taken before the
 * next.
 */
#include "params/parfile.h"

#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "messages/errorproc.h"
#include "params/formfile.h"
#include "platform/files.h"
#include "platform/bytes.h"
#include "editor/live.h"

namespace {

using platform::ByteReader;

const unsigned kBoxStyle = platform::BOX_OK | platform::BOX_ICONEXCLAMATION;

// Each refusal in DecodeParFile returns through here, so -1 and the file error are set together.
int Invalid() {
  platform::SetFileError(platform::SYSERR_INVALID_DATA);
  return -1;
}

std::string_view FieldAt(const std::vector<char>& fields, size_t width, size_t i) {
  // Field i needs (i + 1) * width bytes: with width 17, field 2 needs 51. An index beyond the
  // array gives an empty text, and the scan below stops at the width even when no NUL is found.
  if ((i + 1) * width > fields.size()) return {};
  const char* f = fields.data() + i * width;
  size_t n = 0;
  while (n < width && f[n] != '\0') ++n;
  return std::string_view(f, n);
}

// Every field of `count` fields of `width` bytes holds its NUL.
bool FieldsTerminated(const std::vector<char>& fields, size_t width) {
  for (size_t off = 0; off + width <= fields.size(); off += width)
    if (!platform::HasNul(fields.data() + off, width)) return false;
  return true;
}

// An array of `count` text fields of `width` bytes; fields the array lacks are zeros.
void PutTexts(std::string& out, const std::vector<char>& fields, size_t count, size_t width) {
  for (size_t i = 0; i < count; ++i) {
    // The reader finds what follows from the counts alone, so a short array must still fill its
    // full space. With 34 bytes of width 17, field 1 is copied and field 2 becomes 17 zeros.
    if ((i + 1) * width <= fields.size()) platform::PutText(out, fields.data() + i * width, width);
    else out.append(width, '\0');
  }
}

void PutTabHead(std::string& out, const ParTabHead& h) {
  platform::PutU16(out, h.All);
  platform::PutU16(out, h.kcnt);
  platform::PutI32(out, h.kid);
  platform::PutText(out, h.tabext, BLM_TABEXT_SIZE);
  platform::PutText(out, h.tabname, BLM_TABNAME_SIZE);
}

// Takes the fields in the order PutTabHead writes them, so the two must change together. The chain
// stops at the first short read, and the NUL tests come last because they look at texts already
// read.
bool ReadTabHead(ByteReader& r, ParTabHead& h) {
  return r.u16(h.All) && r.u16(h.kcnt) && r.i32(h.kid) && r.bytes(h.tabext, BLM_TABEXT_SIZE) &&
         r.bytes(h.tabname, BLM_TABNAME_SIZE) && platform::HasNul(h.tabext, BLM_TABEXT_SIZE) &&
         platform::HasNul(h.tabname, BLM_TABNAME_SIZE);
}

bool ReadFields(ByteReader& r, std::vector<char>& fields, size_t count, size_t width) {
  fields.assign(count * width, '\0');
  // With count 0 the array stays empty and the reader is not called. The caller has already
  // compared the size with the bytes left.
  return count == 0 || r.bytes(fields.data(), fields.size());
}

}  // namespace

std::string_view ParWertAt(const std::vector<char>& werte, size_t i) { return FieldAt(werte, PARWERT_LEN, i); }
std::string_view ParNameAt(const std::vector<char>& names, size_t i) { return FieldAt(names, PARNAME_LEN, i); }

bool SetParField(char* field, size_t width, std::string_view text) {
  // A width of 5 takes ".MPR" but no longer extension. A NUL inside the text is refused because
  // readers would stop at it. On failure the field keeps its old content.
  if (text.size() + 1 > width || text.find('\0') != std::string_view::npos) return false;
  std::memset(field, 0, width);
  std::memcpy(field, text.data(), text.size());
  return true;
}

std::string EncodeParFile(const char (&comment)[PARCOMMENT_LEN], const ParTable& table) {
  std::string out;
  platform::PutBytes(out, PARFILE_KENNUNG, PARFILE_KENNUNG_LEN);
  platform::PutText(out, comment, PARCOMMENT_LEN);
  ParTabHead head0{};
  // A table without heads is written with a head of zeros. Otherwise kcnt comes from heads[0]
  // while the loop below runs over the entries, so callers must set kcnt to entries.size() before
  // encoding.
  if (!table.heads.empty()) head0 = table.heads[0];
  PutTabHead(out, head0);
  for (const ParSetEntry& e : table.entries) {
    platform::PutI32(out, e.rhd.kid);
    platform::PutU16(out, e.rhd.ktyp);
    platform::PutU16(out, e.rhd.ParTabNr);
    platform::PutU16(out, e.rhd.pcnt);
    platform::PutU16(out, e.rhd.icnt);
    platform::PutText(out, e.rhd.name, BLM_NAME_SIZE);
    if (e.rhd.ktyp == BLM_KTYP_BLOCK) {
      platform::PutText(out, e.AbtastText, PARABTAST_LEN);
      // The arrays are written with the counts of the head.
      PutTexts(out, e.Werte, e.rhd.pcnt, PARWERT_LEN);
      PutTexts(out, e.Names, e.rhd.pcnt, PARNAME_LEN);
      PutTexts(out, e.InWerte, e.rhd.icnt, PARWERT_LEN);
    } else if (e.rhd.ktyp == BLM_KTYP_MACRO) {
      ParTabHead h{};
      // Index 0 is the document's head and never a macro's. An index of 0 or beyond the heads
      // writes a head of zeros, so that the reader still finds the head it expects behind a macro
      // entry.
      if (e.rhd.ParTabNr > 0 && e.rhd.ParTabNr < table.heads.size()) h = table.heads[e.rhd.ParTabNr];
      PutTabHead(out, h);
    }
  }
  return out;
}

int DecodeParFile(std::string_view bytes, char (&comment)[PARCOMMENT_LEN], ParTable& table) {
  // Cleared before the first check, so no refusal leaves old content behind.
  table = ParTable{};
  if (bytes.size() < PARFILE_KENNUNG_LEN || std::memcmp(bytes.data(), PARFILE_KENNUNG, PARFILE_KENNUNG_LEN) != 0)
    return Invalid();
  ByteReader r(bytes, PARFILE_KENNUNG_LEN);
  ParTable t;
  ParTabHead head0{};
  if (!r.bytes(comment, PARCOMMENT_LEN) || !platform::HasNul(comment, PARCOMMENT_LEN) || !ReadTabHead(r, head0))
    return Invalid();
  // The file's count only drives the loop. All and kcnt start again from 0 and grow with the
  // entries kept: a count of 5 with one entry of unknown kind ends as kcnt 4.
  uint16_t kcnt = head0.kcnt;
  head0.All = 0;
  head0.kcnt = 0;
  t.heads.push_back(head0);
  for (uint16_t i = 0; i < kcnt; ++i) {
    ParSetEntry e;
    if (!r.i32(e.rhd.kid) || !r.u16(e.rhd.ktyp) || !r.u16(e.rhd.ParTabNr) || !r.u16(e.rhd.pcnt) || !r.u16(e.rhd.icnt) ||
        !r.bytes(e.rhd.name, BLM_NAME_SIZE) || !platform::HasNul(e.rhd.name, BLM_NAME_SIZE))
      return Invalid();
    if (e.rhd.ktyp == BLM_KTYP_BLOCK) {
      // The counts are checked against what is left before anything is allocated for them.
      size_t need = PARABTAST_LEN + size_t{e.rhd.pcnt} * (PARWERT_LEN + PARNAME_LEN) + size_t{e.rhd.icnt} * PARWERT_LEN;
      // With pcnt 2 and icnt 1 the block needs 4 + 2 * (17 + 25) + 17 = 105 bytes.
      if (r.left() < need) return Invalid();
      if (!r.bytes(e.AbtastText, PARABTAST_LEN) || !platform::HasNul(e.AbtastText, PARABTAST_LEN) ||
          !ReadFields(r, e.Werte, e.rhd.pcnt, PARWERT_LEN) || !ReadFields(r, e.Names, e.rhd.pcnt, PARNAME_LEN) ||
          !ReadFields(r, e.InWerte, e.rhd.icnt, PARWERT_LEN))
        return Invalid();
      if (!FieldsTerminated(e.Werte, PARWERT_LEN) || !FieldsTerminated(e.Names, PARNAME_LEN) ||
          !FieldsTerminated(e.InWerte, PARWERT_LEN))
        return Invalid();
    } else if (e.rhd.ktyp == BLM_KTYP_MACRO) {
      ParTabHead h{};
      if (!ReadTabHead(r, h)) return Invalid();
      // ParTabNr has 16 bits, so 65535 is the last index a head can have.
      if (t.heads.size() > UINT16_MAX) return Invalid();
      // The number stored in the file is replaced by the place the head is about to take in heads,
      // so a wrong one cannot lead to another macro's head.
      e.rhd.ParTabNr = static_cast<uint16_t>(t.heads.size());
      t.heads.push_back(h);
      t.heads[0].All++;
    } else {
      continue;  // an entry of an unknown kind carries nothing and is left out
    }
    t.entries.push_back(std::move(e));
    t.heads[0].kcnt++;
  }
  table = std::move(t);
  return 0;
}

int OPENFILEREADING(const std::string& path, const char* kennung, size_t len, bool quiet, std::string& bytes) {
  auto data = platform::ReadWholeFile(platform::ResolveCaseInsensitive(path));
  if (!data) {
    // `quiet` silences only a file that cannot be read; another identifier shows its message in
    // either case.
    if (!quiet) {
      int err = platform::FileError();
      ERRORPROC(nullptr, static_cast<uint16_t>(err ? err : MSG_FILE_NOT_FOUND), kBoxStyle, path.c_str());
    }
    return -1;
  }
  // The length is tested first, since the comparison reads `len` bytes. `bytes` is filled only
  // when both tests pass.
  if (data->size() < len || std::memcmp(data->data(), kennung, len) != 0) {
    ERRORPROC(nullptr, MSG_NOT_A_PARFILE, kBoxStyle, path.c_str());
    return -1;
  }
  bytes = std::move(*data);
  return 0;
}

int READPARTAB(const std::string& path, char (&comment)[PARCOMMENT_LEN], ParTable& table) {
  std::string bytes;
  if (OPENFILEREADING(path, PARFILE_KENNUNG, PARFILE_KENNUNG_LEN, false, bytes) != 0) return -1;
  try {
    if (DecodeParFile(bytes, comment, table) != 0) {
      ERRORPROC(nullptr, MSG_INVALID_FILE, kBoxStyle, path.c_str());
      return -1;
    }
    // Decoding checks only that the sampling text has its NUL. Here a text such as "0" or "abc"
    // becomes "1" before anything uses it.
    for (ParSetEntry& e : table.entries)
      if (e.rhd.ktyp == BLM_KTYP_BLOCK) NormaliseAbtastText(e.AbtastText);
  } catch (const std::bad_alloc&) {
    table = ParTable{};
    ERRORPROC(nullptr, MSG_OUT_OF_MEMORY, kBoxStyle, nullptr);
    return -1;
  }
  return 0;
}

namespace {
// Returns 1 for success and 0 for failure, unlike the readers, which return 0 and -1. WRITEPARTAB
// and CREATEDEFPARFILE pass this result on.
int WriteParBytes(const std::string& path, const std::string& bytes) {
  if (platform::WriteFileAtomically(path, bytes)) return 1;
  int err = platform::FileError();
  ERRORPROC(nullptr, static_cast<uint16_t>(err ? err : MSG_ACCESS_DENIED), kBoxStyle, path.c_str());
  return 0;
}
}  // namespace

int WRITEPARTAB(const std::string& path, const char (&comment)[PARCOMMENT_LEN], const ParTable& table) {
  return WriteParBytes(path, EncodeParFile(comment, table));
}

void SORT_PARAMTAB(ParTable& table) {
  std::vector<ParSetEntry>& e = table.entries;
  // The gap halves down to 1, and that last pass is a plain insertion sort, which guarantees the
  // order. Identifiers 30, 10, 20 become 10, 30, 20 and then 10, 20, 30. Fewer than two entries
  // give gap 0 and no pass. Heads stay where they are, as ParTabNr travels with its entry.
  size_t n = e.size();
  for (size_t gap = n / 2; gap > 0; gap /= 2)
    for (size_t i = gap; i < n; ++i)
      for (size_t j = i; j >= gap && e[j - gap].rhd.kid > e[j].rhd.kid; j -= gap) std::swap(e[j - gap], e[j]);
}

// Empties the arrays of the shared form record. A second call without reading a form in between
// would give entries with blank names and values.
ParSetEntry EntryFromFormular(uint16_t kid) {
  FormularRecord& f = FormFile().Formular;
  ParSetEntry e;
  e.rhd.kid = kid;
  e.rhd.ktyp = BLM_KTYP_BLOCK;
  e.rhd.ParTabNr = 0;
  e.rhd.pcnt = f.pcnt;
  e.rhd.icnt = f.icnt;
  std::memcpy(e.rhd.name, f.name, BLM_NAME_SIZE);
  e.rhd.name[BLM_NAME_SIZE - 1] = '\0';
  std::memcpy(e.AbtastText, f.AbtastText, PARABTAST_LEN);
  e.AbtastText[PARABTAST_LEN - 1] = '\0';
  NormaliseAbtastText(e.AbtastText);
  e.Names = std::move(f.Names);
  e.Werte = std::move(f.Werte);
  e.InWerte = std::move(f.InWerte);
  // Brings the arrays to exactly the size the counts promise, whatever the form delivered; missing
  // fields become empty texts.
  e.Names.resize(size_t{f.pcnt} * PARNAME_LEN, '\0');
  e.Werte.resize(size_t{f.pcnt} * PARWERT_LEN, '\0');
  e.InWerte.resize(size_t{f.icnt} * PARWERT_LEN, '\0');
  // A moved-from vector is valid but its content is unspecified, so it is cleared explicitly.
  f.Names.clear();
  f.Werte.clear();
  f.InWerte.clear();
  return e;
}

int AddMakroParEntry(ParTable& t, const MakroStruct& m, const DefParHooks& hooks) {
  std::string name(FieldText(m.info.MakroName));
  std::string tabname = platform::JoinPath(std::string(FieldText(m.info.MakroFileDir)), name);
  std::string setPath = tabname + ".MPR";
  // Tested before anything is appended, so a missing default set leaves the table as it was.
  if (!platform::FileExists(platform::ResolveCaseInsensitive(setPath))) {
    int err = platform::FileError();
    if (err == 0) err = MSG_FILE_NOT_FOUND;
    ERRORPROC(nullptr, static_cast<uint16_t>(err), kBoxStyle, setPath.c_str());
    if (hooks.selectObject) hooks.selectObject(m.info.ID);
    return 0;
  }
  ParTabHead h{};
  h.kid = m.info.ID;
  SetParField(h.tabext, BLM_TABEXT_SIZE, ".MPR");
  // The path is stored without its extension, which has its own field. Choosing another set for
  // the macro later changes only tabext.
  if (!SetParField(h.tabname, BLM_TABNAME_SIZE, tabname)) {
    ERRORPROC(nullptr, MSG_PATH_NOT_FOUND, kBoxStyle, tabname.c_str());
    return 0;
  }
  // Without the document's head the macro's would land in slot 0, and beyond 65535 the index no
  // longer fits ParTabNr. This refusal shows no message.
  if (t.heads.empty() || t.heads.size() > UINT16_MAX) return 0;
  ParSetEntry e;
  e.rhd.kid = m.info.ID;
  e.rhd.ktyp = BLM_KTYP_MACRO;
  // Taken before the head is appended, so it is the index that push_back then fills.
  e.rhd.ParTabNr = static_cast<uint16_t>(t.heads.size());
  SetParField(e.rhd.name, BLM_NAME_SIZE, name);
  t.heads.push_back(h);
  t.entries.push_back(std::move(e));
  return 1;
}

void NormaliseAbtastText(char (&abtast)[PARABTAST_LEN]) {
  // The simulation divides by the sampling multiple: anything that is not a whole number of at
  // least 1 is taken as 1.
  long v = 0;
  // An empty text counts as no number. "12" gives 12 and stays, "007" gives 7 and stays as typed,
  // while "", "0", "-5" and "1a" are replaced. The four-byte field keeps the value far below the
  // range of long.
  bool digits = abtast[0] != '\0';
  for (size_t i = 0; i < PARABTAST_LEN && abtast[i] != '\0'; ++i) {
    if (abtast[i] < '0' || abtast[i] > '9') digits = false;
    else v = v * 10 + (abtast[i] - '0');
  }
  if (!digits || v < 1) SetParField(abtast, PARABTAST_LEN, "1");
}

int BuildDefParTable(const std::string& base, bool isLayout, const Layout& layout, const DefParHooks& hooks,
                     ParTable& table) {
  table = ParTable{};
  // Returns -1 without a message; the caller decides what to tell the user.
  if (LiveCount(layout.hModelFirst) == 0 && LiveCount(layout.hMakroFirst) == 0) return -1;
  ParTable t;
  ParTabHead head0{};
  SetParField(head0.tabext, BLM_TABEXT_SIZE, isLayout ? ".LPR" : ".MPR");
  if (!SetParField(head0.tabname, BLM_TABNAME_SIZE, base)) {
    ERRORPROC(nullptr, MSG_PATH_NOT_FOUND, kBoxStyle, base.c_str());
    return 0;
  }
  t.heads.push_back(head0);

  // The form file is read once for all blocks, not once per block.
  FormFileImage forms;
  // Loaded only when there are live blocks, so a drawing of macros alone needs no form file.
  if (LiveCount(layout.hModelFirst) != 0 && LoadFormFileImage(FormFile().FormPath, forms) != 0) return 0;
  for (ModelStruct* m : LiveList<ModelStruct>(layout.hModelFirst)) {
    std::string name(FieldText(m->info.ModelName));
    // Finds the form by the block's name; ReadFormularImage then reads the found form into the
    // shared record, and EntryFromFormular takes it from there.
    if (!SEEKFORMULAR(name)) {
      ERRORPROC(nullptr, MSG_NO_FORM_FOR_BLOCK, kBoxStyle, name.c_str());
      return 0;
    }
    if (ReadFormularImage(forms) != 1) return 0;  // it showed its message
    t.entries.push_back(EntryFromFormular(m->info.ID));
  }

  for (MakroStruct* m : LiveList<MakroStruct>(layout.hMakroFirst))
    if (AddMakroParEntry(t, *m, hooks) != 1) return 0;
  // Counted once all macros are in. The document's own head is not included: three macros make
  // four heads and All = 3.
  t.heads[0].All = static_cast<uint16_t>(t.heads.size() - 1);
  t.heads[0].kcnt = static_cast<uint16_t>(t.entries.size());
  SORT_PARAMTAB(t);
  table = std::move(t);
  return 1;
}

int DefParFileBytes(const std::string& base, bool isLayout, const Layout& layout, const DefParHooks& hooks,
                    std::string& bytes) {
  try {
    ParTable table;
    int rc = BuildDefParTable(base, isLayout, layout, hooks, table);
    // Passes on 0 and -1 with `bytes` untouched.
    if (rc != 1) return rc;
    char comment[PARCOMMENT_LEN] = {};
    SetParField(comment, PARCOMMENT_LEN, DEFAULT_PAR_COMMENT);
    bytes = EncodeParFile(comment, table);
    return 1;
  } catch (const std::bad_alloc&) {
    ERRORPROC(nullptr, MSG_OUT_OF_MEMORY, kBoxStyle, nullptr);
    return 0;
  }
}

int CREATEDEFPARFILE(const std::string& base, bool isLayout, const Layout& layout, const DefParHooks& hooks) {
  std::string bytes;
  int rc = DefParFileBytes(base, isLayout, layout, hooks, bytes);
  if (rc != 1) return rc;
  // The extension must match the tabext that BuildDefParTable puts into head 0 for the same kind
  // of document.
  return WriteParBytes(base + (isLayout ? ".LPR" : ".MPR"), bytes);
}

// Compares only identifiers and kinds, not names or values, and shows no message. Any failure to
// read or decode counts as not fitting.
bool DefParFileFits(const std::string& path, const Layout& layout) {
  try {
    auto bytes = platform::ReadWholeFile(path);
    char comment[PARCOMMENT_LEN];
    ParTable table;
    if (!bytes || DecodeParFile(*bytes, comment, table) != 0) return false;
    std::vector<std::pair<int32_t, uint16_t>> want, have;
    for (ModelStruct* m : LiveList<ModelStruct>(layout.hModelFirst)) want.push_back({m->info.ID, BLM_KTYP_BLOCK});
    for (MakroStruct* m : LiveList<MakroStruct>(layout.hMakroFirst)) want.push_back({m->info.ID, BLM_KTYP_MACRO});
    // Blocks and macros were gathered one after the other, so they need sorting. The file's
    // entries are compared in their own order, which SORT_PARAMTAB made ascending in a default
    // set.
    std::sort(want.begin(), want.end());
    for (const ParSetEntry& e : table.entries) have.push_back({e.rhd.kid, e.rhd.ktyp});
    return have == want;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

int STRINGTODOUBLE(double& value, std::string& text) {
  std::string packed;
  for (char c : text)
    if (c != ' ') packed += c;
  // The caller's text loses its blanks even when the conversion then fails: "1 000.5" becomes
  // "1000.5" and gives 1000.5. The value is 0 after each failure.
  text = packed;
  value = 0.0;
  if (text.empty()) return 1;
  // Only the characters of a decimal number: no hexadecimal form, no "inf" or "nan".
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')) return -1;
  // Made once and kept for later calls. It fixes the point as decimal separator whatever the
  // user's locale; "1,5" has already been refused for its comma.
  static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if (!cLocale) return -1;
  errno = 0;
  char* end = nullptr;
  double v = strtod_l(text.c_str(), &end, cLocale);
  // The character test lets texts like "1e" or "1.2.3" through. The conversion stops early on
  // them, and whatever is left over refuses the whole text.
  if (end != text.c_str() + text.size()) return -1;
  if (std::isinf(v)) return -1;  // the overflow value of either sign
  value = v;
  return 1;
}
