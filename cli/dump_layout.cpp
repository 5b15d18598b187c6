// tessel-cli dump for layouts and macros: the directory and every record with every field, the
// references as the identifiers the file stores.
#include <cstdio>
#include <string>

#include "messages/errorproc.h"
#include "cli/cli.h"
#include "cli/drawing.h"
#include "editor/datamod.h"
#include "editor/layfile.h"
#include "platform/msgbox.h"

namespace {

// Lists a layout or macro file: its section directory, then its pins, blocks, macros, macro
// symbols, lines and texts. The reader fills a Layout, whose records hang in one chain per
// section, and a LayoutDirectory with counts and offsets. One of two printers walks the chains and
// shows references as stored identifiers. After that the dump links the records, adds the outcome
// as the last item, and frees the layout. The result of linking also decides the exit code, so a
// file can be listed in full and still be refused.
const char* const kSectionNames[SECTION_COUNT] = {"pins", "blocks", "macros", "macro symbols", "lines", "texts"};
// JSON spellings of the names above, such as macroSymbols for "macro symbols". Both tables are
// indexed by section number, so their order has to follow the SECTION_ constants, and PrintJson
// writes the same keys for its lists.
const char* const kSectionKeys[SECTION_COUNT] = {"pins", "blocks", "macros", "macroSymbols", "lines", "texts"};

// Unknown codes become "?" instead of stopping the dump; the listing prints the number next to the
// name, so nothing is lost.
const char* PinTypeName(uint8_t t) {
  switch (t) {
    case PIN_INPUT: return "input";
    case PIN_OUTPUT: return "output";
    case PIN_NODE: return "node";
    default: return "?";
  }
}
// The code is the index, so 2 gives "top"; the limit 4 must grow with the table or new names stay
// unreachable.
const char* SideName(uint8_t s) {
  static const char* const names[] = {"left", "right", "top", "bottom"};
  return s < 4 ? names[s] : "?";
}
// The codes are the kinds of object a pin can belong to, with 0 for a pin that has no owner.
const char* OwnerKindName(uint8_t k) {
  switch (k) {
    case 0: return "none";
    case KIND_MODEL: return "block";
    case KIND_MAKRO: return "macro";
    case KIND_MAKROIOSYM: return "macro symbol";
    default: return "?";
  }
}
// Works like SideName but with the wording for lines: 2 is "up" here and "top" there.
const char* DirectionName(uint8_t d) {
  static const char* const names[] = {"left", "right", "up", "down"};
  return d < 4 ? names[d] : "?";
}
const char* SymbolTypeName(uint8_t t) { return t == SYM_INPUT ? "input" : t == SYM_OUTPUT ? "output" : "?"; }

// What the two identifiers at 11 and 13 of a pin record name, by pin type.
const char* PinInMeaning(uint8_t t) { return t == PIN_OUTPUT ? "owner" : "line"; }
// Counterpart of PinInMeaning: an input pin has its line in hIn and its owner in hOut, an output
// pin the other way round, and a node has lines in both.
const char* PinOutMeaning(uint8_t t) { return t == PIN_INPUT ? "owner" : "line"; }

// Bytes are separated by spaces, the first without one, so buf needs room for a space, two digits
// and the terminator.
std::string Hex(const char* bytes, size_t n) {
  std::string out;
  char buf[4];
  for (size_t i = 0; i < n; ++i) {
    // The cast keeps bytes from 0x80 up positive. Where char is signed, 0xe4 would otherwise be
    // widened to a negative int and print as ffffffe4.
    std::snprintf(buf, sizeof buf, i ? " %02x" : "%02x", static_cast<unsigned char>(bytes[i]));
    out += buf;
  }
  return out;
}

// The stored bytes of a fixed field when they hold more than its text (bytes behind the
// terminator that are not zero); empty otherwise.
template <size_t N>
std::string HiddenBytes(const char (&field)[N]) {
  // Length of the text, and thus the index of its terminator; a text that fills the field gives N,
  // the loop does not run, and nothing counts as hidden.
  size_t n = FieldText(field).size();
  // One nonzero byte is enough to show the whole field, text included. With N 4 and the bytes 41
  // 42 00 78 the text ends at 2, byte 3 is not zero, and the result is "41 42 00 78".
  for (size_t i = n; i < N; ++i)
    if (field[i] != '\0') return Hex(field, N);
  return {};
}
// Likewise for a text's stored bytes, which should be its characters and a zero.
std::string HiddenTextBytes(const TextStruct* t) {
  // The zero is part of the string and takes part in the comparison, so for the text AB only the
  // three bytes 41 42 00 count as expected. A missing or an additional zero already brings up the
  // stored bytes.
  std::string expected = std::string(t->text()) + '\0';
  return t->hText == expected ? std::string() : Hex(t->hText.data(), t->hText.size());
}

// A quoted 8-bit text for the readable listing, escaped as in the JSON listing.
std::string Quote(std::string_view bytes) { return cli::JsonString(std::string(bytes)); }

// Taking the field as a reference to an array lets N be deduced, which HiddenBytes needs to see
// the bytes behind the terminator.
template <size_t N>
std::string TextField(const char* name, const char (&field)[N]) {
  std::string out = std::string(name) + " " + Quote(FieldText(field));
  std::string hidden = HiddenBytes(field);
  if (!hidden.empty()) out += " [stored: " + hidden + "]";
  return out;
}

std::string PlaceText(const Rect16& r) {
  // Four ints of up to 11 characters and 9 fixed ones make 53, so 64 leaves room for the
  // terminator.
  char buf[64];
  std::snprintf(buf, sizeof buf, "place %d %d %d %d", r.left, r.top, r.right, r.bottom);
  return buf;
}

// Shared by blocks and macros, whose pin lists have the same type; hPin is the identifier from the
// file, not a link.
void PrintPinInfos(std::FILE* out, const std::vector<PinInfo>& pins) {
  for (const PinInfo& pi : pins)
    std::fprintf(out, "    PinNr %u  %s  hPin %u\n", pi.PinNr, TextField("PinText", pi.PinText).c_str(), pi.storedPin);
}

// Must run before the links are made. The headings take their counts from the directory while the
// records come from the chains, so a heading's number is what the directory says and not a count
// of the lines below it.
void PrintText(std::FILE* out, const std::string& path, const LayoutDirectory& dir, const Layout& l) {
  std::fprintf(out, "%s file %s\n", dir.isMakro() ? "macro" : "layout", path.c_str());
  std::fprintf(out, "directory\n");
  // The width 14 covers the longest name, "macro symbols" with 13 characters, and keeps the
  // columns aligned.
  for (int s = 0; s < SECTION_COUNT; ++s)
    std::fprintf(out, "  %-14s count %5u  offset %10u\n", kSectionNames[s], dir.section[s].count,
                 dir.section[s].offset);
  std::fprintf(out, "pins (%u)\n", dir.section[SECTION_PINS].count);
  // Like the other chains, this one follows hNext until null; an empty section leaves just its
  // heading.
  for (const PinStruct* p = l.hPinFirst; p; p = p->hNext) {
    const PinData& d = p->info;
    std::fprintf(out,
                 "  ID %u  %s  PinType %u %s  PinSide %u %s  PinToObject %u %s  hIn %u (%s)  hOut %u (%s)  "
                 "hLineOut2 %u  hLineOut3 %u\n",
                 d.ID, PlaceText(d.place).c_str(), d.PinType, PinTypeName(d.PinType), d.PinSide, SideName(d.PinSide),
                 d.PinToObject, OwnerKindName(d.PinToObject), p->stored.a, PinInMeaning(d.PinType), p->stored.b,
                 PinOutMeaning(d.PinType), p->stored.c, p->stored.d);
  }
  std::fprintf(out, "blocks (%u)\n", dir.section[SECTION_MODELS].count);
  for (const ModelStruct* m = l.hModelFirst; m; m = m->hNext) {
    std::fprintf(out, "  ID %u  %s  %s  %s  PinCount %u\n", m->info.ID, PlaceText(m->info.place).c_str(),
                 TextField("ModelName", m->info.ModelName).c_str(), TextField("ModelText", m->info.ModelText).c_str(),
                 m->info.PinCount);
    // PinCount on the line above is the stored field, and this prints the entries of the pin list
    // itself.
    PrintPinInfos(out, m->hModelPins);
  }
  std::fprintf(out, "macros (%u)\n", dir.section[SECTION_MAKROS].count);
  for (const MakroStruct* m = l.hMakroFirst; m; m = m->hNext) {
    std::fprintf(out, "  ID %u  %s  %s  %s  PinCount %u\n", m->info.ID, PlaceText(m->info.place).c_str(),
                 TextField("MakroName", m->info.MakroName).c_str(),
                 TextField("MakroFileDir", m->info.MakroFileDir).c_str(), m->info.PinCount);
    PrintPinInfos(out, m->hMakroPins);
  }
  std::fprintf(out, "macro symbols (%u)\n", dir.section[SECTION_MAKROIOSYMS].count);
  for (const MakroIOSymStruct* s = l.hMakroIOSymFirst; s; s = s->hNext)
    std::fprintf(out, "  ID %u  %s  SymbolType %u %s  SymbolNr %u  hPin %u\n", s->info.ID,
                 PlaceText(s->info.place).c_str(), s->info.SymbolType, SymbolTypeName(s->info.SymbolType),
                 s->info.SymbolNr, s->storedPin);
  // A line has two references, stored.a for its start pin and stored.b for its end pin.
  std::fprintf(out, "lines (%u)\n", dir.section[SECTION_LINES].count);
  for (const LineStruct* ln = l.hLineFirst; ln; ln = ln->hNext)
    std::fprintf(out, "  ID %u  %s  hStartPin %u  hEndPin %u  direction %u %s\n", ln->info.ID,
                 PlaceText(ln->info.place).c_str(), ln->stored.a, ln->stored.b, ln->info.direction,
                 DirectionName(ln->info.direction));
  std::fprintf(out, "texts (%u)\n", dir.section[SECTION_TEXTS].count);
  // Texts are listed without an ID, unlike the records of the other sections.
  for (const TextStruct* t = l.hTextFirst; t; t = t->hNext) {
    std::string hidden = HiddenTextBytes(t);
    std::fprintf(out, "  %s  TextLen %u  TextOffX %d  TextOffY %d  text %s%s\n", PlaceText(t->info.place).c_str(),
                 t->info.TextLen, t->info.TextOffX, t->info.TextOffY, Quote(t->text()).c_str(),
                 hidden.empty() ? "" : (" [stored: " + hidden + "]").c_str());
  }
}

// ---- JSON -------------------------------------------------------------------------------------

std::string JsonPlace(const Rect16& r) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "[%d, %d, %d, %d]", r.left, r.top, r.right, r.bottom);
  return buf;
}

