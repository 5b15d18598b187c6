// Inserting objects, drawing lines and the editing commands as sequences of real operations on a
// drawing in memory, checked record by record.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "documents/modelman.h"
#include "editor/buttonmod.h"
#include "editor/editcmds.h"
#include "editor/editops.h"
#include "editor/insert.h"
#include "editor/linedraw.h"
#include "editor/tests/canvas_support.h"
#include "editor/tests/edit_support.h"

CANVAS_LEAK_SUPPRESSIONS

using namespace canvas;

namespace {

// While an edit can be undone, a replaced pin and its copy carry the same identifier. This finds
// the one that is live, or null.
PinStruct* LivePin(uint16_t id) {
  for (PinStruct* p = L().hPinFirst; p; p = p->hNext)
    if (p->UndoState != UNDO_REMOVED && p->info.ID == id) return p;
  return nullptr;
}

// Counts n down on live lines alone, since && stops before n-- at a removed one. LiveLine(1) is
// therefore the second live line.
LineStruct* LiveLine(int n = 0) {
  for (LineStruct* l = L().hLineFirst; l; l = l->hNext)
    if (l->UndoState != UNDO_REMOVED && n-- == 0) return l;
  return nullptr;
}

// The macro that the test hands over as macro insertion would: one input, one output.
MakroStruct* g_preparedMakro = nullptr;
// The pins wait in a list of their own, because the macro does not belong to the drawing until it
// is inserted.
PinStruct *g_makroPinFirst = nullptr, *g_makroPinLast = nullptr;

// Must not be called again before the macro has been taken: the new pins would be appended to the
// old list and the old macro would be lost.
void PrepareMakro(const char* name) {
  auto* m = new MakroStruct{};
  // Deliberately one pixel off the place where insertion puts it at origin 0, so that the test
  // sees macro and pins move together: the corner goes from 17 to 16 and the input pin from (2,
  // 35) to (1, 34).
  m->info.place = MakeRect(17, 17, 17 + 78, 17 + 45);
  SetFieldText(m->info.MakroName, name);
  m->info.PinCount = 2;
  for (int side = 0; side < 2; ++side) {
    auto* p = new PinStruct{};
    AppendRecord(g_makroPinFirst, g_makroPinLast, p);
    p->info.PinType = side == 0 ? PIN_INPUT : PIN_OUTPUT;
    p->info.PinSide = side == 0 ? SIDE_LEFT : SIDE_RIGHT;
    p->info.PinToObject = KIND_MAKRO;
    int x = side == 0 ? 17 - 15 : 17 + 74 + 2, y = 17 + 22 - 4;
    p->info.place = MakeRect(x, y, x + 17, y + 9);
    // The owner goes into the link that no line uses: hOut for an input, hIn for an output.
    if (side == 0) p->info.hOut = m;
    else p->info.hIn = m;
    PinInfo pi;
    // Pins are numbered per direction, so the first input and the first output are both 1.
    pi.PinNr = 1;
    pi.hPin = p;
    m->hMakroPins.push_back(pi);
  }
  g_preparedMakro = m;
}

// Stands in for the macro insertion hook. The globals are cleared on the way out, so the macro is
// handed over once and another call gives three nulls.
void TakeMakro(MakroStruct*& m, PinStruct*& first, PinStruct*& last) {
  m = g_preparedMakro;
  first = g_makroPinFirst;
  last = g_makroPinLast;
  g_preparedMakro = nullptr;
  g_makroPinFirst = g_makroPinLast = nullptr;
}

// Puts inputs on the left and outputs on the right, each direction numbered from 1 with its
// position equal to its number. For two inputs and one output, entry 2 becomes output 2 - 2 + 1 =
// 1. The sum must fit into the pins array, which is not checked here.
BlockTemplate Block(const char* name, int inputs, int outputs) {
  BlockTemplate t;
  SetFieldText(t.name, name);
  SetFieldText(t.description, name);
  for (int i = 0; i < inputs + outputs; ++i) {
    PinTemplate& p = t.pins[i];
    bool in = i < inputs;
    p.direction = in ? PINDIR_INPUT : PINDIR_OUTPUT;
    p.number = static_cast<uint8_t>(in ? i + 1 : i - inputs + 1);
    p.side = in ? SIDE_LEFT : SIDE_RIGHT;
    p.position = static_cast<uint8_t>(in ? i + 1 : i - inputs + 1);
  }
  t.pinCount = static_cast<uint8_t>(inputs + outputs);
  return t;
}

// What the editor asked of its hooks. A scrollBarsShown of -1 means that the hook has not been
// called since the last reset, which 0 for hidden could not express.
struct Calls {
  int changeC = 0;
  std::vector<uint16_t> tempPar;
  uint16_t tempParState = 0;
  std::map<int, bool> checks;
  int scrollBarsShown = -1;
  int blockInfo = 0, makroInfo = 0;
};
// Global, so that the hook lambdas can reach it without captures; SetUp() clears it for each test.
Calls g_calls;

// Runs the editing functions against a fake screen and recording hooks. Tests add objects either
// through the editor, which leaves them pending until the next click, or directly with AddBlock
// and its relatives, after which RecomputeLayoutFacts() has to bring the counter up to date.
class Editing : public Canvas {
 protected:
  void SetUp() override {
    Canvas::SetUp();
    g_calls = Calls{};
    // Starts from the hooks already in use, so that those not set below stay as they are.
    EditorHooks h = EditorHooksInUse();
    h.getInsertModel = GETINSERTMODEL;
    h.getInsertMakro = TakeMakro;
    h.setChangeC = [](uint16_t) { ++g_calls.changeC; };
    // Keeps the value besides logging it, since getTempParChange has to answer with the state set
    // last.
    h.setTempParChange = [](uint16_t f) {
      g_calls.tempPar.push_back(f);
      g_calls.tempParState = f;
      return f;
    };
    h.getTempParChange = [] { return g_calls.tempParState; };
    h.checkMenuItem = [](int c, bool on) { g_calls.checks[c] = on; };
    // The comma operator counts the call first and then returns 1.
    h.showBlockInfo = [] { return ++g_calls.blockInfo, 1; };
    h.showMakroInfo = [] { return ++g_calls.makroInfo, 1; };
    SetEditorHooks(h);
    // Keeps the fake screen's origin in step when the editor scrolls by itself; otherwise pixels
    // would be drawn at the old position.
    EditMod().view.originChanged = [] {
      FakeScreen::Current()->dc.setOrigin(PaintMod().originX, PaintMod().originY);
    };
    EditMod().view.scrollBars = [](bool show) { g_calls.scrollBarsShown = show; };
    for (int slot = 0; slot < BUTTON_SLOTS; ++slot) BUTTONAKTIVIEREN(1, slot);
    INIT_BUTTONMOD();
    // The size of the view is part of the expected values: ClickAway() aims near its far corner,
    // and the search test subtracts it from the size of the surface.
    PaintWndResized(800, 600);
  }
  void TearDown() override {
    FreePendingInsert();
    TakeMakro(g_preparedMakro, g_makroPinFirst, g_makroPinLast);
    for (PinStruct* p = g_makroPinFirst; p;) {
      PinStruct* n = p->hNext;
      delete p;
      p = n;
    }
    delete g_preparedMakro;
    g_preparedMakro = nullptr;
    g_makroPinFirst = g_makroPinLast = nullptr;
    // These settings outlive the fixture object and are put back by hand. An overview or a macro
    // view left on would lock editing in the next test.
    EditMod().view.originChanged = nullptr;
    EditMod().view.scrollBars = nullptr;
    Render().overview = false;
    Render().overviewWork.reset();
    EditMod().makroOpen = false;
    PaintMod().originX = PaintMod().originY = 0;
    Canvas::TearDown();
  }
  // Sets the origin past the editor, so originChanged does not run and the screen's origin has to
  // be set here too.
  void Scroll(int x, int y) {
    PaintMod().originX = x;
    PaintMod().originY = y;
    screen.dc.setOrigin(x, y);
  }
  // Two steps: the template becomes a pending block, which the second call takes and inserts. The
  // result is 1 if the block was inserted and 0 if it was refused.
  int InsertBlock(const char* name, int inputs = 1, int outputs = 1) {
    EXPECT_EQ(PrepareBlockInsert(Block(name, inputs, outputs), 0), 0);
    return ERZEUGEMODELLEINTRAG();
  }
  // A click with the select-objects tool on free ground ends what is pending.
  void ClickAway() {
    // Leaves the selection tool switched on, so a test that goes on drawing lines has to choose
    // its tool again.
    ButtonMod().mode = TOOL_SELECT_OBJECTS;
    // Aims 10 pixels inside the lower right corner of the view. A test must keep that spot free,
    // or the click would select something there.
    OSELEKTIEREN(PaintMod().originX + 790, PaintMod().originY + 590, 1);
  }
  // Two clicks with the line tool.
  int DrawLine(int x1, int y1, int x2, int y2) {
    // Returns -1 if the first click is refused, otherwise the number of live lines. A refused
    // second click therefore shows as an unchanged count, not as an error.
    ButtonMod().mode = TOOL_DRAW_LINES;
    int started = LINIEZIEHEN(x1, y1);
    if (!started) return -1;
    BEWEGELINIE(x2, y2, 0);
    LINIEZIEHEN(x2, y2);
    return LiveLineCount();
  }
  static int LiveLineCount() {
    int n = 0;
    for (LineStruct* l = L().hLineFirst; l; l = l->hNext) n += l->UndoState != UNDO_REMOVED;
    return n;
  }
  // Two blocks on one row, A's output joined to B's input.
  void JoinedBlocks() {
    // Tests rely on these places: (140, 140) selects A, (360, 140) selects B, and the gap between
    // them is wide enough to click on the line.
    a = AddBlock("AND", 115, 115);
    b = AddBlock("OR", 335, 115);
    line = AddLine(PinOf(a, PIN_OUTPUT, 1), PinOf(b, PIN_INPUT, 1));
    RecomputeLayoutFacts();
  }
  ModelStruct* a = nullptr;
  ModelStruct* b = nullptr;
  LineStruct* line = nullptr;
};

// ---- Blocks ------------------------------------------------------------------------------------

TEST_F(Editing, ABlockIsInsertedAtTheVisibleCornerSelectedAndReadyToDrag) {
  // The block's corner is one grid step inside the first grid point in view. For an origin of 100
  // that point is 104, so the block starts at 115; for 50 it is 60, giving 71. The selection
  // rectangle reaches 15 pixels further out, which makes room for the pins.
  struct Case {
    int ox, oy;
    int left, top;        // the block's place
    int selLeft, selTop;  // the selection rectangle
  } cases[] = {{0, 0, 16, 16, 1, 1}, {100, 50, 115, 71, 100, 56}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ox);
    Scroll(c.ox, c.oy);
    // Read before the insertion, which advances the counter by four: three pins and the block.
    uint16_t firstId = static_cast<uint16_t>(DataMod().idCounter + 1);
    EXPECT_EQ(InsertBlock("AND", 2, 1), 1);
    ModelStruct* m = Last(L().hModelFirst);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->info.place, MakeRect(c.left, c.top, c.left + 45, c.top + 45));
    EXPECT_EQ(EditMod().selRect, MakeRect(c.selLeft, c.selTop, c.left + 45 + 15, c.top + 45 + 15));
    // Nothing has been dragged yet, so the frame still lies on its starting place.
    EXPECT_EQ(EditMod().startRect, EditMod().selRect);
    // Pins first, then the block; all new, selected and moved with the block.
    EXPECT_EQ(m->hModelPins[0].hPin->info.ID, firstId);
    EXPECT_EQ(m->hModelPins[2].hPin->info.ID, firstId + 2);
    EXPECT_EQ(m->info.ID, firstId + 3);
    // A pin reaches 15 pixels out of the block and 2 into it. The second input sits one grid step,
    // 11 pixels, below the first.
    EXPECT_EQ(m->hModelPins[0].hPin->info.place, MakeRect(c.left - 15, c.top + 7, c.left + 2, c.top + 16));
    EXPECT_EQ(m->hModelPins[1].hPin->info.place, MakeRect(c.left - 15, c.top + 18, c.left + 2, c.top + 27));
    EXPECT_EQ(m->hModelPins[2].hPin->info.place, MakeRect(c.left + 43, c.top + 7, c.left + 60, c.top + 16));
    for (const PinInfo& pi : m->hModelPins) {
      EXPECT_EQ(pi.hPin->UndoState, UNDO_ADDED);
      EXPECT_EQ(pi.hPin->select, 1);
      EXPECT_EQ(PinOwner(pi.hPin), m);
    }
    EXPECT_EQ(m->UndoState, UNDO_ADDED);
    EXPECT_EQ(DataMod().selected.model, m);
    EXPECT_TRUE(EditMod().insertPending);
    EXPECT_TRUE(EditMod().objectSelected);
    EXPECT_TRUE(EditMod().undoEnabled);  // free ground: it can be undone
    EXPECT_TRUE(ButtonMod().enabled[BUTTON_DELETE]);
    EXPECT_TRUE(ButtonMod().enabled[BUTTON_DUPLICATE]);
    // Commits the block, so that the next case begins with nothing pending and two committed
    // blocks are left at the end.
    ClickAway();
  }
  // One notice for each inserted block; the clicks that commit them add none.
  EXPECT_EQ(g_calls.changeC, 2);
  EXPECT_EQ(g_calls.tempPar, (std::vector<uint16_t>{1, 1}));
  EXPECT_EQ(ZEICHNUNGGEAENDERT(1), 1);
  EXPECT_EQ(ZEICHNUNGGEAENDERT(0), 0);
  EXPECT_EQ(Count(L().hModelFirst, UNDO_COMMITTED), 2);
  ExpectSound();
}

