/*
 * Turns a translated drawing into the simulation table and the signal table, and converts both to
 * and from their file bytes. The builders read the node and element tables of a filled
 * TranslatorState, so signal indices must be assigned before they run. Encoding appends to one
 * string field by field; decoding walks the same layout with a position that each record reader
 * advances by its returned length. The file functions wrap these steps, and the save flags are
 * later patched straight into the bytes of an existing signal table.
 */
#include "translator/simtable.h"

#include <cstring>

#include "editor/records.h"
#include "platform/files.h"
#include "platform/bytes.h"
#include "translator/messages.h"
#include "translator/order.h"

namespace {

using platform::ByteReader;

int Invalid() {
  platform::SetFileError(platform::SYSERR_INVALID_DATA);
  return -1;
}

// The size test comes first so that memcmp cannot read past a short input. The lengths passed in
// count the NUL, so a longer word that merely starts with the identifier does not match.
bool HasKennung(std::string_view bytes, const char* kennung, size_t len) {
  return bytes.size() >= len && std::memcmp(bytes.data(), kennung, len) == 0;
}

// Success is 1 and failure 0 here, while the read functions return 0 and -1; callers must not mix
// the two conventions.
int WriteTableFile(const std::string& path, const std::string& bytes, const char* what) {
  if (platform::WriteFileAtomically(path, bytes)) return 1;
  s_write_open_error(what);
  return 0;
}

int ReadTableFile(const std::string& path, std::string& bytes) {
  auto data = platform::ReadWholeFile(path);
  if (!data) return -1;
  bytes = std::move(*data);
  return 0;
}

}  // namespace

// The signal indices of the nodes an element list names, entries 1, 2, ... up to the first -1.
std::vector<int16_t> ListSignals(const TranslatorState& s, const std::array<int32_t, ELEMENT_LIST_LEN>& list) {
  std::vector<int16_t> out;
  // Entry 0 is skipped because pin numbers start at 1. With entries 1 to 4 holding 4, 7, -1, 9 the
  // result has the signals of nodes 4 and 7, and 9 is not reached. A node without a signal
  // contributes its -1, which the record readers refuse.
  for (int k = 1; k < ELEMENT_LIST_LEN && list[k] != -1; ++k) out.push_back(static_cast<int16_t>(s.nodes[list[k]].sig_ind));
  return out;
}

std::string FunctionName(const element& e) {
  std::string name(FieldText(e.name));
  // A macro "ABC" becomes "ABC______". A block name of 8 characters gives 12 with the suffix,
  // which together with the NUL exactly fills the 13-byte name field.
  if (e.typ & ELT_MAKRO) {
    while (name.size() < 9) name += '_';
    return name;
  }
  return name + "_BLM";
}

SimTabElement SimTabRecordOf(const TranslatorState& state, int i) {
  const element& e = state.elements[i];
  SimTabElement rec;
  // The mask drops ELT_MAKRO and the two usage flags, so a macro with typ 0x24 yields kind 0x04
  // and takes the branch for calls.
  uint8_t kind = e.typ & ELT_KIND_MASK;
  if (kind == ELT_MAKRO_INPUT || kind == ELT_MAKRO_OUTPUT) {
    // An input symbol's record carries the signal of its node, an output symbol's the signal
    // that feeds it.
    SetFieldText(rec.name, kind == ELT_MAKRO_INPUT ? "MAKROIN" : "MAKROOUT");
    rec.Typ = kind == ELT_MAKRO_INPUT ? SIMTAB_MAKROIN : SIMTAB_MAKROOUT;
    rec.ParIndex = 0;
    // A symbol fills one direction and leaves the other list empty, so its record is written with
    // a count of 0 there.
    if (kind == ELT_MAKRO_INPUT) rec.in = ListSignals(state, e.output);
    else rec.out = ListSignals(state, e.input);
  } else {
    SetFieldText(rec.name, FunctionName(e));
    rec.Typ = (e.typ & ELT_MAKRO) ? SIMTAB_MAKRO : SIMTAB_BLOCK;
    rec.ParIndex = static_cast<uint16_t>(i);
    rec.in = ListSignals(state, e.input);
    rec.out = ListSignals(state, e.output);
  }
  return rec;
}

