// tessel-cli dump for diagram files: the diagram record field by field, every curve's display
// attributes and set header, and every value.
#include <cstdio>
#include <cstring>
#include <string>

#include "chartfile/diagreader.h"
#include "cli/cli.h"
#include "cli/numbers.h"
#include "messages/errorproc.h"
#include "platform/msgbox.h"

namespace {

// Prints one diagram file as a readable listing or as a single JSON object. The head of the file
// alone decides acceptance; the path is ignored. The dump function reads the whole file into one
// structure and hands it to the text or the JSON printer, so a refused file leaves the output
// untouched. Both printers format through small helpers that return temporary strings, whose
// c_str() stays valid until the surrounding fprintf call ends.
bool AcceptsDiagramFile(const std::string&, const std::string& head) {
  return chartfile::HasDiagramIdentification(head);
}

// A fixed text field, never read past its size.
std::string Text(const char* field, size_t size) { return cli::JsonString(std::string(field, strnlen(field, size))); }
// The argument must be an array member, because sizeof supplies the limit; with a pointer the
// limit would be the pointer's own size and longer texts would be cut.
#define TEXT(field) Text(field, sizeof field)

// Two lowercase digits per byte without a separator, so the bytes 0x0a 0xff become 0aff; b holds
// the two digits and the terminator.
std::string Hex(const unsigned char* p, size_t n) {
  std::string s;
  char b[3];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(b, sizeof b, "%02x", p[i]);
    s += b;
  }
  return s;
}

// Number format of the text listing. The long double parameter takes float, double and long double
// alike without losing digits.
std::string N(long double v) { return cli::ExactNumber(v); }
// Number format of the JSON listing, kept apart from N so that each output can follow its own
// rules.
std::string J(long double v) { return cli::JsonNumber(v); }

void FlagsText(std::FILE* out, const char* what, const DiagramFlags& f) {
  std::fprintf(out,
               "%s: visible %u  scale %u  figure %u  grid %u  origin %u  general view %u  move axis %u  legend %u  "
               "pail %u  scroll bar %u\n",
               what, f.visible, f.scale, f.figure, f.grid, f.origin, f.generalView, f.moveAxis, f.legend, f.pail,
               f.scrollBar);
}

std::string FlagsJson(const DiagramFlags& f) {
  // The fixed text is 107 characters and ten 32-bit values add at most 100 digits, so 207
  // characters and the terminator fit into 300. Count again when a flag is added, since snprintf
  // would cut the JSON short without notice.
  char b[300];
  std::snprintf(b, sizeof b,
                "{\"visible\":%u,\"scale\":%u,\"figure\":%u,\"grid\":%u,\"origin\":%u,\"generalView\":%u,"
                "\"moveAxis\":%u,\"legend\":%u,\"pail\":%u,\"scrollBar\":%u}",
                f.visible, f.scale, f.figure, f.grid, f.origin, f.generalView, f.moveAxis, f.legend, f.pail,
                f.scrollBar);
  return b;
}