TEST_F(Editing, AFreeInsertStaysAndAnOverlappingOneIsDroppedAtTheNextClick) {
  InsertBlock("AND");
  ClickAway();
  ASSERT_EQ(Count(L().hModelFirst, UNDO_COMMITTED), 1);
  const std::string before = Live();
  // Dropping the block must give back its identifiers too, not just remove its records.
  const uint16_t counter = DataMod().idCounter;

  InsertBlock("OR");  // lands on the first one
  // Here keep marks an insertion that overlaps something: it cannot be undone, and the next click
  // elsewhere drops it.
  EXPECT_TRUE(EditMod().keep);
  EXPECT_FALSE(EditMod().undoEnabled);
  EXPECT_EQ(Count(L().hModelFirst), 2);
  ClickAway();
  EXPECT_EQ(Live(), before);
  // Counts records in any state, so the dropped block must be gone from the list, not merely
  // marked as removed. The two pins left belong to the first block.
  EXPECT_EQ(Count(L().hModelFirst), 1);
  EXPECT_EQ(Count(L().hPinFirst), 2);
  EXPECT_EQ(DataMod().idCounter, counter);
  EXPECT_EQ(DataMod().selected.model, nullptr);
}

TEST_F(Editing, AnOverlappingInsertThatIsMovedAwayStays) {
  InsertBlock("AND");
  ClickAway();
  InsertBlock("OR");
  ASSERT_TRUE(EditMod().keep);
  ButtonMod().mode = TOOL_SELECT_OBJECTS;
  OSELEKTIEREN(30, 30, 1);  // inside the new selection: it is dragged
  // A drag takes two calls: this one moves the frame, the next one puts the objects down. Ten grid
  // steps, 110 pixels, take the block from 16 to 126, clear of the first one and its pin.
  BEWEGERAHMEN(30 + 110, 30, 0);
  BEWEGEOBJEKTE(30 + 110, 30);
  ClickAway();
  EXPECT_EQ(Count(L().hModelFirst, UNDO_COMMITTED), 2);
  EXPECT_EQ(Last(L().hModelFirst)->info.place.left, 16 + 110);
  ExpectSound();
}

