// Builds drawings in memory for the translator tests: blocks, macros, macro symbols, free nodes and
// flow lines with the links and the geometry the editor gives them. Identifiers are chosen by the
// test; the pins of an element get the identifiers after the element's own, in pin-table order.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "editor/datamod.h"
#include "editor/records.h"

namespace testdraw {

struct PinSpec {
  uint8_t type;  // PIN_INPUT or PIN_OUTPUT
  uint8_t nr;    // pin number among the inputs or among the outputs
};

class DrawingBuilder {
 public:
  DrawingBuilder() = default;
  DrawingBuilder(const DrawingBuilder&) = delete;
  DrawingBuilder& operator=(const DrawingBuilder&) = delete;
  ~DrawingBuilder() { FREELAYOUT(layout); }

  Layout layout;

  // A block with inputs 1..a and outputs 1..b (pin table: inputs first), pin ids id+1, id+2, ...
  ModelStruct* Block(uint16_t id, const char* name, int inputs, int outputs) {
    std::vector<PinSpec> pins;
    for (int i = 1; i <= inputs; ++i) pins.push_back({PIN_INPUT, static_cast<uint8_t>(i)});
    for (int i = 1; i <= outputs; ++i) pins.push_back({PIN_OUTPUT, static_cast<uint8_t>(i)});
    return BlockPins(id, name, pins);
  }
  // A block with an explicit pin table (order and numbers as given).
  ModelStruct* BlockPins(uint16_t id, const char* name, const std::vector<PinSpec>& pins) {
    auto* m = new ModelStruct;
    m->info.ID = id;
    m->info.place = NextPlace(45, 45);
    SetFieldText(m->info.ModelName, name);
    SetFieldText(m->info.ModelText, name);
    m->info.PinCount = static_cast<uint8_t>(pins.size());
    AddPins(m, KIND_MODEL, m->info.place, 41, pins, m->hModelPins);
    AppendRecord(layout.hModelFirst, layout.hModelLast, m);
    return m;
  }
  // A macro instance with inputs 1..a then outputs 1..b.
  MakroStruct* Makro(uint16_t id, const char* name, int inputs, int outputs, const char* dir = "/work/MAKROS/") {
    auto* m = new MakroStruct;
    m->info.ID = id;
    m->info.place = NextPlace(78, 45);
    SetFieldText(m->info.MakroName, name);
    SetFieldText(m->info.MakroFileDir, dir);
    std::vector<PinSpec> pins;
    for (int i = 1; i <= inputs; ++i) pins.push_back({PIN_INPUT, static_cast<uint8_t>(i)});
    for (int i = 1; i <= outputs; ++i) pins.push_back({PIN_OUTPUT, static_cast<uint8_t>(i)});
    m->info.PinCount = static_cast<uint8_t>(pins.size());
    AddPins(m, KIND_MAKRO, m->info.place, 74, pins, m->hMakroPins);
    AppendRecord(layout.hMakroFirst, layout.hMakroLast, m);
    return m;
  }
  // A macro input (SYM_INPUT) or output (SYM_OUTPUT) symbol; its pin gets id + 1.
  MakroIOSymStruct* Symbol(uint16_t id, uint8_t type, uint8_t nr) {
    auto* s = new MakroIOSymStruct;
    s->info.ID = id;
    s->info.place = NextPlace(23, 23);
    s->info.SymbolType = type;
    s->info.SymbolNr = nr;
    const Rect16& r = s->info.place;
    int py = r.top + 11;
    auto* p = new PinStruct;
    p->info.ID = static_cast<uint16_t>(id + 1);
    p->info.PinToObject = KIND_MAKROIOSYM;
    if (type == SYM_INPUT) {
      int px = r.right + 10;
      p->info.PinType = PIN_OUTPUT;
      p->info.PinSide = SIDE_RIGHT;
      p->info.place = Rect(px - 12, py - 4, px + 5, py + 5);
      p->info.hIn = s;
    } else {
      int px = r.left - 11;
      p->info.PinType = PIN_INPUT;
      p->info.PinSide = SIDE_LEFT;
      p->info.place = Rect(px - 4, py - 4, px + 13, py + 5);
      p->info.hOut = s;
    }
    s->info.hPin = p;
    AppendRecord(layout.hPinFirst, layout.hPinLast, p);
    AppendRecord(layout.hMakroIOSymFirst, layout.hMakroIOSymLast, s);
    return s;
  }
  // A free node.
  PinStruct* Node(uint16_t id) {
    Rect16 r = NextPlace(9, 9);
    auto* p = new PinStruct;
    p->info.ID = id;
    p->info.PinType = PIN_NODE;
    p->info.place = r;
    AppendRecord(layout.hPinFirst, layout.hPinLast, p);
    return p;
  }
  // A flow line from one pin to another, entered in the start pin's first free leaving slot and
  // as the end pin's entering line (when those slots are free: a malformed drawing may hold more
  // lines than a pin has room for).
  LineStruct* Line(uint16_t id, uint16_t fromPin, uint16_t toPin) { return Line(id, Pin(fromPin), Pin(toPin)); }
  LineStruct* Line(uint16_t id, PinStruct* from, PinStruct* to) {
    auto* l = new LineStruct;
    l->info.ID = id;
    l->info.hStartPin = from;
    l->info.hEndPin = to;
    if (from && to) {
      int fx = (from->info.place.left + from->info.place.right) / 2;
      int fy = (from->info.place.top + from->info.place.bottom) / 2;
      int tx = (to->info.place.left + to->info.place.right) / 2;
      int ty = (to->info.place.top + to->info.place.bottom) / 2;
      if (std::abs(tx - fx) >= std::abs(ty - fy)) {
        l->info.direction = tx >= fx ? DIR_RIGHT : DIR_LEFT;
        l->info.place = Rect(std::min(fx, tx), fy - 4, std::max(fx, tx) + 1, fy + 5);
      } else {
        l->info.direction = ty >= fy ? DIR_DOWN : DIR_UP;
        l->info.place = Rect(fx - 4, std::min(fy, ty), fx + 5, std::max(fy, ty) + 1);
      }
    }
    if (from && from->info.PinType != PIN_INPUT) {
      if (!from->info.hOut) from->info.hOut = l;
      else if (!from->info.hLineOut2) from->info.hLineOut2 = l;
      else if (!from->info.hLineOut3) from->info.hLineOut3 = l;
    }
    if (to && to->info.PinType != PIN_OUTPUT && !to->info.hIn) to->info.hIn = l;
    AppendRecord(layout.hLineFirst, layout.hLineLast, l);
    return l;
  }

