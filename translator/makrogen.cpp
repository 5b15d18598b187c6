/*
 * Turns a macro drawing into a C function that layouts and other macros can call, with the
 * matching simulation table. m_control_c translates and checks the drawing, m_generate_source
 * builds the text, and the shared writer of the system generator stores the files. The generated
 * function copies its input arguments into its own signal field, calls sources, models and sinks
 * there, and finally copies results to its output arguments. Text and records grow side by side,
 * so the construct functions must be called in that order.
 */
#include "translator/makrogen.h"

#include <new>

#include "messages/errorproc.h"
#include "translator/order.h"
#include "translator/translator.h"

namespace {

const char* const kStarLine = "/*******************************************************/";
const char* const kBlank4 = "    ";
const char* const kBlank8 = "        ";

// Inside the macro's function param_field already points one past its signal field.
std::string ParamArg(int element) { return "(STAR_OP(param_field+" + std::to_string(element) + "))"; }

void CommentBlock(std::string& out, const char* title) { s_comment_block(out, title, kBlank4, "\r\n"); }

// The signal arguments of a call, inputs then outputs, all on one line.
std::string SignalArgs(const TranslatorState& s, const element& e) {
  std::string args;
  for (int k = 1; k < ELEMENT_LIST_LEN && e.input[k] != -1; ++k) args += "," + s_signal_arg(s, e.input[k]);
  for (int k = 1; k < ELEMENT_LIST_LEN && e.output[k] != -1; ++k) args += "," + s_signal_arg(s, e.output[k]);
  return args;
}

// A source (one output) or a sink (one input): its one signal.
void OnePinCall(std::string& out, SimTable& table, const TranslatorState& s, int i, int node) {
  const element& e = s.elements[i];
  std::string call = FunctionName(e) + "(" + ParamArg(i) + "," + s_signal_arg(s, node) + ");";
  if (e.typ & ELT_MAKRO) {
    out += kBlank4 + call + "\r\n\r\n";
  } else {
    // The guard takes the plain index, as ParamArg does here; the layout generator adds 1 to both.
    // A different offset would test one element's sampling multiple and call with another's
    // parameters.
    s_sampling_guard(out, kBlank4, i);
    out += kBlank8 + call + "\r\n";
    out += std::string(kBlank4) + "\r\n\r\n";
  }
  s_append_call_record(table, s, i);
}

// The symbols of one kind, in element-table order (the second range of the table).
template <class Each>
void ForSymbols(const TranslatorState& s, uint8_t kind, Each each) {
  // Symbols stand behind the blocks and macros, from first_range() to the end of the table, so the
  // loops over the first range never meet them.
  for (int i = s.first_range(); i < static_cast<int>(s.elements.size()); ++i)
    if (ElementKind(s.elements[i]) == kind) each(s.elements[i]);
}

}  // namespace

MakroFileNames m_get_filename(const std::string& ptr_directory, const std::string& ptr_filename) {
  std::string base = ptr_directory + ptr_filename;
  return {base + ".MC", base + ".MST", base + ".MSG"};
}

void m_construct_headline(std::string& out, const TranslatorState& state, const std::string& name) {
  // Names shorter than nine characters are filled up with underscores: "PUMP" becomes "PUMP_____".
  // Longer names stay whole. Calls must use the same spelling, or the linker will not find the
  // function.
  std::string function = name;
  while (function.size() < 9) function += '_';
  // Two lists are built because the header is in the old C style, with names in the parentheses
  // and types below. Two inputs and one output give ", i1, i2, o1" for the first and "i1, i2, o1"
  // for the second. The test for an empty list also serves a macro without inputs, whose list
  // starts at o1.
  std::string args, names;
  for (int k = 1; k <= state.s_input_cnt; ++k) {
    args += ", i" + std::to_string(k);
    names += (names.empty() ? "i" : ", i") + std::to_string(k);
  }
  for (int k = 1; k <= state.s_output_cnt; ++k) {
    args += ", o" + std::to_string(k);
    names += (names.empty() ? "o" : ", o") + std::to_string(k);
  }
  out += "void  " + function + "(parameter" + args + ")\r\n";
  out += "#if !defined(BLMSIM_DLL)\nLPPARAMSET  *parameter;\n#else\nLPPARAMSET parameter;\n#endif\r\n";
  out += "LPDOUBLE " + names + ";\r\n";
}