TEST_F(Editing, ASecondBlockOfTheSameNameSharesThePicture) {
  InsertBlock("AND");
  ClickAway();
  // A different origin puts the second block on free ground, so that the click commits it instead
  // of dropping it.
  Scroll(300, 0);
  InsertBlock("AND");
  ClickAway();
  ASSERT_EQ(Count(L().hModelFirst, UNDO_COMMITTED), 2);
  ModelStruct* first = L().hModelFirst;
  ModelStruct* second = first->hNext;
  ASSERT_NE(first->hBmp, nullptr);
  // The same pointer, not an equal copy, so the picture may not be freed on behalf of one block
  // while the other is in use.
  EXPECT_EQ(first->hBmp, second->hBmp);
  Scroll(600, 0);
  InsertBlock("OR");
  EXPECT_NE(Last(L().hModelFirst)->hBmp, first->hBmp);
}

TEST_F(Editing, ARefusedBlockIsStillTakenSoNothingStaysPending) {
  EditMod().makroOpen = true;
  ASSERT_EQ(PrepareBlockInsert(Block("AND", 1, 1), 0), 0);
  EXPECT_EQ(ERZEUGEMODELLEINTRAG(), 0);
  // The refused block must not be left here, where the next insertion would find it.
  EXPECT_EQ(ModelMan().pendingModel, nullptr);
  EXPECT_EQ(L().hModelFirst, nullptr);
  EXPECT_EQ(L().hPinFirst, nullptr);
}

TEST_F(Editing, WithoutIdentifiersAnInsertionAndALineStartAreRolledBack) {
  // Every identifier is taken.
  for (uint32_t id = 1; id <= 0xFFFF; ++id) {
    // The nodes are stacked in one empty rectangle at the far corner, so neither the insertion nor
    // the click below touches them.
    PinStruct* p = APPENDPINSTRUCT(L().hPinFirst, L().hPinLast);
    p->info.ID = static_cast<uint16_t>(id);
    p->info.PinType = PIN_NODE;
    p->info.place = MakeRect(2390, 1600, 2390, 1600);
  }
  // With the counter at its top a new identifier has to be searched for, and there is none.
  DataMod().idCounter = 0xFFFF;
  EXPECT_EQ(InsertBlock("AND"), 0);
  EXPECT_EQ(Messages(), (std::vector<uint16_t>{317}));
  EXPECT_EQ(L().hModelFirst, nullptr);
  // Nothing is left of the pins made for the refused block: the list is exactly as long as before.
  EXPECT_EQ(Count(L().hPinFirst), 0xFFFF);
  EXPECT_FALSE(EditMod().insertPending);

  Messages().clear();
  ButtonMod().mode = TOOL_DRAW_LINES;
  // (203, 203) is a free grid point, 5 + 11 * 18 on both axes, so the click has to create a node
  // and fails for want of an identifier.
  EXPECT_EQ(LINIEZIEHEN(203, 203), 0);
  EXPECT_EQ(Messages(), (std::vector<uint16_t>{317}));
  EXPECT_EQ(Count(L().hPinFirst), 0xFFFF);
  // The pins that were there before must not be left marked as changed either.
  EXPECT_EQ(Count(L().hPinFirst, UNDO_COMMITTED), 0xFFFF);
  EXPECT_FALSE(EditMod().captured);
}

// ---- Macros and macro symbols -----------------------------------------------------------------

TEST_F(Editing, AMacroIsInsertedLikeABlockAndRefusesSymbols) {
  PrepareMakro("REGLER");
  EXPECT_EQ(ERZEUGEMAKROEINTRAG(), 1);
  MakroStruct* m = L().hMakroFirst;
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->info.place, MakeRect(16, 16, 94, 61));
  EXPECT_EQ(m->SaveState, SAVE_INSERTED);
  // The two pins are numbered first and take 1 and 2.
  EXPECT_EQ(m->info.ID, 3);
  EXPECT_EQ(m->hMakroPins[0].hPin->info.place, MakeRect(1, 34, 18, 43));
  EXPECT_EQ(DataMod().selected.makro, m);
  EXPECT_TRUE(DataMod().facts.containsMakros);
  // The macro's place widened by 15 on each side: 16 - 15 = 1, 94 + 15 = 109 and 61 + 15 = 76.
  EXPECT_EQ(EditMod().selRect, MakeRect(1, 1, 109, 76));
  ClickAway();
  EXPECT_EQ(Count(L().hMakroFirst, UNDO_COMMITTED), 1);
  // A layout with a macro is no macro drawing.
  EXPECT_EQ(ERZEUGESYMBOLEINTRAG(1), 0);
  EXPECT_EQ(L().hMakroIOSymFirst, nullptr);
}

TEST_F(Editing, MacroSymbolsAreNumberedAndTheTenthInputIsRefused) {
  EXPECT_EQ(ERZEUGESYMBOLEINTRAG(1), 1);
  MakroIOSymStruct* s = L().hMakroIOSymFirst;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->info.SymbolNr, 1);
  EXPECT_EQ(s->info.SymbolType, SYM_INPUT);
  EXPECT_EQ(s->info.place, MakeRect(5, 5, 28, 28));
  PinStruct* p = s->info.hPin;
  // The type is reversed: the input of a macro feeds the drawing inside it, so its symbol carries
  // an output pin.
  EXPECT_EQ(p->info.PinType, PIN_OUTPUT);
  EXPECT_EQ(p->info.PinSide, SIDE_RIGHT);
  EXPECT_EQ(p->info.PinToObject, KIND_MAKROIOSYM);
  EXPECT_EQ(p->info.place, MakeRect(26, 12, 43, 21));  // ring on (38, 16)
  EXPECT_EQ(PinOwner(p), s);
  // Encloses symbol and pin: 4 pixels of margin around the symbol, but on the right the pin's edge
  // at 43, which lies further out.
  EXPECT_EQ(EditMod().selRect, MakeRect(1, 1, 43, 32));
  EXPECT_EQ(p->select, 1);
  for (int n = 2; n <= 9; ++n) {
    // Four grid steps down for each symbol. The selection frame is 31 pixels high, so no symbol
    // overlaps the one before and none is dropped.
    Scroll(0, 44 * (n - 1));
    EXPECT_EQ(ERZEUGESYMBOLEINTRAG(1), 1) << n;
  }
  ClickAway();
  EXPECT_EQ(DataMod().facts.makroInputs, 9);
  EXPECT_EQ(Last(L().hMakroIOSymFirst)->info.SymbolNr, 9);
  // The place is free, so the refusal can come from the nine inputs alone.
  Scroll(300, 0);
  EXPECT_EQ(ERZEUGESYMBOLEINTRAG(1), 0);
  EXPECT_EQ(Count(L().hMakroIOSymFirst), 9);
  EXPECT_FALSE(EditMod().insertPending);

  EXPECT_EQ(ERZEUGESYMBOLEINTRAG(0), 1);
  MakroIOSymStruct* out = Last(L().hMakroIOSymFirst);
  EXPECT_EQ(out->info.SymbolType, SYM_OUTPUT);
  // Outputs are numbered apart from inputs, so this is 1 and not 10.
  EXPECT_EQ(out->info.SymbolNr, 1);
  // The pin is on the left this time, so the symbol moves one grid step in to make room: the first
  // grid point from 300 on is 302, and 302 + 11 = 313.
  EXPECT_EQ(out->info.place, MakeRect(313, 5, 336, 28));
  EXPECT_EQ(out->info.hPin->info.PinType, PIN_INPUT);
  EXPECT_EQ(out->info.hPin->info.place, MakeRect(298, 12, 315, 21));  // ring on (302, 16)
  ClickAway();
  // A macro drawing takes no macros.
  PrepareMakro("REGLER");
  EXPECT_EQ(ERZEUGEMAKROEINTRAG(), 0);
  EXPECT_EQ(L().hMakroFirst, nullptr);
  ExpectSound();
}

