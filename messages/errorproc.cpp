#include "messages/errorproc.h"

#include "resources/strings.h"

namespace {
struct KindEntry {
  uint16_t kind;
  int text;
};

// clang-format off
const KindEntry kKinds[] = {
  {2, 2}, {3, 3}, {5, 4}, {12, 5}, {13, 6}, {15, 7}, {16, 8}, {17, 9},
  {129, 55}, {130, 56}, {131, 57}, {132, 58}, {133, 59}, {134, 60}, {135, 61}, {136, 62},
  {138, 63}, {139, 64},
  {201, 20}, {202, 21}, {203, 22}, {204, 30}, {205, 31}, {206, 32}, {207, 33}, {208, 34},
  {209, 35}, {211, 37}, {212, 38}, {213, 39}, {247, 41}, {248, 42}, {249, 40}, {251, 50},
  {252, 51}, {253, 52}, {254, 135},
  {300, 128}, {301, 121}, {302, 122}, {307, 123}, {311, 126}, {312, 120}, {313, 127},
  {316, 132}, {317, 129}, {318, 130}, {319, 131}, {320, 133}, {321, 134}, {322, 136},
  {323, 137}, {324, 138}, {325, 139}, {326, 141}, {327, 142}, {328, 140}, {329, 143},
  {330, 144}, {331, 145}, {332, 146}, {333, 147}, {334, 148}, {335, 150}, {336, 149},
  {337, 151}, {340, 160}, {341, 161},
};
// clang-format on
const int kUnknownKindText = 99;
}  // namespace

int ErrorTextNumber(uint16_t kind) {
  for (const KindEntry& e : kKinds)
    if (e.kind == kind) return e.text;
  return kUnknownKindText;
}

std::string ErrorCaption(uint16_t kind) { return "ZEDRIX  - " + std::to_string(kind); }

std::string ErrorText(uint16_t kind, const char* argument) {
  const char* format = resources::LoadString(ErrorTextNumber(kind));
  std::string text = format ? format : "";
  std::string arg = argument ? argument : "";
  // The argument is data: it goes in as it is, and only the text's own "%s" is replaced.
  std::string out;
  out.reserve(text.size() + arg.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
      out += arg;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

int ERRORPROC(platform::WindowHandle owner, uint16_t kind, unsigned style, const char* argument) {
  return platform::MessageBox(owner, ErrorText(kind, argument), ErrorCaption(kind), style);
}