// Adds a second member only when the field holds more than its text: ModelName is then followed by
// ModelNameStored with the bytes in hex.
template <size_t N>
std::string JsonTextField(const char* name, const char (&field)[N]) {
  std::string out = "\"" + std::string(name) + "\": " + cli::JsonString(std::string(FieldText(field)));
  std::string hidden = HiddenBytes(field);
  if (!hidden.empty()) out += ", \"" + std::string(name) + "Stored\": \"" + hidden + "\"";
  return out;
}

std::string JsonPinInfos(const std::vector<PinInfo>& pins) {
  std::string out = "[";
  for (size_t i = 0; i < pins.size(); ++i) {
    const PinInfo& pi = pins[i];
    // The std::string in the middle is needed, since two plain literals cannot be joined with +.
    out += (i ? ", " : "") + std::string("{\"PinNr\": ") + std::to_string(pi.PinNr) + ", " +
           JsonTextField("PinText", pi.PinText) + ", \"hPin\": " + std::to_string(pi.storedPin) + "}";
  }
  return out + "]";
}

// Prints `"key": [`, one object per record from `item`, then `],`.
template <class T, class Item>
void JsonList(std::FILE* out, const char* key, const T* first, Item item) {
  // The list always ends with a comma, which is correct only as long as another member follows;
  // after the texts that is linksResolve, written by DumpLayout.
  std::fprintf(out, "  \"%s\": [", key);
  // Tells the first record from later ones for the comma, and an empty chain from a filled one, so
  // that an empty list closes as [].
  bool any = false;
  for (const T* r = first; r; r = r->hNext) {
    std::fprintf(out, "%s\n    {%s}", any ? "," : "", item(r).c_str());
    any = true;
  }
  std::fprintf(out, "%s],\n", any ? "\n  " : "");
}