// The copy lines name each symbol's argument, so they may stand in identifier order; the
// simulator pairs the records with the arguments by position, so they go by symbol number.
void m_construct_inputs(std::string& out, SimTable& table, const TranslatorState& state) {
  ForSymbols(state, ELT_MAKRO_INPUT, [&](const element& e) {
    // The arguments are addresses, so the value is copied: symbol 1 on a node with sig_ind 2 gives
    // "*(signal_field+2) = *i1;". io_no must lie between 1 and s_input_cnt, or the line names an
    // argument the headline does not declare.
    out += std::string(kBlank4) + "*" + s_signal_arg(state, e.output[1]) + " = *i" + std::to_string(e.io_no) + ";" +
           " \r\n\r\n";
  });
  // If the table holds symbol 2 before symbol 1, the copy lines read i2, i1 while the records
  // still go 1, 2.
  for (int i : s_symbols_by_number(state, ELT_MAKRO_INPUT)) s_append_call_record(table, state, i);
}

void m_construct_sourcecalls(std::string& out, SimTable& table, const TranslatorState& state) {
  CommentBlock(out, "   Aufruf der Quellen;");
  for (int i = 0; i < state.first_range(); ++i)
    if (ElementKind(state.elements[i]) == ELT_SOURCE) OnePinCall(out, table, state, i, state.elements[i].output[1]);
  CommentBlock(out, "   Aufruf der Simulations-Modelle;");
}

void m_construct_element_call(std::string& out, SimTable& table, const TranslatorState& state, int element) {
  const struct element& e = state.elements[element];
  // The guard's if covers just the call appended next; nothing may be written between them.
  s_sampling_guard(out, kBlank4, element);
  out += kBlank8 + FunctionName(e) + "(" + ParamArg(element) + SignalArgs(state, e) + ")" + ";" + "\r\n";
  s_append_call_record(table, state, element);
}

void m_construct_makro_call(std::string& out, SimTable& table, const TranslatorState& state, int element) {
  const struct element& e = state.elements[element];
  // Called in every step, without a guard: the blocks inside the called macro carry their own. The
  // same argument text serves both builds, since STAR_OP adapts it.
  out += kBlank4 + FunctionName(e) + "(" + ParamArg(element) + SignalArgs(state, e) + ")" + ";" + " \r\n\r\n";
  s_append_call_record(table, state, element);
}

void m_build_body(std::string& out, SimTable& table, const TranslatorState& state) {
  // Follows the calculation order, so a macro placed between two blocks is called between them,
  // and its record lies between theirs.
  for (int i : s_model_order(state)) {
    if (state.elements[i].typ & ELT_MAKRO) m_construct_makro_call(out, table, state, i);
    else m_construct_element_call(out, table, state, i);
  }
}

void m_construct_draincalls(std::string& out, SimTable& table, const TranslatorState& state) {
  // Sinks follow the models so that they receive the values computed in this step.
  CommentBlock(out, "   Aufruf der Senken;");
  for (int i = 0; i < state.first_range(); ++i)
    if (ElementKind(state.elements[i]) == ELT_SINK) OnePinCall(out, table, state, i, state.elements[i].input[1]);
}

void m_construct_outputs(std::string& out, SimTable& table, const TranslatorState& state) {
  // Reverses the input copy: symbol 1 on a node with sig_ind 5 gives "*o1 = *(signal_field+5);".
  // It has to come after the models, or the caller would get values from before this step's
  // calculation.
  ForSymbols(state, ELT_MAKRO_OUTPUT, [&](const element& e) {
    out += std::string(kBlank4) + "*o" + std::to_string(e.io_no) + " = *" + s_signal_arg(state, e.input[1]) + ";" +
           " \r\n\r\n";
  });
  for (int i : s_symbols_by_number(state, ELT_MAKRO_OUTPUT)) s_append_call_record(table, state, i);
}

