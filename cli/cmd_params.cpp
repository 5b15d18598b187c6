// tessel-cli params: lists a parameter set, changes its values from a script, or makes a new
// numbered set of a layout or macro.
//
//   params FILE.LPR|FILE.L0n                      the entries with every value
//   params FILE.L0n --set ID:P=VALUE ... [--sampling ID=N] [--start ID:INPUT=VALUE]
//                                                 changes through the form dialog's checks and
//                                                 writes the set as saving does; an invalid value
//                                                 changes nothing (exit 1)
//   params LAYOUT.LAY --new N [--comment TEXT]    set N from the default set, which is written
//                                                 from the drawing first
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/drawing.h"
#include "cli/options.h"
#include "editor/datamod.h"
#include "editor/modelbmps.h"
#include "messages/errorproc.h"
#include "params/formfile.h"
#include "params/paredit.h"
#include "params/parfile.h"
#include "params/parsets.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/textcodec.h"
#include "translator/workfiles.h"

namespace {

// Turns the command line into either a list of changes or the number of a new set, and checks all
// options before a parameter file or drawing is opened. A new set goes through NewSet, which loads
// the drawing, has the default set written and then makes the numbered set from it. Otherwise the
// set is read into a table in memory, which is listed when no changes were given. With changes,
// the table is altered as a whole and written back only when that succeeded, so a refused change
// never reaches the file.
const char* const kUsage =
    "params FILE.LPR|FILE.L0n [--set ID:P=VALUE]... [--sampling ID=N]... [--start ID:INPUT=VALUE]...\n"
    "       tessel-cli params LAYOUT.LAY --new N [--comment TEXT]";
const unsigned kExclamation = platform::BOX_OK | platform::BOX_ICONEXCLAMATION;

std::string Shown(std::string_view fileText) { return platform::DecodeCp1252(std::string(fileText)); }

// A relative path is joined to the current directory; one that starts with '/' is returned as it
// is.
std::string Absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  return platform::JoinPath(platform::CurrentDirectory(), path);
}

// Takes decimal digits only, for ids 1 to 65535. At most five characters are accepted, so v stays
// at or below 99999 and cannot overflow: "00012" gives 12, while the six characters "000012" are
// refused. On failure id keeps its old value.
bool ParseId(const std::string& text, int32_t& id) {
  if (text.empty() || text.size() > 5) return false;
  long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  // Five digits can still exceed 16 bits: 70000 gets through the loop and is refused here.
  if (v < 1 || v > 0xffff) return false;
  id = static_cast<int32_t>(v);
  return true;
}

// "ID:WHAT=VALUE" (withTarget) or "ID=VALUE".
bool ParseChange(const std::string& arg, bool withTarget, ParChange& c) {
  // The first '=' ends the left side, so a value may itself contain one: "12:2=a=b" gives id 12,
  // target "2" and text "a=b". An empty value, as in "12:2=", passes here.
  size_t eq = arg.find('=');
  if (eq == std::string::npos) return false;
  std::string left = arg.substr(0, eq);
  c.text = arg.substr(eq + 1);
  if (withTarget) {
    size_t colon = left.find(':');
    // The colon is looked for left of the '=' only, and something must follow it: "12:=5" is
    // refused.
    if (colon == std::string::npos || colon + 1 == left.size()) return false;
    c.target = left.substr(colon + 1);
    left = left.substr(0, colon);
  }
  // Without a target the whole left side must be the id, so "12:1=5" fails here on the colon.
  return ParseId(left, c.id);
}

void List(std::FILE* out, const std::string& path, const char (&comment)[PARCOMMENT_LEN], const ParTable& t) {
  std::fprintf(out, "parameter set %s: \"%s\", %zu entries\n", path.c_str(),
               Shown(FormFieldText(comment, PARCOMMENT_LEN)).c_str(), t.entries.size());
  for (const ParSetEntry& e : t.entries) {
    std::string name = Shown(FormFieldText(e.rhd.name, BLM_NAME_SIZE));
    if (e.rhd.ktyp == BLM_KTYP_MACRO) {
      std::string ext, tabname;
      // An entry number of 0 or one past the heads names no table; both texts then stay empty and
      // the line ends after "set".
      if (e.rhd.ParTabNr > 0 && e.rhd.ParTabNr < t.heads.size()) {
        ext = FormFieldText(t.heads[e.rhd.ParTabNr].tabext, BLM_TABEXT_SIZE);
        tabname = Shown(FormFieldText(t.heads[e.rhd.ParTabNr].tabname, BLM_TABNAME_SIZE));
      }
      std::fprintf(out, "id %d  macro %s  set %s%s\n", e.rhd.kid, name.c_str(), tabname.c_str(), ext.c_str());
      continue;
    }
    std::fprintf(out, "id %d  %s  sampling %s\n", e.rhd.kid, name.c_str(),
                 std::string(FormFieldText(e.AbtastText, PARABTAST_LEN)).c_str());
    // Every stored parameter is listed, also those the form leaves out. With 4 parameters of which
    // 3 are visible, the fourth gets the "not shown" note.
    const uint16_t visible = VisibleParamCount(e);
    for (size_t i = 0; i < e.rhd.pcnt; ++i)
      std::fprintf(out, "  parameter %zu  %s = %s%s\n", i + 1, Shown(ParNameAt(e.Names, i)).c_str(),
                   Shown(ParWertAt(e.Werte, i)).c_str(), i < visible ? "" : "  (not shown in the form)");
    for (size_t i = 0; i < e.rhd.icnt; ++i)
      std::fprintf(out, "  input %zu = %s\n", i + 1, Shown(ParWertAt(e.InWerte, i)).c_str());
  }
}