void DumpText(const chartfile::DiagramFile& f, std::FILE* out) {
  const DiagramRecord& d = f.record;
  // The number shown is the record's own field, while the loop further down runs over the curves
  // that were read.
  std::fprintf(out, "diagram file: title %s  %u curves\n", TEXT(d.title).c_str(), d.curveCount);
  std::fprintf(out, "header group 1: %u %u %s\n", d.group1.value1, d.group1.value2, TEXT(d.group1.text).c_str());
  std::fprintf(out, "header group 2: %u %u %s\n", d.group2.value1, d.group2.value2, TEXT(d.group2.text).c_str());
  std::fprintf(out, "host data: %s\n", Hex(d.hostData, sizeof d.hostData).c_str());
  FlagsText(out, "flags", d.flags);
  FlagsText(out, "applied flags", d.appliedFlags);
  std::fprintf(out, "ranges: x %s .. %s  y %s .. %s\n", N(d.xMin).c_str(), N(d.xMax).c_str(), N(d.yMin).c_str(),
               N(d.yMax).c_str());
  std::fprintf(out, "presentation: left %d top %d width %d height %d  (%d%% x %d%%)\n", d.left, d.top, d.width,
               d.height, d.widthPercent, d.heightPercent);
  std::fprintf(out, "scaling: x %s .. %s  factor %s  y %s .. %s  factor %s\n", N(d.xLow).c_str(), N(d.xHigh).c_str(),
               N(d.xFactor).c_str(), N(d.yLow).c_str(), N(d.yHigh).c_str(), N(d.yFactor).c_str());
  std::fprintf(out, "origin: x %d y %d\n", d.xOrigin, d.yOrigin);
  std::fprintf(out, "grid: base %s %s  step %s %s  label step %s %s\n", N(d.xBase).c_str(), N(d.yBase).c_str(),
               N(d.xStep).c_str(), N(d.yStep).c_str(), N(d.xLabelStep).c_str(), N(d.yLabelStep).c_str());
  // Curves are numbered from 1 in the listing, so curves[0] appears as "curve 1"; the values
  // inside a curve are numbered from 0.
  for (size_t i = 0; i < f.curves.size(); ++i) {
    const valfile::ReadSet& set = f.curves[i].set;
    const MEASUREDVALUESET& s = set.header;
    // Hex takes exactly 48 bytes here, a literal that has to stay within the size of the
    // attributes; the JSON printer repeats it.
    std::fprintf(out, "curve %zu: attributes %s\n", i + 1, Hex(f.curves[i].attributes, 48).c_str());
    std::fprintf(out, "  set id %u  label %s  from %s  detailed %s  figure %u\n", s.Id, TEXT(s.strLabel).c_str(),
                 TEXT(s.strFromWhere).c_str(), TEXT(s.strDetailed).c_str(), s.Figure);
    std::fprintf(out, "  type %u  %s  count %u\n", s.Type, s.bTupel ? "pairs" : "triples", s.Count);
    std::fprintf(out, "  x axis %s  range %s .. %s\n", TEXT(s.strXAxis).c_str(), N(s.xRange.min).c_str(),
                 N(s.xRange.max).c_str());
    std::fprintf(out, "  y axis %s  range %s .. %s\n", TEXT(s.strYAxis).c_str(), N(s.yRange.min).c_str(),
                 N(s.yRange.max).c_str());
    // Only triples have a third axis; when bTupel is set the z fields are left out of the listing.
    if (!s.bTupel)
      std::fprintf(out, "  z axis %s  range %s .. %s\n", TEXT(s.strZAxis).c_str(), N(s.zRange.min).c_str(),
                   N(s.zRange.max).c_str());
    // The header's Count is the limit and components() gives the numbers per line, so the set must
    // hold Count times components() values by the time it gets here.
    for (uint32_t k = 0; k < s.Count; ++k) {
      std::fprintf(out, "    %u:", k);
      for (unsigned c = 0; c < set.components(); ++c) std::fprintf(out, " %s", N(set.value(k, c)).c_str());
      std::fprintf(out, "\n");
    }
  }
  // Left out when zero, whereas the JSON object carries trailingBytes in either case.
  if (f.trailingBytes) std::fprintf(out, "trailing bytes: %llu\n", static_cast<unsigned long long>(f.trailingBytes));
}

