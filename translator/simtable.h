// The simulation table (".LST" for a layout, ".MST" for a macro) and the signal table (".LSG",
// ".MSG"): the contract between the translator and the simulator.
//
//   s_build_simtable          the records of one translation, in calculation order
//   SimTabRecordOf            the record of one call
//   s_build_signaltable       one record per block and macro, in element-table order
//   EncodeSimTable            the bytes of a simulation table file
//   DecodeSimTable            read and check a simulation table file's bytes
//   EncodeSignalTable         the bytes of a signal table file
//   DecodeSignalTable         read and check a signal table file's bytes
//   AppendSimTabElement       the bytes of one simulation-table record
//   ReadSimTabElement         one simulation-table record at a position
//   AppendSignalTabElement    the bytes of one signal-table record
//   ReadSignalTabElement      one signal-table record at a position
//   WriteSimTableFile         write a simulation table under its final name (atomic)
//   WriteSignalTableFile      write a signal table under its final name (atomic)
//   ReadSimTableFile          read and check a simulation table file
//   ReadSignalTableFile       read and check a signal table file
//   RewriteSignalSaveFlags    set the `save` flag of every output entry, every other byte kept
//   SimTableName, SignalTableName   directory + base name + the extension of the document's kind
//   CountMakroSymbols         a macro's inputs and outputs: its MAKROIN and MAKROOUT records
//
// Files are little-endian; names are written with zeros after their NUL. A simulation table:
// "SIMULATIONSTABELLE" with its NUL (19 bytes), the record count (16-bit), then the records:
// name (13 bytes, NUL-terminated), Typ (8-bit), ParIndex (16-bit), AnzIn, AnzOut (8-bit each),
// AnzIn then AnzOut signal indices (16-bit). A signal table:
// "SIGNALTABDATEI" with its NUL (15 bytes), the signal count and the element count (16-bit each),
// then per element: id (32-bit), name (9 bytes), n (16-bit), n input signal indices and -1,
// m (16-bit), m outputs and a terminating entry, each node_id (32-bit), sig_ind, save (16-bit).
//
// Decoders refuse (-1, file error 13) anything a writer of this system would not have written:
// a wrong identifier, a count that does not match the bytes, bytes left over, a name without NUL,
// an unknown record type, more than 12 inputs or outputs, a negative signal index, in the signal
// table an index outside the signal count, a save flag other than 0 or 1, or a terminator that
// is not one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "translator/state.h"

constexpr char SIMTAB_KENNUNG[] = "SIMULATIONSTABELLE";
constexpr size_t SIMTAB_KENNUNG_LEN = 19;  // with the NUL
constexpr char SIGTAB_KENNUNG[] = "SIGNALTABDATEI";
constexpr size_t SIGTAB_KENNUNG_LEN = 15;  // with the NUL
constexpr size_t SIMTAB_HEADER_LEN = SIMTAB_KENNUNG_LEN + 2;
constexpr size_t SIMTAB_RECORD_LEN = 18;
constexpr size_t SIGTAB_HEADER_LEN = SIGTAB_KENNUNG_LEN + 4;
constexpr size_t SIMTAB_NAME_LEN = 13;
constexpr size_t SIGTAB_NAME_LEN = 9;
constexpr size_t SIGTAB_OUTPUT_LEN = 8;
constexpr int SIGTAB_MAX_PINS = 12;

// Record types of the simulation table.
enum : uint8_t {
  SIMTAB_BLOCK = 0x00,     // block function call
  SIMTAB_MAKROIN = 0x01,   // a macro's input symbol (macro tables only)
  SIMTAB_MAKROOUT = 0x02,  // a macro's output symbol (macro tables only)
  SIMTAB_MAKRO = 0x20,     // a macro, whose own table is run
};