SimTable s_build_simtable(const TranslatorState& state, bool makro) {
  SimTable table;
  for (int i : s_call_order(state, makro)) table.records.push_back(SimTabRecordOf(state, i));
  return table;
}

SignalTable s_build_signaltable(const TranslatorState& state) {
  SignalTable table;
  table.signalCount = static_cast<uint16_t>(state.signal_count);
  // Blocks and macros occupy the front of the element table and symbols follow, so stopping at
  // first_range() keeps symbols out.
  for (int j = 0; j < state.first_range(); ++j) {
    const element& e = state.elements[j];
    SignalTabElement rec;
    rec.id = e.id;
    SetFieldText(rec.ElementName, FieldText(e.name));
    rec.input = ListSignals(state, e.input);
    // Same walk as ListSignals, written out because the node's identifier is needed as well. The
    // save flag starts at 0 and is set later by RewriteSignalSaveFlags.
    for (int k = 1; k < ELEMENT_LIST_LEN && e.output[k] != -1; ++k) {
      const kdenode& n = state.nodes[e.output[k]];
      rec.output.push_back(SignalTabOutput{n.id, static_cast<int16_t>(n.sig_ind), 0});
    }
    table.elements.push_back(std::move(rec));
  }
  return table;
}

// The fixed part takes 13 + 1 + 2 + 1 + 1 = 18 bytes and each signal 2 more: two inputs and one
// output make 24. ReadSimTabElement must follow the same field order.
void AppendSimTabElement(std::string& out, const SimTabElement& rec) {
  platform::PutText(out, rec.name, SIMTAB_NAME_LEN);
  platform::PutU8(out, rec.Typ);
  platform::PutU16(out, rec.ParIndex);
  platform::PutU8(out, static_cast<uint8_t>(rec.in.size()));
  platform::PutU8(out, static_cast<uint8_t>(rec.out.size()));
  for (int16_t v : rec.in) platform::PutI16(out, v);
  for (int16_t v : rec.out) platform::PutI16(out, v);
}

// A valid record has at least 18 bytes, so 0 is free to mean failure. On failure rec may be partly
// filled and must not be used.
size_t ReadSimTabElement(std::string_view bytes, size_t pos, SimTabElement& rec) {
  ByteReader r(bytes, pos);
  uint8_t anzIn = 0, anzOut = 0;
  rec = SimTabElement{};
  if (!r.bytes(rec.name, SIMTAB_NAME_LEN) || !r.u8(rec.Typ) || !r.u16(rec.ParIndex) || !r.u8(anzIn) || !r.u8(anzOut))
    return 0;
  if (!platform::HasNul(rec.name, SIMTAB_NAME_LEN)) return 0;
  if (rec.Typ != SIMTAB_BLOCK && rec.Typ != SIMTAB_MAKRO && rec.Typ != SIMTAB_MAKROIN && rec.Typ != SIMTAB_MAKROOUT)
    return 0;
  if (anzIn > SIGTAB_MAX_PINS || anzOut > SIGTAB_MAX_PINS) return 0;
  // Pairing each list with its count runs both through the same checks, inputs first as they were
  // written.
  for (auto [list, n] : {std::pair{&rec.in, anzIn}, std::pair{&rec.out, anzOut}}) {
    for (int k = 0; k < n; ++k) {
      int16_t v;
      if (!r.i16(v) || v < 0) return 0;
      list->push_back(v);
    }
  }
  return r.pos() - pos;
}