// Everything but the closing member, which says whether the links resolve.
void PrintJson(std::FILE* out, const std::string& path, const LayoutDirectory& dir, const Layout& l) {
  // Builds one member without a separator; callers put ", " between the members themselves.
  auto num = [](const char* key, long v) { return "\"" + std::string(key) + "\": " + std::to_string(v); };
  std::fprintf(out, "{\n  \"file\": %s,\n  \"kind\": \"%s\",\n  \"directory\": [", cli::JsonString(path).c_str(),
               dir.isMakro() ? "macro" : "layout");
  for (int s = 0; s < SECTION_COUNT; ++s)
    std::fprintf(out, "%s\n    {\"section\": \"%s\", \"count\": %u, \"offset\": %u}", s ? "," : "", kSectionKeys[s],
                 dir.section[s].count, dir.section[s].offset);
  std::fprintf(out, "\n  ],\n");
  // Each lambda returns the members of one record without braces, which JsonList adds. The codes
  // appear as bare numbers here, without the names of the text listing.
  JsonList(out, "pins", l.hPinFirst, [&](const PinStruct* p) {
    const PinData& d = p->info;
    return num("ID", d.ID) + ", \"place\": " + JsonPlace(d.place) + ", " + num("PinType", d.PinType) + ", " +
           num("PinSide", d.PinSide) + ", " + num("PinToObject", d.PinToObject) + ", " + num("hIn", p->stored.a) +
           ", " + num("hOut", p->stored.b) + ", " + num("hLineOut2", p->stored.c) + ", " +
           num("hLineOut3", p->stored.d);
  });
  JsonList(out, "blocks", l.hModelFirst, [&](const ModelStruct* m) {
    return num("ID", m->info.ID) + ", \"place\": " + JsonPlace(m->info.place) + ", " +
           JsonTextField("ModelName", m->info.ModelName) + ", " + JsonTextField("ModelText", m->info.ModelText) +
           ", " + num("PinCount", m->info.PinCount) + ", \"pins\": " + JsonPinInfos(m->hModelPins);
  });
  JsonList(out, "macros", l.hMakroFirst, [&](const MakroStruct* m) {
    return num("ID", m->info.ID) + ", \"place\": " + JsonPlace(m->info.place) + ", " +
           JsonTextField("MakroName", m->info.MakroName) + ", " +
           JsonTextField("MakroFileDir", m->info.MakroFileDir) + ", " + num("PinCount", m->info.PinCount) +
           ", \"pins\": " + JsonPinInfos(m->hMakroPins);
  });
  JsonList(out, "macroSymbols", l.hMakroIOSymFirst, [&](const MakroIOSymStruct* s) {
    return num("ID", s->info.ID) + ", \"place\": " + JsonPlace(s->info.place) + ", " +
           num("SymbolType", s->info.SymbolType) + ", " + num("SymbolNr", s->info.SymbolNr) + ", " +
           num("hPin", s->storedPin);
  });
  JsonList(out, "lines", l.hLineFirst, [&](const LineStruct* ln) {
    return num("ID", ln->info.ID) + ", \"place\": " + JsonPlace(ln->info.place) + ", " +
           num("hStartPin", ln->stored.a) + ", " + num("hEndPin", ln->stored.b) + ", " +
           num("direction", ln->info.direction);
  });
  // textStored appears only when the stored bytes differ from the text and its zero.
  JsonList(out, "texts", l.hTextFirst, [&](const TextStruct* t) {
    std::string hidden = HiddenTextBytes(t);
    return "\"place\": " + JsonPlace(t->info.place) + ", " + num("TextLen", t->info.TextLen) + ", " +
           num("TextOffX", t->info.TextOffX) + ", " + num("TextOffY", t->info.TextOffY) +
           ", \"text\": " + cli::JsonString(std::string(t->text())) +
           (hidden.empty() ? "" : ", \"textStored\": \"" + hidden + "\"");
  });
}

