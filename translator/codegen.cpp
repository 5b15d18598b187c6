/*
 * Turns a layout into the C text of one simulation step and collects, beside it, a table record
 * for each block or macro call. s_control_c runs the stages: s_translate fills a TranslatorState,
 * the name and macro pin checks judge it, s_generate_source builds text and records in memory, and
 * s_write_generated hands the encoded files to a WorkFileBatch. The generating functions only read
 * the state and append to one string and one table, so the order in which they run is the order of
 * the generated program. Nothing is added to the batch until the text and both tables are
 * complete.
 */
#include "translator/codegen.h"

#include <new>
#include <vector>

#include "messages/errorproc.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "resources/message_kinds.h"
#include "translator/messages.h"
#include "translator/order.h"
#include "translator/simtable.h"
#include "translator/translator.h"

namespace {

// A name goes into C text as a function name; anything else would change the text's meaning.
const char* const kNotAnIdentifier = "der Name %s ist kein gueltiger C-Bezeichner;";

const char* const kStarLine = "/*******************************************************/";
const char* const kBlank12 = "            ";
const char* const kBlank16 = "                ";
const char* const kBlank22 = "                      ";
// Opens a block of its own, so that `int i` may be declared among statements, and stops after an
// if that has no body yet. The user appends the loop, both closing braces and the #endif.
const char* const kZeroStart = "\n#if !defined(BLMSIM_DLL)\n{\n\tint i;\n\n\tif (Simulationsschritt == 0L)\n";

// Element 0 gives "(STAR_OP(param_field+1))". SamplingGuard adds the same 1, so a call and the
// test in front of it use the same parameter set; the two must change together.
std::string ParamArg(int element) { return "(STAR_OP(param_field+" + std::to_string(element + 1) + "))"; }

void CommentBlock(std::string& out, const char* title) { s_comment_block(out, title, kBlank12, " \r\n"); }
void SamplingGuard(std::string& out, int element) { s_sampling_guard(out, kBlank12, element + 1); }

// The signal arguments of a model, inputs then outputs; a line break after every fifth.
void SignalArgs(std::string& out, const TranslatorState& s, const element& e) {
  // The count runs on from inputs to outputs: with 3 inputs and 4 outputs the break comes after
  // the second output, when the counter goes from 5 to 6 and starts again at 1.
  int counter = 1;
  auto one = [&](int node) {
    out += "," + s_signal_arg(s, node);
    if (++counter == 6) {
      counter = 1;
      out += std::string("\r\n") + kBlank22;
    }
  };
  for (int k = 1; k < ELEMENT_LIST_LEN && e.input[k] != -1; ++k) one(e.input[k]);
  for (int k = 1; k < ELEMENT_LIST_LEN && e.output[k] != -1; ++k) one(e.output[k]);
}

// A source (one output) or a sink (one input): its one signal.
void OnePinCall(std::string& out, SimTable& table, const TranslatorState& s, int i, int node) {
  const element& e = s.elements[i];
  std::string call = FunctionName(e) + "(" + ParamArg(i) + "," + s_signal_arg(s, node) + ");";
  // A macro gets no guard here, because the function generated for it puts guards in front of its
  // own blocks.
  if (e.typ & ELT_MAKRO) {
    out += kBlank12 + call + " \r\n\r\n";
  } else {
    // The guard ends in an open if, so the call must be the very next text.
    SamplingGuard(out, i);
    out += kBlank16 + call + " \r\n";
    out += std::string(kBlank12) + " \r\n\r\n";
  }
  s_append_call_record(table, s, i);
}

bool EndsWith(const std::string& s, const char* tail) {
  // The length is compared first; for a shorter `s` the subtraction would wrap around and compare
  // would throw.
  std::string t = tail;
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

}  // namespace

// `node` must be a valid index into s.nodes; the argument loops stop at -1 before calling this.
// The offset is the node's sig_ind, not its index: node 7 with sig_ind 3 gives "(signal_field+3)".
std::string s_signal_arg(const TranslatorState& s, int node) {
  return "(signal_field+" + std::to_string(s.nodes[node].sig_ind) + ")";
}

void s_comment_block(std::string& out, const char* title, const char* indent, const char* lineEnd) {
  // The title is padded or cut to 52 characters, the width of the hash lines (blank, 50 hashes,
  // blank), so the three lines end in the same column.
  std::string middle = title;
  middle.resize(52, ' ');
  const std::string hashes = " " + std::string(50, '#') + " ";
  out += std::string(indent) + "/*" + hashes + "*/" + lineEnd;
  out += std::string(indent) + "/*" + middle + "*/" + lineEnd;
  out += std::string(indent) + "/*" + hashes + "*/" + lineEnd;
}

// With a multiple of 4 the guarded call runs in steps 0, 4 and 8 and is skipped in between. Where
// IGN_ABTAST is defined the if disappears and the call runs in every step. The caller must append
// exactly one statement next, since the if governs no more than that.
void s_sampling_guard(std::string& out, const char* indent, int n) {
  out += "#ifndef IGN_ABTAST\r\n";
  out += std::string(indent) + "if ((Simulationsschritt % (STAR_OP(param_field + " + std::to_string(n) +
         "))->par.Abtastvielfaches) == 0)\r\n";
  out += "#endif\r\n";
}

// Call this once for each call written, at the same point of the run; a record too many or too few
// would shift the later ones against their calls.
void s_append_call_record(SimTable& table, const TranslatorState& s, int i) {
  table.records.push_back(SimTabRecordOf(s, i));
}

// No separator is inserted: "work/" and "PUMP" give "work/PUMP.LC".
SourceFileNames s_get_filename(const std::string& ptr_directory, const std::string& ptr_filename) {
  std::string base = ptr_directory + ptr_filename;
  return {base + ".LC", base + ".LST", base + ".LSG"};
}

bool IsCIdentifier(std::string_view text) {
  if (text.empty()) return false;
  // Plain ASCII ranges keep the answer independent of the locale, so a name with an umlaut is
  // rejected. "P1_a" passes, "1P" fails on its first character.
  auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!alpha(text[0])) return false;
  for (char c : text)
    if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

int s_check_c_name(const std::string& name) {
  if (IsCIdentifier(name)) return 1;
  s_write_mess(kNotAnIdentifier, -1, name);
  return 0;
}

int s_check_c_names(const TranslatorState& state) {
  // The loop goes on after a bad name, so one run reports all of them.
  int ok = 1;
  for (int i = 0; i < state.first_range(); ++i)
    if (!s_check_c_name(std::string(FieldText(state.elements[i].name)))) ok = 0;
  return ok;
}

void s_construct_fixlines(std::string& out, const char* const* line_field, int line_cnt) {
  for (int i = 0; i < line_cnt; ++i) out += std::string(line_field[i]) + " \r\n";
}

void s_construct_fundcl(std::string& out, const TranslatorState& state) {
  // Kept in order of first use; three blocks with the same function give one declaration. The
  // empty parentheses leave the arguments open, so one form fits functions with any number of
  // signals.
  std::vector<std::string> names;
  for (int i = 0; i < state.first_range(); ++i) {
    std::string n = FunctionName(state.elements[i]);
    bool listed = false;
    for (const std::string& m : names) listed = listed || m == n;
    if (!listed) names.push_back(n);
  }
  for (const std::string& n : names) out += "    void  " + n + "();" + " \r\n";
}

void s_construct_sourcecalls(std::string& out, SimTable& table, const TranslatorState& state) {
  // Sources run before the models, which can then read the signals written in this step. The
  // models' heading is appended here too, even when no model follows, so s_build_body writes none.
  CommentBlock(out, "   Aufruf der Quellen;");
  for (int i = 0; i < state.first_range(); ++i)
    if (ElementKind(state.elements[i]) == ELT_SOURCE) OnePinCall(out, table, state, i, state.elements[i].output[1]);
  CommentBlock(out, "   Aufruf der Simulations-Modelle;");
}

void s_construct_element_call(std::string& out, SimTable& table, const TranslatorState& state, int element) {
  // The parameter `element` hides the type of that name; `struct` is needed to reach the type.
  const struct element& e = state.elements[element];
  SamplingGuard(out, element);
  out += kBlank16 + FunctionName(e) + "(" + ParamArg(element);
  SignalArgs(out, state, e);
  out += ");\r\n";
  out += std::string(kBlank12) + " \r\n\r\n";
  s_append_call_record(table, state, element);
}

void s_construct_makro_call(std::string& out, SimTable& table, const TranslatorState& state, int element) {
  const struct element& e = state.elements[element];
  std::string id = std::to_string(e.id);
  out += kZeroStart;
  out += "\t{\n\t\tfor (i=0; i<M" + id + "SignalCount; i++) *(signal_field+i)=0.0;\n\t}\n}\n#endif\n";
  out += kBlank12 + FunctionName(e) + "(";
  // The first argument differs by build, so both forms are written and the preprocessor picks one.
  // Directives need lines of their own, hence the breaks inside the argument list. For id 12 the
  // second form is M12ParSetPtr.
  out += "\n#ifdef BLMSIM_DLL\n" + ParamArg(element) + "\n#else\n" + "M" + id + "ParSetPtr" + "\n#endif\n";
  SignalArgs(out, state, e);
  out += ");" " \r\n\r\n";
  s_append_call_record(table, state, element);
}

void s_build_body(std::string& out, SimTable& table, const TranslatorState& state) {
  // The order holds indices into state.elements: if it is 4, 2, 3, element 4 is called first and
  // gets the first model record.
  for (int i : s_model_order(state)) {
    if (state.elements[i].typ & ELT_MAKRO) s_construct_makro_call(out, table, state, i);
    else s_construct_element_call(out, table, state, i);
  }
}

void s_construct_draincalls(std::string& out, SimTable& table, const TranslatorState& state) {
  CommentBlock(out, "   Aufruf der Senken;");
  for (int i = 0; i < state.first_range(); ++i)
    if (ElementKind(state.elements[i]) == ELT_SINK) OnePinCall(out, table, state, i, state.elements[i].input[1]);
}

GeneratedSource s_generate_source(const TranslatorState& state, const std::string& name) {
  GeneratedSource g;
  std::string& out = g.text;
  out += "#include \"zedrix.h\"\n#ifndef BLMSIM_DLL\n#include \"" + name + ".H\"\n#endif\n";
  const char* const star[] = {kStarLine};
  s_construct_fixlines(out, star, 1);
  out += "/*  Quellcode zum Layout: " + name + "                      */\r\n";
  // s_construct_fixlines cannot see an array's length. The count passed with each list must follow
  // when a line is added or removed: too small drops lines, too large reads past the array.
  const char* const head[] = {kStarLine, "#include HEADER1", "int pascal SimulationFunc(long int sim)", "{",
                              "#include HEADER2"};
  s_construct_fixlines(out, head, 5);
  s_construct_fundcl(out, state);
  const char* const h3[] = {"#include HEADER3"};
  s_construct_fixlines(out, h3, 1);
  out += kZeroStart;
  out += "\t{\n\t\tfor (i=0; i<L0SignalCount; i++) *(signal_field+i)=0.0;\n\t}\n}\n#endif\n";
  s_construct_sourcecalls(out, g.simTable, state);
  s_build_body(out, g.simTable, state);
  s_construct_draincalls(out, g.simTable, state);
  const char* const tail[] = {"   return(0);", "}"};
  s_construct_fixlines(out, tail, 2);
  // Each guarded line is only the start of a function header, which the HEADER include after it
  // has to continue, so the pairs must stay together. "PUMP" gives PUMP, PUMPExecute, PUMPReset,
  // PUMPInit and PUMPClean.
  out += "#ifdef HOSTSIM_DLL\nint FAR PASCAL " + name + "\n#endif\n";
  out += "#include HEADER4" " \r\n";
  out += "#ifdef HOSTSIM_DLL\nint FAR PASCAL " + name + "Execute\n#endif\n";
  out += "#include HEADER5\n";
  out += "#ifdef HOSTSIM_DLL\nint FAR PASCAL " + name + "Reset\n#endif\n";
  out += "#include HEADER6\n";
  out += "#ifdef HOSTSIM_DLL\nGLOBALHANDLE FAR PASCAL " + name + "Init\n#endif\n";
  out += "#include HEADER7\n";
  out += "#ifdef HOSTSIM_DLL\nVOID FAR PASCAL " + name + "Clean\n#endif\n";
  out += "#include HEADER8\n";
  return g;
}

void s_write_failure(const std::string& path) {
  // The suffix alone selects the message, and the macro generator's suffixes are covered as well
  // because it writes through the same functions.
  if (EndsWith(path, ".LST") || EndsWith(path, ".MST")) s_write_open_error(tmsg::SIM_TABLE_FILE);
  else if (EndsWith(path, ".LSG") || EndsWith(path, ".MSG")) s_write_open_error(tmsg::SIGNAL_TABLE_FILE);
  else if (EndsWith(path, ".LC") || EndsWith(path, ".MC")) s_write_open_error(path);
  else {
    int err = platform::FileError();
    ERRORPROC(nullptr, static_cast<uint16_t>(err ? err : MSG_ACCESS_DENIED),
              platform::BOX_OK | platform::BOX_ICONEXCLAMATION, path.c_str());
  }
}

int s_commit_files(WorkFileBatch& batch) {
  if (batch.commit()) return 1;
  s_write_failure(batch.failedPath());
  return 0;
}

int s_write_generated(const std::vector<std::pair<std::string, std::string>>& files, WorkFileBatch* into) {
  WorkFileBatch own;
  // Without `into` the local batch is used and committed below; with it, the files wait for the
  // caller's commit.
  WorkFileBatch& batch = into ? *into : own;
  // The source comes first: a run that cannot create it writes no table either.
  for (const auto& [path, bytes] : files) {
    if (!batch.add(path, bytes)) {
      // The message goes first because it may need the file error of the failed write. The discard
      // then also drops files the caller had added to `into` before.
      s_write_failure(path);
      batch.discard();
      return 0;
    }
  }
  return into ? 1 : s_commit_files(own);
}

namespace {

// The layout calls each macro with the signals of its object's pins; the macro's function takes
// one per symbol of the macro's last translation. An object placed before the macro's symbols
// changed no longer fits it. (A macro without a table is reported where its set is read.)
bool s_check_makro_calls(const TranslatorState& state) {
  for (const element& e : state.elements) {
    if (!(e.typ & ELT_MAKRO)) continue;
    const std::string base = platform::JoinPath(std::string(FieldText(e.pfad)), std::string(FieldText(e.name)));
    SimTable makro;
    if (ReadSimTableFile(platform::ResolveCaseInsensitive(base + ".MST"), makro) != 0) continue;
    const MakroSymbolCounts symbols = CountMakroSymbols(makro);
    // Pin lists start at index 1 and end at -1 or at the array's end: entries 4, 7, -1 from index
    // 1 on count as 2 pins. The bound is tested before the entry is read.
    size_t pinsIn = 0, pinsOut = 0;
    while (pinsIn + 1 < ELEMENT_LIST_LEN && e.input[pinsIn + 1] != -1) ++pinsIn;
    while (pinsOut + 1 < ELEMENT_LIST_LEN && e.output[pinsOut + 1] != -1) ++pinsOut;
    if (symbols.inputs != pinsIn || symbols.outputs != pinsOut) {
      ERRORPROC(nullptr, MSG_MAKRO_PINS_CHANGED, platform::BOX_OK | platform::BOX_ICONEXCLAMATION, (base + ".MAK").c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int s_control_c(const std::string& lp_source_name, const std::string& lp_source_dir, const Layout& layout,
                WorkFileBatch* into) {
  TranslatorState state;
  if (!s_translate(layout, /*makro=*/false, state)) return 0;
  try {
    // Both checks come before anything is added, so a refusal here leaves `into` as it was. Macro
    // pins are compared only once the names have passed.
    if (!s_check_c_names(state) || !s_check_makro_calls(state)) return 0;
    SourceFileNames files = s_get_filename(lp_source_dir, lp_source_name);
    GeneratedSource g = s_generate_source(state, lp_source_name);
    return s_write_generated({{files.source, g.text},
                              {files.simTable, EncodeSimTable(g.simTable)},
                              {files.signalTable, EncodeSignalTable(s_build_signaltable(state))}},
                             into);
  } catch (const std::bad_alloc&) {
    // Memory may run out after some files were added; discarding keeps a partial set from being
    // put in place.
    if (into) into->discard();
    ERRORPROC(nullptr, MSG_OUT_OF_MEMORY, platform::BOX_OK | platform::BOX_ICONSTOP, nullptr);
    return 0;
  }
}
