// Selection, preparation, commit, discard and undo as sequences on real drawings.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "editor/editops.h"
#include "editor/tests/canvas_support.h"
#include "platform/picture.h"

CANVAS_LEAK_SUPPRESSIONS

using namespace canvas;

namespace {

// The live version of the drawing as text: every record that is not removed with its place and
// links by identifier, in list order. Two equal snapshots mean the same drawing.
std::string Snapshot() {
  std::ostringstream o;
  auto rect = [&o](const Rect16& r) { o << r.left << "," << r.top << "," << r.right << "," << r.bottom; };
  auto lineId = [](const void* l) { return l ? static_cast<const LineStruct*>(l)->info.ID : 0; };
  for (const PinStruct* p = L().hPinFirst; p; p = p->hNext) {
    if (p->UndoState == UNDO_REMOVED) continue;
    o << "pin " << p->info.ID << " t" << int(p->info.PinType) << " ";
    rect(p->info.place);
    if (p->info.PinType != PIN_OUTPUT) o << " in " << lineId(p->info.hIn);
    if (p->info.PinType != PIN_INPUT) o << " out " << lineId(p->info.hOut);
    o << " " << lineId(p->info.hLineOut2) << " " << lineId(p->info.hLineOut3) << "\n";
  }
  for (const ModelStruct* m = L().hModelFirst; m; m = m->hNext) {
    if (m->UndoState == UNDO_REMOVED) continue;
    o << "block " << m->info.ID << " ";
    rect(m->info.place);
    for (const PinInfo& pi : m->hModelPins) o << " " << (pi.hPin ? pi.hPin->info.ID : 0);
    o << "\n";
  }
  for (const LineStruct* l = L().hLineFirst; l; l = l->hNext) {
    if (l->UndoState == UNDO_REMOVED) continue;
    o << "line " << l->info.ID << " ";
    rect(l->info.place);
    o << " " << l->info.hStartPin->info.ID << ">" << l->info.hEndPin->info.ID << "\n";
  }
  for (const MakroStruct* m = L().hMakroFirst; m; m = m->hNext)
    if (m->UndoState != UNDO_REMOVED) o << "makro " << m->info.ID << " s" << int(m->SaveState) << "\n";
  for (const MakroIOSymStruct* s = L().hMakroIOSymFirst; s; s = s->hNext)
    if (s->UndoState != UNDO_REMOVED) o << "symbol " << s->info.ID << " nr" << int(s->info.SymbolNr) << "\n";
  return o.str();
}

template <class T>
bool Listed(T* first, const void* rec) {
  for (T* r = first; r; r = r->hNext)
    if (r == rec) return r->UndoState != UNDO_REMOVED;
  return false;
}

// The links of the live drawing: every reference names a live record of the drawing, owners and
// pins name each other, a line stands once among its start pin's slots and in its end pin.
void ExpectLinked(const char* when) {
  SCOPED_TRACE(when);
  for (const LineStruct* l = L().hLineFirst; l; l = l->hNext) {
    if (l->UndoState == UNDO_REMOVED) continue;
    ASSERT_TRUE(Listed(L().hPinFirst, l->info.hStartPin)) << "line " << l->info.ID;
    ASSERT_TRUE(Listed(L().hPinFirst, l->info.hEndPin)) << "line " << l->info.ID;
    int held = 0;
    for (int k = 1; k <= 3; ++k) held += PinLineOut(l->info.hStartPin, k) == l;
    EXPECT_EQ(held, 1) << "line " << l->info.ID;
    EXPECT_EQ(PinLineIn(l->info.hEndPin), l) << "line " << l->info.ID;
  }
  for (const PinStruct* p = L().hPinFirst; p; p = p->hNext) {
    if (p->UndoState == UNDO_REMOVED) continue;
    if (LineStruct* in = PinLineIn(p)) {
      EXPECT_TRUE(Listed(L().hLineFirst, in)) << "pin " << p->info.ID;
    }
    for (int k = 1; k <= 3; ++k) {
      if (LineStruct* out = PinLineOut(p, k)) {
        EXPECT_TRUE(Listed(L().hLineFirst, out)) << "pin " << p->info.ID;
      }
    }
    if (p->info.PinToObject == KIND_MODEL) {
      auto* m = static_cast<ModelStruct*>(PinOwner(p));
      ASSERT_TRUE(Listed(L().hModelFirst, m)) << "pin " << p->info.ID;
      bool named = false;
      for (const PinInfo& pi : m->hModelPins) named |= pi.hPin == p;
      EXPECT_TRUE(named) << "pin " << p->info.ID;
    }
  }
  for (const ModelStruct* m = L().hModelFirst; m; m = m->hNext) {
    if (m->UndoState == UNDO_REMOVED) continue;
    for (const PinInfo& pi : m->hModelPins) {
      ASSERT_TRUE(Listed(L().hPinFirst, pi.hPin)) << "block " << m->info.ID;
      EXPECT_EQ(PinOwner(pi.hPin), m) << "block " << m->info.ID;
    }
  }
  for (const MakroIOSymStruct* s = L().hMakroIOSymFirst; s; s = s->hNext) {
    if (s->UndoState == UNDO_REMOVED) continue;
    ASSERT_TRUE(Listed(L().hPinFirst, s->info.hPin));
    EXPECT_EQ(PinOwner(s->info.hPin), s);
  }
}

class Selecting : public Canvas {
 protected:
  // Two blocks on one row joined by a line from A's output to B's input.
  void TwoBlocks() {
    a = AddBlock("AND", 115, 115);
    b = AddBlock("OR", 335, 115);
    line = AddLine(PinOf(a, PIN_OUTPUT, 1), PinOf(b, PIN_INPUT, 1));
    RecomputeLayoutFacts();
  }
  // A press and release with the select-objects tool, with drag steps between.
  void Drag(int x, int y, int dx, int dy) {
    OSELEKTIEREN(x, y, 1);
    BEWEGERAHMEN(x + dx, y + dy, 0);
    BEWEGEOBJEKTE(x + dx, y + dy);
  }
  // What deleting the object under a point does to the records: select it, mark the pending
  // operation as keeping removed macros, discard the copies.
  static void DeleteAt(int x, int y) {
    ASSERT_EQ(OSELEKTIEREN(x, y, 1), 1);
    EditMod().keep = true;
    EditMod().startRect = EditMod().selRect;
    STATUSAKTUALISIEREN(1, 1);
    EditMod().selRect = Rect16{};
    EditMod().objectSelected = false;
  }
  ModelStruct *a = nullptr, *b = nullptr;
  LineStruct* line = nullptr;
};

}  // namespace