// ---- Texts -------------------------------------------------------------------------------------

int GridBelow(int v) { return 5 + 11 * ((v - 5) / 11); }
// Measured in the font that the expected frames are based on, so they follow the platform's
// metrics instead of fixed pixel numbers.
int Width(const char* s) { return platform::DrawContext::TextWidth(platform::FONT_VARIABLE_BOLD, s); }

TEST_F(Editing, TextsGetTheirLineBreaksWhereTheDialogWrappedThem) {
  struct Case {
    std::string typed;
    // Each entry is the distance from the start of the line before, break characters included,
    // beginning with 0. The three lines of the last case are 3 and 3 characters apart, not at
    // offsets 3 and 6.
    std::vector<int> lengths;
    int count;
    std::string stored;
    // In the first case the blank at the wrap still counts for the width, although the stored text
    // no longer has it.
    std::vector<const char*> measured;  // the texts whose widest one sets the frame
  } cases[] = {
      {"ab cd", {0, 3}, 2, "ab\r\ncd", {"ab ", "cd"}},        // wrapped after the blank
      {"ab\r\nc", {0, 4}, 2, "ab\r\nc", {"ab", "c"}},         // a typed line break
      {"abcdef", {0, 3}, 2, "abc\r\ndef", {"abc", "def"}},    // wrapped inside a word
      {"eins", {0}, 1, "eins", {"eins"}},
      {"a\r\nb\r\nc d", {0, 3, 3}, 3, "a\r\nb\r\nc d", {"a", "b", "c d"}},
  };
  int ox = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Scroll(ox, 0);
    EXPECT_EQ(ERZEUGETEXTEINTRAG(c.typed, static_cast<int>(c.typed.size()), c.lengths, c.count), 1);
    TextStruct* t = Last(L().hTextFirst);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text(), c.stored);
    EXPECT_EQ(t->info.TextLen, c.stored.size());
    // The stored bytes include the terminating NUL, which TextLen leaves out.
    EXPECT_EQ(t->hText.size(), c.stored.size() + 1);
    int w = 0;
    for (const char* m : c.measured) w = std::max(w, Width(m));
    const int h = c.count * platform::DrawContext::CharHeight(platform::FONT_VARIABLE_BOLD);
    // The end of the text is rounded down to a grid point, and 12 is added so that the frame lies
    // beyond it. With left 5 and a width of 30, GridBelow(35) is 27 and right becomes 39; the 4
    // spare pixels give a TextOffX of 2.
    const int left = ox + 5, right = GridBelow(left + w) + 12, bottom = GridBelow(5 + h) + 12;
    EXPECT_EQ(t->info.place, MakeRect(left, 5, right, bottom));
    EXPECT_EQ(t->info.TextOffX, (right - left - w) / 2);
    EXPECT_EQ(t->info.TextOffY, (bottom - 5 - h) / 2);
    EXPECT_EQ(DataMod().selected.text, t);
    EXPECT_EQ(t->UndoState, UNDO_ADDED);
    // A text has no pins, so the frame needs just 4 pixels around it.
    EXPECT_EQ(EditMod().selRect, MakeRect(left - 4, 1, right + 4, bottom + 4));
    ClickAway();
    ox += 396;  // 36 grid steps: the anchor stays on ox + 5
  }
  EXPECT_EQ(Count(L().hTextFirst, UNDO_COMMITTED), 5);
  // Texts change the code, not the parameters.
  EXPECT_TRUE(g_calls.tempPar.empty());
  // An empty text is refused and leaves no record, so the count below stays at five.
  EXPECT_EQ(ERZEUGETEXTEINTRAG("", 0, {0}, 1), 0);
  EXPECT_EQ(Count(L().hTextFirst), 5);
}

// ---- Lines -------------------------------------------------------------------------------------

TEST_F(Editing, ALineBetweenTwoPinsRunsFromTheOutputToTheInputWhicheverIsClickedFirst) {
  for (bool fromOutput : {true, false}) {
    SCOPED_TRACE(fromOutput);
    ModelStruct* x = AddBlock("AND", 115, 115);
    ModelStruct* y = AddBlock("OR", 335, 115);
    RecomputeLayoutFacts();
    PinStruct* out = PinOf(x, PIN_OUTPUT, 1);
    PinStruct* in = PinOf(y, PIN_INPUT, 1);
    const uint16_t outId = out->info.ID, inId = in->info.ID;
    int ox, oy, ix, iy;
    Ring(out, ox, oy);
    Ring(in, ix, iy);
    // The first variant clicks beside the ring, by 1 and 2 pixels, and must snap to the same line
    // as the exact clicks of the second.
    int lines = fromOutput ? DrawLine(ox + 1, oy - 2, ix, iy) : DrawLine(ix, iy, ox, oy);
    EXPECT_EQ(lines, 1);
    LineStruct* l = LiveLine();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->info.direction, DIR_RIGHT);
    // Covers the gap between the facing pin edges, so the line does not lie over the pins
    // themselves.
    EXPECT_EQ(l->info.place, MakeRect(out->info.place.right, oy - 4, in->info.place.left, oy + 5));
    EXPECT_EQ(l->UndoState, UNDO_ADDED);
    // Both pins were replaced by copies with their identifiers that carry the line.
    PinStruct* start = l->info.hStartPin;
    PinStruct* end = l->info.hEndPin;
    EXPECT_EQ(start->info.ID, outId);
    EXPECT_EQ(end->info.ID, inId);
    EXPECT_EQ(start->info.hOut, l);
    EXPECT_EQ(end->info.hIn, l);
    // The old pointer may still be read here, because a replaced version stays linked until the
    // edit is committed.
    EXPECT_EQ(out->UndoState, UNDO_REMOVED);
    EXPECT_EQ(PinOf(x, PIN_OUTPUT, 1), start);
    EXPECT_TRUE(EditMod().undoEnabled);
    EXPECT_TRUE(EditMod().waitFirstPoint);
    EXPECT_FALSE(EditMod().captured);
    EXPECT_TRUE(EditMod().modified);
    // Undo takes the line away with the pins as they were; a second undo brings it back.
    const std::string drawn = Live();
    WIDERRUFEN();
    EXPECT_EQ(LiveLineCount(), 0);
    EXPECT_EQ(LivePin(outId)->info.hOut, nullptr);
    // The block must point to the restored pin as well; it would otherwise keep a pin that is now
    // marked as removed.
    EXPECT_EQ(PinOf(x, PIN_OUTPUT, 1), LivePin(outId));
    ExpectSound();
    WIDERRUFEN();
    EXPECT_EQ(Live(), drawn);
    // Commits the edit, which discards the versions kept for undo. Two blocks with two pins each
    // make four pins, whatever the state.
    EDITFUNKTIONRUECKSETZEN(0);
    EXPECT_EQ(Count(L().hPinFirst), 4);
    EXPECT_EQ(Count(L().hPinFirst, UNDO_COMMITTED), 4);
    EXPECT_EQ(LiveLineCount(), 1);
    ExpectSound();
    // The pictures are reached through the blocks, so they go before the layout does. The reset
    // then gives the second variant an empty drawing.
    FREEMODELBMPS(L().hModelFirst);
    FREELAYOUT(L());
    INIT_DATAMOD();
  }
}

