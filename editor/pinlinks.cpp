/*
 * Reads and rewrites the links between pins, their owners and their lines. hIn and hOut change
 * meaning with PinType, so each setter checks the type and ignores a link that the type cannot
 * hold. Replacing a pin takes both directions: RepointOwner changes the owner's reference,
 * SetOwnerLink the pin's own.
 */
#include "editor/pinlinks.h"

#include "editor/datamod.h"

bool OwnerSelected(const PinStruct* p) {
  void* owner = PinOwner(p);
  if (!owner) return false;
  switch (p->info.PinToObject) {
    case KIND_MODEL: return static_cast<ModelStruct*>(owner)->select != 0;
    case KIND_MAKRO: return static_cast<MakroStruct*>(owner)->select != 0;
    case KIND_MAKROIOSYM: return static_cast<MakroIOSymStruct*>(owner)->select != 0;
    default: return false;
  }
}

std::vector<PinInfo>* OwnerPins(const PinStruct* p) {
  void* owner = PinOwner(p);
  if (!owner) return nullptr;
  if (p->info.PinToObject == KIND_MODEL) return &static_cast<ModelStruct*>(owner)->hModelPins;
  if (p->info.PinToObject == KIND_MAKRO) return &static_cast<MakroStruct*>(owner)->hMakroPins;
  return nullptr;
}

// Points the owner's link to `from` (pin entry or symbol pin) at `to`.
void RepointOwner(const PinStruct* from, PinStruct* to) {
  void* owner = PinOwner(from);
  if (!owner) return;
  if (from->info.PinToObject == KIND_MAKROIOSYM) {
    auto* s = static_cast<MakroIOSymStruct*>(owner);
    if (s->info.hPin == from) s->info.hPin = to;
    return;
  }
  // Only entries that point at `from` change; the owner link of `to` is left alone.
  if (std::vector<PinInfo>* pins = OwnerPins(from))
    for (PinInfo& pi : *pins)
      if (pi.hPin == from) pi.hPin = to;
}

// A node has no owner link, so the call does nothing for it. PinToObject is not touched.
void SetOwnerLink(PinStruct* p, void* owner) {
  if (p->info.PinType == PIN_INPUT)
    p->info.hOut = owner;
  else if (p->info.PinType == PIN_OUTPUT)
    p->info.hIn = owner;
}

void SetLineIn(PinStruct* p, LineStruct* l) {
  if (p->info.PinType != PIN_OUTPUT) p->info.hIn = l;
}

// Input pins are refused because their hOut holds the owner; slots outside 1 to 3 are ignored.
void SetLineOut(PinStruct* p, int slot, LineStruct* l) {
  if (p->info.PinType == PIN_INPUT) return;
  switch (slot) {
    case 1: p->info.hOut = l; break;
    case 2: p->info.hLineOut2 = l; break;
    case 3: p->info.hLineOut3 = l; break;
    default: break;
  }
}

bool HasLines(const PinStruct* p) {
  if (PinLineIn(p)) return true;
  for (int k = 1; k <= 3; ++k)
    if (PinLineOut(p, k)) return true;
  return false;
}

// A pin that keeps only lines becomes a node whose place is the pin picture's ring.
void TurnIntoNode(PinStruct* p) {
  Rect16& r = p->info.place;
  // The links keep their meaning: entering line in hIn, leaving lines in the three slots.
  if (p->info.PinType == PIN_INPUT) p->info.hOut = nullptr;
  if (p->info.PinType == PIN_OUTPUT) p->info.hIn = nullptr;
  // The edge named by PinSide stays and the opposite one moves to 9 pixels from it: a left pin
  // starting at 100 ends at 109.
  switch (p->info.PinSide) {
    case SIDE_LEFT: r.right = static_cast<int16_t>(r.left + 9); break;
    case SIDE_RIGHT: r.left = static_cast<int16_t>(r.right - 9); break;
    case SIDE_TOP: r.bottom = static_cast<int16_t>(r.top + 9); break;
    default: r.top = static_cast<int16_t>(r.bottom - 9); break;
  }
  // Type and side change last, since the steps above still read the old values.
  p->info.PinType = PIN_NODE;
  p->info.PinToObject = 0;
  p->info.PinSide = 0;
}
