// The outputs chosen for recording and the save list a simulation records them from.
//
//   AddSelElement, SearchElementNode, SetElementNode, FreeSelectedNode
//                      the output selection: one mask per block or macro (bit k = output k)
//   GetOutputPtr       builds the save list (SetOutput, then DosSortSaveNode, SortSaveNode)
//   SetOutput          one save entry per chosen output, selection order, pin order
//   DosSortSaveNode    the layout's ".LSG" gets save = 1 exactly for the chosen outputs; every
//                      other byte of the file stays as it was
//   SortSaveNode       the signal index of every entry from the signal table, then a Shell sort
//                      by signal index; an entry whose pin the table does not have is dropped
//   FreeSaveList       releases the save list
//
// The save list keeps 16-bit signal indices, so every signal of the layout can be recorded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ModelStruct;
struct MakroStruct;

enum : uint8_t { SELKIND_BLOCK = 1, SELKIND_MAKRO = 2 };

// One element for which outputs were chosen.
struct SelElementNode {
  uint8_t kind = SELKIND_BLOCK;
  void* element = nullptr;  // ModelStruct* or MakroStruct*
  int16_t mask = 0;         // bits 0 ... 11
};

// One chosen output.
struct SaveNode {
  uint16_t setRecord = 0;   // index of its set in the measured-value file
  uint16_t pin = 0;         // identifier of the output pin
  uint16_t element = 0;     // identifier of the block or macro
  uint8_t position = 0;     // among the chosen outputs of its element, from 0
  int32_t sig = -1;         // signal index in the layout's field; -1 while unassigned
  char name[9] = {};        // block or macro name
};

struct SaveOutput {
  std::vector<SaveNode> list;
  uint16_t count() const { return static_cast<uint16_t>(list.size()); }
};

// The selection, in the order entries were added.
std::vector<SelElementNode>& SelectedNodes();
// Adds an entry with an unset mask; 1, or 0 (317).
int AddSelElement(uint8_t kind, void* element);
// The element's mask, or -1 when it has no entry.
int SearchElementNode(void* element);
// Sets the element's mask; 0 when it has no entry.
int SetElementNode(void* element, int16_t mask);
void FreeSelectedNode();

// The save list of the running simulation.
SaveOutput& SaveList();

// Builds the save list from the selection and the layout's signal table (open directory +
// layout + ".LSG"). The number of entries; 0 (no recording) after a file or memory failure.
uint16_t GetOutputPtr(const std::string& layout);
// Step 1 and 2: the entries of the selection, without signal indices. The number of entries.
uint16_t SetOutput(SaveOutput& out);
// Step 3: rewrites the save flags of `lsgPath`. 0, or -1 after the file's message.
int DosSortSaveNode(const SaveOutput& out, const std::string& lsgPath);
// Step 4: assigns the signal indices from `lsgPath` and sorts. 0, or -1 after the message.
int SortSaveNode(SaveOutput& out, const std::string& lsgPath);
void FreeSaveList();
