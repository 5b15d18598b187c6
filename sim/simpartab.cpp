/*
 * Loads the tables a simulation works on and links them by pointers. INITPARAMTAB reads the
 * layout's parameter file, and through its macro entries the files of the macros, into heads with
 * entries and signal fields. INITSIMTAB then reads the call tables and points their records at
 * those entries and at doubles in the signal fields. The call side therefore needs the parameter
 * side first and must be rebuilt when that is freed or loaded again. g_par and g_call own the
 * memory; pointers handed out are borrowed.
 */
#include "sim/simpartab.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <new>

#include "messages/errorproc.h"
#include "platform/files.h"
#include "translator/workfiles.h"

// Replaced by each successful OPENPARAMFILE, those for macro files included.
char ParComment[PARCOMMENT_LEN] = {};

namespace {

const unsigned kExclamation = platform::BOX_OK | platform::BOX_ICONEXCLAMATION;

// The parameter side: the PARTAB array and everything its heads point to.
struct ParSide {
  // heads, entries, signals and signalCounts share one index, the head number; head 0 is the
  // layout's.
  std::vector<PARTAB> heads;
  std::vector<std::vector<PARAMSET>> entries;             // per head
  // Owns what lpParamWert points to. The list may grow during loading, since moving a handle does
  // not move its array.
  std::vector<std::unique_ptr<double[]>> values;          // every entry's parameter doubles
  std::vector<std::unique_ptr<double[]>> signals;         // per head
  std::vector<uint16_t> signalCounts;                     // per head
  // Number of the macro head begun last; it has to keep step with heads, because
  // CREATEPARAMETERTAB takes only the next free index.
  uint16_t macroCounter = 0;
  // Turns true only once the pointers in the heads are set; until then SimParTab returns null.
  bool exists = false;
};

// The call side: the table heads and the records and pointer arrays behind them.
struct CallSide {
  std::vector<SimTabHead> heads;
  std::vector<std::unique_ptr<SimElement[]>> records;     // per head
  std::vector<std::unique_ptr<double*[]>> pointers;       // per head: all its records' arrays
  // Index of the call table begun last, raised just before a macro's table is read.
  uint16_t tableCounter = 0;
  bool exists = false;
};

ParSide g_par;
CallSide g_call;

std::string OpenDir() {
  const WorkFileHooks& h = WorkFileHooksInUse();
  return h.openDirectory ? h.openDirectory() : std::string();
}

// A file that names what it does not have.
int Refuse(const std::string& path) {
  // Returns 0 so that callers can pass it on as their own failure; the functions that report
  // failure as -1 subtract 1 from it.
  platform::SetFileError(platform::SYSERR_INVALID_DATA);
  ERRORPROC(nullptr, MSG_INVALID_FILE, kExclamation, path.c_str());
  return 0;
}

void OutOfMemory() { ERRORPROC(nullptr, MSG_OUT_OF_MEMORY, kExclamation, nullptr); }

// A field filled to its full width has no NUL, so the width ends the search too.
std::string FieldString(const char* field, size_t width) {
  size_t n = 0;
  while (n < width && field[n] != '\0') ++n;
  return std::string(field, n);
}

// Declared ahead because ReadMacroEntry and this function call each other.
int ReadParTabIni(const ParTabHead& head, uint16_t index, ParamFile& par, SignalFile* sig, bool withSignals);

// One block entry: its sampling multiple, its parameter doubles and its start values.
int ReadBlockEntry(const ParSetEntry& e, uint16_t index, const SignalTabElement* sigRec) {
  PARAMSET ps{};
  ps.rhd = e.rhd;
  ps.rhd.ParTabNr = 0;
  int32_t multiple = 0;
  // The result code is ignored because the value is set either way: "3x" gives 3, while "abc"
  // gives 0, which is raised to 1 below.
  STRINGTOLONG(multiple, FieldString(e.AbtastText, PARABTAST_LEN));
  // A multiple below 1 would reach the divisibility test of the step loop.
  ps.par.Abtastvielfaches = multiple < 1 ? 1 : multiple;
  if (e.rhd.pcnt > 0) {
    std::unique_ptr<double[]> handle;
    double* values = DOUBLEALLOC(e.rhd.pcnt, handle);
    if (!values) return 0;
    std::vector<std::string_view> texts;
    for (size_t k = 0; k < e.rhd.pcnt; ++k) texts.push_back(ParWertAt(e.Werte, k));
    // Stops at the first text that is no number; that value and the ones after it keep the 0 from
    // the allocation, and loading goes on.
    MakeFloat(values, texts, e.rhd.pcnt);
    ps.par.lpParamWert = values;
    g_par.values.push_back(std::move(handle));
  }
  if (e.rhd.icnt > 0 && sigRec) {
    double* field = g_par.signals[index].get();
    // Writes the start values into the signals that feed the block's inputs. Where two inputs
    // share a signal, the one written last stays.
    for (size_t j = 0; j < e.rhd.icnt && j < sigRec->input.size(); ++j) {
      // The signal table's reader has checked every index against its signal count.
      double v = 0.0;
      if (STRINGTOFLOAT(v, ParWertAt(e.InWerte, j)) != 1) {
        std::string text(ParWertAt(e.InWerte, j));
        ERRORPROC(nullptr, MSG_INVALID_NUMBER, kExclamation, text.c_str());
        v = 0.0;
      }
      field[sigRec->input[j]] = v;
    }
  }
  return ADDPARMETERSET(index, ps);
}

int ReadMacroEntry(const ParSetEntry& e, uint16_t index, ParamFile& par, bool withSignals) {
  if (g_par.macroCounter == std::numeric_limits<uint16_t>::max()) return Refuse(par.path);
  // Head 0 is the file's own, so a macro entry must name one of the heads after it.
  if (e.rhd.ParTabNr == 0 || e.rhd.ParTabNr >= par.table.heads.size()) return Refuse(par.path);
  const ParTabHead& instance = par.table.heads[e.rhd.ParTabNr];
  // The file's own numbering holds only within that file, so the entry is renumbered to its head
  // in g_par. The first macro instance read gets 1, the next 2, whatever number the file gave
  // them.
  uint16_t number = ++g_par.macroCounter;
  PARAMSET ps{};
  ps.rhd = e.rhd;
  ps.rhd.ParTabNr = number;
  if (!ADDPARMETERSET(index, ps)) return 0;

  std::string base = FieldString(instance.tabname, BLM_TABNAME_SIZE);
  ParamFile macroPar;
  if (OPENPARAMFILE(base, FieldString(instance.tabext, BLM_TABEXT_SIZE), false, macroPar) != 0) return 0;
  SignalFile macroSig;
  if (withSignals && OpenSignalTable(base, false, macroSig) != 0) return 0;
  return ReadParTabIni(instance, number, macroPar, withSignals ? &macroSig : nullptr, withSignals);
}

// Appends one head and then its entries; a macro entry appends further heads before the next entry
// is read. For that reason g_par is addressed by index here, since references into its vectors
// could go stale.
int ReadParTabIni(const ParTabHead& head, uint16_t index, ParamFile& par, SignalFile* sig, bool withSignals) {
  if (!CREATEPARAMETERTAB(head, index)) return 0;
  if (withSignals && sig) {
    uint16_t count = sig->table.signalCount;
    g_par.signalCounts[index] = count;
    // The field starts at 0.0 throughout, so signals without a start value begin there.
    if (count > 0 && !DOUBLEALLOC(count, g_par.signals[index])) return 0;
  }
  // head 0 of the file counts its entries; the reader kept only those of the known kinds.
  for (par.next = 0; par.next < par.table.entries.size(); ++par.next) {
    const ParSetEntry& e = par.table.entries[par.next];
    const SignalTabElement* sigRec = nullptr;
    if (withSignals && sig) {
      // Entries and signal-table records are both in ascending identifier order, one to one.
      if (sig->next >= sig->table.elements.size() || sig->table.elements[sig->next].id != e.rhd.kid)
        return Refuse(sig->path);
      // Moves on by one record per entry: entries 3 and 7 need the records 3 and 7 in that order,
      // and a record 5 between them refuses the file.
      sigRec = &sig->table.elements[sig->next++];
    }
    int ok = e.rhd.ktyp == BLM_KTYP_MACRO ? ReadMacroEntry(e, index, par, withSignals) : ReadBlockEntry(e, index, sigRec);
    if (!ok) return 0;
  }
  return 1;
}

void ResetPar() {
  g_par = ParSide{};
}

void ResetCall() { g_call = CallSide{}; }

}  // namespace