TEST_F(Selecting, HitTestTakesTheFirstKindInOrderAndGrowsTheRectangle) {
  TwoBlocks();
  PinStruct* n = AddNode(104 + 11 * 30, 104 + 11 * 20);
  PinStruct* m = AddNode(104 + 11 * 40, 104 + 11 * 20);
  LineStruct* v = AddLine(n, m);
  AddText("T", 500, 400, 540, 420);
  MakroIOSymStruct* sym = AddSymbol(false, 600, 500, 1);
  struct Case {
    int x, y;
    int hit;
    uint8_t kind;
    Rect16 rect;
  } cases[] = {
      {115, 115, 1, KIND_MODEL, MakeRect(100, 100, 175, 175)},
      {159, 159, 1, KIND_MODEL, MakeRect(100, 100, 175, 175)},
      {160, 160, 0, KIND_NONE, {}},
      {160, 140, 0, KIND_NONE, {}},  // the right edge alone is outside
      {140, 160, 0, KIND_NONE, {}},  // the bottom edge alone is outside
      {200, 126, 1, KIND_LINE, MakeRect(175 - 9, 122 - 5, 320 + 9, 131 + 5)},
      {480, 324, 1, KIND_LINE, MakeRect(v->info.place.left - 9, v->info.place.top - 5, v->info.place.right + 9,
                                        v->info.place.bottom + 5)},
      {510, 410, 1, KIND_TEXT, MakeRect(496, 396, 544, 424)},
      {610, 510, 1, KIND_MAKROIOSYM, MakeRect(600 - 11 - 4, 496, 623 + 4, 527)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &cases[0]));
    Rect16 r;
    uint8_t kind = KIND_NONE;
    EXPECT_EQ(CURSORINGEBIET(c.x, c.y, r, kind), c.hit) << c.x << "," << c.y;
    if (c.hit) {
      EXPECT_EQ(kind, c.kind) << c.x << "," << c.y;
      EXPECT_EQ(r, c.rect) << c.x << "," << c.y;
    }
    OBJEKTEDESELEKTIEREN();
  }
  // A hit block selects its pins; a hit symbol its pin.
  Rect16 r;
  uint8_t kind;
  CURSORINGEBIET(120, 120, r, kind);
  EXPECT_EQ(DataMod().selected.model, a);
  EXPECT_EQ(PinOf(a, PIN_OUTPUT, 1)->select, 1);
  OBJEKTEDESELEKTIEREN();
  CURSORINGEBIET(610, 510, r, kind);
  EXPECT_EQ(sym->info.hPin->select, 1);
  // A removed block is not hit; the line under its place is.
  OBJEKTEDESELEKTIEREN();
  a->UndoState = UNDO_REMOVED;
  EXPECT_EQ(CURSORINGEBIET(120, 120, r, kind), 0);
}