void AppendSignalTabElement(std::string& out, const SignalTabElement& rec) {
  platform::PutI32(out, rec.id);
  platform::PutText(out, rec.ElementName, SIGTAB_NAME_LEN);
  platform::PutU16(out, static_cast<uint16_t>(rec.input.size()));
  for (int16_t v : rec.input) platform::PutI16(out, v);
  platform::PutI16(out, -1);
  platform::PutU16(out, static_cast<uint16_t>(rec.output.size()));
  auto putOutput = [&](const SignalTabOutput& o) {
    platform::PutI32(out, o.node_id);
    platform::PutI16(out, o.sig_ind);
    platform::PutI16(out, o.save);
  };
  for (const SignalTabOutput& o : rec.output) putOutput(o);
  // Writing back endSigInd, although it carries no meaning, lets a decoded record encode to the
  // same bytes again.
  putOutput(SignalTabOutput{-1, rec.endSigInd, 0});
}

size_t ReadSignalTabElement(std::string_view bytes, size_t pos, uint16_t signalCount, SignalTabElement& rec) {
  ByteReader r(bytes, pos);
  rec = SignalTabElement{};
  uint16_t n = 0, m = 0;
  if (!r.i32(rec.id) || !r.bytes(rec.ElementName, SIGTAB_NAME_LEN) || !r.u16(n)) return 0;
  if (!platform::HasNul(rec.ElementName, SIGTAB_NAME_LEN) || n > SIGTAB_MAX_PINS) return 0;
  auto validIndex = [&](int16_t v) { return v >= 0 && v < signalCount; };
  for (int k = 0; k < n; ++k) {
    int16_t v;
    if (!r.i16(v) || !validIndex(v)) return 0;
    rec.input.push_back(v);
  }
  int16_t end;
  if (!r.i16(end) || end != -1 || !r.u16(m) || m > SIGTAB_MAX_PINS) return 0;
  // The loop runs to k == m on purpose: with m = 2, passes 0 and 1 read outputs and pass 2 reads
  // the terminating entry.
  for (int k = 0; k <= m; ++k) {
    SignalTabOutput o;
    if (!r.i32(o.node_id) || !r.i16(o.sig_ind) || !r.i16(o.save)) return 0;
    if (k == m) {
      if (o.node_id != -1 || o.save != 0) return 0;
      rec.endSigInd = o.sig_ind;
    } else {
      if (o.node_id < 0 || o.node_id > 0xffff || !validIndex(o.sig_ind) || (o.save != 0 && o.save != 1)) return 0;
      rec.output.push_back(o);
    }
  }
  return r.pos() - pos;
}

std::string EncodeSimTable(const SimTable& table) {
  std::string out(SIMTAB_KENNUNG, SIMTAB_KENNUNG_LEN);
  platform::PutU16(out, static_cast<uint16_t>(table.records.size()));
  for (const SimTabElement& rec : table.records) AppendSimTabElement(out, rec);
  return out;
}

// The table is emptied first and filled as records pass, so after -1 it may hold the records
// before the bad one.
int DecodeSimTable(std::string_view bytes, SimTable& table) {
  table = SimTable{};
  if (!HasKennung(bytes, SIMTAB_KENNUNG, SIMTAB_KENNUNG_LEN)) return Invalid();
  ByteReader r(bytes, SIMTAB_KENNUNG_LEN);
  uint16_t count;
  if (!r.u16(count)) return Invalid();
  size_t pos = r.pos();
  for (int i = 0; i < count; ++i) {
    SimTabElement rec;
    size_t n = ReadSimTabElement(bytes, pos, rec);
    if (n == 0) return Invalid();
    pos += n;
    table.records.push_back(std::move(rec));
  }
  // The records must end exactly at the last byte; trailing data makes the whole table invalid.
  if (pos != bytes.size()) return Invalid();
  return 0;
}

std::string EncodeSignalTable(const SignalTable& table) {
  std::string out(SIGTAB_KENNUNG, SIGTAB_KENNUNG_LEN);
  platform::PutU16(out, table.signalCount);
  platform::PutU16(out, static_cast<uint16_t>(table.elements.size()));
  for (const SignalTabElement& rec : table.elements) AppendSignalTabElement(out, rec);
  return out;
}

