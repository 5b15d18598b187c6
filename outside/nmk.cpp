// NMK.COM - the make tool that turns a layout's or a macro's generated source into a simulation
// module (NAME.DLL), a stand-alone program (NAME.EXE) or a macro object (NAME.OBJ).
//
//   NMK.COM /X ERRORFILE "Sim=DIR/NAME" ["ParFileExt=.EXT"] /F MAKEFILE
//   NMK.COM /X ERRORFILE "Mak=DIR/NAME" /F MAKEFILE
//
// The make file (found beside NMK.COM when it names no directory) says what to build; see
// README.md. Every compiler run gets an argument vector (no shell), in a private build directory
// beside the document; the compiler's messages and NMK's own go into the error file (relative
// names are taken in the document's directory). The error file is replaced at the start of a run
// and again, complete, at its end; its last line says whether the product was built and, if not,
// why. Every file NMK leaves behind is made under a new name and renamed into place, so a link
// standing where a product or the error file goes is replaced, never written through. The product
// appears under its final name only when the whole build succeeded. Exit status: 0 built,
// 1 failed, 2 wrong command line.
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "params/parfile.h"
#include "platform/files.h"
#include "platform/process.h"
#include "translator/simtable.h"

namespace {

// ---- the command line and the make file ----------------------------------------------------------

struct Request {
  std::string errorFile, makeFile, sim, mak, parFileExt = ".LPR";
};

struct MakeFile {
  std::string document = "Sim";  // which argument names the document: Sim or Mak
  std::string source = ".LC";
  std::string product = ".DLL";
  std::string kind = "module";   // module, program or object
  std::vector<std::string> defines;
  std::string blocks = "libraries";  // libraries (the block-model libraries) or linked (compiled in)
  std::string parameters = "simulator";  // simulator (the simulator's table) or file (compiled in)
};

bool ParseRequest(int argc, char** argv, Request& r, std::string& why) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* key, std::string& into) {
      size_t n = std::strlen(key);
      if (a.compare(0, n, key) != 0) return false;
      into = a.substr(n);
      return true;
    };
    if (a == "/X" || a == "/F") {
      if (i + 1 >= argc) {
        why = a + " needs a file";
        return false;
      }
      (a == "/X" ? r.errorFile : r.makeFile) = argv[++i];
    } else if (value("Sim=", r.sim) || value("Mak=", r.mak) || value("ParFileExt=", r.parFileExt)) {
    } else {
      why = "unknown argument: " + a;
      return false;
    }
  }
  if (r.makeFile.empty()) why = "no make file (/F)";
  else if (r.sim.empty() == r.mak.empty()) why = "exactly one of Sim= and Mak= is needed";
  return why.empty();
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  size_t e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

bool ReadMakeFile(const std::string& path, MakeFile& m, std::string& why) {
  auto text = platform::ReadWholeFile(path);
  if (!text) {
    why = "make file not found: " + path;
    return false;
  }
  size_t pos = 0;
  int line = 0;
  while (pos < text->size()) {
    size_t nl = text->find('\n', pos);
    std::string l = Trim(text->substr(pos, nl == std::string::npos ? std::string::npos : nl - pos));
    pos = nl == std::string::npos ? text->size() : nl + 1;
    ++line;
    if (l.empty() || l[0] == '#') continue;
    size_t eq = l.find('=');
    if (eq == std::string::npos) {
      why = path + ":" + std::to_string(line) + ": expected KEY = VALUE";
      return false;
    }
    std::string key = Trim(l.substr(0, eq)), val = Trim(l.substr(eq + 1));
    if (key == "document") m.document = val;
    else if (key == "source") m.source = val;
    else if (key == "product") m.product = val;
    else if (key == "kind") m.kind = val;
    else if (key == "define") m.defines.push_back(val);
    else if (key == "blocks") m.blocks = val;
    else if (key == "parameters") m.parameters = val;
    else {
      why = path + ":" + std::to_string(line) + ": unknown key " + key;
      return false;
    }
  }
  bool ok = (m.document == "Sim" || m.document == "Mak") && (m.kind == "module" || m.kind == "program" || m.kind == "object") &&
            (m.blocks == "libraries" || m.blocks == "linked") && (m.parameters == "simulator" || m.parameters == "file");
  if (!ok) why = path + ": a value is not one NMK knows";
  return ok;
}

// ---- small helpers --------------------------------------------------------------------------------

bool IsIdentifier(const std::string& s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

// A C string literal holding `s` exactly (every byte that is not a letter or digit as an octal
// escape).
std::string CString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-') {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    }
  }
  return out + "\"";
}

