// One translation run over the open drawing, from the live records to the calculation order.
//
//   IsMakroDrawing   whether a drawing is a macro (it holds live macro input/output symbols)
//   s_translate      tables, structure checks, signals and calculation order; the result
//   s_check_signal_count   the signal field fits the 16-bit signal indices of the files
//   s_write_tables   the signal table and the simulation table of a successful run
//
// The result (TranslatorState, translator/state.h) is what the later stages build on:
//   nodes        node table sorted by pin identifier. Per node: `id`, kind in typ & 7 (NodeKind),
//                `sig_ind` (its place in the signal field, -1 for nodes that carry no signal of
//                their own: support nodes, sinks, macro outputs, fed model inputs), `log_node`
//                (node index of the signal's producer), `element` (element index or -1), `io_no`
//                (pin or symbol number).
//   elements     blocks and macros sorted by identifier (indices 0 .. first_range()-1), then the
//                macro symbols sorted by identifier. Per element: `id`, `typ` (ElementKind: source
//                0x04, sink 0x08, model 0x10, macro input 0x01, macro output 0x02; 0x20 for a
//                macro), `name`, `pfad`, `io_no`, and `input[k]` / `output[k]` for pin number k
//                = 1, 2, ... up to the first -1: the node index whose `sig_ind` is that input's
//                signal (the producer's node) or that output's signal.
//   roots        the calculation trees in root order; s_write_call walks one in post-order.
//   signal_count size of the signal field.
//   counters     s_source_cnt, s_drain_cnt, s_model_cnt, s_input_cnt, s_output_cnt, ...
// s_call_order (translator/order.h) gives every call of one step in order; the simulation table
// (translator/simtable.h) lists exactly these calls.
#pragma once

#include <string>

#include "editor/records.h"
#include "translator/state.h"

bool IsMakroDrawing(const Layout& layout);

// The table files and the generated code hold signal indices in 16-bit signed fields.
inline constexpr int MAX_SIGNAL_COUNT = 32767;
// 1 when the run's signals fit those fields; otherwise the message that the drawing is too large.
int s_check_signal_count();

// Runs s_init_globale, LoadLayout, the combination check of the drawing's kind (s_ for a layout,
// m_ for a macro), s_check_nodes, s_build_logic_nodes, s_check_signal_count and
// s_build_tree; the first failing stage
// ends the run after its messages. 1 with the filled state moved into `result`, or 0 with
// `result` empty. The translator's own state is empty afterwards either way. Nothing is written.
// Memory exhaustion is message 317 and a failed run.
int s_translate(const Layout& layout, bool makro, TranslatorState& result);

// Writes the signal table, then the simulation table of a successful run as dir/base + ".LSG"
// and ".LST" (a macro: ".MSG", ".MST"). Each file appears complete or not at all. 1 when both
// were written, 0 after the message of the one that failed.
int s_write_tables(const TranslatorState& result, bool makro, const std::string& dir, const std::string& base);
