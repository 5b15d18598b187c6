// tessel-cli dump for parameter set files (the default sets ".LPR"/".MPR" and the numbered sets
// ".L00" ... ".L09", ".M00" ... ".M09"): the comment, every table head and every entry with its
// sampling text, values, names and start values, as stored (read by the program's own reader).
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/cli.h"
#include "cli/drawing.h"
#include "messages/errorproc.h"
#include "params/parfile.h"
#include "platform/msgbox.h"

namespace {

// Prints a parameter set file: its comment, its table heads and its entries. The file is loaded
// into memory as a whole, decoded into a table of heads and entries plus a comment buffer, and
// then passed to the text or the JSON printer. Both printers treat an entry in two stages, first
// the head that each entry has, then the sampling text, parameters and start values that are shown
// for blocks only. Output begins after decoding has succeeded.
const unsigned kBoxStyle = platform::BOX_OK | platform::BOX_ICONINFORMATION;

// A fixed-width field's text up to its NUL or its width.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  // strnlen stops at the width, so a field filled to its last character without a NUL is still
  // read correctly.
  return std::string(field, strnlen(field, N));
}

// The number is printed beside this name, so an unknown type shows as "?" without hiding its
// value.
const char* KindName(uint16_t ktyp) {
  return ktyp == BLM_KTYP_BLOCK ? "block" : ktyp == BLM_KTYP_MACRO ? "macro" : "?";
}

// Checks the extension first and falls back on the identification at the start of the file, so a
// renamed file is still recognised.
bool AcceptsParFile(const std::string& path, const std::string& head) {
  std::string ext = cli::UpperExtension(path);
  if (ext == "LPR" || ext == "MPR") return true;
  // Numbered sets: L07 passes by its L, its 0 and its digit, while L10 fails at the second
  // character. The length check keeps the three index accesses valid, and the cast is needed
  // because isdigit is undefined for negative char values.
  if (ext.size() == 3 && (ext[0] == 'L' || ext[0] == 'M') && ext[1] == '0' &&
      std::isdigit(static_cast<unsigned char>(ext[2])))
    return true;
  // The length has to be checked before memcmp, which would otherwise read past a short head.
  return head.size() >= PARFILE_KENNUNG_LEN && std::memcmp(head.data(), PARFILE_KENNUNG, PARFILE_KENNUNG_LEN) == 0;
}

void PrintText(std::FILE* out, const std::string& path, const std::string& comment, const ParTable& t) {
  std::fprintf(out, "parameter set file %s\ncomment %s\n", path.c_str(), cli::JsonString(comment).c_str());
  for (size_t h = 0; h < t.heads.size(); ++h) {
    // Heads and entries are listed separately; an entry's ParTabNr is printed as a number and not
    // looked up among the heads.
    const ParTabHead& hd = t.heads[h];
    std::fprintf(out, "table head %zu  All %u  kcnt %u  kid %d  tabext %s  tabname %s\n", h, hd.All, hd.kcnt, hd.kid,
                 cli::JsonString(FieldText(hd.tabext)).c_str(), cli::JsonString(FieldText(hd.tabname)).c_str());
  }
  for (size_t i = 0; i < t.entries.size(); ++i) {
    const ParSetEntry& e = t.entries[i];
    const ParEntryHead& r = e.rhd;
    std::fprintf(out, "entry %zu  kid %d  ktyp %u %s  ParTabNr %u  pcnt %u  icnt %u  name %s\n", i, r.kid, r.ktyp,
                 KindName(r.ktyp), r.ParTabNr, r.pcnt, r.icnt, cli::JsonString(FieldText(r.name)).c_str());
    // Entries of another type end with their head line, even if their pcnt or icnt is not zero.
    if (r.ktyp != BLM_KTYP_BLOCK) continue;
    std::fprintf(out, "  AbtastText %s\n", cli::JsonString(FieldText(e.AbtastText)).c_str());
    // A value and its name share the index k, so both tables must hold at least pcnt items.
    for (size_t k = 0; k < r.pcnt; ++k)
      std::fprintf(out, "  param %zu  value %s  name %s\n", k, cli::JsonString(std::string(ParWertAt(e.Werte, k))).c_str(),
                   cli::JsonString(std::string(ParNameAt(e.Names, k))).c_str());
    // Start values are read with the accessor for parameter values but from InWerte, up to icnt,
    // and have no names.
    for (size_t k = 0; k < r.icnt; ++k)
      std::fprintf(out, "  input %zu  start value %s\n", k, cli::JsonString(std::string(ParWertAt(e.InWerte, k))).c_str());
  }
}