std::string CDouble(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, r.ptr);
  if (s.find_first_of(".eE") == std::string::npos) s += ".0";
  return s;
}

std::string CBytes(const char* p, size_t n) {
  std::string out = "{";
  for (size_t i = 0; i < n; ++i) out += (i ? "," : "") + std::to_string(static_cast<unsigned char>(p[i]));
  return out + "}";
}

// The error file named by /X: a relative name is taken in the document's directory. Empty when
// there is none or no document tells where it goes.
std::string ErrorFilePath(const Request& r) {
  if (r.errorFile.empty() || r.errorFile[0] == '/') return r.errorFile;
  const std::string& doc = r.sim.empty() ? r.mak : r.sim;
  if (doc.empty()) return {};
  std::string dir = platform::DirectoryOf(doc);
  return (dir.empty() ? std::string("./") : dir) + r.errorFile;
}

// The error file is only ever replaced as a whole, so a link of that name is replaced too and
// the file it points to stays as it was.
void WriteErrorFile(const std::string& path, const std::string& text) {
  // The run's result is its exit status; an error file that cannot be written only loses the detail.
  if (!path.empty()) (void)platform::WriteFileAtomically(path, text);
}

// The names the linker reports as undefined, each once, in the order it reports them (its
// messages come in the C locale: undefined reference to `NAME').
std::vector<std::string> UnresolvedSymbols(const std::string& linkerOutput) {
  static const std::string kKey = "undefined reference to `";
  std::vector<std::string> names;
  for (size_t at = linkerOutput.find(kKey); at != std::string::npos; at = linkerOutput.find(kKey, at)) {
    at += kKey.size();
    size_t end = linkerOutput.find_first_of("'\n", at);
    if (end == std::string::npos || linkerOutput[end] != '\'') continue;
    std::string name = linkerOutput.substr(at, end - at);
    bool seen = false;
    for (const std::string& n : names) seen = seen || n == name;
    if (!seen && !name.empty()) names.push_back(name);
  }
  return names;
}

// The mark of a macro's translation: a hash of its simulation table and its signal count, the
// two things its generated function was written for. An object made from another translation
// indexes signal fields of another size and shape. Empty when the tables cannot be read.
std::string TablesMark(const std::string& base) {
  auto mst = platform::ReadWholeFile(platform::ResolveCaseInsensitive(base + ".MST"));
  auto msg = platform::ReadWholeFile(platform::ResolveCaseInsensitive(base + ".MSG"));
  if (!mst || !msg || msg->size() < SIGTAB_KENNUNG_LEN + 2) return {};
  uint64_t h = 14695981039346656037ull;
  auto add = [&h](unsigned char c) { h = (h ^ c) * 1099511628211ull; };
  for (char c : *mst) add(static_cast<unsigned char>(c));
  add(static_cast<unsigned char>((*msg)[SIGTAB_KENNUNG_LEN]));
  add(static_cast<unsigned char>((*msg)[SIGTAB_KENNUNG_LEN + 1]));
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return std::string("zx_macro_tables_") + hex;
}

std::string ProgramDir() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  return platform::DirectoryOf(std::string(buf, static_cast<size_t>(n)));
}

class Build {
 public:
  Build(const Request& r, const MakeFile& m) : req(r), mk(m) {}
  int Run();

 private:
  void Say(const std::string& text) { log += "NMK: " + text + "\n"; }
  // Runs one tool; its messages go into the log. `what` says what a failure means.
  bool Tool(const std::vector<std::string>& args, const std::string& what = std::string());
  // The first failure is the one the last line of the error file names.
  bool Fail(const std::string& text) {
    if (failure.empty()) failure = text;
    return false;
  }
  bool Prepare();
  bool Adapters(const SimTable& table, std::string& out);
  bool LayoutData();
  bool MacroData(const ParSetEntry& entry, const ParTabHead& head, std::string& out, std::string& pointer);
  bool BlockData(const std::string& prefix, const ParSetEntry& e, size_t i, std::string& decls, std::string& record);
  bool Starts(const ParTable& pars, const SignalTable& sig, std::vector<std::pair<int, double>>& starts);
  bool LinkedLibraries(std::vector<std::string>& objects, bool withBlockrt);
  bool BuildIt();
  std::string MacroMakeFile(bool blmsim) const;
  bool MacroOfCall(const SimTabElement& call, ParTable& pars, std::string& tabname);
  bool MacroCallsFit(const SimTable& sim);
  void Cleanup();

  const Request& req;
  const MakeFile& mk;
  std::string progDir, includeDir, libDir, cc, base, docDir, name, buildDir, errorFile;
  std::string layoutHeader, buildHeader;
  std::vector<std::string> macroObjects;
  std::map<std::string, std::string> objectTables;  // macro object -> the mark of its macro's tables
  std::string log;      // the error file's text
  std::string toolOutput;  // what the last tool said
  std::string failure;  // why the product was not built
};

