// The data module: the open drawing, its identifier counter, the selected references and the
// derived facts the menu logic reads.
//
//   INIT_DATAMOD            empty drawing, no selection, counter 0, facts cleared
//   GETLAYOUT               end the edit operation in progress, then hand out the anchor
//   GETONLYLAYOUTDAT        hand out the anchor without touching the edit state
//   SETLAYOUT               make the given lists the open drawing's lists
//   GETSELECTEDOBJECT       first selected reference in the order macro, block, symbol, line, text
//   GIBMODELLINFO           description and name of the selected block
//   GIBANZAHLMODELLKNOTEN   number of inputs and outputs of the selected block
//   GIBMODELLKNOTENTEXT     label of one pin of the selected block
//   SUCHENACHID             kind and place of the first live object with an identifier
//   SYMBOLMAKROVORHANDEN    whether a macro, a macro input or a macro output may be added
//   GETOBJECTID             identifier of a referenced record
//   SETLAYOUTSTRUCTEMPTY    clear an anchor without freeing
//   FREELAYOUT              free all six lists of an anchor
//   APPENDPINSTRUCT         append a new zero-filled pin to a pin list
//   GetNewId                the next identifier for a new record
#pragma once

#include "editor/records.h"

#include <cstdint>
#include <functional>
#include <string>

// Facts derived from the open drawing, recomputed by every commit, discard and undo.
struct LayoutFacts {
  bool containsMakros = false;
  bool containsMakroSymbols = false; // the drawing is a macro
  int makroInputs = 0;
  int makroOutputs = 0;
};

// The selected reference of each kind; at most one object per kind is selected.
struct SelectedRefs {
  ModelStruct* model = nullptr;
  MakroStruct* makro = nullptr;
  MakroIOSymStruct* symbol = nullptr;
  LineStruct* line = nullptr;
  TextStruct* text = nullptr;
};

struct DataModState {
  Layout layout;
  uint16_t idCounter = 0;
  LayoutFacts facts;
  SelectedRefs selected;
};

DataModState& DataMod();

// What the data module needs of the editing code, kept across INIT_DATAMOD: ending the edit
// operation in progress without repainting (before the layout is handed out).
struct DataModHooks {
  std::function<void()> endEditOperation;
};
void SetDataModHooks(const DataModHooks& hooks);
const DataModHooks& DataModHooksInUse();

void INIT_DATAMOD();
void GETLAYOUT(Layout& out);
void GETONLYLAYOUTDAT(Layout& out);
void SETLAYOUT(const Layout& layout);

// 1 and the kind and reference of the first selected object (macro, block, symbol, line, text),
// else 0 with a null reference.
int GETSELECTEDOBJECT(uint8_t& kind, void*& ref);
// The selected block's ID and its description and name; 0 if no block is selected.
uint16_t GIBMODELLINFO(std::string& description, std::string& name);
int GIBANZAHLMODELLKNOTEN(int& inputs, int& outputs);
int GIBMODELLKNOTENTEXT(std::string& label, uint8_t pinType, uint8_t pinNr);
int SUCHENACHID(uint16_t id, uint8_t& kind, Rect16& rect);
void SYMBOLMAKROVORHANDEN(int& mayInsertMakro, int& mayAddInput, int& mayAddOutput);

uint16_t GETOBJECTID(uint8_t kind, const void* ref);
void SETLAYOUTSTRUCTEMPTY(Layout& layout);
void FREELAYOUT(Layout& layout);
PinStruct* APPENDPINSTRUCT(PinStruct*& first, PinStruct*& last);

// The identifier for a new record: counter + 1. When the counter has reached 65535 the lowest
// identifier that no record of the open drawing carries is taken instead; 0 when none is left
// (the caller reports message 317).
uint16_t GetNewId();

// Recomputes the identifier counter and the derived facts from the open drawing's live records
// (used after a drawing has been replaced).
void RecomputeLayoutFacts();

// Whether a macro counts as present (not removed by the pending operation or since the last save).
inline bool MakroIsLive(const MakroStruct* m) {
  return m->UndoState != UNDO_REMOVED && m->SaveState != SAVE_REMOVED;
}
