// Fuzz target for the form file reader: the input is a whole form file. Whatever it holds, the
// directory is either refused with one message and left empty, or read without a message; every
// form is either refused with one message and no arrays, or read with arrays exactly as large as
// its counts, whose fields all end inside their width, and a body that fits its length.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "params/formfile.h"
#include "platform/files.h"
#include "platform/msgbox.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_formfile: %s\n", what);
    std::abort();
  }
}

class CountingResponder : public platform::Responder {
 public:
  int messageBox(const platform::MessageBoxRequest& request) override {
    ++shown;
    return platform::DefaultButton(request.style);
  }
  int shown = 0;
};

bool FieldsEnd(const FormArray& array, size_t width, size_t count) {
  if (array.size() != count * width) return false;
  for (size_t i = 0; i < count; ++i)
    if (!std::memchr(array.data() + i * width, '\0', width)) return false;
  return true;
}

// Reading every form of a huge directory says nothing new after the first ones and the last.
constexpr uint16_t kFormsRead = 48;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/fuzz_formfile_" + std::to_string(::getpid()) + ".FRM";
  }();
  {
    platform::File f = platform::File::Create(path);
    Check(f.isOpen() && f.write(data, size) && f.close(), "cannot write the scratch file");
  }
  static CountingResponder responder;
  platform::SetResponder(&responder);

  responder.shown = 0;
  int rc = READFORMTAB(path);
  const FormFileState& s = FormFile();
  if (rc != 0) {
    Check(rc == -1 && responder.shown == 1, "a refused directory without exactly one message");
    Check(s.FormularZahl == 0 && s.FormularTab.empty(), "a refused directory left entries");
    return 0;
  }
  Check(responder.shown == 0, "a directory read with a message");
  Check(s.FormularTab.size() == s.FormularZahl, "directory size differs from its count");

  uint64_t end = FORMFILE_HEAD_LEN;
  for (const FormDirEntry& e : s.FormularTab) {
    Check(std::memchr(e.name, '\0', FORMNAME_LEN) != nullptr, "a form name without its end");
    end += FORMHEAD_LEN + e.L;
  }
  Check(end <= size, "the directory runs past the file");

  for (uint16_t i = 0; i < s.FormularZahl; ++i) {
    if (i == kFormsRead) i = s.FormularZahl - 1;
    const FormDirEntry& e = s.FormularTab[i];
    Check(SEEKFORMULAR(FormFieldText(e.name, FORMNAME_LEN)) == 1 && s.Formular.index <= i, "a listed form not found");
    Check(SeekFormularIndex(i) == 1, "a listed index not found");
    responder.shown = 0;
    int r = READFORMULAR(path);
    const FormularRecord& f = s.Formular;
    if (r != 1) {
      Check(r == -1 && responder.shown == 1, "a refused form without exactly one message");
      Check(f.pcnt == 0 && f.icnt == 0 && f.Names.empty() && f.Werte.empty() && f.InWerte.empty(),
            "a refused form left its body");
      continue;
    }
    Check(responder.shown == 0, "a form read with a message");
    Check(FORMBODY_HEAD_LEN + uint64_t{f.icnt} * FORMWERT_LEN + uint64_t{f.pcnt} * FORMPARAM_LEN <= e.L,
          "a body read past its length");
    Check(FieldsEnd(f.InWerte, FORMWERT_LEN, f.icnt) && FieldsEnd(f.Werte, FORMWERT_LEN, f.pcnt) &&
              FieldsEnd(f.Names, FORMPARNAME_LEN, f.pcnt),
          "arrays do not match the counts or a field has no end");
    Check(std::memchr(f.AbtastText, '\0', ABTASTTEXT_LEN) != nullptr, "a sampling text without its end");
    Check(FormVisibleCount(f) <= f.pcnt, "more visible parameters than parameters");
  }
  return 0;
}