// ---- Numbers -----------------------------------------------------------------------------------

int STRINGTOFLOAT(double& value, std::string_view text) {
  std::string copy(text);
  return STRINGTODOUBLE(value, copy);
}

// Values before the first bad text are already stored when 0 is returned; the rest of the array is
// untouched. Missing texts are passed on as empty ones.
int MakeFloat(double* values, const std::vector<std::string_view>& texts, size_t count) {
  for (size_t k = 0; k < count; ++k) {
    double v = 0.0;
    std::string_view text = k < texts.size() ? texts[k] : std::string_view();
    if (STRINGTOFLOAT(v, text) != 1) {
      std::string shown(text);
      ERRORPROC(nullptr, MSG_INVALID_NUMBER, kExclamation, shown.c_str());
      return 0;
    }
    values[k] = v;
  }
  return 1;
}

// Returns 1 only when the whole text was a number, but sets the value in either case. Leading
// blanks are skipped, trailing ones are not accepted: "12 " stores 12 and returns -1.
int STRINGTOLONG(int32_t& value, std::string_view text) {
  value = 0;
  size_t p = 0;
  while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
  bool negative = false;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
  size_t digits = p;
  long long v = 0;
  while (p < text.size() && text[p] >= '0' && text[p] <= '9') {
    // Once past the 32-bit limit, further digits are skipped rather than added, so v cannot
    // overflow. "99999999999" stops at 9999999999 and is then held at 2147483647.
    if (v <= std::numeric_limits<int32_t>::max()) v = v * 10 + (text[p] - '0');
    ++p;
  }
  if (p == digits) return -1;
  // The sign comes before the limits, so that "-2147483648" is kept exactly.
  if (negative) v = -v;
  // Beyond 32 bits the number is held at the nearest limit.
  if (v > std::numeric_limits<int32_t>::max()) v = std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) v = std::numeric_limits<int32_t>::min();
  value = static_cast<int32_t>(v);
  return p == text.size() ? 1 : -1;
}

