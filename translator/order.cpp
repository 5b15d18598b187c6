#include "translator/order.h"

#include <algorithm>

#include "translator/messages.h"
#include "translator/tables.h"

namespace {

uint8_t Kind(const kdenode& n) { return n.typ & KDE_KIND_MASK; }
bool IsModel(const element& e) { return (e.typ & ELT_KIND_MASK) == ELT_MODEL; }
bool IsUntouchedModelOutput(const kdenode& n) { return Kind(n) == KDE_MODEL_OUT && !(n.typ & KDE_TOUCHED); }

// Visits the entries 1, 2, ... of an element list up to the first -1.
template <class F>
void ForEachListed(const std::array<int32_t, ELEMENT_LIST_LEN>& list, F f) {
  for (int k = 1; k < ELEMENT_LIST_LEN && list[k] != -1; ++k) f(k, list[k]);
}

// Phase 1: every producer hands its signal to the ends of its own leaving lines.
bool AssignProducers() {
  TranslatorState& t = Translator();
  bool ok = true;
  for (size_t p = 0; p < t.nodes.size(); ++p) {
    kdenode& P = t.nodes[p];
    uint8_t kind = Kind(P);
    if (kind != KDE_MAKRO_INPUT && kind != KDE_SOURCE_OUT && kind != KDE_MODEL_OUT) continue;
    P.log_node = static_cast<int32_t>(p);
    if (kind == KDE_SOURCE_OUT && P.on_cnt == 0) P.typ |= KDE_SIGNAL_USED;
    while (P.on_cnt > 0) {
      --P.on_cnt;
      kdenode& S = t.nodes[tables::s_find_node_index(P.on_list[P.on_cnt])];
      S.log_node = static_cast<int32_t>(p);
      S.logn_typ = kind;
      // The reached node's kind is tested on its whole byte: a node with the open-element mark
      // counts as none of these kinds.
      if (kind == KDE_MAKRO_INPUT && S.typ == KDE_MAKRO_OUTPUT) {
        s_write_mess(tmsg::SIG_MAKRO_IN_OUT, P.id);
        ok = false;
      } else if (S.typ == KDE_SINK_IN || S.typ == KDE_MAKRO_OUTPUT) {
        P.typ |= KDE_SIGNAL_USED;
      } else if (S.typ == KDE_MODEL_IN && (kind != KDE_MODEL_OUT || S.element != P.element)) {
        P.typ |= KDE_SIGNAL_USED;
        S.logn_typ |= LOGN_FOREIGN;
      }
    }
  }
  return ok;
}

// Phase 2: signals travel on through support nodes and branching model inputs, pass after pass,
// until no reached node has lines left.
bool CarrySignals() {
  TranslatorState& t = Translator();
  bool ok = true;
  bool again = true;
  while (again) {
    again = false;
    for (kdenode& N : t.nodes) {
      if (N.log_node == -1 || N.on_cnt == 0) continue;
      while (N.on_cnt > 0) {
        --N.on_cnt;
        kdenode& S = t.nodes[tables::s_find_node_index(N.on_list[N.on_cnt])];
        S.log_node = N.log_node;
        S.logn_typ = N.logn_typ & KDE_KIND_MASK;
        kdenode& D = t.nodes[N.log_node];
        uint8_t k = Kind(D);
        if (k == KDE_MAKRO_INPUT && S.typ == KDE_MAKRO_OUTPUT) {
          s_write_mess(tmsg::SIG_MAKRO_IN_OUT, N.id);
          ok = false;
        } else if (k == KDE_MODEL_OUT && S.typ == KDE_MODEL_IN) {
          D.typ |= KDE_SIGNAL_USED;
          if (S.element != D.element) S.logn_typ |= LOGN_FOREIGN;
        } else if (S.typ == KDE_MODEL_IN) {
          D.typ |= KDE_SIGNAL_USED;
          S.logn_typ |= LOGN_FOREIGN;
        } else if (S.typ == KDE_SINK_IN || S.typ == KDE_MAKRO_OUTPUT) {
          D.typ |= KDE_SIGNAL_USED;
        }
        if (S.on_cnt > 0) again = true;
      }
    }
  }
  return ok;
}

// Phase 3: signal indices in node-table order, and the elements' input and output lists.
bool NumberSignals() {
  TranslatorState& t = Translator();
  bool ok = true;
  int c = 0;
  for (size_t i = 0; i < t.nodes.size(); ++i) {
    kdenode& N = t.nodes[i];
    const char* fault = nullptr;
    element* E = N.element >= 0 ? &t.elements[N.element] : nullptr;
    switch (Kind(N)) {
      case KDE_SUPPORT:
        if (N.log_node == -1) fault = tmsg::SIG_SUPPORT;
        break;
      case KDE_MAKRO_INPUT:
      case KDE_SOURCE_OUT: {
        uint8_t used = Kind(N) == KDE_MAKRO_INPUT ? KDE_SIGNAL_USED : (KDE_SIGNAL_USED | KDE_OPEN_ELEMENT);
        if (N.typ & used) {
          N.sig_ind = c++;
          E->output[1] = N.log_node;
        } else {
          fault = tmsg::SIG_FREE_SOURCE;
        }
        break;
      }
      case KDE_MODEL_IN:
        if (N.logn_typ & LOGN_FOREIGN) {
          E->typ |= ELT_INPUT_FED;
          E->input[N.io_no] = N.log_node;
        } else if (N.log_node != -1) {
          E->input[N.io_no] = N.log_node;  // fed from the element's own output
        } else if (N.in_cnt == 0 && N.on_cnt == 0) {
          // An input without any line gets a constant signal of its own.
          N.log_node = static_cast<int32_t>(i);
          N.sig_ind = c++;
          E->input[N.io_no] = static_cast<int32_t>(i);
        } else {
          fault = tmsg::SIG_MODEL_INPUT;
        }
        break;
      case KDE_MODEL_OUT:
        N.sig_ind = c++;
        if (N.typ & (KDE_SIGNAL_USED | KDE_OPEN_ELEMENT)) E->typ |= ELT_OUTPUT_USED;
        E->output[N.io_no] = N.log_node;
        break;
      case KDE_SINK_IN:
      case KDE_MAKRO_OUTPUT:
        if (N.log_node == -1) fault = tmsg::SIG_FREE_SINK;
        else E->input[1] = N.log_node;
        break;
      default: fault = tmsg::NODE_UNKNOWN; break;
    }
    if (fault) {
      s_write_mess(fault, N.id);
      ok = false;
    }
  }
  t.signal_count = c;
  return ok;
}

// Phase 4: a model needs an input fed by another element and an output whose signal is used (or
// no connected output at all).
bool CheckModels() {
  TranslatorState& t = Translator();
  bool ok = true;
  int seen = 0;
  for (size_t i = 0; i < t.elements.size() && seen < t.s_model_cnt; ++i) {
    const element& e = t.elements[i];
    if (!IsModel(e)) continue;
    ++seen;
    if ((e.typ & (ELT_INPUT_FED | ELT_OUTPUT_USED)) != (ELT_INPUT_FED | ELT_OUTPUT_USED)) {
      s_write_mess(tmsg::SIG_MODEL, e.id);
      ok = false;
    }
  }
  return ok;
}

void Touch(int elementnr) {
  TranslatorState& t = Translator();
  ForEachListed(t.elements[elementnr].output, [&](int, int32_t node) { t.nodes[node].typ |= KDE_TOUCHED; });
}

// A new root for a consumer whose signal node is `signal`, with the tree of element `elementnr`.
void MakeTree(int elementnr, int32_t signal) {
  TranslatorState& t = Translator();
  auto root = std::make_unique<treenode>();
  s_init_treenode(*root);
  treenode& r = *root;
  t.roots.push_back(std::move(root));
  Touch(elementnr);
  auto tree = std::make_unique<treenode>();
  tree->element = elementnr;
  treenode& T = *tree;
  r.dep[1].node = signal;
  r.dep[1].next = std::move(tree);
  s_build_element(T);
}

}  // namespace