void PrintJson(std::FILE* out, const std::string& path, const std::string& comment, const ParTable& t) {
  std::fprintf(out, "{\n  \"file\": %s,\n  \"kind\": \"parameter set\",\n  \"comment\": %s,\n  \"heads\": [",
               cli::JsonString(path).c_str(), cli::JsonString(comment).c_str());
  for (size_t h = 0; h < t.heads.size(); ++h) {
    const ParTabHead& hd = t.heads[h];
    std::fprintf(out, "%s\n    {\"All\": %u, \"kcnt\": %u, \"kid\": %d, \"tabext\": %s, \"tabname\": %s}", h ? "," : "",
                 hd.All, hd.kcnt, hd.kid, cli::JsonString(FieldText(hd.tabext)).c_str(),
                 cli::JsonString(FieldText(hd.tabname)).c_str());
  }
  std::fprintf(out, "%s],\n  \"entries\": [", t.heads.empty() ? "" : "\n  ");
  for (size_t i = 0; i < t.entries.size(); ++i) {
    const ParSetEntry& e = t.entries[i];
    const ParEntryHead& r = e.rhd;
    // The object stays open and without a trailing comma, because the members for a block may or
    // may not follow; these bring their own comma.
    std::fprintf(out, "%s\n    {\"kid\": %d, \"ktyp\": %u, \"ParTabNr\": %u, \"pcnt\": %u, \"icnt\": %u, \"name\": %s",
                 i ? "," : "", r.kid, r.ktyp, r.ParTabNr, r.pcnt, r.icnt, cli::JsonString(FieldText(r.name)).c_str());
    // For other types the keys AbtastText, parameters and startValues are absent, not empty.
    if (r.ktyp == BLM_KTYP_BLOCK) {
      std::fprintf(out, ",\n     \"AbtastText\": %s, \"parameters\": [", cli::JsonString(FieldText(e.AbtastText)).c_str());
      for (size_t k = 0; k < r.pcnt; ++k)
        std::fprintf(out, "%s{\"value\": %s, \"name\": %s}", k ? ", " : "",
                     cli::JsonString(std::string(ParWertAt(e.Werte, k))).c_str(),
                     cli::JsonString(std::string(ParNameAt(e.Names, k))).c_str());
      std::fprintf(out, "], \"startValues\": [");
      for (size_t k = 0; k < r.icnt; ++k)
        std::fprintf(out, "%s%s", k ? ", " : "", cli::JsonString(std::string(ParWertAt(e.InWerte, k))).c_str());
      std::fprintf(out, "]");
    }
    std::fprintf(out, "}");
  }
  // With no entries the bracket closes on the same line as [], otherwise on a line of its own.
  std::fprintf(out, "%s]\n}\n", t.entries.empty() ? "" : "\n  ");
}

int DumpParFile(const std::string& path, bool json, std::FILE* out, std::FILE* /*err*/) {
  // The program's reader with its messages; the sampling texts stay as stored.
  std::string bytes;
  // Fills bytes with the file's content, given the expected identification and its length; a
  // nonzero result ends the dump with the exit code for a failed load.
  if (OPENFILEREADING(path, PARFILE_KENNUNG, PARFILE_KENNUNG_LEN, false, bytes) != 0) return cli::LoadFailureExit(-1);
  // Zeroed at the start, so the buffer reads as an empty text until something is written into it.
  char comment[PARCOMMENT_LEN] = {};
  ParTable table;
  // Decoding works on the bytes in memory and only returns a status, so the message for an invalid
  // file is raised here.
  if (DecodeParFile(bytes, comment, table) != 0) {
    ERRORPROC(nullptr, MSG_INVALID_FILE, kBoxStyle, path.c_str());
    return cli::EXIT_REFUSED;
  }
  // The width is deduced from the local array, which limits the comment to PARCOMMENT_LEN
  // characters even without a NUL.
  std::string text = FieldText(comment);
  if (json) PrintJson(out, path, text, table);
  else PrintText(out, path, text, table);
  return cli::EXIT_DONE;
}

}  // namespace

TESSEL_CLI_DUMPER(parfile, "parameter set", AcceptsParFile, DumpParFile);