bool IsDefaultSet(const std::string& path) {
  std::string ext = cli::UpperExtension(path);
  return ext == "LPR" || ext == "MPR";
}

int NewSet(const cli::Invocation& inv, const std::string& path, int number, const std::string& comment) {
  std::string full = Absolute(path);
  std::string ext = cli::UpperExtension(full);
  if (ext != "LAY" && ext != "MAK") return cli::UsageError(inv, "--new needs a layout or macro file", kUsage);
  const bool isLayout = ext == "LAY";
  Layout layout;
  if (int exit = cli::LoadDrawing(full, layout)) return exit;
  INIT_PARAM();
  // The extension is known to be LAY or MAK here, so the last four characters are the dot and the
  // extension: "/w/A.LAY" becomes "/w/A".
  std::string base = full.substr(0, full.size() - 4);
  int result = cli::EXIT_REFUSED;
  std::string target = NumberedParSetPath(base, isLayout, number);
  // Tested before the default set is written, so a number already taken leaves the default set
  // file as it was.
  if (platform::FileExists(platform::ResolveCaseInsensitive(target))) {
    ERRORPROC(nullptr, MSG_FILE_EXISTS, kExclamation, target.c_str());
  } else {
    int rc = CREATEDEFPARFILE(base, isLayout, layout);
    if (rc == -1) ERRORPROC(nullptr, MSG_NOTHING_TO_TRANSLATE, kExclamation, nullptr);
    // The numbered set is made only after the default set was written (1). In every other case
    // result stays EXIT_REFUSED.
    if (rc == 1 && CreateNumberedParSet(base, isLayout, number, platform::EncodeCp1252(comment)) == 1) {
      std::fprintf(inv.out, "wrote %s\n", target.c_str());
      result = cli::EXIT_DONE;
    }
  }
  // Reached on success and on refusal alike once the drawing is loaded. The bitmaps go first
  // because they are found through the layout's model chain, which FREELAYOUT releases.
  FREEMODELBMPS(layout.hModelFirst);
  FREELAYOUT(layout);
  return result;
}

int Params(const cli::Invocation& inv) {
  std::string path;
  std::vector<ParChange> changes;
  // -1 stands for no --new, because 0 is a valid set number.
  int newNumber = -1;
  std::string comment = "ohne Kommentar";
  cli::Options a(inv, kUsage);
  a.repeated("--set", "ID:WHAT=VALUE").repeated("--sampling", "ID=N").repeated("--start", "ID:WHAT=VALUE");
  a.value("--new", "a set number 0 ... 9").value("--comment", "a text");
  if (int exit = a.parse()) return exit;
  if (int exit = a.files(1, 1)) return exit;
  path = a.file(0);
  // The changes are made in the order given, whatever their kind.
  for (const auto& [s, v] : a.given()) {
    if (s != "--set" && s != "--sampling" && s != "--start") continue;
    ParChange c;
    c.kind = s == "--set" ? ParChange::Value : s == "--sampling" ? ParChange::Sampling : ParChange::Start;
    // Only a sampling change has no target: "12=3" against "12:1=3" for the other two kinds.
    if (!ParseChange(v, c.kind != ParChange::Sampling, c))
      return a.error(s + (c.kind == ParChange::Sampling ? " needs ID=N" : " needs ID:WHAT=VALUE"));
    changes.push_back(c);
  }
  if (a.has("--new")) {
    std::string v = a.get("--new");
    if (v.size() != 1 || v[0] < '0' || v[0] > '9') return a.error("--new needs a set number 0 ... 9");
    newNumber = v[0] - '0';
  }
  if (a.has("--comment")) {
    comment = a.get("--comment");
    // Measured after conversion because the field counts Windows-1252 bytes: an umlaut is two
    // bytes in UTF-8 but one there. One byte of the field is left for the end of the text.
    if (platform::EncodeCp1252(comment).size() > PARCOMMENT_LEN - 1)
      return a.error("a comment has at most 29 characters");
  }
  if (newNumber >= 0) {
    if (!changes.empty()) return cli::UsageError(inv, "--new does not go with changes", kUsage);
    return NewSet(inv, path, newNumber, comment);
  }
  if (!platform::FileExists(platform::ResolveCaseInsensitive(path))) {
    ERRORPROC(nullptr, MSG_FILE_NOT_FOUND, kExclamation, path.c_str());
    return cli::EXIT_USAGE;
  }
  // Filled by READPARTAB and handed back unchanged to WRITEPARTAB, so changing values keeps the
  // set's comment.
  char fileComment[PARCOMMENT_LEN];
  ParTable table;
  // The same resolved path serves reading and writing, so the changes go back into the file that
  // was found and not into a second one spelled in another case.
  std::string located = platform::ResolveCaseInsensitive(path);
  if (READPARTAB(located, fileComment, table) != 0) return cli::EXIT_REFUSED;
  // Listing comes before the test for default sets, so those can be listed though not changed.
  if (changes.empty()) {
    List(inv.out, path, fileComment, table);
    return cli::EXIT_DONE;
  }
  // Default sets are written from the drawing only; they are never edited.
  if (IsDefaultSet(path)) {
    ERRORPROC(nullptr, MSG_DEFAULT_SET_READONLY, kExclamation, nullptr);
    return cli::EXIT_REFUSED;
  }
  // ApplyParChanges works on the table in memory; the file is written only if it returns 1.
  if (ApplyParChanges(table, changes) != 1) return cli::EXIT_REFUSED;
  return WRITEPARTAB(located, fileComment, table) == 1 ? cli::EXIT_DONE : cli::EXIT_REFUSED;
}

}  // namespace

TESSEL_CLI_COMMAND(params, "params", kUsage,
                   "list a parameter set, change its values, or make a new numbered set from the default set",
                   Params);