bool Build::Tool(const std::vector<std::string>& args, const std::string& what) {
  // The tool writes into the private build directory; its text is taken into the log.
  platform::StartOptions opt;
  opt.outputFile = buildDir + "tool.out";
  // The messages are read back (unresolved symbols are named from them), so they come untranslated.
  opt.environment = {"LC_ALL=C"};
  platform::DeleteFile(opt.outputFile);
  platform::ProgramId id = platform::StartProgram(args[0], args, opt);
  if (id == 0) return Fail("cannot start " + args[0]);
  int status = platform::WaitProgram(id);
  toolOutput = platform::ReadWholeFile(opt.outputFile).value_or(std::string());
  platform::DeleteFile(opt.outputFile);
  log += toolOutput;
  if (!toolOutput.empty() && toolOutput.back() != '\n') log += '\n';
  if (status != 0)
    return Fail((what.empty() ? platform::FileNameOf(args[0]) + " failed" : what) + " (exit status " +
                std::to_string(status) + ")");
  return true;
}

bool Build::Prepare() {
  progDir = ProgramDir();
  includeDir = progDir + "nmk/include";
  libDir = progDir + "nmk/lib/";
  cc = platform::FindOnPath("cc");
  if (cc.empty()) cc = platform::FindOnPath("gcc");
  if (cc.empty()) return Fail("no C compiler (cc or gcc) on PATH");
  std::string tmpl = docDir + ".NMK-XXXXXX";
  if (!::mkdtemp(tmpl.data())) return Fail("cannot create a build directory in " + docDir);
  buildDir = tmpl + "/";
  return true;
}

void Build::Cleanup() {
  if (buildDir.empty()) return;
  for (const std::string& n : platform::ListDirectory(buildDir)) platform::DeleteFile(buildDir + n);
  ::rmdir(buildDir.c_str());
}

// One adapter per block function the table calls: the generated text passes one pointer per
// signal, the block function takes an array of input pointers and one of output pointers.
bool Build::Adapters(const SimTable& table, std::string& out) {
  std::map<std::string, std::pair<size_t, size_t>> seen;
  for (const SimTabElement& r : table.records) {
    if (r.Typ != SIMTAB_BLOCK) continue;
    std::string fn(FieldText(r.name));
    if (!IsIdentifier(fn)) return Fail("block function name is no C identifier: " + fn);
    auto it = seen.find(fn);
    if (it != seen.end()) {
      if (it->second != std::make_pair(r.in.size(), r.out.size()))
        return Fail("blocks named " + fn + " differ in their inputs and outputs");
      continue;
    }
    seen[fn] = {r.in.size(), r.out.size()};
    std::string params = "PARAMSET *p", in = "{", outs = "{";
    size_t a = 0;
    for (size_t k = 0; k < r.in.size(); ++k, ++a) {
      params += ", double *a" + std::to_string(a);
      in += (k ? ", a" : "a") + std::to_string(a);
    }
    for (size_t k = 0; k < r.out.size(); ++k, ++a) {
      params += ", double *a" + std::to_string(a);
      outs += (k ? ", a" : "a") + std::to_string(a);
    }
    if (r.in.empty()) in += "NULL";
    if (r.out.empty()) outs += "NULL";
    out += "void (" + fn + ")(PARAMSET *, double **, double **);\n";
    out += "static void zx_blk_" + fn + "(" + params + ")\n{\n    double *in[] = " + in + "};\n    double *out[] = " +
           outs + "};\n    (" + fn + ")(p, in, out);\n}\n";
    out += "#define " + fn + "(...) zx_blk_" + fn + "(__VA_ARGS__)\n";
  }
  return true;
}

// Start values as the simulator sets them: start value j of an element goes into the signal of
// its input j, in element order.
bool Build::Starts(const ParTable& pars, const SignalTable& sig, std::vector<std::pair<int, double>>& starts) {
  for (size_t i = 0; i < pars.entries.size(); ++i) {
    const ParSetEntry& e = pars.entries[i];
    if (e.rhd.ktyp != BLM_KTYP_BLOCK) continue;
    const SignalTabElement& s = sig.elements[i];
    for (size_t j = 0; j < e.rhd.icnt && j < s.input.size(); ++j) {
      std::string text(ParWertAt(e.InWerte, j));
      double v = 0;
      if (STRINGTODOUBLE(v, text) != 1) return Fail("start value is no number: " + text);
      if (s.input[j] < 0 || s.input[j] >= sig.signalCount) return Fail("signal table names a signal it does not have");
      starts.emplace_back(s.input[j], v);
    }
  }
  return true;
}