TEST_F(Editing, LinesFromFreeSpaceAndIntoFreeSpaceEndInNewNodes) {
  JoinedBlocks();
  PinStruct* in = PinOf(b, PIN_INPUT, 1);
  PinStruct* out = PinOf(a, PIN_OUTPUT, 1);
  int ix, iy, ox, oy;
  Ring(in, ix, iy);
  Ring(out, ox, oy);
  // A second output of A's pin, downwards into free space.
  EXPECT_EQ(DrawLine(ox, oy, ox + 2, oy + 55), 2);
  LineStruct* down = Last(L().hLineFirst);
  PinStruct* node = down->info.hEndPin;
  EXPECT_EQ(node->info.PinType, PIN_NODE);
  // The click was 2 pixels to the side and snapped back to the pin's column. A node covers 4
  // pixels before and 5 after its grid point.
  EXPECT_EQ(node->info.place, MakeRect(ox - 4, oy + 51, ox + 5, oy + 60));
  EXPECT_EQ(down->info.direction, DIR_DOWN);
  EXPECT_EQ(down->info.place, MakeRect(ox - 4, out->info.place.bottom, ox + 5, oy + 51));
  // The line to B already occupies hOut, so this one goes into the second slot.
  EXPECT_EQ(down->info.hStartPin->info.hLineOut2, down);
  // Committing drops replaced versions only, so node, which is live, can still be used below.
  EDITFUNKTIONRUECKSETZEN(0);
  // From that node on, to the left into free space: the node emits again.
  int nx, ny;
  Ring(node, nx, ny);
  EXPECT_EQ(DrawLine(nx, ny, nx - 44, ny), 3);
  LineStruct* left = Last(L().hLineFirst);
  EXPECT_EQ(left->info.direction, DIR_LEFT);
  // The rectangle keeps its left edge smaller although the line runs to the left: it begins behind
  // the new node and ends at the old one.
  EXPECT_EQ(left->info.place, MakeRect(nx - 44 + 5, ny - 4, nx - 4, ny + 5));
  EDITFUNKTIONRUECKSETZEN(0);
  // From free space into a free block input: the new node feeds it.
  ModelStruct* c = AddBlock("NOT", 555, 225);
  RecomputeLayoutFacts();
  int cx, cy;
  Ring(PinOf(c, PIN_INPUT, 1), cx, cy);
  EXPECT_EQ(DrawLine(cx - 55, cy, cx, cy), 4);
  LineStruct* into = Last(L().hLineFirst);
  EXPECT_EQ(into->info.direction, DIR_RIGHT);
  EXPECT_EQ(into->info.hStartPin->info.PinType, PIN_NODE);
  EXPECT_EQ(into->info.hEndPin, PinOf(c, PIN_INPUT, 1));
  EXPECT_EQ(into->info.place, MakeRect(cx - 55 + 5, cy - 4, PinOf(c, PIN_INPUT, 1)->info.place.left, cy + 5));
  // From free space to an output: the line leaves the output.
  Ring(PinOf(c, PIN_OUTPUT, 1), cx, cy);
  // The previous line has not been committed explicitly; it has to survive the start of this one,
  // as the count of 5 shows.
  EXPECT_EQ(DrawLine(cx + 44, cy, cx, cy), 5);
  LineStruct* from = Last(L().hLineFirst);
  EXPECT_EQ(from->info.direction, DIR_RIGHT);
  EXPECT_EQ(from->info.hStartPin, PinOf(c, PIN_OUTPUT, 1));
  EXPECT_EQ(from->info.hEndPin->info.PinType, PIN_NODE);
  EDITFUNKTIONRUECKSETZEN(0);
  ExpectSound();
  EXPECT_EQ(LiveLineCount(), 5);
}

TEST_F(Editing, ALineStartedOnALineSplitsItIntoTwoLinesAtANewNode) {
  JoinedBlocks();
  const uint16_t oldId = line->info.ID;
  const Rect16 oldPlace = line->info.place;
  const std::string before = Live();
  int ox, oy;
  Ring(PinOf(a, PIN_OUTPUT, 1), ox, oy);
  const int px = ox + 66, py = oy;  // a grid point on the line
  ASSERT_TRUE(RectContains(oldPlace, px, py));
  EXPECT_EQ(DrawLine(px, py, px, py + 44), 3);

  PinStruct* node = nullptr;
  // The new node's identifier is not known in advance, so it is looked up by its place around the
  // clicked grid point.
  for (PinStruct* p = L().hPinFirst; p; p = p->hNext)
    if (p->UndoState != UNDO_REMOVED && p->info.place == MakeRect(px - 4, py - 4, px + 5, py + 5)) node = p;
  ASSERT_NE(node, nullptr);
  // These links are untyped because on other pins they can name an owner. A node has none, so both
  // lead to lines here and the casts hold.
  LineStruct* first = static_cast<LineStruct*>(node->info.hIn);
  LineStruct* second = static_cast<LineStruct*>(node->info.hOut);
  LineStruct* branch = node->info.hLineOut2;
  ASSERT_TRUE(first && second && branch);
  // The halves leave out the node: the first ends at px - 4 and the second begins at px + 5.
  EXPECT_EQ(first->info.place, MakeRect(oldPlace.left, oldPlace.top, px - 4, oldPlace.bottom));
  EXPECT_EQ(second->info.place, MakeRect(px + 5, oldPlace.top, oldPlace.right, oldPlace.bottom));
  EXPECT_EQ(first->info.direction, DIR_RIGHT);
  EXPECT_EQ(second->info.direction, DIR_RIGHT);
  EXPECT_EQ(first->info.hStartPin->info.ID, PinOf(a, PIN_OUTPUT, 1)->info.ID);
  EXPECT_EQ(second->info.hEndPin, PinOf(b, PIN_INPUT, 1));
  EXPECT_EQ(branch->info.direction, DIR_DOWN);
  EXPECT_EQ(branch->info.place, MakeRect(px - 4, py + 5, px + 5, py + 40));
  EXPECT_EQ(line->UndoState, UNDO_REMOVED);

  // Undo brings the single line back; redo splits it again.
  const std::string split = Live();
  WIDERRUFEN();
  EXPECT_EQ(Live(), before);
  ExpectSound();
  WIDERRUFEN();
  EXPECT_EQ(Live(), split);
  EDITFUNKTIONRUECKSETZEN(0);
  EXPECT_EQ(Live(), split);
  ExpectSound();
  std::vector<uint16_t> ids;
  for (LineStruct* l = L().hLineFirst; l; l = l->hNext) ids.push_back(l->info.ID);
  ASSERT_EQ(ids.size(), 3u);
  // After the commit the list holds just the two halves and the branch. Neither half may go on
  // using the identifier of the line they replace.
  for (uint16_t id : ids) EXPECT_NE(id, oldId);
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_NE(ids[1], ids[2]);
  EXPECT_NE(ids[0], ids[2]);
}

