// tessel-cli dump for measured-value files (.DAT): the set count, every field of every set header
// and every tuple.
#include <cstdio>
#include <string>

#include "cli/cli.h"
#include "cli/numbers.h"
#include "messages/errorproc.h"
#include "platform/msgbox.h"
#include "valfile/valreader.h"

namespace {

// The path is ignored: a measured-value file is known by its first bytes alone, so a renamed one
// is still dumped and a .DAT file without the identification is not taken here.
bool AcceptsMeasuredValueFile(const std::string&, const std::string& head) { return valfile::HasIdentification(head); }

std::string Range(const VALUERANGE& r) { return cli::ExactNumber(r.min) + " .. " + cli::ExactNumber(r.max); }

void DumpText(const valfile::MeasuredValueFile& f, std::FILE* out) {
  std::fprintf(out, "measured-value file: %zu sets\n", f.sets.size());
  for (size_t i = 0; i < f.sets.size(); ++i) {
    const valfile::ReadSet& set = f.sets[i];
    const MEASUREDVALUESET& s = set.header;
    std::fprintf(out, "set %zu: id %u  label %s\n", i + 1, s.Id, cli::JsonString(s.strLabel).c_str());
    // The year is stored as an offset from 1900: 95 prints as 1995. The JSON dump writes the 95 as
    // it is.
    std::fprintf(out, "  created %02u.%02u.%u %02u:%02u  icon %s\n", s.CreateDate.day, s.CreateDate.month,
                 1900u + s.CreateDate.year, s.CreateDate.hour, s.CreateDate.minute,
                 cli::JsonString(s.strIconPath).c_str());
    std::fprintf(out, "  from %s  detailed %s\n", cli::JsonString(s.strFromWhere).c_str(),
                 cli::JsonString(s.strDetailed).c_str());
    std::fprintf(out, "  measured point %u/%u  ground %u/%u  figure %u\n", s.MeasuredPoint.Number,
                 s.MeasuredPoint.Detailed, s.Ground.Number, s.Ground.Detailed, s.Figure);
    std::fprintf(out, "  type %u  %s  count %u\n", s.Type, s.bTupel ? "pairs" : "triples", s.Count);
    std::fprintf(out, "  x axis %s  range %s\n", cli::JsonString(s.strXAxis).c_str(), Range(s.xRange).c_str());
    std::fprintf(out, "  y axis %s  range %s\n", cli::JsonString(s.strYAxis).c_str(), Range(s.yRange).c_str());
    // Only triples have a z axis to show; for pairs the line is left out.
    if (!s.bTupel)
      std::fprintf(out, "  z axis %s  range %s\n", cli::JsonString(s.strZAxis).c_str(), Range(s.zRange).c_str());
    // The header's Count gives the number of tuples and components() the numbers in each. Tuples
    // count from 0 here, while the sets above count from 1.
    for (uint32_t k = 0; k < s.Count; ++k) {
      std::fprintf(out, "    %u:", k);
      for (unsigned c = 0; c < set.components(); ++c) std::fprintf(out, " %s", cli::ExactNumber(set.value(k, c)).c_str());
      std::fprintf(out, "\n");
    }
  }
  // Bytes left after the last set are reported only if there are some; the JSON dump carries the
  // number even when it is 0. The cast makes the argument fit %llu whatever integer type the field
  // has.
  if (f.trailingBytes) std::fprintf(out, "trailing bytes: %llu\n", static_cast<unsigned long long>(f.trailingBytes));
}

void DumpJson(const valfile::MeasuredValueFile& f, std::FILE* out) {
  // Goes through JsonNumber, so an infinite or NaN limit becomes null, where the text dump prints
  // inf or nan.
  auto range = [](const VALUERANGE& r) {
    return "[" + cli::JsonNumber(r.min) + "," + cli::JsonNumber(r.max) + "]";
  };
  std::fprintf(out, "{\"kind\":\"measured-value file\",\"count\":%zu,\"trailingBytes\":%llu,\"sets\":[",
               f.sets.size(), static_cast<unsigned long long>(f.trailingBytes));
  for (size_t i = 0; i < f.sets.size(); ++i) {
    const valfile::ReadSet& set = f.sets[i];
    const MEASUREDVALUESET& s = set.header;
    // The object stays open after this call and its last member ends in a comma. The next two
    // calls add the z members, for triples only, and then the ranges and values, so the order of
    // the three calls and their commas belong together.
    std::fprintf(out,
                 "%s{\"id\":%u,\"label\":%s,\"created\":{\"day\":%u,\"month\":%u,\"year\":%u,\"hour\":%u,"
                 "\"minute\":%u},\"iconPath\":%s,\"count\":%u,\"fromWhere\":%s,\"detailed\":%s,"
                 "\"measuredPoint\":{\"number\":%u,\"detailed\":%u},\"ground\":{\"number\":%u,\"detailed\":%u},"
                 "\"type\":%u,\"pairs\":%s,\"xAxis\":%s,\"yAxis\":%s,\"figure\":%u,",
                 i ? "," : "", s.Id, cli::JsonString(s.strLabel).c_str(), s.CreateDate.day, s.CreateDate.month,
                 s.CreateDate.year, s.CreateDate.hour, s.CreateDate.minute, cli::JsonString(s.strIconPath).c_str(),
                 s.Count, cli::JsonString(s.strFromWhere).c_str(), cli::JsonString(s.strDetailed).c_str(),
                 s.MeasuredPoint.Number, s.MeasuredPoint.Detailed, s.Ground.Number, s.Ground.Detailed, s.Type,
                 s.bTupel ? "true" : "false", cli::JsonString(s.strXAxis).c_str(),
                 cli::JsonString(s.strYAxis).c_str(), s.Figure);
    if (!s.bTupel) std::fprintf(out, "\"zAxis\":%s,\"zRange\":%s,", cli::JsonString(s.strZAxis).c_str(), range(s.zRange).c_str());
    std::fprintf(out, "\"xRange\":%s,\"yRange\":%s,\"values\":[", range(s.xRange).c_str(), range(s.yRange).c_str());
    // Each tuple is an array of its own: two pairs come out as [[0,1.5],[1,2]]. A Count of 0
    // leaves values as an empty array.
    for (uint32_t k = 0; k < s.Count; ++k) {
      std::fprintf(out, "%s[", k ? "," : "");
      for (unsigned c = 0; c < set.components(); ++c)
        std::fprintf(out, "%s%s", c ? "," : "", cli::JsonNumber(set.value(k, c)).c_str());
      std::fprintf(out, "]");
    }
    std::fprintf(out, "]}");
  }
  std::fprintf(out, "]}\n");
}

int DumpMeasuredValueFile(const std::string& path, bool json, std::FILE* out, std::FILE*) {
  valfile::MeasuredValueFile f;
  // The reader's nonzero result is itself the message number, so it is passed on to ERRORPROC
  // directly. Nothing has been printed by then, and a refused file leaves out untouched.
  if (int rc = valfile::ReadMeasuredValueFile(path, f)) {
    ERRORPROC(nullptr, static_cast<uint16_t>(rc), platform::BOX_OK | platform::BOX_ICONINFORMATION, path.c_str());
    return cli::EXIT_REFUSED;
  }
  json ? DumpJson(f, out) : DumpText(f, out);
  return cli::EXIT_DONE;
}

}  // namespace

TESSEL_CLI_DUMPER(measuredvalues, "measured-value file", AcceptsMeasuredValueFile, DumpMeasuredValueFile);
