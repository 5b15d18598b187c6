#include "translator/tables.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "editor/live.h"
#include "translator/messages.h"

namespace tables {
namespace {

// Sorts [from, from + n) by `id` into exactly the order of the Shell sort with the gaps n/2, n/4,
// ..., 1 whose inner loop runs down to the chain's start and exchanges an entry with its
// predecessor at gap distance when its id is smaller. Each pass of that sort is a stable sort of
// every chain of entries gap apart, so with distinct ids the result is simply ascending; only
// equal ids (which a checked drawing never has) need the passes one by one, each as stable sorts
// of its chains. Either way nothing is quadratic.
template <class T>
void SortLikeShell(std::vector<T>& v, int from, int n) {
  if (n < 2) return;
  auto first = v.begin() + from, last = first + n;
  auto byId = [](const T& a, const T& b) { return a.id < b.id; };
  std::vector<int32_t> ids;
  ids.reserve(static_cast<size_t>(n));
  for (auto it = first; it != last; ++it) ids.push_back(it->id);
  std::sort(ids.begin(), ids.end());
  if (std::adjacent_find(ids.begin(), ids.end()) == ids.end()) {
    std::sort(first, last, byId);
    return;
  }
  std::vector<T> chain;
  for (int gap = n / 2; gap > 0; gap /= 2) {
    for (int r = 0; r < gap; ++r) {
      chain.clear();
      for (int i = r; i < n; i += gap) chain.push_back(std::move(first[i]));
      std::stable_sort(chain.begin(), chain.end(), byId);
      int k = 0;
      for (int i = r; i < n; i += gap) first[i] = std::move(chain[k++]);
    }
  }
}

// Binary search for `id` over [lo, hi); the index found or the insertion position.
template <class T>
int BinarySearch(const std::vector<T>& v, int lo, int hi, int32_t id) {
  int low = lo, high = hi - 1;
  while (low <= high) {
    int middle = (low + high) / 2;
    if (v[middle].id == id) return middle;
    if (v[middle].id < id) low = middle + 1;
    else high = middle - 1;
  }
  return low;
}

// Every live identifier of the drawing must be unique: the tables find pins and elements by it.
bool CheckUniqueIdentifiers(const Layout& layout) {
  std::vector<int32_t> ids;
  for (PinStruct* p : LiveList(layout.hPinFirst)) ids.push_back(p->info.ID);
  for (ModelStruct* m : LiveList(layout.hModelFirst)) ids.push_back(m->info.ID);
  for (MakroStruct* m : LiveList(layout.hMakroFirst)) ids.push_back(m->info.ID);
  for (MakroIOSymStruct* s : LiveList(layout.hMakroIOSymFirst)) ids.push_back(s->info.ID);
  for (LineStruct* l : LiveList(layout.hLineFirst)) ids.push_back(l->info.ID);
  std::sort(ids.begin(), ids.end());
  bool ok = true;
  for (size_t i = 1; i < ids.size(); ++i) {
    if (ids[i] == ids[i - 1] && (i == 1 || ids[i - 2] != ids[i])) {
      s_write_mess(tmsg::ATTRIBUTES, ids[i]);
      ok = false;
    }
  }
  return ok;
}

// The identifier of a pin a record refers to, or -1 when the reference is missing or leads to a
// record that was removed.
int32_t LivePinId(const PinStruct* p) { return p && IsLiveRecord(p) ? p->info.ID : -1; }

// Node kinds of a pin before the elements are read: input pin 2, output pin 1 -> 3, node 0.
bool IsElementPinKind(uint8_t kind) { return kind == 2 || kind == 3; }

// One pin an element claims: a block's or macro's pin table entry, or a macro symbol's pin.
struct PinClaim {
  const PinStruct* pin;
  int nr;              // pin number, or symbol number
  int32_t owner;       // reported when the pin is missing
  int32_t numberedBy;  // reported when the number is wrong
};

// Checks claims before anything of them is entered: each names a live pin of its own that is an
// input or output pin and belongs to no other element, and the inputs and the outputs are each
// numbered 1, 2, ... without gap or duplicate, at most `maxNr`. Reports every finding; true when
// there is none.
bool CheckPinClaims(const std::vector<PinClaim>& claims, int maxNr) {
  TranslatorState& t = Translator();
  bool ok = true;
  std::vector<int> claimed;
  std::vector<int> sides;  // 0 input pin, 1 output pin
  for (const PinClaim& c : claims) {
    int32_t pid = LivePinId(c.pin);
    if (pid < 0) {
      s_write_mess(tmsg::ATTRIBUTES, c.owner);
      ok = false;
      continue;
    }
    int idx = s_node_index_of(pid);
    bool taken = idx >= 0 && std::find(claimed.begin(), claimed.end(), idx) != claimed.end();
    if (idx < 0 || taken || t.nodes[idx].element != -1 || !IsElementPinKind(t.nodes[idx].typ & KDE_KIND_MASK)) {
      s_write_mess(tmsg::ATTRIBUTES, pid);
      ok = false;
      continue;
    }
    claimed.push_back(idx);
    sides.push_back((t.nodes[idx].typ & KDE_KIND_MASK) - 2);
  }
  if (!ok) return false;

  int count[2] = {0, 0};
  for (int side : sides) ++count[side];
  std::array<bool, ELEMENT_LIST_LEN> seen[2] = {};
  for (size_t i = 0; i < claims.size(); ++i) {
    int side = sides[i], nr = claims[i].nr;
    if (nr < 1 || nr > count[side] || nr > maxNr || seen[side][nr]) {
      s_write_mess(tmsg::ATTRIBUTES, claims[i].numberedBy);
      ok = false;
    } else {
      seen[side][nr] = true;
    }
  }
  return ok;
}

// A block's or macro's pin table must have as many entries as it says, at least one.
bool CheckElementPins(const std::vector<PinInfo>& pins, uint8_t pinCount, int32_t elementId) {
  if (pins.empty() || pins.size() != pinCount) {
    s_write_mess(tmsg::ATTRIBUTES, elementId);
    return false;
  }
  std::vector<PinClaim> claims;
  for (const PinInfo& pi : pins) claims.push_back({pi.hPin, pi.PinNr, elementId, pi.hPin ? pi.hPin->info.ID : elementId});
  return CheckPinClaims(claims, MAX_ELEMENT_PINS);
}

// Reads the pin table of one block or macro into the element `elementnr`.
int ReadPinTable(const std::vector<PinInfo>& pins, uint8_t pinCount, int32_t elementId, int elementnr,
                 uint8_t elementTyp) {
  if (!CheckElementPins(pins, pinCount, elementId)) return READ_REPORTED;
  for (size_t k = 0; k < pins.size(); ++k)
    AppendPinInfo(pins[k].PinNr, pins[k].hPin->info.ID, static_cast<int>(k), elementnr, pinCount, elementTyp);
  return 0;
}

// A pin of an input or output kind that no element claimed, after all elements were read.
bool CheckOrphanPins() {
  bool ok = true;
  for (const kdenode& n : Translator().nodes) {
    if (n.element == -1 && IsElementPinKind(n.typ & KDE_KIND_MASK)) {
      s_write_mess(tmsg::ATTRIBUTES, n.id);
      ok = false;
    }
  }
  return ok;
}

}  // namespace

int PinCount(PinStruct* hPinFirst) { return static_cast<int>(LiveCount(hPinFirst)); }
int ModelCount(ModelStruct* hModelFirst) { return static_cast<int>(LiveCount(hModelFirst)); }
int MakroCount(MakroStruct* hMakroFirst) { return static_cast<int>(LiveCount(hMakroFirst)); }
int MakroIOSymCount(MakroIOSymStruct* hMakroIOSymFirst) { return static_cast<int>(LiveCount(hMakroIOSymFirst)); }
int LineCount(LineStruct* hLineFirst) { return static_cast<int>(LiveCount(hLineFirst)); }

int LoadLayout(const Layout& layout) {
  int rc = ReadLayout(layout);
  if (rc >= 0) return 1;
  if (rc == -1) s_write_mess(tmsg::MAKRO_SENKE, -1);
  else if (rc != READ_REPORTED) s_write_mess(tmsg::MAKRO_QUELLE, -1);
  return 0;
}

int ReadLayout(const Layout& layout) {
  TranslatorState& t = Translator();
  if (!CheckUniqueIdentifiers(layout)) return READ_REPORTED;

  t.s_node_cnt = PinCount(layout.hPinFirst);
  t.s_flow_cnt = LineCount(layout.hLineFirst);
  t.g_model_cnt = ModelCount(layout.hModelFirst);
  t.s_makro_cnt = MakroCount(layout.hMakroFirst);
  t.g_makroiosym_cnt = MakroIOSymCount(layout.hMakroIOSymFirst);
  t.s_element_cnt = t.g_model_cnt + t.s_makro_cnt + t.g_makroiosym_cnt;

  t.elements.assign(t.s_element_cnt, element{});
  t.nodes.assign(t.s_node_cnt, kdenode{});

  int rc = ReadLineStructList(layout.hLineFirst, t.s_flow_cnt);
  if (rc < 0) return rc;
  rc = ReadPinStructList(layout.hPinFirst);
  if (rc < 0) return rc;
  // Elements are all read even when one of them is refused, so every finding is reported.
  int rcModels = ReadModelStructList(layout.hModelFirst);
  int rcMakros = ReadMakroStructList(layout.hMakroFirst, t.s_makro_cnt);
  if (rcModels < 0 || rcMakros < 0) return READ_REPORTED;
  rc = ReadMakroIOSymStructList(layout.hMakroIOSymFirst, t.g_makroiosym_cnt);
  if (rc < 0) return rc;
  if (!CheckOrphanPins()) return READ_REPORTED;
  sort_element();
  return 0;
}

int ReadLineStructList(LineStruct* hLineFirst, int lineCount) {
  TranslatorState& t = Translator();
  t.flows.clear();
  t.flows.reserve(lineCount);
  for (LineStruct* l : LiveList(hLineFirst))
    t.flows.push_back(FlowRecord{l->info.ID, LivePinId(l->info.hStartPin), LivePinId(l->info.hEndPin)});
  return 0;
}

int ReadPinStructList(PinStruct* hPinFirst) {
  TranslatorState& t = Translator();
  int i = 0;
  for (PinStruct* p : LiveList(hPinFirst)) AppendPinStruct(p->info.ID, p->info.PinType, i++);
  s_sort_nodetab();
  int ok = s_check_flows();
  t.flows.clear();
  t.flows.shrink_to_fit();
  return ok ? 0 : READ_REPORTED;
}

int ReadModelStructList(ModelStruct* hModelFirst) {
  int rc = 0;
  int elementnr = 0;
  for (ModelStruct* m : LiveList(hModelFirst)) {
    AppendModelStruct(m->info, elementnr);
    if (ReadPinTable(m->hModelPins, m->info.PinCount, m->info.ID, elementnr, 0) < 0) rc = READ_REPORTED;
    ++elementnr;
  }
  return rc;
}

int ReadMakroStructList(MakroStruct* hMakroFirst, int makroCount) {
  TranslatorState& t = Translator();
  int rc = 0;
  int elementnr = t.g_model_cnt;
  for (MakroStruct* m : LiveList(hMakroFirst)) {
    if (elementnr >= t.g_model_cnt + makroCount) break;
    AppendMakroStruct(m->info, elementnr);
    if (ReadPinTable(m->hMakroPins, m->info.PinCount, m->info.ID, elementnr, ELT_MAKRO) < 0) rc = READ_REPORTED;
    ++elementnr;
  }
  return rc;
}

int ReadMakroIOSymStructList(MakroIOSymStruct* hMakroIOSymFirst, int symCount) {
  TranslatorState& t = Translator();
  // Every symbol needs a pin of its own of the right kind, and the inputs and the outputs are
  // numbered 1, 2, ...: the macro's arguments and its pins in a layout follow these numbers.
  std::vector<MakroIOSymStruct*> symbols;
  std::vector<PinClaim> claims;
  for (MakroIOSymStruct* s : LiveList(hMakroIOSymFirst)) {
    symbols.push_back(s);
    claims.push_back({s->info.hPin, s->info.SymbolNr, s->info.ID, s->info.ID});
  }
  if (!CheckPinClaims(claims, MAX_MAKRO_INPUTS)) return READ_REPORTED;

  int elementnr = t.g_model_cnt + t.s_makro_cnt;
  int typcnt = 0;
  int n = 0;
  for (MakroIOSymStruct* s : symbols) {
    if (n >= symCount) break;
    AppendMakroIOSymStruct(s->info, s->info.hPin->info.ID, elementnr++, typcnt);
    ++n;
  }
  if (n > 1 && typcnt == 0) return -1;
  if (n > 1 && typcnt == n) return -2;
  return 0;
}

void AppendPinStruct(int32_t ID, uint8_t Type, int i) {
  kdenode& n = Translator().nodes[i];
  n = kdenode{};
  n.id = ID;
  // Input pin 0 -> 2, output pin 1 -> 3, free node 2 -> 0; the element readers turn 2 and 3 into
  // the final kinds. Pin types the drawing does not know stay unknown.
  n.typ = Type <= PIN_NODE ? static_cast<uint8_t>(Type ^ 2) : static_cast<uint8_t>(KDE_INVALID);
  n.log_node = n.sig_ind = n.element = -1;
}

void AppendModelStruct(const ModelData& data, int elementnr) {
  element& e = Translator().elements[elementnr];
  e = element{};
  e.id = data.ID;
  SetFieldText(e.name, FieldText(data.ModelName));
}

void AppendMakroStruct(const MakroData& data, int elementnr) {
  element& e = Translator().elements[elementnr];
  e = element{};
  e.id = data.ID;
  SetFieldText(e.name, FieldText(data.MakroName));
  SetFieldText(e.pfad, FieldText(data.MakroFileDir));
}

void AppendPinInfo(uint8_t PinNr, int32_t pinId, int pinnr, int elementnr, int pinCount, uint8_t ELEMENTTYP) {
  TranslatorState& t = Translator();
  kdenode& N = t.nodes[s_find_node_index(pinId)];
  element& E = t.elements[elementnr];
  uint8_t K = N.typ & KDE_KIND_MASK;
  N.element = E.id;
  N.io_no = PinNr;
  if (pinCount == 1) {
    if (K == 2) {
      E.typ = ELEMENTTYP | ELT_SINK;
      N.typ = KDE_SINK_IN;
      ++t.s_drain_cnt;
      t.combination |= ELT_SINK;
    } else if (K == 3) {
      E.typ = ELEMENTTYP | ELT_SOURCE;
      N.typ = KDE_SOURCE_OUT;
      ++t.s_source_cnt;
      t.combination |= ELT_SOURCE;
    }
    return;
  }
  if (pinnr == 0) {
    E.typ = ELEMENTTYP | ELT_MODEL;
    ++t.s_model_cnt;
    t.combination |= ELT_MODEL;
  }
  if (K == 2) {
    N.typ = KDE_MODEL_IN;
  } else if (K == 3) {
    N.typ = KDE_MODEL_OUT;
    t.SearchOpenElement += 1;
    if (N.on_cnt > 0) t.SearchOpenElement += 10;
  }
  if (pinCount - pinnr == 1) {
    // None of the element's outputs has a leaving line: its last pin carries the mark, which
    // later lets the element count as complete without a consumer.
    if (t.SearchOpenElement > 0 && t.SearchOpenElement < 10) N.typ |= KDE_OPEN_ELEMENT;
    t.SearchOpenElement = 0;
  }
}

void AppendMakroIOSymStruct(const MakroIOSymData& data, int32_t pinId, int elementnr, int& typcnt) {
  TranslatorState& t = Translator();
  kdenode& N = t.nodes[s_find_node_index(pinId)];
  element& E = t.elements[elementnr];
  uint8_t K = N.typ & KDE_KIND_MASK;
  E = element{};
  E.id = data.ID;
  N.io_no = E.io_no = data.SymbolNr;
  N.element = data.ID;
  if (K == 2) {
    N.typ = KDE_MAKRO_OUTPUT;
    E.typ = ELT_MAKRO_OUTPUT;
    ++t.s_output_cnt;
    t.combination |= ELT_MAKRO_OUTPUT;
    ++typcnt;
  } else if (K == 3) {
    N.typ = KDE_MAKRO_INPUT;
    E.typ = ELT_MAKRO_INPUT;
    ++t.s_input_cnt;
    t.combination |= ELT_MAKRO_INPUT;
  }
}

void s_sort_nodetab() {
  auto& nodes = Translator().nodes;
  // Only id and typ hold data yet, so moving whole records is the exchange of the two fields.
  SortLikeShell(nodes, 0, static_cast<int>(nodes.size()));
}

int s_check_flows() {
  TranslatorState& t = Translator();
  for (const FlowRecord& f : t.flows) {
    int start = f.start < 0 ? -1 : s_node_index_of(f.start);
    int end = f.end < 0 ? -1 : s_node_index_of(f.end);
    // A pin has room for three leaving lines; a fourth cannot be attached to its start node.
    if (start < 0 || end < 0 || t.nodes[start].on_cnt >= 3) {
      s_write_mess(tmsg::FLOW_NO_NODE, f.id);
      return 0;
    }
    s_incr_node_cnt('o', start, f.end);
    s_incr_node_cnt('i', end, f.start);
  }
  return 1;
}

void s_incr_node_cnt(char select, int node, int32_t connected_node) {
  kdenode& n = Translator().nodes[node];
  if (select == 'o') {
    if (n.on_cnt >= n.on_list.size()) return;
    n.on_list[n.on_cnt] = connected_node;
    ++n.on_cnt;
  } else if (select == 'i') {
    if (n.in_cnt < 255) ++n.in_cnt;
    n.in_node_id = connected_node;
  }
}

void s_sort_elementtab() {
  TranslatorState& t = Translator();
  int first = t.g_model_cnt + t.s_makro_cnt;
  SortLikeShell(t.elements, 0, first);
  SortLikeShell(t.elements, first, static_cast<int>(t.elements.size()) - first);
}

void sort_element() {
  s_sort_elementtab();
  for (kdenode& n : Translator().nodes)
    if (n.element != -1) n.element = s_find_element_index(n.element);
}

int s_find_node_index(int32_t id) {
  const auto& nodes = Translator().nodes;
  return BinarySearch(nodes, 0, static_cast<int>(nodes.size()), id);
}

int s_node_index_of(int32_t id) {
  const auto& nodes = Translator().nodes;
  int i = s_find_node_index(id);
  return i < static_cast<int>(nodes.size()) && nodes[i].id == id ? i : -1;
}

int s_find_element_index(int32_t id) {
  const TranslatorState& t = Translator();
  int first = t.g_model_cnt + t.s_makro_cnt;
  int n = static_cast<int>(t.elements.size());
  int i = BinarySearch(t.elements, 0, first, id);
  if (i < first && t.elements[i].id == id) return i;
  return BinarySearch(t.elements, first, n, id);
}

}  // namespace tables