bool Build::BlockData(const std::string& prefix, const ParSetEntry& e, size_t i, std::string& decls,
                      std::string& record) {
  std::string values = prefix + "_w" + std::to_string(i);
  std::string list;
  for (size_t k = 0; k < e.rhd.pcnt; ++k) {
    std::string text(ParWertAt(e.Werte, k));
    double v = 0;
    if (STRINGTODOUBLE(v, text) != 1) return Fail("parameter value is no number: " + text);
    list += (k ? ", " : "") + CDouble(v);
  }
  if (list.empty()) list = "0.0";
  decls += "static double " + values + "[] = {" + list + "};\n";
  // The sampling text is read as far as it is a number; a multiple below 1 counts as 1.
  long multiple = std::strtol(e.AbtastText, nullptr, 10);
  if (multiple < 1 || multiple > INT32_MAX) multiple = 1;
  record = "{{" + std::to_string(e.rhd.kid) + ", " + std::to_string(e.rhd.ktyp) + ", " + std::to_string(e.rhd.ParTabNr) +
           ", " + std::to_string(e.rhd.pcnt) + ", " + std::to_string(e.rhd.icnt) + ", " + CBytes(e.rhd.name, BLM_NAME_SIZE) +
           "}, {" + std::to_string(multiple) + ", " + values + "}}";
  return true;
}

bool ReadTables(const std::string& base, bool makro, SignalTable& sig, SimTable* sim) {
  if (ReadSignalTableFile(platform::ResolveCaseInsensitive(base + (makro ? ".MSG" : ".LSG")), sig) != 0) return false;
  return !sim || ReadSimTableFile(platform::ResolveCaseInsensitive(base + (makro ? ".MST" : ".LST")), *sim) == 0;
}

bool ReadSet(const std::string& path, ParTable& t) {
  auto bytes = platform::ReadWholeFile(platform::ResolveCaseInsensitive(path));
  char comment[PARCOMMENT_LEN];
  return bytes && DecodeParFile(*bytes, comment, t) == 0;
}

// The set and the signal table list the same elements in the same order.
bool Matches(const ParTable& p, const SignalTable& s) {
  if (p.entries.size() != s.elements.size()) return false;
  for (size_t i = 0; i < p.entries.size(); ++i)
    if (p.entries[i].rhd.kid != s.elements[i].id) return false;
  return true;
}

// A macro instance: its records, its signal field and its pointer array M<id>ParSetPtr (entry 0
// the signal field, entries 1, 2, ... its elements' records).
bool Build::MacroData(const ParSetEntry& entry, const ParTabHead& head, std::string& out, std::string& pointer) {
  std::string tabname(FieldText(head.tabname)), tabext(FieldText(head.tabext));
  std::string id = std::to_string(entry.rhd.kid), prefix = "zx_m" + id;
  ParTable pars;
  SignalTable sig;
  if (!ReadSet(tabname + tabext, pars)) return Fail("cannot read the parameter set " + tabname + tabext);
  if (!ReadTables(tabname, true, sig, nullptr)) return Fail("cannot read the signal table " + tabname + ".MSG");
  if (!Matches(pars, sig)) return Fail("parameter set and signal table of " + tabname + " do not match");
  std::string decls, records;
  for (size_t i = 0; i < pars.entries.size(); ++i) {
    if (pars.entries[i].rhd.ktyp != BLM_KTYP_BLOCK) return Fail("macro " + tabname + " holds a macro");
    std::string rec;
    if (!BlockData(prefix, pars.entries[i], i, decls, rec)) return false;
    records += "    " + rec + ",\n";
  }
  std::vector<std::pair<int, double>> starts;
  if (!Starts(pars, sig, starts)) return false;
  size_t n = pars.entries.size();
  out += "#define M" + id + "SignalCount 0\n";
  out += "static double " + prefix + "_sig[" + std::to_string(sig.signalCount ? sig.signalCount : 1) + "];\n" + decls;
  out += "static PARAMSET " + prefix + "_ps[" + std::to_string(n ? n : 1) + "] = {\n" + (n ? records : "    {{0}}\n") + "};\n";
  out += "static LPPARAMSET M" + id + "ParSetPtr[] = {(LPPARAMSET)" + prefix + "_sig";
  for (size_t i = 0; i < n; ++i) out += ", &" + prefix + "_ps[" + std::to_string(i) + "]";
  out += "};\n";
  out += "static const struct zx_start " + prefix + "_starts[] = {";
  for (auto& s : starts) out += "{" + std::to_string(s.first) + ", " + CDouble(s.second) + "}, ";
  out += "{0, 0.0}};\n";
  pointer = "{" + prefix + "_sig, " + std::to_string(sig.signalCount) + ", " + prefix + "_starts, " +
            std::to_string(starts.size()) + "}";
  std::string obj = platform::ResolveCaseInsensitive(tabname + ".OBJ");
  if (!platform::FileExists(obj))
    return Fail("macro object missing: " + tabname + ".OBJ; make the macro with " + MacroMakeFile(false));
  macroObjects.push_back(obj);
  objectTables[obj] = TablesMark(tabname);
  return true;
}

