// The macro source generator: the C function of a macro (".MC") that a layout's generated text
// calls once per step, and in the same order as the calls in it the records of the macro's
// simulation table (".MST"); with the signal table (".MSG") the three files a macro translation
// leaves in the macro's directory.
//
//   m_control_c               one translation run of a macro: tables, checks, order, then ".MC",
//                             ".MST", ".MSG"
//   m_get_filename            the three file names of a run
//   m_generate_source         the source text and the simulation table of a translated macro
//   m_construct_headline      the function's head: its arguments parameter, i1 ..., o1 ...
//   m_construct_inputs        the input arguments copied into the macro's signal field
//   m_construct_sourcecalls   the comment block, the source calls, the models' comment block
//   m_build_body              the model calls in calculation order
//   m_construct_element_call  one block call of a model (sampling guard, never wrapped)
//   m_construct_makro_call    one macro call of a model
//   m_construct_draincalls    the comment block and the sink calls
//   m_construct_outputs       the macro's signals copied out through its output arguments
//
// Inside the function `param_field` is the macro's parameter argument plus one, so element i's
// parameter argument is "(STAR_OP(param_field+i))". The function is named after the macro, padded
// with '_' to 9 characters, as the calling layout names it. "BLMBLOCK.H", "PARAMSIM.H" and
// "blmdll5.h" are the make tool's. Line ends are part of the text.
#pragma once

#include <string>

#include "editor/records.h"
#include "translator/codegen.h"
#include "translator/simtable.h"
#include "translator/state.h"
#include "translator/workset.h"

struct MakroFileNames {
  std::string source;       // dir + name + ".MC"
  std::string simTable;     // dir + name + ".MST"
  std::string signalTable;  // dir + name + ".MSG"
};
MakroFileNames m_get_filename(const std::string& ptr_directory, const std::string& ptr_filename);

// One run over the macro drawing: s_translate with the macro's combination check, the name
// checks (every block name and the macro's own name go into C text), then the source, the
// simulation table and the signal table, written under temporary names and put in place
// together. 1 when all three were written; 0 after the messages of the stage that failed, with
// every earlier file as it was. With `into` the files are only added to that batch (see
// s_control_c). `Destination_Directory` ends with '/'; `Destination_Datei` is the macro's name.
int m_control_c(const std::string& Destination_Directory, const std::string& Destination_Datei, const Layout& layout,
                WorkFileBatch* into = nullptr);

// The generated text and the simulation-table records of a translated macro named `name`.
GeneratedSource m_generate_source(const TranslatorState& state, const std::string& name);

// The pieces of the text (appended to `out`; calls also append their records to `table`).
void m_construct_headline(std::string& out, const TranslatorState& state, const std::string& name);
void m_construct_inputs(std::string& out, SimTable& table, const TranslatorState& state);
void m_construct_sourcecalls(std::string& out, SimTable& table, const TranslatorState& state);
void m_build_body(std::string& out, SimTable& table, const TranslatorState& state);
void m_construct_element_call(std::string& out, SimTable& table, const TranslatorState& state, int element);
void m_construct_makro_call(std::string& out, SimTable& table, const TranslatorState& state, int element);
void m_construct_draincalls(std::string& out, SimTable& table, const TranslatorState& state);
void m_construct_outputs(std::string& out, SimTable& table, const TranslatorState& state);