struct SimTabElement {
  char name[SIMTAB_NAME_LEN] = {}; // block name + "_BLM", macro name padded with '_' to 9, MAKROIN, MAKROOUT
  uint8_t Typ = SIMTAB_BLOCK;
  uint16_t ParIndex = 0;           // element index in the translation (0 for MAKROIN / MAKROOUT)
  std::vector<int16_t> in;         // AnzIn signal indices, in input pin order
  std::vector<int16_t> out;        // AnzOut signal indices, in output pin order
};
struct SimTable {
  std::vector<SimTabElement> records;
};

struct SignalTabOutput {
  int32_t node_id = -1; // identifier of the output pin; -1 in the terminating entry
  int16_t sig_ind = 0;
  int16_t save = 0;     // 1 = recorded during simulation
  bool operator==(const SignalTabOutput&) const = default;
};
struct SignalTabElement {
  int32_t id = 0;
  char ElementName[SIGTAB_NAME_LEN] = {};
  std::vector<int16_t> input;           // signal index of each input, pin order
  std::vector<SignalTabOutput> output;  // each output, pin order
  int16_t endSigInd = 0;                // sig_ind of the terminating entry, which means nothing
};
struct SignalTable {
  uint16_t signalCount = 0;
  std::vector<SignalTabElement> elements;
};

SimTable s_build_simtable(const TranslatorState& state, bool makro);
// The record of the call of element i: a block or macro call, or a macro symbol's MAKROIN /
// MAKROOUT record.
SimTabElement SimTabRecordOf(const TranslatorState& state, int i);
SignalTable s_build_signaltable(const TranslatorState& state);

void AppendSimTabElement(std::string& out, const SimTabElement& rec);
// Reads one record at `pos`; the bytes it takes, or 0 when the record is short or invalid.
size_t ReadSimTabElement(std::string_view bytes, size_t pos, SimTabElement& rec);
void AppendSignalTabElement(std::string& out, const SignalTabElement& rec);
// Reads one record at `pos` of a table with `signalCount` signals; the bytes it takes, or 0.
size_t ReadSignalTabElement(std::string_view bytes, size_t pos, uint16_t signalCount, SignalTabElement& rec);

std::string EncodeSimTable(const SimTable& table);
[[nodiscard]] int DecodeSimTable(std::string_view bytes, SimTable& table);
std::string EncodeSignalTable(const SignalTable& table);
[[nodiscard]] int DecodeSignalTable(std::string_view bytes, SignalTable& table);

// 1 when written; 0 after the message that the file could not be written (nothing is left under
// the name but the previous file, if any).
[[nodiscard]] int WriteSimTableFile(const std::string& path, const SimTable& table);
[[nodiscard]] int WriteSignalTableFile(const std::string& path, const SignalTable& table);

// 0, or -1 with the file error set (13 for a file that is not a valid table).
[[nodiscard]] int ReadSimTableFile(const std::string& path, SimTable& table);
[[nodiscard]] int ReadSignalTableFile(const std::string& path, SignalTable& table);

// Sets `save` of every output entry of the signal table at `path` to saved(node_id) (0 or 1) and
// writes the file back with every other byte unchanged. 0, or -1 with the file error set.
[[nodiscard]] int RewriteSignalSaveFlags(const std::string& path, const std::function<bool(int32_t node_id)>& saved);

std::string SimTableName(const std::string& dir, const std::string& base, bool makro);

// A macro's symbols as its table holds them: every call of the macro hands over this many signal
// arguments of each direction.
struct MakroSymbolCounts {
  size_t inputs = 0;
  size_t outputs = 0;
};
MakroSymbolCounts CountMakroSymbols(const SimTable& table);
std::string SignalTableName(const std::string& dir, const std::string& base, bool makro);

// The name a simulation-table record calls: a block's name + "_BLM", a macro's name padded with
// '_' to 9 characters.
std::string FunctionName(const element& e);
// The signal indices of the nodes an element list names, entries 1, 2, ... up to the first -1.
std::vector<int16_t> ListSignals(const TranslatorState& s, const std::array<int32_t, ELEMENT_LIST_LEN>& list);
