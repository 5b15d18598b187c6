// Signals and calculation order.
//
//   s_build_logic_nodes   producers, carrying signals along the lines, signal indices, element
//                         input/output lists, the check of every model; 1 or 0 after messages
//   s_build_tree          the calculation trees (roots in creation order); result of
//                         s_check_touched
//   s_init_treenode       a tree node with no element and no entries (used for roots)
//   s_build_element       the tree below a tree node, depth first in input pin order
//   search_path           mark the elements upstream of an element through untouched outputs
//   s_check_touched       every model output is computed by some tree (messages otherwise)
//   test_check_touched    the same without messages
//   s_write_call          post-order walk of one tree: producers first, then the element
//   s_model_order         the models in calculation order (every tree in post-order)
//   s_call_order          every call of one simulation step in order (see below)
//   s_symbols_by_number   a macro's input or output symbols in the order of their numbers
//
// An element is touched (its output nodes marked) before its inputs are followed, so a feedback
// loop is cut at the first element met twice: that input reads the value of the previous step.
#pragma once

#include <functional>
#include <vector>

#include "translator/state.h"

int s_build_logic_nodes();
int s_build_tree();
void s_init_treenode(treenode& ptr_treenode);
void s_build_element(treenode& ptr_treenode);
void search_path(int elementnr);
int s_check_touched();
int test_check_touched();

// Calls `call` with the element index of every tree node below `tree` in post-order: first the
// subtrees at dep[1], dep[2], ... up to the first entry without a node, then the node's own
// element. A root (element -1) contributes only its subtrees.
void s_write_call(const treenode& tree, const std::function<void(int element)>& call);

// Element indices of the models in calculation order.
std::vector<int> s_model_order(const TranslatorState& state);

// Element indices of every call of one step, in order. A layout: its sources (element-table
// order), its models in calculation order, its sinks (element-table order). A macro additionally
// begins with its input symbols and ends with its output symbols, each in the order of their
// symbol numbers: the simulator hands the calling layout's k-th argument to the k-th of these
// records, and argument k belongs to symbol number k whatever the symbols' identifiers are.
std::vector<int> s_call_order(const TranslatorState& state, bool makro);
// The macro symbols of one kind (ELT_MAKRO_INPUT or ELT_MAKRO_OUTPUT) by symbol number.
std::vector<int> s_symbols_by_number(const TranslatorState& state, uint8_t kind);