// ---- Memory ------------------------------------------------------------------------------------

double* DOUBLEALLOC(size_t count, std::unique_ptr<double[]>& handle) {
  // A count of 0 still allocates one element, so null means out of memory and nothing else. The
  // trailing parentheses zero the array.
  handle.reset(new (std::nothrow) double[count ? count : 1]());
  if (!handle) OutOfMemory();
  return handle.get();
}

double** DOUBLEPTRALLOC(size_t count, std::unique_ptr<double*[]>& handle) {
  handle.reset(new (std::nothrow) double*[count ? count : 1]());
  if (!handle) OutOfMemory();
  return handle.get();
}

// ---- Files -------------------------------------------------------------------------------------

int OPENPARAMFILE(const std::string& name, const std::string& extension, bool inOpenDirectory, ParamFile& file) {
  file = ParamFile{};
  file.path = (inOpenDirectory ? OpenDir() : std::string()) + name + extension;
  // Read into a local buffer first, so a failed read leaves ParComment as it was.
  char comment[PARCOMMENT_LEN] = {};
  if (READPARTAB(file.path, comment, file.table) != 0) return -1;
  std::memcpy(ParComment, comment, PARCOMMENT_LEN);
  return 0;
}

int OpenSignalTable(const std::string& name, bool layout, SignalFile& file) {
  file = SignalFile{};
  // A layout's table is looked for in the open directory; a macro's name is used as it stands and
  // must bring its own path.
  file.path = (layout ? OpenDir() : std::string()) + name + (layout ? ".LSG" : ".MSG");
  std::string bytes;
  if (OPENFILEREADING(file.path, SIGTAB_KENNUNG, SIGTAB_KENNUNG_LEN, false, bytes) != 0) return -1;
  if (DecodeSignalTable(bytes, file.table) != 0) return Refuse(file.path) - 1;
  return 0;
}