// Any of three signs is enough: the extension LAY, the extension MAK, or the signature at the
// start of the file.
bool AcceptsLayout(const std::string& path, const std::string& head) {
  std::string ext = cli::UpperExtension(path);
  return ext == "LAY" || ext == "MAK" || IsLayoutSignature(head.data(), head.size());
}

int DumpLayout(const std::string& path, bool json, std::FILE* out, std::FILE* /*err*/) {
  Layout layout;
  LayoutDirectory dir;
  // The directory is requested in addition to the layout because the headings and offsets are
  // printed from it.
  int rc = ReadLayoutFile(path, layout, &dir);
  if (rc != 0) {
    int exit = cli::LoadFailureExit(rc);
    ERRORPROC(nullptr, LoadFailureMessage(rc), platform::BOX_OK | platform::BOX_ICONINFORMATION, path.c_str());
    return exit;
  }
  // The listing shows the identifiers as stored; linking afterwards tells whether the system
  // would open the file.
  if (json) PrintJson(out, path, dir, layout);
  else PrintText(out, path, dir, layout);
  rc = CREATECHAINLAYOUT(layout);
  // Supplies the last JSON member and the closing brace that PrintJson leaves open, so the object
  // is complete even when linking fails.
  if (json) std::fprintf(out, "  \"linksResolve\": %s\n}\n", rc == 0 ? "true" : "false");
  else std::fprintf(out, "links: %s\n", rc == 0 ? "all resolve" : "refused");
  // Comes after the last use of the records and before the check of rc, so the refused and the
  // accepted path both release the layout.
  FREELAYOUT(layout);
  // The listing is already written at this point; the message and the exit code tell the caller
  // that the links were refused.
  if (rc != 0) {
    ERRORPROC(nullptr, LoadFailureMessage(rc), platform::BOX_OK | platform::BOX_ICONINFORMATION, path.c_str());
    return cli::EXIT_REFUSED;
  }
  return cli::EXIT_DONE;
}

}  // namespace

TESSEL_CLI_DUMPER(layout, "layout", AcceptsLayout, DumpLayout);
