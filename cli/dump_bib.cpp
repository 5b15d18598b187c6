// tessel-cli dump for block libraries (".BIB"): every block with every pin, read by the same
// reader the block insert dialog uses.
#include <cstdio>
#include <string>

#include "messages/errorproc.h"
#include "cli/cli.h"
#include "documents/biblio.h"
#include "platform/files.h"
#include "platform/textcodec.h"

namespace {

const char kSideLetters[] = "LRTB";

// Maps 0, 1, 2 and 3 to L, R, T and B. The bound keeps a larger side value from a library from
// reading past the letters and shows it as "?".
char SideLetter(uint8_t side) { return side < 4 ? kSideLetters[side] : '?'; }
const char* Direction(const PinTemplate& p) { return p.direction == PINDIR_OUTPUT ? "OUT" : "IN"; }
// Library texts are in code page 1252 and are decoded before they go into the plain listing.
std::string Text(const char* bytes) { return platform::DecodeCp1252(bytes); }

void PrintText(std::FILE* out, const std::string& path, const BlockLibrary& lib) {
  std::fprintf(out, "block library %s\ncapacity %u  blocks %u\n", path.c_str(), lib.capacity, lib.count);
  for (size_t i = 0; i < lib.count; ++i) {
    const BlockTemplate& t = lib.table[i];
    std::fprintf(out, "block %zu  name \"%s\"  description \"%s\"  picture %s  pins %u\n", i, Text(t.name).c_str(),
                 Text(t.description).c_str(), BlockPictureName(t.name).c_str(), t.pinCount);
    // Only the first pinCount entries of the pin table are printed, and a block without pins has
    // just its heading line.
    for (int k = 0; k < t.pinCount; ++k) {
      const PinTemplate& p = t.pins[k];
      std::fprintf(out, "  pin %d  %-3s  number %u  side %c  position %u  label \"%s\"\n", k, Direction(p), p.number,
                   SideLetter(p.side), p.position, Text(p.label).c_str());
    }
  }
}

void PrintJson(std::FILE* out, const std::string& path, const BlockLibrary& lib) {
  std::fprintf(out, "{\n  \"file\": %s,\n  \"kind\": \"block library\",\n  \"capacity\": %u,\n  \"blocks\": [",
               cli::JsonString(path).c_str(), lib.capacity);
  for (size_t i = 0; i < lib.count; ++i) {
    const BlockTemplate& t = lib.table[i];
    // The comma goes before each block but the first, so none is left trailing, which JSON does
    // not allow. The pins below follow the same pattern.
    std::fprintf(out, "%s\n    {\"name\": %s, \"description\": %s, \"picture\": %s,\n     \"pins\": [", i ? "," : "",
                 cli::JsonString(t.name).c_str(), cli::JsonString(t.description).c_str(),
                 cli::JsonString(BlockPictureName(t.name)).c_str());
    for (int k = 0; k < t.pinCount; ++k) {
      const PinTemplate& p = t.pins[k];
      std::fprintf(out, "%s\n       {\"direction\": \"%s\", \"number\": %u, \"side\": \"%c\", \"position\": %u, \"label\": %s}",
                   k ? "," : "", Direction(p), p.number, SideLetter(p.side), p.position,
                   cli::JsonString(p.label).c_str());
    }
    // The line break before the bracket is written only if there were pins, so an empty list comes
    // out as [].
    std::fprintf(out, "%s]}", t.pinCount ? "\n     " : "");
  }
  std::fprintf(out, "%s]\n}\n", lib.count ? "\n  " : "");
}

// The extension alone decides, in upper or lower case; the head of the file is not looked at, so a
// bad library is refused later by the parser.
bool AcceptsBlockLibrary(const std::string& path, const std::string& /*head*/) {
  return cli::UpperExtension(path) == "BIB";
}

int DumpBlockLibrary(const std::string& path, bool json, std::FILE* out, std::FILE* /*err*/) {
  BlockLibrary lib;
  // Stands as the result if the file cannot be read; otherwise the parser's result replaces it.
  // Both cases then share one error path, where the result serves as the message number.
  int rc = MSG_LIBRARY_NOT_OPENED;
  if (std::optional<std::string> text = platform::ReadWholeFile(path)) rc = ParseBlockLibrary(*text, lib);
  if (rc != BIB_OK) {
    // The same message the dialog shows, with the path as given.
    ERRORPROC(nullptr, static_cast<uint16_t>(rc), platform::BOX_OK | platform::BOX_ICONINFORMATION, path.c_str());
    return cli::EXIT_REFUSED;
  }
  // Printing starts only after the whole library has been parsed, so a refused file leaves no
  // partial output.
  if (json) PrintJson(out, path, lib);
  else PrintText(out, path, lib);
  return cli::EXIT_DONE;
}

}  // namespace

TESSEL_CLI_DUMPER(bib, "block library", AcceptsBlockLibrary, DumpBlockLibrary);