TEST_F(Editing, AVerticalLineIsSplitAlongItsFlow) {
  // A node above another, joined upwards (the line leaves the lower node).
  PinStruct* upper = AddNode(203, 203);
  PinStruct* lower = AddNode(203, 302);
  LineStruct* up = AddLine(lower, upper);
  RecomputeLayoutFacts();
  ASSERT_EQ(up->info.direction, DIR_UP);
  const Rect16 old = up->info.place;
  // 258 is five grid steps below the upper node, so the click falls on the line; the branch then
  // leaves to the right.
  EXPECT_EQ(DrawLine(203, 258, 247, 258), 3);
  LineStruct* first = nullptr;
  for (LineStruct* l = L().hLineFirst; l; l = l->hNext)
    if (l->UndoState != UNDO_REMOVED && l->info.hStartPin->info.ID == lower->info.ID) first = l;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->info.direction, DIR_UP);
  // The flow runs upwards, so the first half is the lower one: it reaches from the old bottom edge
  // up to the new node, and the second half goes on above it.
  EXPECT_EQ(first->info.place, MakeRect(old.left, 258 + 5, old.right, old.bottom));
  LineStruct* second = static_cast<LineStruct*>(first->info.hEndPin->info.hOut);
  EXPECT_EQ(second->info.place, MakeRect(old.left, old.top, old.right, 258 - 4));
  EDITFUNKTIONRUECKSETZEN(0);
  ExpectSound();
}

TEST_F(Editing, RefusedLinesLeaveTheDrawingAsItWas) {
  struct Case {
    const char* what;
    // Rows 2, 4 and 5 get their coordinates further down, once the pins they aim at exist.
    int x1, y1, x2, y2;
    bool started;  // the first click is accepted
  } cases[] = {
      {"two new free nodes", 500, 400, 588, 400, true},
      {"the crossing of two lines", 599, 203, 0, 0, false},
      {"a fourth line from a full output", 0, 0, 0, 0, false},
      {"the end point on the start point", 500, 400, 502, 398, true},
      {"an end inside a block", 500, 137, 280, 137, true},
      {"an output into an output", 0, 0, 0, 0, true},
  };
  // A horizontal and a vertical line crossing at (599, 203); a block whose output already feeds
  // three nodes; a second block right of it.
  PinStruct* w = AddNode(555, 203);
  PinStruct* e = AddNode(643, 203);
  PinStruct* n = AddNode(599, 159);
  PinStruct* s = AddNode(599, 247);
  AddLine(w, e);
  AddLine(n, s);
  ModelStruct* full = AddBlock("AND", 115, 115);
  PinStruct* fullOut = PinOf(full, PIN_OUTPUT, 1);
  int fx, fy;
  Ring(fullOut, fx, fy);
  // These three lines fill the three output slots of the pin, so a fourth has no place.
  AddLine(fullOut, AddNode(fx + 44, fy));
  AddLine(fullOut, AddNode(fx, fy + 44));
  AddLine(fullOut, AddNode(fx, fy - 44));
  ModelStruct* other = AddBlock("OR", 225, 115);
  RecomputeLayoutFacts();
  cases[2].x1 = fx, cases[2].y1 = fy;
  int ox, oy;
  Ring(PinOf(other, PIN_OUTPUT, 1), ox, oy);
  // Both clicks lie at the height of the output pin. The line starts to the right of the block and
  // ends at x 250, which is inside it, since its left edge is at 225.
  cases[4].y1 = cases[4].y2 = oy;
  cases[4].x1 = ox + 55;
  cases[4].x2 = 250;
  cases[5].x1 = ox, cases[5].y1 = oy;
  cases[5].x2 = ox + 220, cases[5].y2 = oy;
  // A third block whose output the last case ends on.
  ModelStruct* third = AddBlock("NOT", 115 + 11 * 40, 115);
  RecomputeLayoutFacts();
  Ring(PinOf(third, PIN_OUTPUT, 1), cases[5].x2, cases[5].y2);
  cases[5].x2 = cases[5].x2;
  // The third block stands on the same row, so a straight line reaches its output exactly and the
  // refusal can come just from joining two outputs.
  ASSERT_EQ(cases[5].y2, oy);
  const std::string before = Live();
  const int pins = Count(L().hPinFirst);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ButtonMod().mode = TOOL_DRAW_LINES;
    EXPECT_EQ(LINIEZIEHEN(c.x1, c.y1), c.started ? 1 : 0);
    if (c.started) {
      EXPECT_TRUE(EditMod().captured);
      EXPECT_EQ(LINIEZIEHEN(c.x2, c.y2), 0);
    }
    EXPECT_FALSE(EditMod().captured);
    EXPECT_FALSE(EditMod().undoEnabled);
    EXPECT_EQ(Live(), before);
    // Counts pins in any state: a node made for a refused line must be gone, not just marked as
    // removed.
    EXPECT_EQ(Count(L().hPinFirst), pins);
    EXPECT_EQ(EditMod().lineStartPin, nullptr);
    // Refusals of this kind are silent, in contrast to missing identifiers, which show message
    // 317.
    EXPECT_TRUE(Messages().empty());
  }
  ExpectSound();
}

TEST_F(Editing, ALineStartedAndThenCancelledByAResetLeavesNoNode) {
  // Whatever ends the edit operation between the two clicks rolls the started line back and
  // takes its node and rubber line off the screen.
  struct Case {
    const char* name;
    void (*cancel)();
    bool addsObject;  // the canceller puts something of its own into the drawing
  } cases[] = {
      {"a tool change", [] { EDITFUNKTIONRUECKSETZEN(1); }, false},
      {"a macro input symbol", [] { ERZEUGESYMBOLEINTRAG(1); }, true},
      {"a save, which takes the drawing", [] {
         // GETLAYOUT ends a running edit before it hands out the anchors, so the half-drawn line
         // never reaches the taken layout.
         Layout taken;
         GETLAYOUT(taken);
       }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A canceller may have left an object of its own behind, so each case starts from an empty
    // drawing.
    FreshDrawing();
    JoinedBlocks();
    const std::string before = Live();
    // Paints everything once, so that white pixels after the cancel prove a repaint of the area.
    screen.repaintAll();
    ButtonMod().mode = TOOL_DRAW_LINES;
    // A grid point, 5 + 11 * 45 and 5 + 11 * 36, so the node's centre dot falls exactly on the
    // pixel that is read below.
    ASSERT_EQ(LINIEZIEHEN(500, 401), 1);
    BEWEGELINIE(560, 401, 0);
    screen.flush();
    EXPECT_FALSE(RectEmpty(EditMod().rubberRect));
    EXPECT_EQ(screen.at(500, 401), platform::RGB_BLACK);  // the new node's centre dot
    EXPECT_EQ(screen.at(530, 401), RGB_LINE);
    c.cancel();
    screen.flush();
    EXPECT_EQ(screen.at(500, 401), platform::RGB_WHITE);
    // Beside the centre but still inside the node, so this checks that the whole node was
    // repainted and not just its dot.
    EXPECT_EQ(screen.at(498, 401), platform::RGB_WHITE);
    EXPECT_EQ(screen.at(530, 401), platform::RGB_WHITE);
    EXPECT_TRUE(EditMod().waitFirstPoint);
    EXPECT_FALSE(EditMod().captured);
    EXPECT_EQ(EditMod().lineStartPin, nullptr);
    if (!c.addsObject) {
      EXPECT_EQ(Live(), before);
    }
    EDITFUNKTIONRUECKSETZEN(0);
  }
}

TEST_F(Editing, TheRubberLineFollowsTheMouseOnTheGrid) {
  ButtonMod().mode = TOOL_DRAW_LINES;
  ASSERT_EQ(LINIEZIEHEN(203, 203), 1);
  screen.repaintAll();
  BEWEGELINIE(290, 207, 0);  // snaps to (291, 203): horizontal
  EXPECT_EQ(screen.at(250, 203), RGB_LINE);
  // Still inside the start node's square, which reaches to 208; the rubber line begins outside it.
  EXPECT_EQ(screen.at(203 + 2, 203), platform::RGB_WHITE);
  BEWEGELINIE(205, 290, 0);  // now vertical: the horizontal one is repainted away
  screen.flush();
  EXPECT_EQ(screen.at(250, 203), platform::RGB_WHITE);
  EXPECT_EQ(screen.at(203, 250), RGB_LINE);
  LINIEZIEHEN(203, 203);  // back on the start: cancelled
  screen.flush();
  EXPECT_EQ(screen.at(203, 250), platform::RGB_WHITE);
  // No pin remains in any state, so the start node is really taken out of the list.
  EXPECT_EQ(L().hPinFirst, nullptr);
}

// ---- Moving and deleting -----------------------------------------------------------------------

TEST_F(Editing, AMovedBlockLeavesANodeForItsLineAndUndoAndRedoSwapTheVersions) {
  JoinedBlocks();
  const std::string before = Live();
  ButtonMod().mode = TOOL_SELECT_OBJECTS;
  OSELEKTIEREN(140, 140, 1);
  // Five grid steps downwards, so the block lands on the grid without being rounded.
  BEWEGERAHMEN(140, 140 + 55, 0);
  BEWEGEOBJEKTE(140, 140 + 55);
  EXPECT_TRUE(EditMod().undoEnabled);
  // Read from the selection, because a may still name the version that is kept for undo.
  ModelStruct* moved = DataMod().selected.model;
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->info.place.top, 115 + 55);
  // The line now ends at a node where A's output was.
  LineStruct* l = LiveLine();
  EXPECT_EQ(l->info.hStartPin->info.PinType, PIN_NODE);
  const std::string after = Live();
  WIDERRUFEN();
  EXPECT_EQ(Live(), before);
  WIDERRUFEN();
  EXPECT_EQ(Live(), after);
  ClickAway();
  // Committing may discard the spare versions but must not change what is live.
  EXPECT_EQ(Live(), after);
  ExpectSound();
}

