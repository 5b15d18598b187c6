// mkpanels SOURCE OUTPUT: writes the form file OUTPUT (PANELS.FRM) from its readable source
// (resources/panels.txt; the format is described at its top). Run by the build.
//
// Everything that would not fit the file's fixed fields, or would not read back as written, is
// refused with the line it stands on, so a bad edit of the source stops the build.
#include <charconv>
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "platform/textcodec.h"

namespace {

// Widths in bytes of the fixed text fields, each including the closing NUL: a form name holds at
// most 8 characters, a sampling multiple 3, a number 16 and a label 24. They fix the layout of the
// output, so changing one moves every field behind it.
constexpr size_t kNameLen = 9, kAbtastLen = 4, kWertLen = 17, kParNameLen = 25;

// Both texts are already checked Windows-1252 bytes; the value stays the text of the source, not a
// converted number.
struct Param {
  std::string value, label;
};

struct Form {
  std::string name, abtast;
  std::vector<std::string> inputs;
  std::vector<Param> params;
};

// Thrown wherever input or output is refused. Parse puts the line number in front of it and main
// prints it; a failure raised in Write has no line number.
struct Failure {
  std::string text;
};

// A text in its field, NUL-filled to the field's end.
void PutField(std::string& out, const std::string& text, size_t width) {
  std::string f = text;
  // resize would also cut a longer text without a word. The texts passed here come from FieldText,
  // which leaves at least one byte of the width for the NUL.
  f.resize(width, '\0');
  out += f;
}

// The carriage return is stripped too, because getline leaves it at the end of a line from a CRLF
// source.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Windows-1252 bytes of a UTF-8 text that must fit `width` - 1 bytes.
std::string FieldText(const std::string& utf8, size_t width, const std::string& what) {
  std::string bytes = platform::EncodeCp1252(utf8);
  // A character the code page lacks does not survive the way there and back, so the comparison
  // finds it whatever EncodeCp1252 puts in its place.
  if (platform::DecodeCp1252(bytes) != utf8) throw Failure{what + " has characters Windows-1252 lacks: " + utf8};
  // The size is counted after encoding, at one byte per character, so a letter that takes two
  // bytes in UTF-8 counts once.
  if (bytes.empty() || bytes.size() > width - 1)
    throw Failure{what + " must have 1 to " + std::to_string(width - 1) + " characters: " + utf8};
  return bytes;
}

// Checks that the whole text is a number but returns the text itself, so "1.50" is written as
// "1.50". from_chars takes neither a leading plus nor a decimal comma: "1,5" stops at the comma
// and is refused.
std::string Number(const std::string& text, const std::string& what) {
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) throw Failure{what + " is not a number: " + text};
  return FieldText(text, kWertLen, what);
}

// A form line opens a new form, and input and param lines go to the form opened last, so the order
// of the source lines matters.
std::vector<Form> Parse(std::istream& in) {
  std::vector<Form> forms;
  std::set<std::string> names;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    try {
      line = Trim(line);
      // Skipped lines still count, because the loop header advances the number.
      if (line.empty() || line[0] == '#') continue;
      std::istringstream words(line);
      std::string keyword, first;
      words >> keyword >> first;
      std::string rest;
      // Everything behind the second word, so a label may contain blanks: "param 2.5 Long label"
      // gives first "2.5" and rest "Long label". A missing word stays empty and is refused by the
      // checks below.
      std::getline(words, rest);
      rest = Trim(rest);
      if (keyword == "form") {
        Form f;
        f.name = FieldText(first, kNameLen, "form name");
        if (!names.insert(f.name).second) throw Failure{"form " + first + " given twice"};
        int abtast = 0;
        auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), abtast);
        // Digits must fill the whole text. Together with the three characters allowed by
        // kAbtastLen this limits the multiple to 1 ... 999.
        if (ec != std::errc() || end != rest.data() + rest.size() || abtast < 1)
          throw Failure{"sampling multiple must be a whole number from 1: " + rest};
        f.abtast = FieldText(rest, kAbtastLen, "sampling multiple");
        forms.push_back(std::move(f));
      } else if (forms.empty()) {
        throw Failure{"'" + keyword + "' before the first form"};
      } else if (keyword == "input") {
        if (!rest.empty()) throw Failure{"an input has one value"};
        forms.back().inputs.push_back(Number(first, "input value"));
      } else if (keyword == "param") {
        forms.back().params.push_back({Number(first, "parameter value"), FieldText(rest, kParNameLen, "label")});
      } else {
        throw Failure{"unknown line '" + keyword + "'"};
      }
    } catch (const Failure& f) {
      throw Failure{"line " + std::to_string(number) + ": " + f.text};
    }
  }
  if (forms.empty()) throw Failure{"no forms"};
  return forms;
}

// Layout: signature, number of forms, then for each form its name, the length of its body and the
// body. The explicit length 14 takes in the NUL behind the 13 letters.
std::string Write(const std::vector<Form>& forms) {
  std::string out("FORMULARDATEI", 14);
  if (forms.size() > 0xFFFF) throw Failure{"too many forms"};
  platform::PutU16(out, static_cast<uint16_t>(forms.size()));
  for (const Form& f : forms) {
    // Built apart from the output because its length has to be written before it. Two inputs and
    // three parameters give 4 + 2 + 2 + 2 * 17 + 3 * 42 = 168 bytes.
    std::string body;
    PutField(body, f.abtast, kAbtastLen);
    platform::PutU16(body, static_cast<uint16_t>(f.inputs.size()));
    platform::PutU16(body, static_cast<uint16_t>(f.params.size()));
    for (const std::string& v : f.inputs) PutField(body, v, kWertLen);
    for (const Param& p : f.params) {
      PutField(body, p.value, kWertLen);
      PutField(body, p.label, kParNameLen);
    }
    // This also covers the two counts cast above: 65536 entries would need at least 17 bytes each,
    // so a body that passes has no count cut short.
    if (body.size() > 0xFFFF) throw Failure{"form " + f.name + " is too long"};
    PutField(out, f.name, kNameLen);
    platform::PutU16(out, static_cast<uint16_t>(body.size()));
    out += body;
  }
  return out;
}

}  // namespace

// Exit codes: 0 when the file is written, 1 when reading, checking or writing failed, 2 for a
// wrong call.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkpanels SOURCE OUTPUT\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "mkpanels: cannot read %s\n", argv[1]);
    return 1;
  }
  try {
    std::string bytes = Write(Parse(in));
    // The bytes go to a neighbouring file that is renamed at the end, so a refused source or a
    // failed write leaves an existing OUTPUT as it was.
    std::string tmp = std::string(argv[2]) + ".new";
    {
      std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      // Flushing here brings out write errors while they can still be reported; the end of the
      // block closes the file before the rename.
      if (!out.flush()) throw Failure{std::string("cannot write ") + tmp};
    }
    if (std::rename(tmp.c_str(), argv[2]) != 0) throw Failure{std::string("cannot write ") + argv[2]};
  } catch (const Failure& f) {
    std::fprintf(stderr, "mkpanels: %s: %s\n", argv[1], f.text.c_str());
    return 1;
  }
  return 0;
}