// NAME.H: the layout's parameter set, signal fields and recorded outputs, compiled in.
bool Build::LayoutData() {
  ParTable pars;
  SignalTable sig;
  std::string setPath = base + req.parFileExt;
  if (!ReadSet(setPath, pars)) return Fail("cannot read the parameter set " + setPath);
  if (!ReadTables(base, false, sig, nullptr)) return Fail("cannot read the signal table " + base + ".LSG");
  if (!Matches(pars, sig)) return Fail("parameter set " + setPath + " does not fit the signal table; translate again");
  std::string h = "/* Layout data written by NMK: parameter set " + req.parFileExt + ". */\n";
  std::string decls, records, fields, pointers = "static PARAMSET *zx_pp[] = {NULL";
  size_t n = pars.entries.size();
  for (size_t i = 0; i < n; ++i) {
    const ParSetEntry& e = pars.entries[i];
    if (e.rhd.ktyp == BLM_KTYP_MACRO) {
      if (e.rhd.ParTabNr == 0 || e.rhd.ParTabNr >= pars.heads.size()) return Fail("parameter set names no macro head");
      std::string pointer;
      if (!MacroData(e, pars.heads[e.rhd.ParTabNr], decls, pointer)) return false;
      fields += ",\n    " + pointer;
      // The macro's pointer array stands in its record's place, so a macro source or sink that
      // is handed its record gets the array the macro expects.
      pointers += ", (PARAMSET *)M" + std::to_string(e.rhd.kid) + "ParSetPtr";
      records += "    {{0}},\n";
    } else {
      std::string rec;
      if (!BlockData("zx", e, i, decls, rec)) return false;
      records += "    " + rec + ",\n";
      pointers += ", &zx_ps[" + std::to_string(i) + "]";
    }
  }
  std::vector<std::pair<int, double>> starts;
  if (!Starts(pars, sig, starts)) return false;
  h += "#define ZX_SIGNALS " + std::to_string(sig.signalCount) + "\n";
  h += "#define ZX_LAYOUT_NAME " + CString(name) + "\n";
  h += "static double zx_sig[" + std::to_string(sig.signalCount ? sig.signalCount : 1) + "];\n";
  h += decls;
  h += "static PARAMSET zx_ps[" + std::to_string(n ? n : 1) + "] = {\n" + (n ? records : "    {{0}}\n") + "};\n";
  h += pointers + "};\n";
  h += "static const struct zx_start zx_starts[] = {";
  for (auto& s : starts) h += "{" + std::to_string(s.first) + ", " + CDouble(s.second) + "}, ";
  h += "{0, 0.0}};\n";
  h += "static const struct zx_field zx_fields[] = {\n    {zx_sig, " + std::to_string(sig.signalCount) + ", zx_starts, " +
       std::to_string(starts.size()) + "}" + fields + "\n};\n";
  h += "static const struct zx_out {\n    int sig;\n    const char *label;\n} zx_outs[] = {\n";
  for (const SignalTabElement& e : sig.elements)
    for (size_t k = 0; k < e.output.size(); ++k)
      if (e.output[k].save == 1) {
        std::string label = std::string(FieldText(e.ElementName)) + "_" + std::to_string(e.id) + "." + std::to_string(k + 1);
        h += "    {" + std::to_string(e.output[k].sig_ind) + ", " + CString(label) + "},\n";
      }
  h += "    {0, NULL}\n};\n";
  layoutHeader = h;
  return true;
}

struct LibrarySource {
  const char* name;
};
const LibrarySource kLibrarySources[] = {{"BLOCKSET"}, {"QUELLEN"}, {"LOGIK"}, {"SHAPERS"}};

// Each library's code, built with the program into one object whose internals stay its own, as
// they would in the library: only the block functions and its renamed set-up entries are
// visible. Linking them costs a build nothing like compiling their sources.
bool Build::LinkedLibraries(std::vector<std::string>& objects, bool withBlockrt) {
  std::vector<std::string> names;
  for (const LibrarySource& l : kLibrarySources) names.push_back(l.name);
  if (withBlockrt) names.push_back("BLOCKRT");
  for (const std::string& n : names) {
    std::string obj = libDir + n + ".o";
    if (!platform::FileExists(obj)) return Fail("the block code of " + n + " is missing: " + obj);
    objects.push_back(obj);
  }
  return true;
}