TEST_F(Editing, DeletingAndUndoingRestoresAllConnections) {
  JoinedBlocks();
  const std::string before = Live();
  ButtonMod().mode = TOOL_SELECT_OBJECTS;
  OSELEKTIEREN(360, 140, 1);  // B
  ENTFERNEOBJEKTE();
  EXPECT_FALSE(EditMod().objectSelected);
  EXPECT_TRUE(EditMod().undoEnabled);
  // B is marked as removed and stays linked, so that undo can bring it back; A is the one
  // committed block.
  EXPECT_EQ(Count(L().hModelFirst, UNDO_COMMITTED), 1);
  EXPECT_EQ(DataMod().selected.model, nullptr);
  EXPECT_FALSE(ButtonMod().enabled[BUTTON_DELETE]);
  // The line keeps a node where B's input was.
  EXPECT_EQ(LiveLine()->info.hEndPin->info.PinType, PIN_NODE);
  EXPECT_EQ(g_calls.tempPar, (std::vector<uint16_t>{1}));
  EXPECT_EQ(g_calls.changeC, 1);
  const std::string deleted = Live();
  WIDERRUFEN();
  EXPECT_EQ(Live(), before);
  ExpectSound();
  WIDERRUFEN();
  EXPECT_EQ(Live(), deleted);
  ClickAway();
  EXPECT_EQ(Live(), deleted);
  // Once committed, B's record has left the list for good.
  EXPECT_EQ(Count(L().hModelFirst), 1);
  ExpectSound();
}

TEST_F(Editing, DeletingAPendingInsertionRemovesIt) {
  JoinedBlocks();
  const std::string before = Live();
  InsertBlock("NOT");
  ENTFERNEOBJEKTE();
  ClickAway();
  EXPECT_EQ(Live(), before);
  // Counts blocks in any state: the deleted insertion has left no record beside the two joined
  // blocks.
  EXPECT_EQ(Count(L().hModelFirst), 2);
}

TEST_F(Editing, DeletingATextTouchesNeitherCodeNorParameters) {
  ERZEUGETEXTEINTRAG("Hallo", 5, {0}, 1);
  ClickAway();
  // Inserting the text has already been reported to the hooks, so the record starts afresh for the
  // deletion alone.
  g_calls = Calls{};
  ButtonMod().mode = TOOL_SELECT_OBJECTS;
  OSELEKTIEREN(10, 10, 1);
  ASSERT_NE(DataMod().selected.text, nullptr);
  ENTFERNEOBJEKTE();
  ClickAway();
  EXPECT_EQ(L().hTextFirst, nullptr);
  EXPECT_EQ(g_calls.changeC, 0);
  EXPECT_TRUE(g_calls.tempPar.empty());
}

// ---- Search, views and switches ----------------------------------------------------------------

