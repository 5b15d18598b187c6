/*
 * Reads the forms of a binary form file into one state shared by the whole program. READFORMTAB
 * walks the file once and keeps names, body lengths and start offsets; SEEKFORMULAR or
 * SeekFormularIndex then selects an entry, and READFORMULAR or ReadFormularImage loads its body.
 * Both readers hand a FormSource to ReadFormularFrom, so the file and the image in memory pass the
 * same checks. A body can be read only after a directory has been read and a form selected in it.
 * New data is built in local variables and moved into the state once complete, so a failed read
 * leaves no half-filled directory or form.
 */
#include "params/formfile.h"

#include <cstring>
#include <functional>
#include <new>

#include "messages/errorproc.h"
#include "platform/bytes.h"
#include "platform/progdir.h"

namespace {

// Formular.index has a meaning only for the FormularTab it was looked up in.
FormFileState g_form;

void Report(uint16_t kind, const char* argument = nullptr) {
  ERRORPROC(nullptr, kind, platform::BOX_OK | platform::BOX_ICONEXCLAMATION, argument);
}

// A field without a NUL ends on its last byte in memory; the bytes after a NUL stay as read.
void Terminate(char* field, size_t width) {
  if (!std::memchr(field, '\0', width)) field[width - 1] = '\0';
}

void TerminateAll(FormArray& array, size_t width) {
  for (size_t at = 0; at + width <= array.size(); at += width) Terminate(array.data() + at, width);
}

// Zero-filling makes every field start as an empty text. With count 0 the result is the data
// pointer of an empty vector, which may be null without a message; ReadFormularFrom therefore
// skips the call for a zero count.
char* Alloc(FormArray& handle, size_t count, size_t width) {
  try {
    handle.assign(count * width, '\0');
  } catch (const std::bad_alloc&) {
    handle.clear();
    Report(MSG_OUT_OF_MEMORY);
    return nullptr;
  }
  return handle.data();
}

// An empty array counts as one that was never allocated, so a form without parameters or inputs
// gets the message here too.
char* Lock(FormArray& handle) {
  if (handle.empty()) {
    Report(MSG_OUT_OF_MEMORY);
    return nullptr;
  }
  return handle.data();
}

// The view points into the array and is invalid once the array is reallocated or freed.
std::string_view FieldAt(const FormArray& array, size_t width, size_t i) {
  if (i >= array.size() / width) return {};
  return FormFieldText(array.data() + i * width, width);
}

// Name, index and sampling text stay, because the index is still needed to find the body about to
// be read.
void ForgetFormBody(FormularRecord& f) {
  f.pcnt = f.icnt = 0;
  f.visible = 0;
  f.Names.clear();
  f.Werte.clear();
  f.InWerte.clear();
}

// Where form `index` starts (its name), from the directory's lengths.
uint64_t FormOffset(uint16_t index) {
  // The table gives the offset directly; the loop derives the same value when the table has no
  // entry. With lengths 100 and 50 before it, form 2 starts at 16 + 111 + 61 = 188.
  if (index < g_form.FormularOffsets.size()) return g_form.FormularOffsets[index];
  uint64_t pos = FORMFILE_HEAD_LEN;
  for (uint16_t j = 0; j < index; ++j) pos += FORMHEAD_LEN + g_form.FormularTab[j].L;
  return pos;
}

// Where the form bodies are read from: the open file, or the whole file read once before.
struct FormSource {
  // -1 stands for an unknown size, which ReadFormularFrom refuses.
  int64_t size = -1;
  uint16_t count = 0;
  // Copies exactly n bytes from the absolute position pos; on false the contents of dst must not
  // be used.
  std::function<bool(uint64_t pos, char* dst, size_t n)> read;
};

int ReadFormularFrom(const FormSource& src, const std::string& path);

}  // namespace

FormFileState& FormFile() { return g_form; }

int INIT_PARAM() {
  g_form.FormPath = platform::ProgramDirectory() + FORMFILE_NAME;
  return READFORMTAB(g_form.FormPath);
}

