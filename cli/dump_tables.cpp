// tessel-cli dump for simulation tables (.LST, .MST) and signal tables (.LSG, .MSG): the header and
// every record with every field, the bytes behind the terminator of a name field included when
// they are not zero.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "messages/errorproc.h"
#include "cli/cli.h"
#include "editor/layfile.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "translator/simtable.h"

namespace {

// Both dump functions at the end show their refusal message in this style.
const unsigned kBoxStyle = platform::BOX_OK | platform::BOX_ICONINFORMATION;

// A name field has a fixed width and may fill it without a terminator, so the scan stops at n as
// well as at the first zero. The bytes 50 54 31 00 with n 4 give PT1.
std::string Text(const char* field, size_t n) {
  size_t len = 0;
  while (len < n && field[len]) ++len;
  return std::string(field, len);
}
// The whole field in hex when bytes behind its terminator are not zero; empty otherwise.
std::string HiddenBytes(const char* field, size_t n) {
  // len is the position of the terminator, or n when there is none. In the second case the loop
  // below has nothing to look at and the result is empty.
  size_t len = Text(field, n).size();
  bool hidden = false;
  for (size_t i = len; i < n; ++i) hidden |= field[i] != '\0';
  if (!hidden) return {};
  std::string out;
  char buf[4];
  for (size_t i = 0; i < n; ++i) {
    // The cast keeps a char above 0x7f from being widened with its sign, which would turn e4 into
    // ffffffe4. buf has room for a space, two digits and the closing zero.
    std::snprintf(buf, sizeof buf, i ? " %02x" : "%02x", static_cast<unsigned char>(field[i]));
    out += buf;
  }
  return out;
}

// A type outside the four cases yields a question mark; the callers print the number beside it, so
// the value still shows.
const char* TypName(uint8_t typ) {
  switch (typ) {
    case SIMTAB_BLOCK: return "block";
    case SIMTAB_MAKRO: return "macro";
    case SIMTAB_MAKROIN: return "macro input";
    case SIMTAB_MAKROOUT: return "macro output";
    default: return "?";
  }
}

// The separator goes before each number but the first: 3 and -1 with a comma give 3,-1. An empty
// vector gives an empty string, which the JSON dumps turn into [].
std::string Numbers(const std::vector<int16_t>& v, const char* sep) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) out += (i ? sep : "") + std::to_string(v[i]);
  return out;
}

// The size is checked first because a short file gives a head shorter than the identifier, and
// memcmp would read beyond it.
bool HasHead(const std::string& head, const char* kennung, size_t len) {
  return head.size() >= len && std::memcmp(head.data(), kennung, len) == 0;
}

// Either sign is enough. A file named .LST with foreign contents is accepted here and left to
// ReadSimTableFile to judge, while a renamed table is still found by its identifier.
bool AcceptsSimTable(const std::string& path, const std::string& head) {
  std::string ext = cli::UpperExtension(path);
  return ext == "LST" || ext == "MST" || HasHead(head, SIMTAB_KENNUNG, SIMTAB_KENNUNG_LEN);
}
bool AcceptsSignalTable(const std::string& path, const std::string& head) {
  std::string ext = cli::UpperExtension(path);
  return ext == "LSG" || ext == "MSG" || HasHead(head, SIGTAB_KENNUNG, SIGTAB_KENNUNG_LEN);
}

void DumpSimText(const SimTable& t, std::FILE* out) {
  std::fprintf(out, "simulation table \"%s\", %zu records\n", SIMTAB_KENNUNG, t.records.size());
  for (size_t i = 0; i < t.records.size(); ++i) {
    const SimTabElement& r = t.records[i];
    std::fprintf(out, "record %zu: name %s  Typ 0x%02x (%s)  ParIndex %u  AnzIn %zu  AnzOut %zu\n", i + 1,
                 cli::JsonString(Text(r.name, SIMTAB_NAME_LEN)).c_str(), r.Typ, TypName(r.Typ), r.ParIndex,
                 r.in.size(), r.out.size());
    std::string hidden = HiddenBytes(r.name, SIMTAB_NAME_LEN);
    if (!hidden.empty()) std::fprintf(out, "  name bytes: %s\n", hidden.c_str());
    std::fprintf(out, "  in:  %s\n  out: %s\n", Numbers(r.in, " ").c_str(), Numbers(r.out, " ").c_str());
  }
}