TEST_F(Selecting, OverlappingObjectsAreHitInTheOrderOfTheirKinds) {
  // Two objects of different kinds under one point: blocks before macros before lines before
  // texts before symbols.
  struct Case {
    const char* name;
    void (*make)();
    uint8_t kind;
  } cases[] = {
      {"macro over block", [] { AddMakro("M", 104, 104); AddBlock("AND", 115, 115); }, KIND_MODEL},
      {"line over macro", [] { AddLine(AddNode(104, 126), AddNode(214, 126)); AddMakro("M", 115, 115); }, KIND_MAKRO},
      {"text over line", [] { AddText("T", 115, 115, 160, 140); AddLine(AddNode(104, 126), AddNode(214, 126)); }, KIND_LINE},
      {"symbol over text", [] { AddSymbol(true, 115, 115, 1); AddText("T", 110, 110, 160, 140); }, KIND_TEXT},
      {"symbol over block", [] { AddSymbol(true, 115, 115, 1); AddBlock("AND", 115, 115); }, KIND_MODEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDrawing();
    c.make();
    Rect16 r;
    uint8_t kind = KIND_NONE;
    ASSERT_EQ(CURSORINGEBIET(126, 126, r, kind), 1);
    EXPECT_EQ(kind, c.kind);
    OBJEKTEDESELEKTIEREN();
  }
}

TEST_F(Selecting, AFrameHoldsAnObjectOnlyWithItsRightAndBottomEdgesInside) {
  // The text's place is (200, 200) to (240, 220); a frame holds it when both corners lie in the
  // frame, left and top inclusive, right and bottom exclusive.
  AddText("T", 200, 200, 240, 220);
  struct Case {
    const char* name;
    Rect16 frame;
    int inside;
  } cases[] = {
      {"one beyond every edge", MakeRect(199, 199, 241, 221), 1},
      {"left and top on the edges", MakeRect(200, 200, 241, 221), 1},
      {"left edge beyond", MakeRect(201, 199, 241, 221), 0},
      {"top edge beyond", MakeRect(199, 201, 241, 221), 0},
      {"right edge on the object's", MakeRect(199, 199, 240, 221), 0},
      {"bottom edge on the object's", MakeRect(199, 199, 241, 220), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rect16 r = c.frame;
    EXPECT_EQ(SELEKTOBJEKTEINGEBIET(r, 0), c.inside);
  }
}

TEST_F(Selecting, ClickThenClickElsewhereLeavesTheDrawingAsItWas) {
  TwoBlocks();
  std::string before = Snapshot();
  ASSERT_EQ(OSELEKTIEREN(120, 120, 1), 1);
  EXPECT_TRUE(ISTOBJEKTSELEKTIERT());
  ExpectLinked("selected");
  EXPECT_EQ(OSELEKTIEREN(700, 500, 1), 0);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Count(L().hPinFirst), 4);
  EXPECT_EQ(Count(L().hModelFirst), 2);
  EXPECT_FALSE(ISTOBJEKTSELEKTIERT());
  ExpectLinked("after");
}

TEST_F(Selecting, MovingABlockLeavesANodeAndUndoRedoSwapsTheVersions) {
  TwoBlocks();
  std::string before = Snapshot();
  PinStruct* out = PinOf(a, PIN_OUTPUT, 1);
  const uint16_t outId = out->info.ID;
  // Down by five rows (clear of the node it leaves): the line stays, ending in a node where the
  // output pin was.
  Drag(120, 120, 0, 55);
  EXPECT_TRUE(Commands()[CMD_UNDO]);
  ModelStruct* moved = DataMod().selected.model;
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->info.place, MakeRect(115, 170, 160, 215));
  EXPECT_EQ(moved->info.ID, a->info.ID);
  ExpectLinked("moved");
  PinStruct* end = line->info.hStartPin;
  EXPECT_EQ(end->info.PinType, PIN_NODE);
  EXPECT_EQ(end->info.place, MakeRect(166, 122, 175, 131));  // the old ring
  EXPECT_NE(end->info.ID, outId);
  std::string afterMove = Snapshot();

  WIDERRUFEN();
  EXPECT_EQ(Snapshot(), before);
  ExpectLinked("undone");
  WIDERRUFEN();
  EXPECT_EQ(Snapshot(), afterMove);
  ExpectLinked("redone");
  WIDERRUFEN();
  // The next click commits the undone state: the original drawing, for good.
  OSELEKTIEREN(700, 500, 1);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Count(L().hPinFirst, UNDO_REMOVED) + Count(L().hModelFirst, UNDO_REMOVED), 0);
  EXPECT_EQ(Count(L().hPinFirst), 4);
  ExpectLinked("committed");
  EXPECT_EQ(DataMod().idCounter, 7);  // the node left behind went with the undone move
}