GeneratedSource m_generate_source(const TranslatorState& state, const std::string& name) {
  GeneratedSource g;
  std::string& out = g.text;
  const char* const star[] = {kStarLine};
  s_construct_fixlines(out, star, 1);
  out += "/*  Quellcode zum Layout: " + name + "                      */\r\n";
  // STAR_OP lets one text serve both builds. As "*" it turns "(STAR_OP(param_field+0))" into
  // "(*(param_field+0))" and declares param_field as a pointer to LPPARAMSET; defined empty, it
  // leaves the sum itself and a plain LPPARAMSET.
  const char* const head[] = {kStarLine,
                              "#if !defined(BLMSIM_DLL)",
                              "#include \"BLMBLOCK.H\"",
                              "#define STAR_OP *",
                              "#else",
                              "#include \"PARAMSIM.H\"",
                              "#define STAR_OP ",
                              "#endif",
                              "#if defined(BLM_DLL)",
                              "#define _WINDLL",
                              "#endif",
                              "#ifdef BLMSIM_DLL",
                              "extern LPPARTAB table_block;",
                              "#endif",
                              "extern long int Simulationsschritt;",
                              "extern double   Schrittweite;"};
  s_construct_fixlines(out, head, 16);
  m_construct_headline(out, state, name);
  const char* const open[] = {"{", "    LPDOUBLE   signal_field;", "    LPPARAMSET STAR_OP param_field;"};
  s_construct_fixlines(out, open, 3);
  // The function declarations belong here, between the variables and the first assignment, because
  // older C accepts declarations only at the head of a block.
  s_construct_fundcl(out, state);
  // Outside BLMSIM_DLL the caller passes one array: entry 0 is the signal field and entry 1
  // belongs to element 0, which is why param_field is set to parameter+1. These lines must precede
  // the input copies, which already use signal_field.
  const char* const fields[] = {"#if defined(BLMSIM_DLL)",
                                "#include \"blmdll5.h\"",
                                "#else",
                                "    param_field = parameter+1;",
                                "    signal_field = (LPDOUBLE)(*parameter);",
                                "#endif"};
  s_construct_fixlines(out, fields, 6);
  m_construct_inputs(out, g.simTable, state);
  m_construct_sourcecalls(out, g.simTable, state);
  m_build_body(out, g.simTable, state);
  m_construct_draincalls(out, g.simTable, state);
  m_construct_outputs(out, g.simTable, state);
  const char* const tail[] = {"    return;", "}"};
  s_construct_fixlines(out, tail, 2);
  return g;
}

int m_control_c(const std::string& Destination_Directory, const std::string& Destination_Datei, const Layout& layout,
                WorkFileBatch* into) {
  TranslatorState state;
  // A 0 is passed on without a further message, and `into` has not been touched yet.
  if (!s_translate(layout, /*makro=*/true, state)) return 0;
  try {
    // The macro's name is its function's name in every layout that calls it.
    if (!s_check_c_names(state) || !s_check_c_name(Destination_Datei)) return 0;
    MakroFileNames files = m_get_filename(Destination_Directory, Destination_Datei);
    GeneratedSource g = m_generate_source(state, Destination_Datei);
    // The source leads the list, so if it cannot be added no table is tried.
    return s_write_generated({{files.source, g.text},
                              {files.simTable, EncodeSimTable(g.simTable)},
                              {files.signalTable, EncodeSignalTable(s_build_signaltable(state))}},
                             into);
  } catch (const std::bad_alloc&) {
    // Drops whatever the batch already holds, the caller's files included, so that no incomplete
    // set can be committed.
    if (into) into->discard();
    ERRORPROC(nullptr, MSG_OUT_OF_MEMORY, platform::BOX_OK | platform::BOX_ICONSTOP, nullptr);
    return 0;
  }
}
