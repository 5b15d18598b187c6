#include "translator/state.h"

namespace {
TranslatorState g_translator;
}

TranslatorState& Translator() { return g_translator; }

void s_init_globale() { g_translator = TranslatorState{}; }

void s_free_memory() {
  g_translator.nodes.clear();
  g_translator.elements.clear();
  g_translator.flows.clear();
  g_translator.roots.clear();
}

treenode::~treenode() {
  // Entry 0 is never an input, so its subtree link serves as the link of the list of subtrees
  // still to take down; no memory is needed for it.
  std::unique_ptr<treenode> pending;
  auto detach = [&pending](treenode& t) {
    for (int k = 1; k < ELEMENT_LIST_LEN; ++k) {
      if (!t.dep[k].next) continue;
      std::unique_ptr<treenode> child = std::move(t.dep[k].next);
      child->dep[0].next = std::move(pending);
      pending = std::move(child);
    }
  };
  detach(*this);
  while (pending) {
    std::unique_ptr<treenode> top = std::move(pending);
    pending = std::move(top->dep[0].next);
    detach(*top);
  }
}