TEST_F(Selecting, MoveCommittedKeepsTheNewVersionAndRecomputesTheCounter) {
  TwoBlocks();
  Drag(120, 120, 0, 55);
  OSELEKTIEREN(700, 500, 1);
  ExpectLinked("committed");
  EXPECT_EQ(Count(L().hModelFirst), 2);
  EXPECT_EQ(Count(L().hPinFirst), 5);  // four pins and the node that ends the line
  EXPECT_EQ(Count(L().hPinFirst, UNDO_COMMITTED), 5);
  // The node took identifier 9 (8 went to the input pin's half that was not needed).
  EXPECT_EQ(line->info.hStartPin->info.ID, 9);
  EXPECT_EQ(DataMod().idCounter, 9);
  EXPECT_EQ(GetNewId(), 10);
}

TEST_F(Selecting, DropsSnapToTheGridOrGoBack) {
  // A drop that ends where the drag started is no move: the drawing is not marked changed and
  // there is nothing to undo.
  struct Case {
    int dx, dy;
    Rect16 place;
    bool moved;
  } cases[] = {
      {3, 0, MakeRect(115, 115, 160, 160), false},    // snaps back
      {8, 0, MakeRect(126, 115, 171, 160), true},     // one grid step
      {-5, 6, MakeRect(115, 126, 160, 171), true},    // each axis to the nearer position
      {170, 0, MakeRect(115, 115, 160, 160), false},  // onto the other block: put back
      {-200, 0, MakeRect(115, 115, 160, 160), false}, // off the surface: put back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &cases[0]));
    FreshDrawing();
    AddBlock("AND", 115, 115, 0, 0);
    AddBlock("OR", 335, 115, 0, 0);
    RecomputeLayoutFacts();
    Drag(120, 120, c.dx, c.dy);
    EXPECT_EQ(DataMod().selected.model->info.place, c.place) << c.dx << "," << c.dy;
    EXPECT_EQ(EditMod().modified, c.moved) << c.dx << "," << c.dy;
    EXPECT_EQ(Commands()[CMD_UNDO], c.moved) << c.dx << "," << c.dy;
    EXPECT_FALSE(EditMod().captured);
    EXPECT_FALSE(EditMod().confined);
    EDITFUNKTIONRUECKSETZEN(0);
  }
}