  PinStruct* Pin(uint16_t id) const {
    for (PinStruct* p = layout.hPinFirst; p; p = p->hNext)
      if (p->info.ID == id) return p;
    return nullptr;
  }

 private:
  static Rect16 Rect(int l, int t, int r, int b) {
    return Rect16{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r), static_cast<int16_t>(b)};
  }
  // Objects are placed left to right on rows of the grid, far enough apart not to overlap.
  Rect16 NextPlace(int w, int h) {
    int x = 5 + 22 + 132 * (slot_ % 16);
    int y = 5 + 22 + 99 * (slot_ / 16);
    ++slot_;
    return Rect(x, y, x + w, y + h);
  }
  // Pins of a block or macro: inputs on the left side, outputs on the right, at positions 1, 2, ...
  // in the order of the table.
  template <class Owner>
  void AddPins(Owner* owner, uint8_t kind, const Rect16& place, int pictureWidth, const std::vector<PinSpec>& pins,
               std::vector<PinInfo>& table) {
    int pos[2] = {0, 0};
    uint16_t nextId = static_cast<uint16_t>(owner->info.ID + 1);
    for (const PinSpec& s : pins) {
      auto* p = new PinStruct;
      p->info.ID = nextId++;
      p->info.PinType = s.type;
      p->info.PinToObject = kind;
      int n = ++pos[s.type == PIN_INPUT ? 0 : 1];
      int y = place.top + 11 * n - 4;
      if (s.type == PIN_INPUT) {
        p->info.PinSide = SIDE_LEFT;
        p->info.place = Rect(place.left - 15, y, place.left + 2, y + 9);
        p->info.hOut = owner;
      } else {
        p->info.PinSide = SIDE_RIGHT;
        int x = place.left + pictureWidth + 2;
        p->info.place = Rect(x, y, x + 17, y + 9);
        p->info.hIn = owner;
      }
      AppendRecord(layout.hPinFirst, layout.hPinLast, p);
      PinInfo pi;
      pi.PinNr = s.nr;
      pi.hPin = p;
      table.push_back(pi);
    }
  }
  int slot_ = 0;
};