void DumpSimJson(const SimTable& t, std::FILE* out) {
  std::fprintf(out, "{\"kind\":\"simulation table\",\"identifier\":\"%s\",\"count\":%zu,\"records\":[", SIMTAB_KENNUNG,
               t.records.size());
  for (size_t i = 0; i < t.records.size(); ++i) {
    const SimTabElement& r = t.records[i];
    // name has no quotes in the format because JsonString supplies them. nameBytes is quoted here,
    // since hex digits and spaces need no escaping, and it is written even when empty, unlike the
    // line in the text dump.
    std::fprintf(out, "%s{\"name\":%s,\"nameBytes\":\"%s\",\"typ\":%u,\"typName\":\"%s\",\"parIndex\":%u,"
                 "\"anzIn\":%zu,\"anzOut\":%zu,\"in\":[%s],\"out\":[%s]}",
                 i ? "," : "", cli::JsonString(Text(r.name, SIMTAB_NAME_LEN)).c_str(),
                 HiddenBytes(r.name, SIMTAB_NAME_LEN).c_str(), r.Typ, TypName(r.Typ), r.ParIndex, r.in.size(),
                 r.out.size(), Numbers(r.in, ",").c_str(), Numbers(r.out, ",").c_str());
  }
  std::fprintf(out, "]}\n");
}

void DumpSignalText(const SignalTable& t, std::FILE* out) {
  std::fprintf(out, "signal table \"%s\", signal count %u, %zu elements\n", SIGTAB_KENNUNG, t.signalCount,
               t.elements.size());
  for (size_t i = 0; i < t.elements.size(); ++i) {
    const SignalTabElement& e = t.elements[i];
    std::fprintf(out, "element %zu: id %d  name %s\n", i + 1, e.id,
                 cli::JsonString(Text(e.ElementName, SIGTAB_NAME_LEN)).c_str());
    std::string hidden = HiddenBytes(e.ElementName, SIGTAB_NAME_LEN);
    if (!hidden.empty()) std::fprintf(out, "  name bytes: %s\n", hidden.c_str());
    std::fprintf(out, "  inputs (%zu): %s\n", e.input.size(), Numbers(e.input, " ").c_str());
    std::fprintf(out, "  outputs (%zu):\n", e.output.size());
    for (const SignalTabOutput& o : e.output)
      std::fprintf(out, "    node_id %d  sig_ind %d  save %d\n", o.node_id, o.sig_ind, o.save);
    // Only endSigInd comes from the element; the -1 and the 0 are fixed text of this line.
    std::fprintf(out, "    end: node_id -1  sig_ind %d  save 0\n", e.endSigInd);
  }
}

void DumpSignalJson(const SignalTable& t, std::FILE* out) {
  std::fprintf(out, "{\"kind\":\"signal table\",\"identifier\":\"%s\",\"signalCount\":%u,\"count\":%zu,\"elements\":[",
               SIGTAB_KENNUNG, t.signalCount, t.elements.size());
  for (size_t i = 0; i < t.elements.size(); ++i) {
    const SignalTabElement& e = t.elements[i];
    std::fprintf(out, "%s{\"id\":%d,\"name\":%s,\"nameBytes\":\"%s\",\"inputs\":[%s],\"outputs\":[", i ? "," : "", e.id,
                 cli::JsonString(Text(e.ElementName, SIGTAB_NAME_LEN)).c_str(),
                 HiddenBytes(e.ElementName, SIGTAB_NAME_LEN).c_str(), Numbers(e.input, ",").c_str());
    for (size_t k = 0; k < e.output.size(); ++k)
      std::fprintf(out, "%s{\"nodeId\":%d,\"sigInd\":%d,\"save\":%d}", k ? "," : "", e.output[k].node_id,
                   e.output[k].sig_ind, e.output[k].save);
    std::fprintf(out, "],\"endSigInd\":%d}", e.endSigInd);
  }
  std::fprintf(out, "]}\n");
}

int DumpSimTable(const std::string& path, bool json, std::FILE* out, std::FILE*) {
  SimTable t;
  // The table is read before anything is printed, so a refused file leaves out untouched. The
  // message goes through ERRORPROC, and the stream passed as the last argument stays unused.
  if (ReadSimTableFile(path, t) != 0) {
    ERRORPROC(nullptr, LoadFailureMessage(-1), kBoxStyle, path.c_str());
    return cli::EXIT_REFUSED;
  }
  json ? DumpSimJson(t, out) : DumpSimText(t, out);
  return cli::EXIT_DONE;
}

int DumpSignalTable(const std::string& path, bool json, std::FILE* out, std::FILE*) {
  SignalTable t;
  if (ReadSignalTableFile(path, t) != 0) {
    ERRORPROC(nullptr, LoadFailureMessage(-1), kBoxStyle, path.c_str());
    return cli::EXIT_REFUSED;
  }
  json ? DumpSignalJson(t, out) : DumpSignalText(t, out);
  return cli::EXIT_DONE;
}

}  // namespace

// Dump in cli/main.cpp uses the first dumper that accepts, so a new dumper must not claim an
// extension or identifier that belongs to another.
TESSEL_CLI_DUMPER(simtable, "simulation table", AcceptsSimTable, DumpSimTable);
TESSEL_CLI_DUMPER(signaltable, "signal table", AcceptsSignalTable, DumpSignalTable);