TEST_F(Selecting, DraggingMovesTheImageWithoutRedrawingTheDrawing) {
  TwoBlocks();
  screen.repaintAll();
  QImage before = screen.image.copy();
  OSELEKTIEREN(120, 120, 1);
  BEWEGERAHMEN(150, 300, 0);
  EXPECT_TRUE(EditMod().captured);
  EXPECT_TRUE(EditMod().confined);
  EXPECT_EQ(EditMod().selRect, MakeRect(130, 280, 205, 355));
  // The old place shows what lay under the selection (a white surface and the line's end);
  // the new place shows the selection image with its red frame.
  EXPECT_EQ(screen.at(120, 120), 0xFFFFFFu);
  EXPECT_EQ(screen.at(134, 300), 0xFF0000u);
  // Dragging back: the screen is as it was with the selection image at the old place.
  BEWEGERAHMEN(120, 120, 0);
  int differ = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      if (!RectContains(EditMod().selRect, x, y)) differ += screen.image.pixel(x, y) != before.pixel(x, y);
  EXPECT_EQ(differ, 0);
  BEWEGEOBJEKTE(120, 120);
}

TEST_F(Selecting, AreaSelectionSplitsThePinsOnItsBorder) {
  TwoBlocks();
  std::string before = Snapshot();
  // A frame around block A and the left end of the line, not around B: A moves, the line
  // stays and gets a node where A's output was.
  EXPECT_EQ(GSELEKTIEREN(90, 90), 0);
  EXPECT_TRUE(EditMod().captured);
  RAHMENAUFZIEHEN(200, 200, 1, 1);
  ASSERT_EQ(ERZEUGEGEBIET(200, 200), 1);
  EXPECT_TRUE(ISTGEBIETSELEKTIERT());
  EXPECT_EQ(EditMod().selRect, MakeRect(100, 100, 175, 175));
  ExpectLinked("area selected");
  EXPECT_EQ(Count(L().hPinFirst, UNDO_REMOVED), 2);  // A's two pins
  EXPECT_EQ(line->info.hStartPin->info.PinType, PIN_NODE);

  // Dragged down by 44 and dropped.
  EXPECT_EQ(GSELEKTIEREN(120, 120), 1);
  BEWEGERAHMEN(120, 164, 0);
  BEWEGEOBJEKTE(120, 164);
  ExpectLinked("area moved");
  ModelStruct* moved = nullptr;
  for (ModelStruct* m = L().hModelFirst; m; m = m->hNext)
    if (m->UndoState == UNDO_ADDED) moved = m;
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->info.place.top, 159);

  // Undo gives the drawing before the area was taken, redo the moved one.
  std::string movedArea = Snapshot();
  WIDERRUFEN();
  EXPECT_EQ(Snapshot(), before);
  ExpectLinked("undone");
  WIDERRUFEN();
  EXPECT_EQ(Snapshot(), movedArea);

  GSELEKTIEREN(700, 500);  // commits the move
  ExpectLinked("committed");
  std::string committed = Snapshot();
  // A frame that holds no object changes nothing.
  GSELEKTIEREN(300, 100);
  ASSERT_EQ(ERZEUGEGEBIET(325, 140), 0);
  EXPECT_EQ(Snapshot(), committed);

  // A frame around the line that reaches B's input pin but not B: the pin is split, B keeps a
  // pin of its own with a new identifier and the moving line gets a node with the old one.
  PinStruct* bIn = PinOf(b, PIN_INPUT, 1);
  const uint16_t bInId = bIn->info.ID;
  GSELEKTIEREN(165, 110);
  ASSERT_EQ(ERZEUGEGEBIET(330, 140), 1);
  ExpectLinked("line selected");
  PinStruct* kept = PinOf(b, PIN_INPUT, 1);
  ASSERT_NE(kept, nullptr);
  EXPECT_NE(kept, bIn);
  EXPECT_NE(kept->info.ID, bInId);
  EXPECT_EQ(kept->info.hIn, nullptr);
  LineStruct* copy = DataMod().layout.hLineLast;
  EXPECT_EQ(copy->UndoState, UNDO_ADDED);
  EXPECT_EQ(copy->info.hEndPin->info.PinType, PIN_NODE);
  EXPECT_EQ(copy->info.hEndPin->info.ID, bInId);
  // Given up without moving: the drawing is the committed one again.
  GSELEKTIEREN(700, 500);
  EXPECT_EQ(Snapshot(), committed);
  ExpectLinked("given up");
}