// Drawings several tests use.
// Source 10 (pin 11) -> sink 20 (pin 21), line 30.
// Source 1 -> `blocks` models PT1 in a row -> sink; every block takes four identifiers (itself,
// its input, its output, the line into it), from 3 on.
inline void BlockChain(DrawingBuilder& d, int blocks) {
  ModelStruct* prev = d.Block(1, "SPRUNG", 0, 1);
  uint16_t id = 3;
  for (int i = 0; i <= blocks; ++i) {
    ModelStruct* m = i < blocks ? d.Block(id, "PT1", 1, 1) : d.Block(id, "IP_DAU", 1, 0);
    d.Line(static_cast<uint16_t>(id + 3), prev->hModelPins.back().hPin, m->hModelPins.front().hPin);
    prev = m;
    id = static_cast<uint16_t>(id + 4);
  }
}
inline void SourceSink(DrawingBuilder& d) {
  d.Block(10, "SPRUNG", 0, 1);
  d.Block(20, "SENKE", 1, 0);
  d.Line(30, 11, 21);
}
// Source 10 -> A (20: inputs 21, 22, output 23) -> B (30: input 31, output 32) -> sink 40 (41);
// B's output also feeds A's second input.
inline void LoopWithSink(DrawingBuilder& d) {
  d.Block(10, "SPRUNG", 0, 1);
  d.Block(20, "ADD", 2, 1);
  d.Block(30, "PT1", 1, 1);
  d.Block(40, "SENKE", 1, 0);
  d.Line(50, 11, 21);
  d.Line(51, 23, 31);
  d.Line(52, 32, 41);
  d.Line(53, 32, 22);
}
// Source 10 -> macro PID (20: input 21, output 22) -> sink 30 (31).
inline void MakroInstance(DrawingBuilder& d) {
  d.Block(10, "SPRUNG", 0, 1);
  d.Makro(20, "PID", 1, 1);
  d.Block(30, "SENKE", 1, 0);
  d.Line(40, 11, 21);
  d.Line(41, 22, 31);
}
// A macro: input symbols 10 (pin 11) and 12 (13) -> ADD (20: 21, 22; 23) -> output symbol 30 (31),
// listed out of identifier order.
inline void TwoInputMakro(DrawingBuilder& d) {
  d.Symbol(30, SYM_OUTPUT, 1);
  d.Block(20, "ADD", 2, 1);
  d.Symbol(12, SYM_INPUT, 2);
  d.Symbol(10, SYM_INPUT, 1);
  d.Line(40, 11, 21);
  d.Line(41, 13, 22);
  d.Line(42, 23, 31);
}
// Blocks of every library in one chain: DREIECK and SPRUNG feed ADD; ADD -> PT1 -> BEGRENZ ->
// NOT -> I -> sink 70; PT1 also feeds MULT, whose second input has no line (a start value of its
// own); MULT -> sink 90.
inline void LibraryChain(DrawingBuilder& d) {
  d.Block(10, "DREIECK", 0, 1);
  d.Block(12, "SPRUNG", 0, 1);
  d.Block(20, "ADD", 2, 1);
  d.Block(30, "PT1", 1, 1);
  d.Block(40, "BEGRENZ", 1, 1);
  d.Block(50, "NOT", 1, 1);
  d.Block(60, "I", 1, 1);
  d.Block(70, "IP_DAU", 1, 0);
  d.Block(80, "MULT", 2, 1);
  d.Block(90, "IP_DAU", 1, 0);
  d.Line(100, 11, 21);
  d.Line(101, 13, 22);
  d.Line(102, 23, 31);
  d.Line(103, 32, 41);
  d.Line(104, 42, 51);
  d.Line(105, 52, 61);
  d.Line(106, 62, 71);
  d.Line(107, 32, 81);
  d.Line(108, 83, 91);
}

}  // namespace testdraw
