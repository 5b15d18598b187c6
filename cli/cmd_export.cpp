// tessel-cli export FILE.DAT -o OUT.csv: the sets of a measured-value file as CSV, one column pair
// (x, y) per set (three columns for sets of triples), headed by the sets' labels; numbers in the C
// locale with every digit needed to read them back. A set with fewer tuples leaves its cells empty.
#include <cstdio>
#include <string>

#include "cli/cli.h"
#include "cli/numbers.h"
#include "cli/options.h"
#include "messages/errorproc.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/textcodec.h"
#include "valfile/valreader.h"

namespace {

const char kUsage[] = "export FILE.DAT -o OUT.csv";
const unsigned kBoxStyle = platform::BOX_OK | platform::BOX_ICONINFORMATION;

std::string Cell(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// "Zeitfunktion PT1 ID 5", with the output's place when its element has several sets.
std::string SetName(const valfile::MeasuredValueFile& f, const MEASUREDVALUESET& s) {
  std::string name = platform::DecodeCp1252(s.strLabel);
  if (s.strDetailed[0]) name += " " + platform::DecodeCp1252(s.strDetailed);
  name += " ID " + std::to_string(s.Id);
  int sameId = 0;
  for (const valfile::ReadSet& other : f.sets) sameId += other.header.Id == s.Id;
  if (sameId > 1) name += ":" + std::to_string(s.MeasuredPoint.Number + 1);
  return name;
}

std::string Csv(const valfile::MeasuredValueFile& f) {
  std::string out;
  uint32_t rows = 0;
  for (size_t i = 0; i < f.sets.size(); ++i) {
    const MEASUREDVALUESET& s = f.sets[i].header;
    std::string name = SetName(f, s);
    std::string x = s.strXAxis[0] ? platform::DecodeCp1252(s.strXAxis) : "x";
    out += (i ? "," : "") + Cell(x + " (" + name + ")") + "," + Cell(name);
    if (!s.bTupel) out += "," + Cell((s.strZAxis[0] ? platform::DecodeCp1252(s.strZAxis) : "z") + " (" + name + ")");
    if (s.Count > rows) rows = s.Count;
  }
  out += "\n";
  for (uint32_t k = 0; k < rows; ++k) {
    for (size_t i = 0; i < f.sets.size(); ++i) {
      const valfile::ReadSet& set = f.sets[i];
      for (unsigned c = 0; c < set.components(); ++c) {
        if (i || c) out += ",";
        if (k < set.header.Count) out += cli::ExactNumber(set.value(k, c));
      }
    }
    out += "\n";
  }
  return out;
}

int Export(const cli::Invocation& inv) {
  cli::Options o(inv, kUsage);
  o.value("-o", "a file");
  if (int exit = o.parse()) return exit;
  if (int exit = o.files(1, 1)) return exit;
  if (!o.has("-o")) return o.error("no output file given (-o OUT.csv)");
  const std::string input = o.file(0);
  const std::string output = o.get("-o");

  valfile::MeasuredValueFile f;
  if (int rc = valfile::ReadMeasuredValueFile(input, f)) {
    ERRORPROC(nullptr, static_cast<uint16_t>(rc), kBoxStyle, input.c_str());
    return rc == platform::SYSERR_INVALID_DATA ? cli::EXIT_REFUSED : cli::EXIT_USAGE;
  }
  if (platform::SameFile(input, output)) {
    ERRORPROC(nullptr, MSG_ACCESS_DENIED, kBoxStyle, output.c_str());
    return cli::EXIT_REFUSED;
  }
  if (!platform::WriteFileAtomically(output, Csv(f))) {
    ERRORPROC(nullptr, static_cast<uint16_t>(platform::FileError()), kBoxStyle, output.c_str());
    return cli::EXIT_REFUSED;
  }
  return cli::EXIT_DONE;
}

}  // namespace

TESSEL_CLI_COMMAND(export, "export", kUsage, "measured values as CSV, one column pair per set", Export);