int OPENSIMTABFILE(const std::string& name, bool inOpenDirectory, SimTableFile& file) {
  file = SimTableFile{};
  file.path = (inOpenDirectory ? OpenDir() : std::string()) + name + (inOpenDirectory ? ".LST" : ".MST");
  std::string bytes;
  if (OPENFILEREADING(file.path, SIMTAB_KENNUNG, SIMTAB_KENNUNG_LEN, false, bytes) != 0) return -1;
  if (DecodeSimTable(bytes, file.table) != 0) return Refuse(file.path) - 1;
  return 0;
}

// ---- The parameter side ------------------------------------------------------------------------

int CREATEPARAMETERTAB(const ParTabHead& head, uint16_t index) {
  // Index 0 discards the whole parameter side and starts anew; other indices must be the next free
  // one. With two heads present, 2 is accepted and 3 is refused.
  try {
    if (index == 0) {
      ResetPar();
    } else if (index != g_par.heads.size()) {
      return 0;
    }
    PARTAB t{};
    t.tcbl = head;
    // The counts from the file are not taken over. ADDPARMETERSET counts kcnt up again, and All in
    // head 0 counts the macro heads, so one layout with two macros has All = 2 and three heads.
    t.tcbl.All = 0;
    t.tcbl.kcnt = 0;
    g_par.heads.push_back(t);
    g_par.entries.emplace_back();
    g_par.signals.emplace_back();
    g_par.signalCounts.push_back(0);
    if (index > 0) g_par.heads[0].tcbl.All++;
  } catch (const std::bad_alloc&) {
    OutOfMemory();
    return 0;
  }
  return 1;
}

int ADDPARMETERSET(uint16_t index, const PARAMSET& entry) {
  // kcnt has 16 bits, so a head takes at most 65535 entries.
  if (index >= g_par.heads.size() || g_par.heads[index].tcbl.kcnt == std::numeric_limits<uint16_t>::max()) return 0;
  try {
    g_par.entries[index].push_back(entry);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
    return 0;
  }
  g_par.heads[index].tcbl.kcnt++;
  return 1;
}

// Leaves the entry and signal pointers of the heads unset; INITPARAMTAB fills them after the last
// head is read.
int READPARTABINI(const ParTabHead& head, uint16_t index, ParamFile& par, SignalFile* sig, bool withSignals) {
  return ReadParTabIni(head, index, par, sig, withSignals);
}

