// The links of a pin to its owner and its lines, read and set by the pin's PinType; and the pin
// surgery the preparation of a selection does.
//
//   RepointOwner, SetOwnerLink, SetLineIn, SetLineOut   the links
//   OwnerSelected, OwnerPins                             the owner's selection and pin list
//   HasLines, TurnIntoNode                               a pin with lines only becomes a node
#pragma once

#include <vector>

#include "editor/records.h"

// Links of a pin, by its PinType: the owner's reference to `from` (pin entry or symbol pin)
// pointed at `to`; the owner link; the entering line; a leaving slot (1 ... 3).
void RepointOwner(const PinStruct* from, PinStruct* to);
void SetOwnerLink(PinStruct* p, void* owner);
void SetLineIn(PinStruct* p, LineStruct* l);
void SetLineOut(PinStruct* p, int slot, LineStruct* l);
// Whether the block, macro or symbol a pin belongs to is selected; the pin list of a block or
// macro owner (null for a symbol or no owner).
bool OwnerSelected(const PinStruct* p);
std::vector<PinInfo>* OwnerPins(const PinStruct* p);
// Whether a pin has an entering or a leaving line.
bool HasLines(const PinStruct* p);
// A pin that keeps only lines becomes a node whose place is the pin picture's ring.
void TurnIntoNode(PinStruct* p);