int s_build_logic_nodes() {
  if (!AssignProducers()) return 0;
  if (!CarrySignals()) return 0;
  if (!NumberSignals()) return 0;
  if (!CheckModels()) return 0;
  return 1;
}

void s_init_treenode(treenode& ptr_treenode) {
  ptr_treenode.element = -1;
  for (treenode::Dep& d : ptr_treenode.dep) d.node = -1;
}

namespace {
// The tree node's entries are the element's input list.
void FillDeps(treenode& node) {
  const element& E = Translator().elements[node.element];
  for (int k = 0; k < ELEMENT_LIST_LEN; ++k) node.dep[k].node = E.input[k];
}
}  // namespace

// Depth first in input pin order, as a walk with a stack of its own: a chain of blocks is as
// deep as it is long, and the process's stack must not grow with the drawing.
void s_build_element(treenode& ptr_treenode) {
  TranslatorState& t = Translator();
  struct Frame {
    treenode* node;
    int k;
  };
  std::vector<Frame> stack;
  FillDeps(ptr_treenode);
  stack.push_back({&ptr_treenode, 1});
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.k >= ELEMENT_LIST_LEN || f.node->dep[f.k].node == -1) {
      stack.pop_back();
      continue;
    }
    treenode::Dep& d = f.node->dep[f.k++];
    const kdenode& n = t.nodes[d.node];
    if (!IsUntouchedModelOutput(n)) continue;
    int F = n.element;
    Touch(F);
    auto child = std::make_unique<treenode>();
    child->element = F;
    treenode& U = *child;
    d.next = std::move(child);
    FillDeps(U);
    stack.push_back({&U, 1});
  }
}

