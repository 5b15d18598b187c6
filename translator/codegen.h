// The system source generator: the C text of one simulation step of a layout (".LC") and, in the
// same order as the calls in it, the records of the simulation table (".LST").
//
//   s_control_c               one translation run: tables, checks, order, then ".LC", ".LST", ".LSG"
//   s_write_generated         write a run's files as one set
//   s_commit_files            put a translation's files in place, or the message of the one that failed
//   s_get_filename            the three file names of a run
//   s_generate_source         the source text and the simulation table of a translated layout
//   s_check_c_names           every block and macro name is a C identifier (messages otherwise)
//   IsCIdentifier             whether a text is a C identifier
//   s_construct_fixlines      fixed lines, each followed by " \r\n"
//   s_construct_fundcl        the function declarations, each name once
//   s_construct_sourcecalls   the comment block, the source calls, the models' comment block
//   s_build_body              the model calls in calculation order
//   s_construct_element_call  one block call of a model (sampling guard, wrapped arguments)
//   s_construct_makro_call    one macro call of a model
//   s_construct_draincalls    the comment block and the sink calls
//   s_signal_arg, s_comment_block, s_sampling_guard, s_append_call_record
//                             pieces the macro generator writes the same way (translator/makrogen.h)
//
// The text is the build environment's business from there on: "zedrix.h", the layout header
// NAME.H, HEADER1 ... HEADER8, STAR_OP, L0SignalCount, the macros' signal counts and parameter
// pointers are the make tool's. Line ends are part of the text: some pieces end with " \r\n",
// some with "\r\n", some with "\n".
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/records.h"
#include "translator/simtable.h"
#include "translator/state.h"
#include "translator/workset.h"

struct SourceFileNames {
  std::string source;       // dir + name + ".LC"
  std::string simTable;     // dir + name + ".LST"
  std::string signalTable;  // dir + name + ".LSG"
};
SourceFileNames s_get_filename(const std::string& ptr_directory, const std::string& ptr_filename);

// One run over the drawing: s_translate, the name check, then the source file, the simulation
// table and the signal table, written under temporary names and put in place together. 1 when
// all three were written; 0 after the messages of the stage that failed, with every earlier file
// as it was. With `into` the files are only added to that batch, which the caller completes with
// more files and puts in place with s_commit_files. `lp_source_dir` ends with '/'.
int s_control_c(const std::string& lp_source_name, const std::string& lp_source_dir, const Layout& layout,
                WorkFileBatch* into = nullptr);
// Writes the files of a run, the source first, into `into`, or on their own and put in place
// together. 1, or 0 after the message of the file that failed (the batch discarded).
int s_write_generated(const std::vector<std::pair<std::string, std::string>>& files, WorkFileBatch* into);
// Puts a batch in place; 0 after the message of the file that could not be put in place.
int s_commit_files(WorkFileBatch& batch);
// The message of a generated file that could not be written: the table messages for the tables,
// "Error opening" with the path for the source, the file error (5 when none) for any other.
void s_write_failure(const std::string& path);

// The generated text and the simulation-table records for a translated layout.
struct GeneratedSource {
  std::string text;
  SimTable simTable;
};
GeneratedSource s_generate_source(const TranslatorState& state, const std::string& name);

bool IsCIdentifier(std::string_view text);
// 1 when `name` is a C identifier; otherwise its message and 0.
[[nodiscard]] int s_check_c_name(const std::string& name);
// 1 when every block and macro name is a C identifier; otherwise one message per name that is
// not, and 0.
[[nodiscard]] int s_check_c_names(const TranslatorState& state);

// The pieces of the text (appended to `out`; calls also append their records to `table`).
void s_construct_fixlines(std::string& out, const char* const* line_field, int line_cnt);
void s_construct_fundcl(std::string& out, const TranslatorState& state);
void s_construct_sourcecalls(std::string& out, SimTable& table, const TranslatorState& state);
void s_build_body(std::string& out, SimTable& table, const TranslatorState& state);
void s_construct_element_call(std::string& out, SimTable& table, const TranslatorState& state, int element);
void s_construct_makro_call(std::string& out, SimTable& table, const TranslatorState& state, int element);
void s_construct_draincalls(std::string& out, SimTable& table, const TranslatorState& state);

// Pieces shared with the macro generator: a signal argument "(signal_field+S)"; a comment block
// of three lines with its indent and line end; the sampling guard of the element whose parameter
// argument is `n`, its test line indented by `indent`; the simulation-table record of a block or
// macro call.
std::string s_signal_arg(const TranslatorState& s, int node);
void s_comment_block(std::string& out, const char* title, const char* indent, const char* lineEnd);
void s_sampling_guard(std::string& out, const char* indent, int n);
void s_append_call_record(SimTable& table, const TranslatorState& s, int element);