TEST_F(Editing, SearchByIdentifierSelectsBlocksAndScrollsToThem) {
  ModelStruct* near = AddBlock("AND", 115, 115);
  ModelStruct* farAway = AddBlock("OR", 1201, 801);
  ModelStruct* edge = AddBlock("NOT", 5, 610);
  ModelStruct* corner = AddBlock("ADD", 2346, 1556);
  PinStruct* node = AddNode(599, 203);
  RecomputeLayoutFacts();
  struct Case {
    uint16_t id;
    int startX, startY;  // origin before
    // 319 answers an identifier that nobody has, 318 one that belongs to something the search does
    // not select, such as a node. 0 means that no message appears.
    uint16_t message;
    // A block outside the view is brought to 15 pixels from its upper left corner: 1201 - 15 =
    // 1186. The origin is kept between 0 and the surface less the view, so 5 - 15 becomes 0 and
    // the corner block stops at 2398 - 800. A block already in view does not scroll.
    int originX, originY;  // origin after
    bool selected;
  } cases[] = {
      {999, 0, 0, 319, 0, 0, false},
      {node->info.ID, 0, 0, 318, 0, 0, false},
      {near->info.ID, 0, 0, 0, 0, 0, true},
      {farAway->info.ID, 0, 0, 0, 1186, 786, true},
      {edge->info.ID, 300, 0, 0, 0, 595, true},
      {corner->info.ID, 0, 0, 0, 2398 - 800, 1606 - 600, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Messages().clear();
    Scroll(c.startX, c.startY);
    EXPECT_EQ(SUCHEOBJEKTMITID(c.id), c.selected ? 1 : 0);
    EXPECT_EQ(Messages(), c.message ? std::vector<uint16_t>{c.message} : std::vector<uint16_t>{});
    EXPECT_EQ(PaintMod().originX, c.originX);
    EXPECT_EQ(PaintMod().originY, c.originY);
    if (c.selected) {
      ASSERT_NE(DataMod().selected.model, nullptr);
      // Compared by identifier, since selecting can replace the record that near and the others
      // point to.
      EXPECT_EQ(DataMod().selected.model->info.ID, c.id);
      EXPECT_TRUE(ButtonMod().enabled[BUTTON_DUPLICATE]);
      EXPECT_TRUE(ButtonMod().enabled[BUTTON_DELETE]);
    }
  }
  EDITFUNKTIONRUECKSETZEN(0);
  ExpectSound();
}

TEST_F(Editing, TheOverviewLocksEditingUntilItIsSwitchedOff) {
  JoinedBlocks();
  Scroll(300, 200);
  ButtonMod().mode = TOOL_SELECT_OBJECTS;
  OSELEKTIEREN(140, 140, 1);
  GESAMTUEBERSICHT();
  EXPECT_EQ(ISTUEBERSICHTEIN(), 1);
  // Switching the overview on ends the selection made just before.
  EXPECT_FALSE(EditMod().objectSelected);
  EXPECT_TRUE(g_calls.checks[CMD_OVERVIEW]);
  for (int c : {int(CMD_UNDO), int(CMD_FILE_NEW), int(CMD_EXPORT_CLIPBOARD), int(CMD_SEARCH_ID), int(CMD_MAKRO_OPEN),
                int(CMD_MAKRO_CLOSE)})
    EXPECT_FALSE(Commands()[c]) << c;
  for (int slot = 0; slot < BUTTON_SLOTS; ++slot) EXPECT_FALSE(ButtonMod().enabled[slot]) << slot;
  // The overview begins at the corner of the surface, so the scroll position of (300, 200) is
  // given up.
  EXPECT_EQ(PaintMod().originX, 0);
  EXPECT_EQ(PaintMod().originY, 0);
  EXPECT_EQ(g_calls.scrollBarsShown, 0);
  // Exists just while the overview is on; switching it off releases it again.
  EXPECT_NE(Render().overviewWork, nullptr);
  // Nothing can be inserted meanwhile.
  EXPECT_EQ(ERZEUGESYMBOLEINTRAG(1), 0);
  EXPECT_EQ(ERZEUGETEXTEINTRAG("x", 1, {0}, 1), 0);

  GESAMTUEBERSICHT();
  EXPECT_EQ(ISTUEBERSICHTEIN(), 0);
  EXPECT_FALSE(g_calls.checks[CMD_OVERVIEW]);
  for (int c : {int(CMD_FILE_NEW), int(CMD_EXPORT_CLIPBOARD), int(CMD_SEARCH_ID)}) EXPECT_TRUE(Commands()[c]) << c;
  // No macro view is open, so this command stays off: unlocking restores what fits the state of
  // the editor and does not simply enable everything.
  EXPECT_FALSE(Commands()[CMD_MAKRO_CLOSE]);
  for (int slot : {BUTTON_OBJECTS, BUTTON_AREA, BUTTON_LINES, BUTTON_TEXT}) EXPECT_TRUE(ButtonMod().enabled[slot]);
  EXPECT_EQ(g_calls.scrollBarsShown, 1);
  EXPECT_EQ(Render().overviewWork, nullptr);
}

TEST_F(Editing, TheOverviewOverAMacroViewKeepsTheMacroViewsLocks) {
  MakroStruct* m = AddMakro("REGLER", 115, 115);
  (void)m;
  RecomputeLayoutFacts();
  ButtonMod().mode = TOOL_SELECT_OBJECTS;
  OSELEKTIEREN(150, 130, 1);
  ASSERT_NE(DataMod().selected.makro, nullptr);
  // Notes the selected macro before the view opens, so that MAKROSCHLIESSEN() can select it again
  // at the end.
  SELEKTMAKROSICHERN();
  MAKROOEFFNEN();
  EXPECT_EQ(ISTMAKROAUF(), 1);
  EXPECT_FALSE(ButtonMod().enabled[BUTTON_LINES]);
  EXPECT_FALSE(ButtonMod().enabled[BUTTON_TEXT]);
  EXPECT_TRUE(Commands()[CMD_MAKRO_CLOSE]);
  EXPECT_FALSE(Commands()[CMD_MAKRO_OPEN]);
  // On and off again. The unlocking must fall back to the locks of the open macro view, not to
  // those of an ordinary drawing.
  GESAMTUEBERSICHT();
  GESAMTUEBERSICHT();
  EXPECT_FALSE(ButtonMod().enabled[BUTTON_LINES]);
  EXPECT_FALSE(ButtonMod().enabled[BUTTON_TEXT]);
  EXPECT_TRUE(Commands()[CMD_MAKRO_CLOSE]);
  EXPECT_FALSE(Commands()[CMD_FILE_NEW]);
  // Nothing is deleted or added while the macro is only viewed.
  OSELEKTIEREN(150, 130, 1);
  ENTFERNEOBJEKTE();
  EXPECT_EQ(Count(L().hMakroFirst, UNDO_REMOVED), 1);  // only the selection's old version
  EXPECT_EQ(ERZEUGESYMBOLEINTRAG(1), 0);

  MAKROSCHLIESSEN();
  EXPECT_EQ(ISTMAKROAUF(), 0);
  EXPECT_TRUE(ButtonMod().enabled[BUTTON_LINES]);
  EXPECT_FALSE(Commands()[CMD_MAKRO_CLOSE]);
  // The macro is selected again.
  ASSERT_NE(DataMod().selected.makro, nullptr);
  // Compared by place and not by pointer, because selecting puts a new version of the macro in
  // place of the old one.
  EXPECT_EQ(DataMod().selected.makro->info.place, MakeRect(115, 115, 193, 160));
  EXPECT_TRUE(EditMod().objectSelected);
}

TEST_F(Editing, GridAndLabelSwitchesToggleTheirCheckMarks) {
  JoinedBlocks();
  ButtonMod().mode = TOOL_SELECT_OBJECTS;
  OSELEKTIEREN(140, 140, 1);
  RASTER_EIN_AUS();
  EXPECT_TRUE(Render().grid);
  EXPECT_TRUE(g_calls.checks[CMD_GRID]);
  // Unlike the overview, the grid switch leaves the selection standing.
  EXPECT_TRUE(EditMod().objectSelected);
  EXPECT_NE(Render().selection, nullptr);
  screen.repaintAll();
  // The grid point (665, 445) lies away from both blocks and their line, so a black pixel there
  // can come from the grid alone.
  EXPECT_EQ(screen.at(5 + 11 * 60, 5 + 11 * 40), platform::RGB_BLACK);
  RASTER_EIN_AUS();
  EXPECT_FALSE(Render().grid);
  EXPECT_FALSE(g_calls.checks[CMD_GRID]);
  ID_ANZEIGEN();
  EXPECT_TRUE(Render().labels);
  EXPECT_TRUE(g_calls.checks[CMD_SHOW_IDS]);
  ID_ANZEIGEN();
  EXPECT_FALSE(Render().labels);
  EXPECT_FALSE(g_calls.checks[CMD_SHOW_IDS]);
}

TEST_F(Editing, InformationIsShownForABlockOrAMacroOnly) {
  JoinedBlocks();
  AddMakro("REGLER", 555, 115);
  RecomputeLayoutFacts();
  ButtonMod().mode = TOOL_SELECT_OBJECTS;
  EXPECT_EQ(OBJEKTINFO(), 0);
  OSELEKTIEREN(140, 140, 1);
  EXPECT_EQ(OBJEKTINFO(), 1);
  OSELEKTIEREN(590, 130, 1);
  EXPECT_EQ(OBJEKTINFO(), 1);
  int ox, oy;
  Ring(PinOf(b, PIN_INPUT, 1), ox, oy);
  // 30 pixels before B's input ring, which is clear of the pin, so the line is hit and not the
  // block.
  OSELEKTIEREN(ox - 30, oy, 1);  // the line
  ASSERT_NE(DataMod().selected.line, nullptr);
  EXPECT_EQ(OBJEKTINFO(), 0);
  // One call for each kind: the two refused requests, without a selection and with a line
  // selected, have not reached a hook.
  EXPECT_EQ(g_calls.blockInfo, 1);
  EXPECT_EQ(g_calls.makroInfo, 1);
}

}  // namespace