// Engine order of the block-model libraries; a block function is taken from the first of
// 2 ... 11 that has it, and only then from 1.
const char* const kLibraryFiles[] = {"BLOCKSET.DLL", "QUELLEN.DLL", "SENKEN.DLL",   "LINEAR.DLL",   "SHAPERS.DLL", "LOGIK.DLL",
                                     "MATHE.DLL",    "SPEZIAL.DLL", "PROJEKT1.DLL", "PROJEKT2.DLL", "PROJEKT3.DLL"};

// The macro make file whose objects a layout build of this make file links.
std::string Build::MacroMakeFile(bool blmsim) const {
  if (blmsim) return "makboj.nmk";
  for (const std::string& d : mk.defines)
    if (d == "TARGO_EXE") return "makeoj.nmk";
  return mk.kind == "program" ? "makdoj.nmk" : "makfoj.nmk";
}

// The macro a macro call of the layout's simulation table calls: its directory and name, as the
// set the build takes (read into `pars` on first use) holds them.
bool Build::MacroOfCall(const SimTabElement& call, ParTable& pars, std::string& tabname) {
  const std::string set = base + (mk.parameters == "file" ? req.parFileExt : std::string(".LPR"));
  if (pars.entries.empty() && !ReadSet(set, pars)) return Fail("cannot read " + set);
  if (call.ParIndex >= pars.entries.size()) return Fail("the simulation table does not fit " + set);
  const ParSetEntry& e = pars.entries[call.ParIndex];
  if (e.rhd.ParTabNr == 0 || e.rhd.ParTabNr >= pars.heads.size()) return Fail("parameter set names no macro head");
  tabname = FieldText(pars.heads[e.rhd.ParTabNr].tabname);
  return true;
}

// A macro's function takes as many signal arguments as it has symbols, and the layout's source
// calls it with those of its object: a macro whose symbols changed after the object was placed
// would be handed too few arguments (or ignore some) in every kind of build.
bool Build::MacroCallsFit(const SimTable& sim) {
  ParTable pars;
  for (const SimTabElement& r : sim.records) {
    if (r.Typ != SIMTAB_MAKRO) continue;
    std::string tabname;
    if (!MacroOfCall(r, pars, tabname)) return false;
    SimTable macro;
    if (ReadSimTableFile(platform::ResolveCaseInsensitive(tabname + ".MST"), macro) != 0)
      return Fail("cannot read the simulation table " + tabname + ".MST; translate the macro again");
    const MakroSymbolCounts symbols = CountMakroSymbols(macro);
    if (symbols.inputs != r.in.size() || symbols.outputs != r.out.size())
      return Fail("the macro " + tabname + ".MAK has " + std::to_string(symbols.inputs) + " inputs and " +
                  std::to_string(symbols.outputs) +
                  " outputs, its object in the layout " + std::to_string(r.in.size()) + " and " +
                  std::to_string(r.out.size()) + "; translate the macro and place it in the layout again");
  }
  return true;
}