void search_path(int elementnr) {
  TranslatorState& t = Translator();
  struct Frame {
    int element;
    int k;
  };
  std::vector<Frame> stack{{elementnr, 1}};
  while (!stack.empty()) {
    Frame& f = stack.back();
    const auto& input = t.elements[f.element].input;
    if (f.k >= ELEMENT_LIST_LEN || input[f.k] == -1) {
      stack.pop_back();
      continue;
    }
    const kdenode& n = t.nodes[input[f.k++]];
    if (!IsUntouchedModelOutput(n)) continue;
    element& F = t.elements[n.element];
    if (F.found) continue;
    F.found = 1;
    stack.push_back({n.element, 1});
  }
}

int s_build_tree() {
  TranslatorState& t = Translator();
  // Consumers first: macro outputs, then sinks, in node-table order.
  for (uint8_t consumer : {KDE_MAKRO_OUTPUT, KDE_SINK_IN}) {
    for (const kdenode& n : t.nodes) {
      if (Kind(n) != consumer || n.log_node == -1) continue;
      const kdenode& producer = t.nodes[n.log_node];
      if (IsUntouchedModelOutput(producer)) MakeTree(producer.element, n.log_node);
    }
  }
  // Models whose outputs lead nowhere.
  for (size_t i = 0; i < t.nodes.size(); ++i) {
    const kdenode& n = t.nodes[i];
    if ((n.typ & KDE_OPEN_ELEMENT) && IsUntouchedModelOutput(n)) MakeTree(n.element, static_cast<int32_t>(i));
  }
  // What is left are loops without a consumer: root each at an element no earlier one reaches.
  while (!test_check_touched()) {
    for (element& e : t.elements) e.found = 0;
    int remembered = -1;
    for (size_t i = 0; i < t.elements.size(); ++i) {
      element& e = t.elements[i];
      if (!IsModel(e) || e.output[1] == -1 || (t.nodes[e.output[1]].typ & KDE_TOUCHED) || e.found) continue;
      e.found = 1;
      remembered = static_cast<int>(i);
      search_path(remembered);
    }
    if (remembered == -1) break;
    MakeTree(remembered, t.nodes[t.elements[remembered].output[1]].log_node);
  }
  return s_check_touched();
}

int test_check_touched() {
  for (const kdenode& n : Translator().nodes)
    if (IsUntouchedModelOutput(n)) return 0;
  return 1;
}

int s_check_touched() {
  int result = 1;
  for (const kdenode& n : Translator().nodes) {
    if (IsUntouchedModelOutput(n)) {
      s_write_mess(tmsg::ATTRIBUTES, n.id);
      result = 0;
    }
  }
  return result;
}

void s_write_call(const treenode& tree, const std::function<void(int element)>& call) {
  struct Frame {
    const treenode* node;
    int k;
  };
  std::vector<Frame> stack{{&tree, 1}};
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.k < ELEMENT_LIST_LEN && f.node->dep[f.k].node != -1) {
      const treenode* next = f.node->dep[f.k++].next.get();
      if (next) stack.push_back({next, 1});
      continue;
    }
    int e = f.node->element;
    stack.pop_back();
    if (e != -1) call(e);
  }
}

std::vector<int> s_model_order(const TranslatorState& state) {
  std::vector<int> order;
  for (const auto& root : state.roots) s_write_call(*root, [&](int e) { order.push_back(e); });
  return order;
}

std::vector<int> s_symbols_by_number(const TranslatorState& state, uint8_t kind) {
  std::vector<int> symbols;
  for (int i = state.first_range(); i < static_cast<int>(state.elements.size()); ++i)
    if ((state.elements[i].typ & ELT_KIND_MASK) == kind) symbols.push_back(i);
  std::stable_sort(symbols.begin(), symbols.end(),
                   [&](int a, int b) { return state.elements[a].io_no < state.elements[b].io_no; });
  return symbols;
}

std::vector<int> s_call_order(const TranslatorState& state, bool makro) {
  std::vector<int> order;
  int first = state.first_range();
  auto ofKind = [&](uint8_t kind) {
    for (int i = 0; i < first; ++i)
      if ((state.elements[i].typ & ELT_KIND_MASK) == kind) order.push_back(i);
  };
  auto symbols = [&](uint8_t kind) {
    for (int i : s_symbols_by_number(state, kind)) order.push_back(i);
  };
  if (makro) symbols(ELT_MAKRO_INPUT);
  ofKind(ELT_SOURCE);
  for (int e : s_model_order(state)) order.push_back(e);
  ofKind(ELT_SINK);
  if (makro) symbols(ELT_MAKRO_OUTPUT);
  return order;
}