int DecodeSignalTable(std::string_view bytes, SignalTable& table) {
  table = SignalTable{};
  if (!HasKennung(bytes, SIGTAB_KENNUNG, SIGTAB_KENNUNG_LEN)) return Invalid();
  ByteReader r(bytes, SIGTAB_KENNUNG_LEN);
  uint16_t count;
  // signalCount has to be read before the records, because each signal index is checked against
  // it.
  if (!r.u16(table.signalCount) || !r.u16(count)) return Invalid();
  size_t pos = r.pos();
  for (int i = 0; i < count; ++i) {
    SignalTabElement rec;
    size_t n = ReadSignalTabElement(bytes, pos, table.signalCount, rec);
    if (n == 0) return Invalid();
    pos += n;
    table.elements.push_back(std::move(rec));
  }
  if (pos != bytes.size()) return Invalid();
  return 0;
}

int WriteSimTableFile(const std::string& path, const SimTable& table) {
  return WriteTableFile(path, EncodeSimTable(table), tmsg::SIM_TABLE_FILE);
}

int WriteSignalTableFile(const std::string& path, const SignalTable& table) {
  return WriteTableFile(path, EncodeSignalTable(table), tmsg::SIGNAL_TABLE_FILE);
}

int ReadSimTableFile(const std::string& path, SimTable& table) {
  std::string bytes;
  if (ReadTableFile(path, bytes) < 0) return -1;
  return DecodeSimTable(bytes, table);
}

int ReadSignalTableFile(const std::string& path, SignalTable& table) {
  std::string bytes;
  if (ReadTableFile(path, bytes) < 0) return -1;
  return DecodeSignalTable(bytes, table);
}

int RewriteSignalSaveFlags(const std::string& path, const std::function<bool(int32_t node_id)>& saved) {
  std::string bytes;
  if (ReadTableFile(path, bytes) < 0) return -1;
  SignalTable table;
  // Decoding first proves that the counts match the bytes, which keeps the computed offsets below
  // inside the buffer.
  if (DecodeSignalTable(bytes, table) < 0) return -1;
  // Records have the same length before and after: only the two bytes of each flag change.
  size_t pos = SIGTAB_HEADER_LEN;
  for (const SignalTabElement& rec : table.elements) {
    // Skips id, name, input count, inputs with their -1, and output count. For a first record with
    // two inputs this is 19 + 4 + 9 + 2 + 6 + 2 = 42.
    size_t outputs = pos + 4 + SIGTAB_NAME_LEN + 2 + 2 * (rec.input.size() + 1) + 2;
    for (size_t k = 0; k < rec.output.size(); ++k) {
      // The flag follows the 4-byte node_id and 2-byte sig_ind of its entry, so the first one in
      // that example is at 48. Its low byte comes first.
      size_t at = outputs + k * SIGTAB_OUTPUT_LEN + 6;
      bytes[at] = saved(rec.output[k].node_id) ? 1 : 0;
      bytes[at + 1] = 0;
    }
    // The extra entry is the terminator, whose flag stays 0 as the decoder requires. With one
    // output the next record starts at 42 + 16 = 58.
    pos = outputs + (rec.output.size() + 1) * SIGTAB_OUTPUT_LEN;
  }
  if (!platform::WriteFileAtomically(path, bytes)) return -1;
  return 0;
}

MakroSymbolCounts CountMakroSymbols(const SimTable& table) {
  MakroSymbolCounts n;
  for (const SimTabElement& r : table.records) {
    // Each comparison adds 1 or 0; block and macro calls count toward neither total.
    n.inputs += r.Typ == SIMTAB_MAKROIN;
    n.outputs += r.Typ == SIMTAB_MAKROOUT;
  }
  return n;
}

std::string SimTableName(const std::string& dir, const std::string& base, bool makro) {
  return platform::JoinPath(dir, base + (makro ? ".MST" : ".LST"));
}

std::string SignalTableName(const std::string& dir, const std::string& base, bool makro) {
  return platform::JoinPath(dir, base + (makro ? ".MSG" : ".LSG"));
}
