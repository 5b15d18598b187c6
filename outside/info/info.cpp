/*
 * Turns the description of a measured value set into German text, a line per property, and shows
 * it in a message box. The text comes from the set's own fields; the value block is not read.
 */
#include "outside/info/info.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/textcodec.h"

namespace {
// strnlen stops at size, so a label that fills its array without a closing zero is not read past
// its end.
std::string Field(const char* text, size_t size) { return platform::DecodeCp1252(std::string(text, strnlen(text, size))); }

// "%.9g" as the C locale writes it: the host is a Qt program, and Qt takes the user's locale.
std::string Number(long double v) {
  // Sign, nine digits, point and exponent stay under 20 characters, so 64 suffice and r.ec goes
  // unchecked.
  char out[64];
  auto r = std::to_chars(out, out + sizeof out, v, std::chars_format::general, 9);
  return std::string(out, r.ptr);
}
}  // namespace

std::string InfoSetText(const MEASUREDVALUESET& s) {
  char date[48];
  // The year is stored less 1900: 95 prints as 1995.
  std::snprintf(date, sizeof date, "%02u.%02u.%u %02u:%02u", unsigned{s.CreateDate.day}, unsigned{s.CreateDate.month},
                1900u + s.CreateDate.year, unsigned{s.CreateDate.hour}, unsigned{s.CreateDate.minute});
  std::string t;
  t += "Bezeichnung: " + Field(s.strLabel, sizeof s.strLabel) + "\n";
  t += "Herkunft: " + Field(s.strFromWhere, sizeof s.strFromWhere) + "\n";
  t += "Element: " + Field(s.strDetailed, sizeof s.strDetailed) + "\n";
  t += std::string("Erstellt: ") + date + "\n";
  t += "Typ: " + std::to_string(s.Type) + (s.bTupel ? ", Paare" : ", Tripel") + "\n";
  t += "Werte: " + std::to_string(s.Count) + "\n";
  t += "x: " + Field(s.strXAxis, sizeof s.strXAxis) + " [" + Number(s.xRange.min) + " ... " + Number(s.xRange.max) + "]\n";
  t += "y: " + Field(s.strYAxis, sizeof s.strYAxis) + " [" + Number(s.yRange.min) + " ... " + Number(s.yRange.max) + "]";
  // The y line has no newline of its own, so the text of pairs ends without a blank line.
  if (!s.bTupel)
    t += "\nz: " + Field(s.strZAxis, sizeof s.strZAxis) + " [" + Number(s.zRange.min) + " ... " + Number(s.zRange.max) + "]";
  return t;
}

long InfoShowSet(platform::WindowHandle owner, const MEASUREDVALUESET* set) {
  if (!set) return 0;
  return platform::MessageBox(owner, InfoSetText(*set), "Information", platform::BOX_OK | platform::BOX_ICONINFORMATION);
}