bool Build::BuildIt() {
  bool makro = mk.document == "Mak";
  std::string source = platform::ResolveCaseInsensitive(base + mk.source);
  auto text = platform::ReadWholeFile(source);
  if (!text) return Fail("generated source not found: " + base + mk.source);
  SignalTable sig;
  SimTable sim;
  if (!ReadTables(base, makro, sig, &sim)) return Fail("cannot read the tables of " + base + "; translate again");

  bool blmsim = false;
  for (const std::string& d : mk.defines) blmsim = blmsim || d == "BLMSIM_DLL";
  bool linked = mk.blocks == "linked";
  bool host = false;
  for (const std::string& d : mk.defines) host = host || d == "HOSTSIM_DLL";
  if (host && !IsIdentifier(name)) return Fail("the host entries need a layout name that is a C identifier: " + name);
  std::string hb = "/* Written by NMK for this build. */\n#ifndef ZXBUILD_H\n#define ZXBUILD_H\n";
  if (!Adapters(sim, hb)) return false;
  // A macro's function takes its parameter argument in the form of one kind of build: the
  // simulator's records (blmsim) or the pointer arrays of the builds with the block code linked
  // in. Its object asks for the mark of its kind, which only a layout of that kind defines, so
  // an object made for the other kind is never linked in.
  const std::string mark = std::string("zx_macro_for_") + (blmsim ? "blmsim" : "linked");
  if (makro) {
    hb += "extern const char " + mark + ";\nstatic const char *const zx_macro_kind __attribute__((used)) = &" + mark +
          ";\n";
    std::string tables = TablesMark(base);
    if (tables.empty()) return Fail("cannot read the tables of " + base + "; translate again");
    hb += "static const char zx_macro_tables[] __attribute__((used)) = \"" + tables + "\";\n";
  } else {
    hb += "#ifndef ZX_BODY_EVERY\nconst char " + mark + " = 0;\n#endif\n";
  }

  std::vector<std::string> libs;  // -l arguments, in lookup order
  if (!makro) {
    if (mk.kind == "module" && !linked) {
      std::vector<std::string> present;
      for (const char* f : kLibraryFiles)
        if (platform::FileExists(progDir + f)) present.push_back(f);
      hb += "static const char zx_program_dir[] = " + CString(progDir) + ";\n";
      hb += "#define ZX_LIBRARY_COUNT " + std::to_string(present.size()) + "\n";
      hb += "static const char *const zx_library_files[] = {";
      for (const std::string& p : present) hb += CString(p) + ", ";
      hb += "NULL};\n";
      for (size_t i = 1; i < present.size(); ++i) libs.push_back("-l:" + present[i]);
      if (!present.empty() && present[0] == "BLOCKSET.DLL") libs.push_back("-l:BLOCKSET.DLL");
    } else {
      hb += "#define ZX_LINKED(X)";
      for (const LibrarySource& l : kLibrarySources) hb += std::string(" X(") + l.name + ")";
      hb += "\n";
    }
    if (!MacroCallsFit(sim)) return false;
    // Macro objects named by the layout's parameter set.
    if (mk.parameters == "file") {
      if (!LayoutData()) return false;
    } else {
      ParTable pars;
      for (const SimTabElement& r : sim.records)
        if (r.Typ == SIMTAB_MAKRO) {
          std::string tabname;
          if (!MacroOfCall(r, pars, tabname)) return false;
          std::string obj = platform::ResolveCaseInsensitive(tabname + ".OBJ");
          if (!platform::FileExists(obj))
            return Fail("macro object missing: " + obj + "; make the macro with " + MacroMakeFile(blmsim));
          macroObjects.push_back(obj);
          objectTables[obj] = TablesMark(tabname);
        }
    }
  }
  hb += "#endif\n";
  std::set<std::string> uniq(macroObjects.begin(), macroObjects.end());
  macroObjects.assign(uniq.begin(), uniq.end());
  for (const std::string& obj : macroObjects) {
    // The mark's name stands in the object's symbol table when the object asks for it.
    auto bytes = platform::ReadWholeFile(obj);
    if (!bytes) return Fail("cannot read the macro object " + obj);
    if (bytes->find(mark) == std::string::npos)
      return Fail("the macro object " + obj + " was made for another kind of build; make the macro again with " +
                  MacroMakeFile(blmsim));
    const std::string& tables = objectTables[obj];
    if (tables.empty() || bytes->find(tables) == std::string::npos)
      return Fail("the macro object " + obj + " was made from another translation of the macro; make the macro again with " +
                  MacroMakeFile(blmsim));
  }

  // The source goes into the build directory, so its quoted includes are looked for there
  // first. A name with a quote in it ends the header name early; the header is written under
  // the name the preprocessor will look for.
  std::string copy = buildDir + "source.c";
  if (!platform::WriteFileAtomically(copy, *text) || !platform::WriteFileAtomically(buildDir + "zxbuild.h", hb))
    return Fail("cannot write into " + buildDir);
  if (!makro && mk.parameters == "file") {
    std::string headerName = name.substr(0, name.find('"'));
    if (headerName == name) headerName += ".H";
    if (headerName.find('/') != std::string::npos || headerName.empty() ||
        !platform::WriteFileAtomically(buildDir + headerName, layoutHeader))
      return Fail("cannot write the layout header for " + name);
  }

  // No visibility flag here: the export list of the link decides what a module offers.
  // The text is one straight-line function that grows with the layout. Guessed branch
  // probabilities would move every guarded call out of line, so a step jumps back and forth
  // across the whole function; without them the calls stay where the text has them.
  std::vector<std::string> compile = {cc, "-c", "-std=gnu11", "-O2", "-fPIC", "-fno-guess-branch-probability", "-fno-plt"};
  for (const std::string& d : mk.defines) compile.push_back("-D" + d);
  if (mk.kind == "program") compile.push_back("-DZX_PROGRAM");
  // A simulator module is compiled a second time without the sampling guards (IGN_ABTAST); it
  // runs that body when every sampling multiple of the run is 1, which spares a division per
  // block and half the code of every step.
  bool every = blmsim && !host && !makro && mk.kind == "module";
  std::vector<std::string> everyCompile = compile;
  if (every) compile.push_back("-DZX_HAVE_EVERY");
  compile.insert(compile.end(), {"-I", buildDir, "-I", includeDir, copy, "-o", buildDir + "source.o"});
  if (!Tool(compile, "the compiler refused " + platform::FileNameOf(source))) return false;
  if (every) {
    everyCompile.insert(everyCompile.end(), {"-DZX_BODY_EVERY", "-I", buildDir, "-I", includeDir, copy,
                                             "-o", buildDir + "every.o"});
    if (!Tool(everyCompile, "the compiler refused " + platform::FileNameOf(source))) return false;
  }

  std::string product = base + mk.product;
  std::string built = buildDir + "product" + mk.product;
  if (mk.kind == "object") {
    built = buildDir + "source.o";
  } else {
    std::vector<std::string> objects = {buildDir + "source.o"};
    if (every) objects.push_back(buildDir + "every.o");
    objects.insert(objects.end(), macroObjects.begin(), macroObjects.end());
    if (linked && !LinkedLibraries(objects, mk.kind == "program")) return false;
    std::vector<std::string> link = {cc};
    if (mk.kind == "module") {
      std::string map = buildDir + "exports.map";
      std::string names = "SimulationFunc; InitSimDll;";
      if (host) {
        for (const char* s : {"", "Execute", "Reset", "Init", "Clean"}) names += " " + name + s + ";";
      }
      if (!platform::WriteFileAtomically(map, "{\n  global: " + names + "\n  local: *;\n};\n"))
        return Fail("cannot write into " + buildDir);
      // A module is loaded with every symbol bound at once; one the link leaves open would make
      // it unloadable, so the link fails instead.
      link.insert(link.end(), {"-shared", "-Xlinker", "--version-script", "-Xlinker", map, "-Xlinker", "--no-undefined"});
    }
    link.insert(link.end(), {"-o", built});
    link.insert(link.end(), objects.begin(), objects.end());
    if (mk.kind == "module") {
      link.insert(link.end(), {"-L", progDir, "-Xlinker", "-rpath", "-Xlinker", progDir});
      link.insert(link.end(), libs.begin(), libs.end());
      link.push_back("-l:BLOCKRT.DLL");
      link.push_back("-ldl");
    }
    link.push_back("-lm");
    if (!Tool(link, "the linker refused the product")) {
      std::vector<std::string> names = UnresolvedSymbols(toolOutput);
      if (!names.empty()) {
        std::string list;
        for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
        failure = std::string(names.size() == 1 ? "unresolved symbol " : "unresolved symbols ") + list;
      }
      return false;
    }
  }
  if (!platform::ReplaceFile(built, product)) return Fail("cannot write " + product);
  return true;
}