platform::File OPENFORMFILE(const std::string& path, uint16_t& formularZahl) {
  formularZahl = 0;
  platform::File f = platform::File::Open(platform::ResolveCaseInsensitive(path));
  if (!f) return f;
  char head[FORMFILE_HEAD_LEN];
  if (!f.readExact(head, sizeof head) || std::memcmp(head, FORMFILE_ID, FORMFILE_ID_LEN) != 0) {
    platform::SetFileError(platform::SYSERR_INVALID_DATA);
    return platform::File();
  }
  formularZahl = platform::LoadU16(head + FORMFILE_ID_LEN);
  return f;
}

int READFORMTAB(const std::string& path) {
  g_form.FormularTab.clear();
  g_form.FormularOffsets.clear();
  g_form.FormularZahl = 0;
  // An index from the old directory may not exist in the new one, so a form has to be selected
  // again before a body can be read.
  g_form.found = false;

  uint16_t count = 0;
  platform::File f = OPENFORMFILE(path, count);
  if (!f) {
    Report(MSG_NO_FORMFILE);
    return -1;
  }
  // The 16 head bytes have already been read, so the subtraction below does not wrap. Three forms,
  // for example, need 33 bytes after the head, so a file of fewer than 49 bytes is refused.
  int64_t size = f.size();
  // Every form takes at least its name and length: a count the file cannot hold is refused
  // before anything is allocated for it.
  if (size < 0 || static_cast<uint64_t>(count) * FORMHEAD_LEN > static_cast<uint64_t>(size) - FORMFILE_HEAD_LEN) {
    Report(MSG_NOT_A_FORMFILE);
    return -1;
  }
  std::vector<FormDirEntry> tab;
  try {
    tab.resize(count);
  } catch (const std::bad_alloc&) {
    Report(MSG_OUT_OF_MEMORY);
    return -1;
  }
  uint64_t pos = FORMFILE_HEAD_LEN;
  for (FormDirEntry& e : tab) {
    char head[FORMHEAD_LEN];
    if (!f.seek(pos) || !f.readExact(head, sizeof head)) {
      Report(MSG_NOT_A_FORMFILE);
      return -1;
    }
    std::memcpy(e.name, head, FORMNAME_LEN);
    Terminate(e.name, FORMNAME_LEN);
    e.L = platform::LoadU16(head + FORMNAME_LEN);
    pos += FORMHEAD_LEN + e.L;
    // Checked after the body length is added, so the last form's body is covered as well, although
    // no bodies are read here. A first form with L = 100 moves pos from 16 to 127; a file of
    // exactly 127 bytes still passes.
    if (pos > static_cast<uint64_t>(size)) {
      Report(MSG_NOT_A_FORMFILE);
      return -1;
    }
  }
  std::vector<uint64_t> offsets;
  offsets.reserve(tab.size());
  uint64_t at = FORMFILE_HEAD_LEN;
  for (const FormDirEntry& e : tab) {
    offsets.push_back(at);
    at += FORMHEAD_LEN + e.L;
  }
  // Nothing can fail from here on; the earlier returns leave the directory empty as set at the
  // start.
  g_form.FormularTab = std::move(tab);
  g_form.FormularOffsets = std::move(offsets);
  g_form.FormularZahl = count;
  return 0;
}

int SEEKFORMULAR(std::string_view name) {
  // When two forms share a name, the first one in the file is found.
  for (size_t i = 0; i < g_form.FormularTab.size(); ++i) {
    if (FormFieldText(g_form.FormularTab[i].name, FORMNAME_LEN) == name) {
      FormularRecord& f = g_form.Formular;
      // The whole field is cleared first so that no tail of a longer earlier name remains.
      std::memset(f.name, 0, FORMNAME_LEN);
      std::memcpy(f.name, name.data(), name.size());  // fits: it equals a directory name
      f.index = static_cast<uint16_t>(i);
      g_form.found = true;
      return 1;
    }
  }
  return 0;
}

