// tessel-cli dump for the form file: the directory and every form with every field, read by the
// same reader the program uses.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "params/formfile.h"
#include "platform/textcodec.h"

namespace {

// Lists the forms of a form file, as text or as JSON. The reader works on one shared object,
// FormFile(), which holds the directory and a single current form. The dump therefore loads the
// directory, seeks and reads the forms one after another, and moves each out of the shared object
// into a list of these structures. Printing starts only when the list is complete, so a form that
// fails to read leaves no partial output.
struct DumpedForm {
  std::string name;
  uint16_t L = 0;
  FormularRecord body;
};

// Used by the text listing alone; PrintJson passes the stored bytes to JsonString without this
// conversion.
std::string Text(std::string_view bytes) { return platform::DecodeCp1252(std::string(bytes)); }

void PrintText(std::FILE* out, const std::string& path, const std::vector<DumpedForm>& forms) {
  // The size of the list equals the directory's FormularZahl, because DumpFormFile adds one form
  // per index or gives up.
  std::fprintf(out, "form file %s\nFormularZahl %zu\n", path.c_str(), forms.size());
  for (size_t i = 0; i < forms.size(); ++i) {
    const DumpedForm& f = forms[i];
    const FormularRecord& b = f.body;
    // Parameters from this index on are marked hidden: with pcnt 5 and visible 3, parameters 3 and
    // 4 carry the mark.
    uint16_t visible = FormVisibleCount(b);
    std::fprintf(out, "form %zu  name \"%s\"  L %u  AbtastText \"%s\"  icnt %u  pcnt %u  visible %u\n", i,
                 Text(f.name).c_str(), f.L, Text(FormFieldText(b.AbtastText, ABTASTTEXT_LEN)).c_str(), b.icnt,
                 b.pcnt, visible);
    // Input values and parameter values are stored alike and go through the same accessor; only
    // parameters have names as well.
    for (size_t k = 0; k < b.icnt; ++k)
      std::fprintf(out, "  input %zu  value \"%s\"\n", k, Text(FormWertAt(b.InWerte, k)).c_str());
    for (size_t k = 0; k < b.pcnt; ++k)
      std::fprintf(out, "  param %zu  value \"%s\"  name \"%s\"%s\n", k, Text(FormWertAt(b.Werte, k)).c_str(),
                   Text(FormNameAt(b.Names, k)).c_str(), k >= visible ? "  hidden" : "");
  }
}

void PrintJson(std::FILE* out, const std::string& path, const std::vector<DumpedForm>& forms) {
  std::fprintf(out, "{\n  \"file\": %s,\n  \"kind\": \"form file\",\n  \"forms\": [", cli::JsonString(path).c_str());
  for (size_t i = 0; i < forms.size(); ++i) {
    const DumpedForm& f = forms[i];
    const FormularRecord& b = f.body;
    uint16_t visible = FormVisibleCount(b);
    std::fprintf(out, "%s\n    {\"name\": %s, \"L\": %u, \"AbtastText\": %s, \"icnt\": %u, \"pcnt\": %u,", i ? "," : "",
                 cli::JsonString(f.name).c_str(), f.L,
                 cli::JsonString(std::string(FormFieldText(b.AbtastText, ABTASTTEXT_LEN))).c_str(), b.icnt, b.pcnt);
    // An input is a bare string, while a parameter below becomes an object with its value, name
    // and hidden mark.
    std::fprintf(out, "\n     \"inputs\": [");
    for (size_t k = 0; k < b.icnt; ++k)
      std::fprintf(out, "%s%s", k ? ", " : "", cli::JsonString(std::string(FormWertAt(b.InWerte, k))).c_str());
    std::fprintf(out, "],\n     \"parameters\": [");
    for (size_t k = 0; k < b.pcnt; ++k)
      std::fprintf(out, "%s\n       {\"value\": %s, \"name\": %s, \"hidden\": %s}", k ? "," : "",
                   cli::JsonString(std::string(FormWertAt(b.Werte, k))).c_str(),
                   cli::JsonString(std::string(FormNameAt(b.Names, k))).c_str(), k >= visible ? "true" : "false");
    // The closing bracket moves to its own line only after at least one parameter, so a form
    // without any shows [].
    std::fprintf(out, "%s]}", b.pcnt ? "\n     " : "");
  }
  std::fprintf(out, "%s]\n}\n", forms.empty() ? "" : "\n  ");
}

// Either the extension or the identification at the start is enough. The length is compared first
// because the head can be shorter than the identification, and memcmp would then read past it.
bool AcceptsFormFile(const std::string& path, const std::string& head) {
  return cli::UpperExtension(path) == "FRM" ||
         (head.size() >= FORMFILE_ID_LEN && std::memcmp(head.data(), FORMFILE_ID, FORMFILE_ID_LEN) == 0);
}

int DumpFormFile(const std::string& path, bool json, std::FILE* out, std::FILE* /*err*/) {
  // The reader reports what is wrong with the file in a message.
  if (READFORMTAB(path) != 0) return cli::EXIT_REFUSED;
  std::vector<DumpedForm> forms;
  for (uint16_t i = 0; i < FormFile().FormularZahl; ++i) {
    // Has to precede the read: READFORMULAR gets only the path, so the index set here selects the
    // form.
    SeekFormularIndex(i);
    // This reader signals success with 1, while READFORMTAB above signals it with 0.
    if (READFORMULAR(path) != 1) return cli::EXIT_REFUSED;
    const FormDirEntry& e = FormFile().FormularTab[i];
    // The name is copied out of the directory, the form itself is moved, which leaves the shared
    // Formular without dependable content.
    forms.push_back({std::string(FormFieldText(e.name, FORMNAME_LEN)), e.L, std::move(FormFile().Formular)});
    // Puts a fresh record in place of the moved one, so the next read starts from default values.
    FormFile().Formular = FormularRecord{};
  }
  if (json) PrintJson(out, path, forms);
  else PrintText(out, path, forms);
  return cli::EXIT_DONE;
}

}  // namespace

TESSEL_CLI_DUMPER(formfile, "form file", AcceptsFormFile, DumpFormFile);