// Writes the object in pieces, each piece ending where the next can be appended, and puts a line
// break only at the very end.
void DumpJson(const chartfile::DiagramFile& f, std::FILE* out) {
  const DiagramRecord& d = f.record;
  // The group is taken by reference to its struct, so text is still an array inside the lambda and
  // TEXT finds its full size.
  auto group = [](const DiagramHeaderGroup& g) {
    return "{\"value1\":" + std::to_string(g.value1) + ",\"value2\":" + std::to_string(g.value2) +
           ",\"text\":" + TEXT(g.text) + "}";
  };
  // The arguments must follow the keys one by one. In "scaling" yFactor comes before yLow and
  // yHigh, unlike in the text listing, and the arguments keep to that order. The call ends inside
  // the open "curves" array.
  std::fprintf(out,
               "{\"kind\":\"diagram file\",\"title\":%s,\"count\":%u,\"group1\":%s,\"group2\":%s,\"hostData\":\"%s\","
               "\"flags\":%s,\"appliedFlags\":%s,\"ranges\":[%s,%s,%s,%s],"
               "\"presentation\":{\"left\":%d,\"top\":%d,\"width\":%d,\"height\":%d,\"widthPercent\":%d,"
               "\"heightPercent\":%d},\"scaling\":{\"xLow\":%s,\"xHigh\":%s,\"xFactor\":%s,\"yFactor\":%s,"
               "\"yLow\":%s,\"yHigh\":%s},\"origin\":[%d,%d],\"grid\":{\"xBase\":%s,\"yBase\":%s,\"xStep\":%s,"
               "\"yStep\":%s,\"xLabelStep\":%s,\"yLabelStep\":%s},\"trailingBytes\":%llu,\"curves\":[",
               TEXT(d.title).c_str(), d.curveCount, group(d.group1).c_str(), group(d.group2).c_str(),
               Hex(d.hostData, sizeof d.hostData).c_str(), FlagsJson(d.flags).c_str(),
               FlagsJson(d.appliedFlags).c_str(), J(d.xMin).c_str(), J(d.xMax).c_str(), J(d.yMin).c_str(),
               J(d.yMax).c_str(), d.left, d.top, d.width, d.height, d.widthPercent, d.heightPercent, J(d.xLow).c_str(),
               J(d.xHigh).c_str(), J(d.xFactor).c_str(), J(d.yFactor).c_str(), J(d.yLow).c_str(), J(d.yHigh).c_str(),
               d.xOrigin, d.yOrigin, J(d.xBase).c_str(), J(d.yBase).c_str(), J(d.xStep).c_str(), J(d.yStep).c_str(),
               J(d.xLabelStep).c_str(), J(d.yLabelStep).c_str(), static_cast<unsigned long long>(f.trailingBytes));
  for (size_t i = 0; i < f.curves.size(); ++i) {
    const valfile::ReadSet& set = f.curves[i].set;
    const MEASUREDVALUESET& s = set.header;
    // The comma in front is written from the second curve on. The piece ends with a comma after
    // yRange because another member follows in both cases, zAxis for triples or values for pairs.
    std::fprintf(out,
                 "%s{\"attributes\":\"%s\",\"id\":%u,\"label\":%s,\"fromWhere\":%s,\"detailed\":%s,\"figure\":%u,"
                 "\"type\":%u,\"pairs\":%s,\"count\":%u,\"xAxis\":%s,\"yAxis\":%s,\"xRange\":[%s,%s],"
                 "\"yRange\":[%s,%s],",
                 i ? "," : "", Hex(f.curves[i].attributes, 48).c_str(), s.Id, TEXT(s.strLabel).c_str(),
                 TEXT(s.strFromWhere).c_str(), TEXT(s.strDetailed).c_str(), s.Figure, s.Type,
                 s.bTupel ? "true" : "false", s.Count, TEXT(s.strXAxis).c_str(), TEXT(s.strYAxis).c_str(),
                 J(s.xRange.min).c_str(), J(s.xRange.max).c_str(), J(s.yRange.min).c_str(), J(s.yRange.max).c_str());
    // For pairs the two keys are missing altogether, not null; a consumer can tell from "pairs"
    // whether to expect them.
    if (!s.bTupel)
      std::fprintf(out, "\"zAxis\":%s,\"zRange\":[%s,%s],", TEXT(s.strZAxis).c_str(), J(s.zRange.min).c_str(),
                   J(s.zRange.max).c_str());
    std::fprintf(out, "\"values\":[");
    // One inner array per value, so two pairs a b and c d come out as [[a,b],[c,d]]; a Count of
    // zero gives an empty array.
    for (uint32_t k = 0; k < s.Count; ++k) {
      std::fprintf(out, "%s[", k ? "," : "");
      for (unsigned c = 0; c < set.components(); ++c)
        std::fprintf(out, "%s%s", c ? "," : "", J(set.value(k, c)).c_str());
      std::fprintf(out, "]");
    }
    // Closes the values array and the curve object.
    std::fprintf(out, "]}");
  }
  std::fprintf(out, "]}\n");
}

// The unnamed last parameter is the error stream; a failure is reported through ERRORPROC instead.
int DumpDiagramFile(const std::string& path, bool json, std::FILE* out, std::FILE*) {
  chartfile::DiagramFile f;
  // A nonzero result serves both as the sign of failure and, narrowed to 16 bits, as the message
  // number, with the path as the message's argument.
  if (int rc = chartfile::ReadDiagramFile(path, f)) {
    ERRORPROC(nullptr, static_cast<uint16_t>(rc), platform::BOX_OK | platform::BOX_ICONINFORMATION, path.c_str());
    return cli::EXIT_REFUSED;
  }
  json ? DumpJson(f, out) : DumpText(f, out);
  return cli::EXIT_DONE;
}

}  // namespace

// Hands the two functions above to the tool together with the kind's short name and its
// description.
TESSEL_CLI_DUMPER(diagram, "diagram file", AcceptsDiagramFile, DumpDiagramFile);
