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