PARTAB* INITPARAMTAB(const std::string& base, const std::string& layout, const std::string& extension, bool withSignals) {
  FREESIMPARTAB();
  ResetPar();
  SignalFile sig;
  if (withSignals && OpenSignalTable(layout, true, sig) != 0) return nullptr;
  ParamFile par;
  if (OPENPARAMFILE(base, extension, true, par) != 0) {
    ERRORPROC(nullptr, MSG_PARTAB_FAILED, kExclamation, nullptr);
    return nullptr;
  }
  ParTabHead head0 = par.table.heads.empty() ? ParTabHead{} : par.table.heads[0];
  bool built = false;
  try {
    built = ReadParTabIni(head0, 0, par, withSignals ? &sig : nullptr, withSignals) == 1;
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
  if (!built) {
    // A half-built side is dropped whole, so no head without its pointers can be reached.
    ResetPar();
    ERRORPROC(nullptr, MSG_PARTAB_FAILED, kExclamation, nullptr);
    return nullptr;
  }
  // The arrays are complete: from here on nothing moves, so the pointers can be handed out.
  for (size_t h = 0; h < g_par.heads.size(); ++h) {
    PARTAB& t = g_par.heads[h];
    // Taken only now because entries may have moved while it grew. A head without entries gets
    // null.
    t.lpParamSetTab = g_par.entries[h].empty() ? nullptr : g_par.entries[h].data();
    t.hParamSetTab = t.lpParamSetTab;
    t.lpSignalTab = g_par.signals[h].get();
    t.hSignalTab = t.lpSignalTab;
  }
  g_par.exists = true;
  SETSIMPARTABSELECTED(1);
  return g_par.heads.data();
}

PARTAB* SimParTab() { return g_par.exists ? g_par.heads.data() : nullptr; }
uint16_t SimParTabHeads() { return g_par.exists ? static_cast<uint16_t>(g_par.heads.size()) : 0; }
uint16_t SimSignalCount(uint16_t head) {
  return g_par.exists && head < g_par.signalCounts.size() ? g_par.signalCounts[head] : 0;
}

void FREESIMPARTAB() {
  // With nothing loaded, the selected flag is left as it is.
  if (!g_par.exists && g_par.heads.empty()) return;
  ResetPar();
  SETSIMPARTABSELECTED(0);
}

// ---- The call side -----------------------------------------------------------------------------

SimTabHead* CREATESIMTAB(uint16_t records, uint16_t index) {
  try {
    if (index == 0) ResetCall();
    if (index != g_call.heads.size()) return nullptr;
    SimTabHead h;
    h.n = records;
    g_call.heads.push_back(h);
    g_call.records.emplace_back();
    g_call.pointers.emplace_back();
    if (records > 0) {
      g_call.records.back().reset(new SimElement[records]);
      g_call.heads.back().elements = g_call.records.back().get();
    }
    // Head 0 carries the number of tables: adding index 2 makes it 3.
    g_call.heads[0].tables = static_cast<uint16_t>(index + 1);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
    return nullptr;
  }
  return g_call.heads.data();
}

namespace {

// The table's records, their pointers formed into parameter head b. Macro tables are read
// after the whole table, in record order, so they are numbered depth first.
SimTabHead* ReadSimTab(PARTAB* table, uint16_t b, const SimTableFile& file) {
  // Accepts only the parameter table currently loaded, because signal counts and limits are taken
  // from g_par.
  if (b >= g_par.heads.size() || table != g_par.heads.data()) return nullptr;
  const std::vector<SimTabElement>& recs = file.table.records;
  if (recs.size() > std::numeric_limits<uint16_t>::max()) return Refuse(file.path), nullptr;
  // Kept in a local variable, since the counter moves on while macro tables are read.
  uint16_t me = g_call.tableCounter;
  if (!CREATESIMTAB(static_cast<uint16_t>(recs.size()), me)) return nullptr;
  g_call.heads[me].parTab = b;

  const PARTAB& head = table[b];
  uint16_t kcnt = head.tcbl.kcnt;
  uint16_t signals = g_par.signalCounts[b];
  // One array serves all records of the table and is sized in advance, because in and out point
  // into it and it must not move. Records with 2 inputs and 1 output, and with 1 and 1, need 5
  // pointers.
  size_t total = 0;
  for (const SimTabElement& r : recs) total += r.in.size() + r.out.size();
  double** pool = nullptr;
  if (total > 0 && !(pool = DOUBLEPTRALLOC(total, g_call.pointers[me]))) return nullptr;

  for (size_t k = 0; k < recs.size(); ++k) {
    const SimTabElement& r = recs[k];
    SimElement& e = g_call.heads[me].elements[k];
    e.Typ = r.Typ;
    std::memcpy(e.name, r.name, SIMTAB_NAME_LEN);
    e.AnzIn = static_cast<uint8_t>(r.in.size());
    e.AnzOut = static_cast<uint8_t>(r.out.size());
    bool symbol = r.Typ == SIMTAB_MAKROIN || r.Typ == SIMTAB_MAKROOUT;
    // Only a macro symbol may name an entry outside the table; its param is then left as it was
    // initialised. The type checks below rely on param being set for blocks and macros.
    if (r.ParIndex < kcnt) {
      e.param = &head.lpParamSetTab[r.ParIndex];
    } else if (!symbol) {
      return Refuse(file.path), nullptr;
    }
    // Block records name block entries, macro records macro entries; a symbol needs its one signal.
    if (r.Typ == SIMTAB_BLOCK && e.param->rhd.ktyp != BLM_KTYP_BLOCK) return Refuse(file.path), nullptr;
    if (r.Typ == SIMTAB_MAKRO && e.param->rhd.ktyp != BLM_KTYP_MACRO) return Refuse(file.path), nullptr;
    if (r.Typ == SIMTAB_MAKROIN && r.in.empty()) return Refuse(file.path), nullptr;
    if (r.Typ == SIMTAB_MAKROOUT && r.out.empty()) return Refuse(file.path), nullptr;
    // Keeps field + s inside the signal field: with 4 signals, 0 to 3 pass. A head without signals
    // has no field, and there every index is refused.
    for (int16_t s : r.in)
      if (s < 0 || s >= signals) return Refuse(file.path), nullptr;
    for (int16_t s : r.out)
      if (s < 0 || s >= signals) return Refuse(file.path), nullptr;
    double* field = head.lpSignalTab;
    if (e.AnzIn) {
      e.in = pool;
      for (int16_t s : r.in) *pool++ = field + s;
    }
    if (e.AnzOut) {
      e.out = pool;
      for (int16_t s : r.out) *pool++ = field + s;
    }
  }

  for (size_t k = 0; k < recs.size(); ++k) {
    const SimTabElement& r = recs[k];
    if (r.Typ != SIMTAB_MAKRO) continue;
    // Only one level of macros exists: a macro's table calls no macro.
    if (b != 0) return Refuse(file.path), nullptr;
    if (g_call.tableCounter == std::numeric_limits<uint16_t>::max()) return Refuse(file.path), nullptr;
    // This is the parameter head, not the call table's index. Heads are numbered in entry order
    // and call tables in record order: records that call heads 2 and then 1 become tables 1 and 2,
    // with parTab 2 and 1.
    uint16_t e = g_call.heads[me].elements[k].param->rhd.ParTabNr;
    if (e == 0 || e >= g_par.heads.size()) return Refuse(file.path), nullptr;
    // Raised before the recursion, which takes the counter as the index of its own table.
    ++g_call.tableCounter;
    SimTableFile macro;
    if (OPENSIMTABFILE(FieldString(table[e].tcbl.tabname, BLM_TABNAME_SIZE), false, macro) != 0) return nullptr;
    // A macro's symbols take the call's values by position. A macro whose symbols changed after
    // its object was placed would read past the call's values, or leave outputs of the layout
    // unwritten.
    const MakroSymbolCounts symbols = CountMakroSymbols(macro.table);
    if (symbols.inputs != r.in.size() || symbols.outputs != r.out.size()) {
      std::string file = FieldString(table[e].tcbl.tabname, BLM_TABNAME_SIZE) + ".MAK";
      ERRORPROC(nullptr, MSG_MAKRO_PINS_CHANGED, kExclamation, file.c_str());
      return nullptr;
    }
    if (!ReadSimTab(table, e, macro)) return nullptr;
  }
  return g_call.heads.data();
}

}  // namespace

// Tables read before a failure stay in g_call; INITSIMTAB clears them.
SimTabHead* READSIMTABINI(PARTAB* table, uint16_t b, const SimTableFile& file) {
  try {
    return ReadSimTab(table, b, file);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
    return nullptr;
  }
}

SimTabHead* INITSIMTAB(PARTAB* table, const std::string& layout) {
  FREESIMTAB();
  g_call.tableCounter = 0;
  SimTableFile file;
  // A null table, as INITPARAMTAB returns on failure, ends here before the file is opened.
  if (!table || OPENSIMTABFILE(layout, true, file) != 0) return nullptr;
  if (!READSIMTABINI(table, 0, file)) {
    ResetCall();
    return nullptr;
  }
  // Set last, so SimBlock returns null until the layout and its macros are linked.
  g_call.exists = true;
  SETSIMPARTABSELECTED(1);
  return g_call.heads.data();
}

SimTabHead* SimBlock() { return g_call.exists ? g_call.heads.data() : nullptr; }
uint16_t SimBlockTables() { return g_call.exists ? static_cast<uint16_t>(g_call.heads.size()) : 0; }

// Releases the call side only; the parameter side and the selected flag stay as they are.
void FREESIMTAB() { ResetCall(); }