TEST_F(Selecting, SelectingALineAloneGivesItNodesOfItsOwn) {
  TwoBlocks();
  Drag(200, 126, 0, 44);
  ExpectLinked("moved");
  LineStruct* moved = DataMod().selected.line;
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->info.hStartPin->info.PinType, PIN_NODE);
  EXPECT_EQ(moved->info.hEndPin->info.PinType, PIN_NODE);
  EXPECT_EQ(PinOf(a, PIN_OUTPUT, 1)->info.hOut, nullptr);  // the block's pin lost the line
  EXPECT_EQ(PinOf(b, PIN_INPUT, 1)->info.hIn, nullptr);
  WIDERRUFEN();
  ExpectLinked("undone");
  EXPECT_EQ(PinOf(a, PIN_OUTPUT, 1)->info.hOut, line);
  EXPECT_EQ(line->info.hEndPin, PinOf(b, PIN_INPUT, 1));
}

TEST_F(Selecting, AnOverlappingInsertIsRolledBackAndAFreeOneStays) {
  struct Case {
    int left;
    bool overlaps;
  } cases[] = {{137, true}, {445, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &cases[0]));
    EDITFUNKTIONRUECKSETZEN(0);
    FREEMODELBMPS(L().hModelFirst);
    FREELAYOUT(L());
    INIT_DATAMOD();
    AddBlock("AND", 115, 115, 1, 1);
    RecomputeLayoutFacts();
    // An inserted block arrives as added and selected records with its selection (as the
    // insertion makes it).
    ModelStruct* fresh = AddBlock("P", c.left, 115, 1, 1);
    fresh->UndoState = UNDO_ADDED;
    fresh->select = 1;
    for (PinInfo& pi : fresh->hModelPins) pi.hPin->UndoState = UNDO_ADDED, pi.hPin->select = 1;
    DataMod().selected.model = fresh;
    EditMod().insertPending = true;
    EditMod().objectSelected = true;
    EditMod().selRect = EditMod().startRect = EditMod().lastRect = MakeRect(c.left - 15, 100, c.left + 60, 175);
    EditMod().keep = SCHNITTMENGE(1, EditMod().selRect) != 0;
    EXPECT_EQ(EditMod().keep, c.overlaps);
    if (!c.overlaps) EnableCommand(CMD_UNDO, true);
    OSELEKTIEREN(700, 500, 1);
    EXPECT_EQ(Count(L().hModelFirst), c.overlaps ? 1 : 2) << c.left;
    EXPECT_EQ(Count(L().hPinFirst), c.overlaps ? 2 : 4) << c.left;
    EXPECT_EQ(DataMod().selected.model, nullptr);
    ExpectLinked("after the click");
  }
}

TEST_F(Selecting, OverlapTestLetsLinesCrossAtRightAnglesOnly) {
  PinStruct* n1 = AddNode(104, 214);
  PinStruct* n2 = AddNode(324, 214);
  AddLine(n1, n2);  // horizontal band 210 ... 219, x 109 ... 320
  struct Case {
    Rect16 r;
    int linesAndPins;
    int overlaps;
  } cases[] = {
      {MakeRect(200, 210, 209, 219), 1, 0},  // a 9 x 9 crossing
      {MakeRect(200, 150, 209, 300), 1, 0},  // a vertical band crossing it: a 9 x 9 square
      {MakeRect(150, 210, 250, 219), 1, 1},  // along the line
      {MakeRect(150, 210, 250, 219), 0, 0},  // lines not asked for
      {MakeRect(100, 210, 105, 215), 1, 1},  // the node
      {MakeRect(400, 400, 500, 500), 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &cases[0]));
    EXPECT_EQ(SCHNITTMENGE(c.linesAndPins, c.r), c.overlaps) << c.r.left << "," << c.r.top;
  }
}

