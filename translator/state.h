// The translator's state for one run: the node and element tables, the counters, the calculation
// trees and the signal count. A run fills it stage by stage (tables, checks, signals, order); the
// run's driver hands the filled state to the later stages (source generator, table files,
// parameter code, simulator) as its result.
//
//   Translator      the state of the run in progress
//   s_init_globale  reset it before a run
//   s_free_memory   drop the tables and the trees
//
// Table positions are full-width (a drawing may hold more than 255 pins or 256 elements) and
// identifiers are kept as 32-bit values, so no identifier of the drawing is ever taken for a
// negative number.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// Node kinds (bits 0-2 of kdenode::typ).
enum : uint8_t {
  KDE_SUPPORT = 0,      // free node
  KDE_MAKRO_INPUT = 1,  // pin of a macro input symbol
  KDE_SOURCE_OUT = 2,   // the one pin of a source (an output)
  KDE_MODEL_IN = 3,     // input pin of a model
  KDE_MODEL_OUT = 4,    // output pin of a model
  KDE_SINK_IN = 5,      // the one pin of a sink (an input)
  KDE_MAKRO_OUTPUT = 6, // pin of a macro output symbol
  KDE_INVALID = 7,      // only from malformed drawings
  KDE_KIND_MASK = 0x07,
};
// Flag bits of kdenode::typ.
enum : uint8_t {
  KDE_OPEN_ELEMENT = 0x08, // last pin of a model none of whose outputs has a leaving line
  KDE_SIGNAL_USED = 0x10,  // the signal produced here is consumed
  KDE_TOUCHED = 0x20,      // the model output is computed by some tree
};
// Flag of kdenode::logn_typ besides the producer's kind: fed from another element.
enum : uint8_t { LOGN_FOREIGN = 0x10 };

// Element kind flags (element::typ).
enum : uint8_t {
  ELT_MAKRO_INPUT = 0x01,
  ELT_MAKRO_OUTPUT = 0x02,
  ELT_SOURCE = 0x04,
  ELT_SINK = 0x08,
  ELT_MODEL = 0x10,
  ELT_MAKRO = 0x20,       // together with ELT_SOURCE, ELT_SINK or ELT_MODEL
  ELT_INPUT_FED = 0x40,   // at least one input is fed with another element's signal
  ELT_OUTPUT_USED = 0x80, // an output signal is consumed, or no output is connected at all
  ELT_KIND_MASK = 0x1f,
};

// Highest pin number of an element; input and output lists have one entry per number, entry 0
// unused.
constexpr int MAX_ELEMENT_PINS = 12;
constexpr int ELEMENT_LIST_LEN = MAX_ELEMENT_PINS + 1;

// One pin record of the drawing (block pin, macro pin, symbol pin or free node).
struct kdenode {
  int32_t id = 0;       // the pin's identifier
  uint8_t typ = 0;      // kind and flags (above)
  uint8_t logn_typ = 0; // kind of the node whose signal reaches this one, plus LOGN_FOREIGN
  uint8_t in_cnt = 0;   // flow lines that end here
  uint8_t on_cnt = 0;   // flow lines that start here (at most 3); counted down by the signal stage
  int32_t in_node_id = 0;                 // start node of the entering line
  std::array<int32_t, 3> on_list{};       // end nodes of the leaving lines, in reading order
  int32_t log_node = -1; // node index of the producer of the signal carried here; -1 none
  int32_t sig_ind = -1;  // signal index (place in the signal field); -1 none
  int32_t element = -1;  // element index of the owner (its identifier while the tables are filled)
  uint8_t io_no = 0;     // pin number on the element, symbol number; 0 for a free node
};

// One block, macro or macro input/output symbol.
struct element {
  int32_t id = 0;
  uint8_t typ = 0;   // kind flags (above)
  uint8_t found = 0; // work flag of the calculation-order search
  char name[9] = {}; // block or macro name; empty for symbols
  char pfad[66] = {};// directory of a macro's file; empty otherwise
  uint8_t io_no = 0; // symbol number of a symbol; 0 otherwise
  // Entry k belongs to pin number k: input[k] is the node index of the producer feeding input k,
  // output[k] the node index of output k. -1 = none; the first -1 from entry 1 on ends a list.
  std::array<int32_t, ELEMENT_LIST_LEN> input;
  std::array<int32_t, ELEMENT_LIST_LEN> output;
  element() {
    input.fill(-1);
    output.fill(-1);
  }
};

// One flow line as the tables see it.
struct FlowRecord {
  int32_t id = 0;
  int32_t start = -1; // identifier of the start pin; -1 when the line has none
  int32_t end = -1;   // identifier of the end pin; -1 when the line has none
};

// A node of a calculation tree: an element to compute and, per input pin number, the signal
// node feeding it and the tree of the element that produces that signal for this tree.
struct treenode {
  struct Dep {
    int32_t node = -1;              // node index; -1 = none / end of list
    std::unique_ptr<treenode> next; // subtree computed before this element, or none
  };
  int32_t element = -1; // element index; -1 in a root
  std::array<Dep, ELEMENT_LIST_LEN> dep;

  treenode() = default;
  treenode(const treenode&) = delete;
  treenode& operator=(const treenode&) = delete;
  // Takes the subtrees down one by one: a tree is as deep as the longest chain of the drawing.
  ~treenode();
};

struct TranslatorState {
  // Node table sorted by id; element table: blocks and macros sorted by id, then the symbols
  // sorted by id. Every node's `element` is an element index or -1.
  std::vector<kdenode> nodes;
  std::vector<element> elements;
  std::vector<FlowRecord> flows; // only while the node table is built

  int s_node_cnt = 0;       // pin records
  int s_flow_cnt = 0;       // flow lines
  int g_model_cnt = 0;      // blocks
  int s_makro_cnt = 0;      // macros
  int g_makroiosym_cnt = 0; // macro symbols
  int s_element_cnt = 0;    // blocks + macros + symbols
  int s_source_cnt = 0, s_drain_cnt = 0, s_model_cnt = 0;
  int s_input_cnt = 0, s_output_cnt = 0;
  uint8_t combination = 0; // OR of the kind flags 0x01..0x10 of all elements

  // Output pins seen on the element being read, +10 for each that has a leaving line.
  int SearchOpenElement = 0;

  // Roots of the calculation trees in creation order. A root has element -1; its dep[1] holds the
  // consumer's signal node and the tree of the element that produces it.
  std::vector<std::unique_ptr<treenode>> roots;

  // Signal indices handed out: the size of the signal field.
  int signal_count = 0;

  // Number of blocks and macros: the first range of the element table.
  int first_range() const { return s_source_cnt + s_drain_cnt + s_model_cnt; }
};

inline uint8_t NodeKind(const kdenode& n) { return n.typ & KDE_KIND_MASK; }
inline uint8_t ElementKind(const element& e) { return e.typ & ELT_KIND_MASK; }

TranslatorState& Translator();
void s_init_globale();
void s_free_memory();