int Build::Run() {
  base = mk.document == "Sim" ? req.sim : req.mak;
  if ((mk.document == "Sim") != !req.sim.empty()) {
    std::string why = "NMK: the make file builds from " + mk.document + "=\n";
    std::fputs(why.c_str(), stderr);
    WriteErrorFile(ErrorFilePath(req), why);
    return 2;
  }
  docDir = platform::DirectoryOf(base);
  if (docDir.empty()) docDir = "./";
  name = platform::FileNameOf(base);
  errorFile = ErrorFilePath(req);
  // Whatever the file said about an earlier run is gone before this one begins.
  std::string product = base + mk.product;
  Say("building " + product);
  WriteErrorFile(errorFile, log);
  bool ok = Prepare() && BuildIt();
  Cleanup();
  Say(ok ? "built " + product : product + " not built: " + failure);
  WriteErrorFile(errorFile, log);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Request req;
  std::string why;
  // A run that cannot begin says so in the error file too, so the file never tells of an older run.
  auto refuse = [&req](const std::string& text) {
    std::string line = "NMK: " + text + "\n";
    std::fputs(line.c_str(), stderr);
    WriteErrorFile(ErrorFilePath(req), line);
    return 2;
  };
  if (!ParseRequest(argc, argv, req, why)) {
    std::fputs("usage: NMK.COM /X ERRORFILE \"Sim=DIR/NAME\"|\"Mak=DIR/NAME\" [\"ParFileExt=.EXT\"] /F MAKEFILE\n", stderr);
    return refuse(why);
  }
  std::string makePath = req.makeFile.find('/') == std::string::npos ? ProgramDir() + req.makeFile : req.makeFile;
  MakeFile mk;
  if (!ReadMakeFile(makePath, mk, why)) return refuse(why);
  Build build(req, mk);
  return build.Run();
}