TEST_F(Selecting, DeletingASavedMacroKeepsItForTheRegistry) {
  MakroStruct* saved = AddMakro("REGEL", 115, 115);
  MakroStruct* fresh = AddMakro("NEU", 335, 115);
  fresh->SaveState = SAVE_INSERTED;
  RecomputeLayoutFacts();
  for (int x : {120, 340}) {
    DeleteAt(x, 120);  // the next click commits
    OSELEKTIEREN(700, 500, 1);
    ExpectLinked("deleted");
  }
  // The saved macro stays as removed since the last save; the fresh one is gone.
  ASSERT_EQ(Count(L().hMakroFirst), 1);
  EXPECT_EQ(L().hMakroFirst, saved);
  EXPECT_EQ(saved->SaveState, SAVE_REMOVED);
  EXPECT_EQ(saved->UndoState, UNDO_COMMITTED);
  EXPECT_FALSE(DataMod().facts.containsMakros);
  uint8_t kind;
  Rect16 r;
  EXPECT_EQ(SUCHENACHID(saved->info.ID, kind, r), 0);
  EXPECT_EQ(CURSORINGEBIET(120, 120, r, kind), 0);
  EXPECT_EQ(SCHNITTMENGE(0, saved->info.place), 0);
}

TEST_F(Selecting, FreeingTheLastBlockOfANameReleasesItsPicture) {
  AddBlock("AND", 115, 115, 0, 0);
  AddBlock("AND", 335, 115, 0, 0);
  RecomputeLayoutFacts();
  int pictures = platform::LivePictureCount();
  auto remove = [](int x) {
    DeleteAt(x, 120);
    OSELEKTIEREN(700, 500, 1);
  };
  remove(120);
  EXPECT_EQ(platform::LivePictureCount(), pictures);
  remove(340);
  EXPECT_EQ(platform::LivePictureCount(), pictures - 1);
  EXPECT_EQ(Count(L().hModelFirst), 0);
}

TEST_F(Selecting, DeletingAnInputSymbolRenumbersTheOthersAndUndoBringsItBack) {
  MakroIOSymStruct* first = AddSymbol(true, 104, 104, 1);
  MakroIOSymStruct* second = AddSymbol(true, 104, 214, 2);
  RecomputeLayoutFacts();
  DeleteAt(110, 110);
  EXPECT_EQ(second->info.SymbolNr, 1);
  EXPECT_EQ(DataMod().facts.makroInputs, 1);
  WIDERRUFEN();
  EXPECT_EQ(first->info.SymbolNr, 1);
  EXPECT_EQ(second->info.SymbolNr, 2);
  EXPECT_EQ(DataMod().facts.makroInputs, 2);
  ExpectLinked("undone");
}

TEST_F(Selecting, EndingTheEditForgetsEveryFreedRecord) {
  TwoBlocks();
  OSELEKTIEREN(120, 120, 1);
  EXPECT_NE(DataMod().selected.model, nullptr);
  PaintMod().line = true;
  EditMod().waitFirstPoint = false;
  EditMod().lineStartPin = line->info.hEndPin;
  Layout out;
  GETLAYOUT(out);  // ends the edit operation
  EXPECT_EQ(DataMod().selected.model, nullptr);
  EXPECT_FALSE(ISTOBJEKTSELEKTIERT());
  EXPECT_FALSE(PaintMod().line);
  EXPECT_TRUE(EditMod().waitFirstPoint);
  EXPECT_EQ(EditMod().lineStartPin, nullptr);
  EXPECT_EQ(Count(L().hPinFirst, UNDO_REMOVED) + Count(L().hModelFirst, UNDO_ADDED), 0);
  ExpectLinked("reset");
}