int SeekFormularIndex(uint16_t index) {
  if (index >= g_form.FormularTab.size()) return 0;
  FormularRecord& f = g_form.Formular;
  std::memcpy(f.name, g_form.FormularTab[index].name, FORMNAME_LEN);
  f.index = index;
  g_form.found = true;
  return 1;
}

int READFORMULAR(const std::string& path) {
  // Dropped before the checks, so that each failure below leaves no counts and no arrays of the
  // previous form.
  ForgetFormBody(g_form.Formular);
  if (!g_form.found || g_form.Formular.index >= g_form.FormularTab.size()) return -1;
  uint16_t count = 0;
  platform::File f = OPENFORMFILE(path, count);
  if (!f) {
    Report(MSG_NO_FORMFILE);
    return -1;
  }
  FormSource src;
  src.size = f.size();
  src.count = count;
  // Holding f by reference is enough: src is used only inside this call, while f is open.
  src.read = [&f](uint64_t pos, char* dst, size_t n) { return f.seek(pos) && f.readExact(dst, n); };
  return ReadFormularFrom(src, path);
}

int LoadFormFileImage(const std::string& path, FormFileImage& image) {
  image = FormFileImage{};
  uint16_t count = 0;
  platform::File f = OPENFORMFILE(path, count);
  // A file that did not open gets size -1, so the test below stops before it touches f.
  int64_t size = f ? f.size() : -1;
  std::string bytes;
  if (size >= 0) {
    try {
      bytes.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
      Report(MSG_OUT_OF_MEMORY);
      return -1;
    }
  }
  if (size < 0 || !f.seek(0) || !f.readExact(bytes.data(), bytes.size())) {
    Report(MSG_NO_FORMFILE);
    return -1;
  }
  image.path = path;
  image.bytes = std::move(bytes);
  return 0;
}

int ReadFormularImage(const FormFileImage& image) {
  ForgetFormBody(g_form.Formular);
  if (!g_form.found || g_form.Formular.index >= g_form.FormularTab.size()) return -1;
  const std::string& b = image.bytes;
  if (b.size() < FORMFILE_HEAD_LEN || std::memcmp(b.data(), FORMFILE_ID, FORMFILE_ID_LEN) != 0) {
    Report(MSG_NO_FORMFILE);
    return -1;
  }
  FormSource src;
  src.size = static_cast<int64_t>(b.size());
  src.count = platform::LoadU16(b.data() + FORMFILE_ID_LEN);
  src.read = [&b](uint64_t pos, char* dst, size_t n) {
    // Comparing n with the remaining bytes avoids the sum pos + n, which could overflow.
    if (pos > b.size() || n > b.size() - pos) return false;
    std::memcpy(dst, b.data() + pos, n);
    return true;
  };
  return ReadFormularFrom(src, image.path);
}

