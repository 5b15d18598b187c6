// The two in-memory structures a simulation runs on, built from the files of a translated layout
// and of its macros:
//
//   the simulation parameter table (table_block): one PARTAB per table, head 0 the layout's,
//     heads 1, 2, ... the macro instances in the order the parameter files name them; every head
//     holds its PARAMSET records (parameter values as doubles) and its signal field;
//   the simulation block (sim_block): one SimTabHead per simulation table, head 0 the layout's,
//     the macros' tables after it in the order the macro records are met (depth first); every
//     record holds its bound function and its pointers into the parameter entries and the signal
//     field of its own table.
//
//   INITPARAMTAB, READPARTABINI, CREATEPARAMETERTAB, ADDPARMETERSET, OPENPARAMFILE
//                          the parameter side, recursive over the macros
//   INITSIMTAB, READSIMTABINI, CREATESIMTAB, OPENSIMTABFILE
//                          the call side, recursive over the macro records
//   FREESIMPARTAB, FREESIMTAB    release the two structures
//   DOUBLEALLOC, DOUBLEPTRALLOC  zeroed doubles and pointer arrays (message 317 when short)
//   STRINGTOFLOAT, MakeFloat, STRINGTOLONG   the number texts of the parameter files
//
// The link from a macro record to its parameters goes only through the record's ParIndex and the
// entry's ParTabNr: the heads are numbered in parameter-entry order, the tables in call order.
//
// Nothing read from a file is trusted: every ParIndex, ParTabNr and signal index is checked
// against the table it indexes before a pointer is formed, and a file that names what does not
// exist is refused with message 13 (file error 13) and its path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "blm.h"
#include "params/parfile.h"
#include "translator/simtable.h"

// One record of a simulation table as the step loop calls it.
struct SimElement {
  uint8_t Typ = SIMTAB_BLOCK;   // SIMTAB_BLOCK, SIMTAB_MAKRO, SIMTAB_MAKROIN, SIMTAB_MAKROOUT
  uint8_t AnzIn = 0;
  uint8_t AnzOut = 0;
  char name[SIMTAB_NAME_LEN] = {};
  BlmBlockFunc function = nullptr;  // bound by the engine
  PARAMSET* param = nullptr;        // entry ParIndex of the table's parameter head (null only
                                    // for a macro input or output record of a table without one)
  double** in = nullptr;            // AnzIn pointers into the table's signal field, or null
  double** out = nullptr;           // AnzOut pointers, or null
};

// One simulation table.
struct SimTabHead {
  uint16_t tables = 0;              // head 0: the number of tables
  uint16_t n = 0;                   // records
  uint16_t parTab = 0;              // the parameter head whose entries and field it uses
  SimElement* elements = nullptr;   // n records, or null
};

// The comment of the last parameter file read.
extern char ParComment[PARCOMMENT_LEN];

// ---- The parameter side ------------------------------------------------------------------------

// Builds the simulation parameter table from base + extension (in the open directory) and, with
// signals, the layout's signal table layout + ".LSG" (open directory); follows every macro entry
// into tabname + tabext and tabname + ".MSG". The table (table_block), or null after the messages
// (the file's, 317, then 328).
PARTAB* INITPARAMTAB(const std::string& base, const std::string& layout, const std::string& extension, bool withSignals);

// A parameter file or signal table read whole, with a cursor over its entries.
struct ParamFile {
  std::string path;
  ParTable table;
  size_t next = 0;
};
struct SignalFile {
  std::string path;
  SignalTable table;
  size_t next = 0;
};

// Reads one table (its head as read from `par`) into head `index` and, recursively, its macros.
// 1, or 0 after the messages.
int READPARTABINI(const ParTabHead& head, uint16_t index, ParamFile& par, SignalFile* sig, bool withSignals);
// Head `index`: index 0 starts a new table (All := 0), a later index appends one head and counts
// it in head 0's All. 1, or 0 (317).
int CREATEPARAMETERTAB(const ParTabHead& head, uint16_t index);
// Appends `entry` to head `index`'s entries. 1, or 0 (317).
int ADDPARMETERSET(uint16_t index, const PARAMSET& entry);
// Reads name + extension, with the open directory before it when inOpenDirectory. 0, or -1 after
// the file's message (2, 326, 13).
int OPENPARAMFILE(const std::string& name, const std::string& extension, bool inOpenDirectory, ParamFile& file);
// Reads the signal table name + ".LSG" (layout) or name + ".MSG", with the open directory before
// it for a layout. 0, or -1 after the file's message.
int OpenSignalTable(const std::string& name, bool layout, SignalFile& file);

// The table built last, its number of heads (All + 1) and a head's signal count; null / 0 when
// none exists.
PARTAB* SimParTab();
uint16_t SimParTabHeads();
uint16_t SimSignalCount(uint16_t head);

// ---- The call side -----------------------------------------------------------------------------

// Builds the simulation block from layout + ".LST" (open directory) and the macros' ".MST"
// files. Null after the messages; nothing of it remains then.
SimTabHead* INITSIMTAB(PARTAB* table, const std::string& layout);

struct SimTableFile {
  std::string path;
  SimTable table;
};
// Reads `file` into the next table (counter), the parameter head `b` belonging to it. The block,
// or null after the messages.
SimTabHead* READSIMTABINI(PARTAB* table, uint16_t b, const SimTableFile& file);
// Head `index` with `records` records. The block, or null (317).
SimTabHead* CREATESIMTAB(uint16_t records, uint16_t index);
// Reads name + ".LST" (flag set, in the open directory) or name + ".MST". 0, or -1 after the
// file's message.
int OPENSIMTABFILE(const std::string& name, bool inOpenDirectory, SimTableFile& file);

// The block built last and its number of tables; null / 0 when none exists.
SimTabHead* SimBlock();
uint16_t SimBlockTables();

// ---- Releasing ---------------------------------------------------------------------------------

void FREESIMPARTAB();
void FREESIMTAB();

// ---- Memory and numbers ------------------------------------------------------------------------

// `count` doubles, all 0.0, owned by `handle`; null after message 317 when there is no memory.
double* DOUBLEALLOC(size_t count, std::unique_ptr<double[]>& handle);
// `count` pointers, all null, owned by `handle`; null after message 317.
double** DOUBLEPTRALLOC(size_t count, std::unique_ptr<double*[]>& handle);

// As STRINGTODOUBLE, on a copy of the text. 1 valid, -1 invalid.
int STRINGTOFLOAT(double& value, std::string_view text);
// Converts count texts into count doubles, in order; the first invalid text ends the conversion
// with message 310 and result 0 (the doubles after it stay 0.0). 1 when all were valid.
int MakeFloat(double* values, const std::vector<std::string_view>& texts, size_t count);
// The decimal integer at the start of `text` (blanks and a sign allowed before it), limited to
// 32 bits; 1 when the whole text is that number, -1 otherwise (the value is set as far as the
// number goes, 0 when there is none).
int STRINGTOLONG(int32_t& value, std::string_view text);
