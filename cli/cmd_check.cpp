// tessel-cli check FILE: loads a layout or macro as opening a document does, then runs the
// translator's tables, structure checks and calculation order on it as translating does, without
// writing anything. The translator's messages go to standard error; the calculation order and
// the signal indices of a valid drawing are listed on standard output.
#include <cstdio>
#include <string>
#include <vector>

#include "messages/errorproc.h"
#include "cli/cli.h"
#include "cli/options.h"
#include "cli/drawing.h"
#include "editor/datamod.h"
#include "editor/layfile.h"
#include "editor/modelbmps.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "editor/live.h"
#include "translator/order.h"
#include "translator/translator.h"

namespace {

const char* const kUsage = "check FILE";
const unsigned kBoxStyle = platform::BOX_OK | platform::BOX_ICONINFORMATION;
// Main-program messages for drawings the translator is never given.

const char* ElementKindName(const element& e) {
  switch (ElementKind(e)) {
    case ELT_SOURCE: return "source";
    case ELT_SINK: return "sink";
    case ELT_MODEL: return "model";
    case ELT_MAKRO_INPUT: return "macro input";
    case ELT_MAKRO_OUTPUT: return "macro output";
    default: return "?";
  }
}

std::string SignalList(const TranslatorState& r, const std::array<int32_t, ELEMENT_LIST_LEN>& list) {
  std::string out;
  for (int k = 1; k < ELEMENT_LIST_LEN && list[k] != -1; ++k) {
    if (!out.empty()) out += ",";
    out += std::to_string(r.nodes[list[k]].sig_ind);
  }
  return out.empty() ? "-" : out;
}

std::string ElementLabel(const element& e) {
  std::string name(FieldText(e.name));
  if (ElementKind(e) == ELT_MAKRO_INPUT || ElementKind(e) == ELT_MAKRO_OUTPUT)
    name = "symbol " + std::to_string(e.io_no);
  return name + " (id " + std::to_string(e.id) + ")";
}

// Which pin of which element produces the signal of node `n`.
std::string Producer(const TranslatorState& r, const kdenode& n) {
  const element& e = r.elements[n.element];
  switch (NodeKind(n)) {
    case KDE_MODEL_IN: return "unconnected input " + std::to_string(n.io_no) + " of " + ElementLabel(e);
    case KDE_MAKRO_INPUT: return "macro input " + ElementLabel(e);
    default: return "output " + std::to_string(n.io_no) + " of " + ElementLabel(e);
  }
}

void PrintResult(std::FILE* out, const std::string& path, const TranslatorState& r, bool makro) {
  std::fprintf(out, "%s %s: %zu elements, %zu nodes, %d flow lines, %d signals\n", makro ? "macro" : "layout",
               path.c_str(), r.elements.size(), r.nodes.size(), r.s_flow_cnt, r.signal_count);
  std::fprintf(out, "calculation order:\n");
  int step = 0;
  for (int i : s_call_order(r, makro)) {
    const element& e = r.elements[i];
    std::string kind = ElementKindName(e);
    if (e.typ & ELT_MAKRO) kind += " (macro)";
    std::fprintf(out, "  %3d  %-16s %-28s in %-12s out %s\n", ++step, kind.c_str(), ElementLabel(e).c_str(),
                 SignalList(r, e.input).c_str(), SignalList(r, e.output).c_str());
  }
  std::fprintf(out, "signals:\n");
  std::vector<const kdenode*> bySignal(r.signal_count, nullptr);
  for (const kdenode& n : r.nodes)
    if (n.sig_ind >= 0 && n.sig_ind < r.signal_count) bySignal[n.sig_ind] = &n;
  for (int s = 0; s < r.signal_count; ++s) {
    const kdenode* n = bySignal[s];
    if (!n) continue;
    std::fprintf(out, "  %3d  node %-6d %s\n", s, n->id, Producer(r, *n).c_str());
  }
}

int Check(const cli::Invocation& inv) {
  cli::Options o(inv, kUsage);
  if (int exit = o.parse()) return exit;
  if (int exit = o.files(1, 1)) return exit;
  const std::string path = o.file(0);

  // Opening a document: signature, READLAYOUT, CREATECHAINLAYOUT, READMODELBMPS, SETLAYOUT.
  Layout loaded;
  if (int exit = cli::LoadDrawing(path, loaded)) return exit;
  SETLAYOUT(loaded);
  RecomputeLayoutFacts();

  // Translating: the drawing as the editor holds it, its kind from its live records.
  Layout layout;
  GETONLYLAYOUTDAT(layout);
  bool makro = IsMakroDrawing(layout);
  int result = cli::EXIT_REFUSED;
  if (LiveCount(layout.hModelFirst) + LiveCount(layout.hMakroFirst) + LiveCount(layout.hMakroIOSymFirst) == 0) {
    ERRORPROC(nullptr, MSG_NOTHING_TO_TRANSLATE, kBoxStyle, nullptr);
  } else if (makro && LiveCount(layout.hMakroFirst) != 0) {
    ERRORPROC(nullptr, MSG_MAKROS_IN_MAKRO, kBoxStyle, nullptr);
  } else {
    TranslatorState r;
    if (s_translate(layout, makro, r)) {
      PrintResult(inv.out, path, r, makro);
      result = cli::EXIT_DONE;
    }
  }

  FREEMODELBMPS(layout.hModelFirst);
  FREELAYOUT(layout);
  SETLAYOUT(Layout{});
  RecomputeLayoutFacts();
  return result;
}

}  // namespace

TESSEL_CLI_COMMAND(check, "check", kUsage,
                   "run the structure checks and the calculation order on a layout or macro, nothing written", Check);