namespace {

int ReadFormularFrom(const FormSource& src, const std::string& path) {
  FormularRecord& form = g_form.Formular;
  const FormDirEntry& entry = g_form.FormularTab[form.index];
  // The file may have changed since its directory was read: the form must still be where the
  // directory says, with the same name and length, and its body must fit into the file.
  const std::string shown = platform::ResolveCaseInsensitive(path);
  auto damaged = [&] {
    Report(MSG_INVALID_FILE, shown.c_str());
    return -1;
  };
  int64_t size = src.size;
  uint64_t pos = FormOffset(form.index);
  char head[FORMHEAD_LEN];
  // A different number of forms means another directory, so the stored offsets and lengths no
  // longer apply.
  if (size < 0 || src.count != g_form.FormularZahl || !src.read(pos, head, sizeof head)) return damaged();
  pos += sizeof head;
  Terminate(head, FORMNAME_LEN);
  // Both names were terminated in the same way, so all nine bytes can be compared, including those
  // after the NUL. The last test makes sure that the fixed 8-byte head of the body lies inside it.
  if (std::memcmp(head, entry.name, FORMNAME_LEN) != 0 || platform::LoadU16(head + FORMNAME_LEN) != entry.L ||
      pos + entry.L > static_cast<uint64_t>(size) || entry.L < FORMBODY_HEAD_LEN)
    return damaged();

  char body[FORMBODY_HEAD_LEN];
  if (!src.read(pos, body, sizeof body)) return damaged();
  pos += sizeof body;
  uint16_t icnt = platform::LoadU16(body + ABTASTTEXT_LEN);
  uint16_t pcnt = platform::LoadU16(body + ABTASTTEXT_LEN + 2);
  // Two inputs and three parameters need 8 + 2 * 17 + 3 * 42 = 168 bytes. A longer body is
  // accepted and its surplus is not read.
  uint64_t need = FORMBODY_HEAD_LEN + uint64_t{icnt} * FORMWERT_LEN + uint64_t{pcnt} * FORMPARAM_LEN;
  if (need > entry.L) return damaged();

  FormArray inWerte, werte, names, params;
  // The allocation functions have already shown their message, so this returns without a second
  // one.
  if ((icnt && !WERTALLOC(inWerte, icnt)) || (pcnt && (!WERTALLOC(werte, pcnt) || !NAMEALLOC(names, pcnt))) ||
      (pcnt && !Alloc(params, pcnt, FORMPARAM_LEN)))
    return -1;
  if (icnt && !src.read(pos, inWerte.data(), inWerte.size())) return damaged();
  pos += inWerte.size();
  if (pcnt && !src.read(pos, params.data(), params.size())) return damaged();
  // In the file value and name alternate; in memory they are two arrays.
  for (size_t i = 0; i < pcnt; ++i) {
    const char* p = params.data() + i * FORMPARAM_LEN;
    std::memcpy(werte.data() + i * FORMWERT_LEN, p, FORMWERT_LEN);
    std::memcpy(names.data() + i * FORMPARNAME_LEN, p + FORMWERT_LEN, FORMPARNAME_LEN);
  }
  TerminateAll(inWerte, FORMWERT_LEN);
  TerminateAll(werte, FORMWERT_LEN);
  TerminateAll(names, FORMPARNAME_LEN);

  // All reading and checking is done; the record changes only from here on.
  std::memcpy(form.AbtastText, body, ABTASTTEXT_LEN);
  Terminate(form.AbtastText, ABTASTTEXT_LEN);
  form.icnt = icnt;
  form.pcnt = pcnt;
  form.InWerte = std::move(inWerte);
  form.Werte = std::move(werte);
  form.Names = std::move(names);
  // Must follow the assignment of pcnt and Names, since the count is taken from both.
  form.visible = FormVisibleCount(form);
  POINTERUNLOCK();
  return 1;
}

}  // namespace

char* NAMEALLOC(FormArray& handle, size_t count) { return Alloc(handle, count, FORMPARNAME_LEN); }
char* WERTALLOC(FormArray& handle, size_t count) { return Alloc(handle, count, FORMWERT_LEN); }
char* NAMELOCK(FormArray& handle) { return Lock(handle); }
char* WERTLOCK(FormArray& handle) { return Lock(handle); }
void POINTERUNLOCK() {}

std::string_view FormFieldText(const char* field, size_t width) {
  // The search stops at the field's width, so a field without a NUL yields all its bytes and
  // nothing of its neighbour.
  const void* nul = std::memchr(field, '\0', width);
  return std::string_view(field, nul ? static_cast<size_t>(static_cast<const char*>(nul) - field) : width);
}

std::string_view FormNameAt(const FormArray& names, size_t i) { return FieldAt(names, FORMPARNAME_LEN, i); }
std::string_view FormWertAt(const FormArray& werte, size_t i) { return FieldAt(werte, FORMWERT_LEN, i); }

// The names A, B, RESERVIERT, C give 2: C is not counted although its name is an ordinary one.
uint16_t FormVisibleCount(const FormularRecord& form) {
  for (uint16_t i = 0; i < form.pcnt; ++i)
    if (FormNameAt(form.Names, i) == FORM_HIDDEN_NAME) return i;
  return form.pcnt;
}
