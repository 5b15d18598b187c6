/*
 * Runs the translation stages over the shared Translator() state and writes the tables of a
 * finished run. A caller gets that state only once every stage has succeeded.
 */
#include "translator/translator.h"

#include <new>

#include "messages/errorproc.h"
#include "translator/checks.h"
#include "editor/live.h"
#include "translator/order.h"
#include "translator/simtable.h"
#include "translator/tables.h"

bool IsMakroDrawing(const Layout& layout) { return LiveCount(layout.hMakroIOSymFirst) != 0; }

int s_check_signal_count() {
  int count = Translator().signal_count;
  if (count <= MAX_SIGNAL_COUNT) return 1;
  std::string shown = std::to_string(count);
  ERRORPROC(nullptr, MSG_TOO_MANY_SIGNALS, platform::BOX_OK | platform::BOX_ICONSTOP, shown.c_str());
  return 0;
}

int s_translate(const Layout& layout, bool makro, TranslatorState& result) {
  result = TranslatorState{};
  int ok = 0;
  try {
    s_init_globale();
    // With 32768 signals the chain stops at s_check_signal_count, so s_build_tree never runs.
    ok = tables::LoadLayout(layout) && (makro ? m_check_combination() : s_check_combination()) && s_check_nodes() &&
         s_build_logic_nodes() && s_check_signal_count() && s_build_tree();
    if (ok) result = std::move(Translator());
  } catch (const std::bad_alloc&) {
    s_free_memory();
    ERRORPROC(nullptr, MSG_OUT_OF_MEMORY, platform::BOX_OK | platform::BOX_ICONSTOP, nullptr);
    ok = 0;
  }
  // Needed after success too, since the move may leave remnants in Translator().
  s_init_globale();
  return ok;
}

int s_write_tables(const TranslatorState& result, bool makro, const std::string& dir, const std::string& base) {
  // A failure here skips the simulation table; if only the second write fails, this function
  // leaves the new signal table in place.
  if (!WriteSignalTableFile(SignalTableName(dir, base, makro), s_build_signaltable(result))) return 0;
  return WriteSimTableFile(SimTableName(dir, base, makro), s_build_simtable(result, makro));
}
