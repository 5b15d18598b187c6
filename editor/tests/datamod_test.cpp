/*
 * Checks the drawing state that DataMod() holds: lookups by identifier and by selection, the facts
 * and identifier counter derived from the records, and the emptying and swapping of the record
 * lists. The fixture links a small drawing together by hand, and its tests then change those
 * records directly before they call the module. DataMod() outlives a single test, so the fixture
 * resets it before building, and afterwards frees the lists before it resets again. Tests without
 * the fixture free the layouts they fill themselves.
 */
#include "editor/datamod.h"

#include <gtest/gtest.h>

namespace {

// A small drawing in the open data module: a block with one input pin, a node, a line from the
// node to the pin, a macro, a symbol and a text.
class OpenDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    INIT_DATAMOD();
    Layout& l = DataMod().layout;
    in = APPENDPINSTRUCT(l.hPinFirst, l.hPinLast);
    in->info.ID = 2;
    in->info.PinType = PIN_INPUT;
    in->info.PinToObject = KIND_MODEL;
    in->info.place = {83, 100, 100, 109};
    node = APPENDPINSTRUCT(l.hPinFirst, l.hPinLast);
    node->info.ID = 3;
    node->info.PinType = PIN_NODE;
    node->info.place = {40, 100, 49, 109};

    model = new ModelStruct;
    model->info.ID = 1;
    model->info.place = {98, 93, 143, 138};
    SetFieldText(model->info.ModelName, "PT1");
    SetFieldText(model->info.ModelText, "Verzoegerung");
    model->info.PinCount = 1;
    PinInfo pi;
    pi.PinNr = 1;
    SetFieldText(pi.PinText, "e");
    pi.hPin = in;
    model->hModelPins.push_back(pi);
    // An input pin names its owner in hOut, which leaves hIn for the line that feeds it.
    in->info.hOut = model;
    AppendRecord(l.hModelFirst, l.hModelLast, model);

    line = new LineStruct;
    line->info.ID = 4;
    // Spans the gap from the node's right edge, 49, to the pin's left edge, 83.
    line->info.place = {49, 100, 83, 109};
    line->info.hStartPin = node;
    line->info.hEndPin = in;
    node->info.hOut = line;
    in->info.hIn = line;
    AppendRecord(l.hLineFirst, l.hLineLast, line);

    text = new TextStruct;
    text->info.place = {5, 5, 49, 16};
    text->info.TextLen = 2;
    // The terminating NUL is stored as well: three bytes here, while TextLen counts two.
    text->hText = std::string("AB\0", 3);
    AppendRecord(l.hTextFirst, l.hTextLast, text);
  }
  // Also called between the cases of SymbolsAndMacrosExcludeEachOther, so SetUp() must be able to
  // build again on what this leaves.
  void TearDown() override {
    FREELAYOUT(DataMod().layout);
    INIT_DATAMOD();
  }
  // Links the macro into the live layout but does not touch the facts; a test that reads them has
  // to call RecomputeLayoutFacts() afterwards.
  MakroStruct* addMakro(uint16_t id, uint8_t saveState) {
    Layout& l = DataMod().layout;
    auto* m = new MakroStruct;
    m->info.ID = id;
    m->info.place = {300, 300, 378, 345};
    m->SaveState = saveState;
    SetFieldText(m->info.MakroName, "REGLER");
    AppendRecord(l.hMakroFirst, l.hMakroLast, m);
    return m;
  }
  MakroIOSymStruct* addSymbol(uint16_t id, uint8_t type) {
    Layout& l = DataMod().layout;
    auto* s = new MakroIOSymStruct;
    s->info.ID = id;
    s->info.SymbolType = type;
    AppendRecord(l.hMakroIOSymFirst, l.hMakroIOSymLast, s);
    return s;
  }
  // These point into DataMod().layout and own nothing, so they must not be used once FREELAYOUT
  // has run.
  PinStruct *in = nullptr, *node = nullptr;
  ModelStruct* model = nullptr;
  LineStruct* line = nullptr;
  TextStruct* text = nullptr;
};

}  // namespace

TEST_F(OpenDrawing, ObjectIdsByKind) {
  EXPECT_EQ(GETOBJECTID(KIND_MODEL, model), 1);
  EXPECT_EQ(GETOBJECTID(KIND_PIN, in), 2);
  EXPECT_EQ(GETOBJECTID(KIND_LINE, line), 4);
  EXPECT_EQ(GETOBJECTID(KIND_TEXT, text), 0);  // texts have no identifier
  EXPECT_EQ(GETOBJECTID(KIND_MODEL, nullptr), 0);
}

TEST_F(OpenDrawing, SearchByIdFindsLiveObjectsButNeverTexts) {
  // The row for 0 matters because the text reports identifier 0 and still must not be found. Where
  // found is 0, kind is not compared.
  struct Case {
    uint16_t id;
    int found;
    uint8_t kind;
  } cases[] = {{1, 1, KIND_MODEL}, {2, 1, KIND_PIN}, {3, 1, KIND_PIN}, {4, 1, KIND_LINE}, {0, 0, 0}, {99, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &cases[0]));
    uint8_t kind = 0;
    Rect16 r;
    EXPECT_EQ(SUCHENACHID(c.id, kind, r), c.found) << c.id;
    if (c.found) {
      EXPECT_EQ(kind, c.kind) << c.id;
    }
  }
  uint8_t kind;
  Rect16 r;
  ASSERT_EQ(SUCHENACHID(1, kind, r), 1);
  EXPECT_EQ(r, (Rect16{98, 93, 143, 138}));

  // The block stays linked in its list; its state alone must hide it from the search.
  model->UndoState = UNDO_REMOVED;
  EXPECT_EQ(SUCHENACHID(1, kind, r), 0);

  // UndoState is left untouched here, so SaveState by itself makes the macro unfindable.
  MakroStruct* m = addMakro(7, SAVE_REMOVED);
  EXPECT_EQ(SUCHENACHID(7, kind, r), 0);  // removed since the last save
  m->SaveState = SAVE_REGISTERED;
  EXPECT_EQ(SUCHENACHID(7, kind, r), 1);
  EXPECT_EQ(kind, KIND_MAKRO);
}

TEST_F(OpenDrawing, SearchTakesTheKindsInOrder) {
  // A line and a pin carrying the same identifier (a damaged drawing): the line is found first.
  node->info.ID = 4;
  uint8_t kind;
  Rect16 r;
  ASSERT_EQ(SUCHENACHID(4, kind, r), 1);
  EXPECT_EQ(kind, KIND_LINE);
}

TEST_F(OpenDrawing, SelectedObjectReportsTheMacroBeforeOthers) {
  uint8_t kind;
  void* ref;
  // Even without a selection the call must write ref, which is uninitialised up to here.
  EXPECT_EQ(GETSELECTEDOBJECT(kind, ref), 0);
  EXPECT_EQ(ref, nullptr);
  DataMod().selected.text = text;
  ASSERT_EQ(GETSELECTEDOBJECT(kind, ref), 1);
  EXPECT_EQ(kind, KIND_TEXT);
  MakroStruct* m = addMakro(7, SAVE_REGISTERED);
  // Text, macro and block are now selected together, so the answer depends on the order in which
  // the kinds are checked.
  DataMod().selected.makro = m;
  DataMod().selected.model = model;
  ASSERT_EQ(GETSELECTEDOBJECT(kind, ref), 1);
  EXPECT_EQ(kind, KIND_MAKRO);
  EXPECT_EQ(ref, m);
}

TEST_F(OpenDrawing, SelectedBlockInformation) {
  std::string desc, name, label;
  int ins, outs;
  EXPECT_EQ(GIBMODELLINFO(desc, name), 0);
  EXPECT_EQ(GIBANZAHLMODELLKNOTEN(ins, outs), 0);
  // A refused call still sets both counts to 0; neither variable has been initialised before.
  EXPECT_EQ(ins + outs, 0);
  DataMod().selected.model = model;
  EXPECT_EQ(GIBMODELLINFO(desc, name), 1);
  EXPECT_EQ(desc, "Verzoegerung");
  EXPECT_EQ(name, "PT1");
  EXPECT_EQ(GIBANZAHLMODELLKNOTEN(ins, outs), 1);
  EXPECT_EQ(ins, 1);
  EXPECT_EQ(outs, 0);
  EXPECT_EQ(GIBMODELLKNOTENTEXT(label, PIN_INPUT, 1), 1);
  EXPECT_EQ(label, "e");
  // The block's one pin is input number 1, so a wrong direction and a wrong number are both
  // refused.
  EXPECT_EQ(GIBMODELLKNOTENTEXT(label, PIN_OUTPUT, 1), 0);
  EXPECT_EQ(GIBMODELLKNOTENTEXT(label, PIN_INPUT, 2), 0);
}

TEST_F(OpenDrawing, FixedFieldsWithoutNulStopAtTheirWidth) {
  // Overwrites the whole field including its end, so that no NUL is left to stop the reader.
  for (char& c : model->info.ModelName) c = 'X';
  DataMod().selected.model = model;
  std::string desc, name;
  GIBMODELLINFO(desc, name);
  EXPECT_EQ(name, std::string(9, 'X'));
  // The inner NUL ends the text, although four bytes are stored.
  text->hText = std::string("A\0B\0", 4);
  EXPECT_EQ(text->text(), "A");
}

TEST_F(OpenDrawing, FactsAndCounterFromTheLiveRecords) {
  RecomputeLayoutFacts();
  // The highest of the identifiers 1, 2, 3 and 4.
  EXPECT_EQ(DataMod().idCounter, 4);
  EXPECT_FALSE(DataMod().facts.containsMakros);
  addMakro(57, SAVE_REMOVED);
  RecomputeLayoutFacts();
  EXPECT_EQ(DataMod().idCounter, 4);  // removed-since-save macros do not count
  EXPECT_FALSE(DataMod().facts.containsMakros);
  addMakro(9, SAVE_REGISTERED);
  RecomputeLayoutFacts();
  EXPECT_EQ(DataMod().idCounter, 9);
  EXPECT_TRUE(DataMod().facts.containsMakros);
  // The counter is stepped first and then returned: 9 gives 10, then 11.
  EXPECT_EQ(GetNewId(), 10);
  EXPECT_EQ(GetNewId(), 11);
}

TEST_F(OpenDrawing, SymbolsAndMacrosExcludeEachOther) {
  struct Case {
    // Symbols rule out a macro, a macro rules out symbols, and nine symbols of one direction close
    // that direction. With 9 inputs and 5 outputs just another output is allowed.
    int makros, inputs, outputs;
    int mayMakro, mayIn, mayOut;
  } cases[] = {
      {0, 0, 0, 1, 1, 1}, {1, 0, 0, 1, 0, 0}, {0, 1, 0, 0, 1, 1},
      {0, 9, 5, 0, 0, 1}, {0, 3, 9, 0, 1, 0}, {0, 9, 9, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &cases[0]));
    // Rebuilds the fixture in place, so that the macros and symbols of the previous case do not
    // count in this one.
    TearDown();
    SetUp();
    uint16_t id = 100;
    for (int i = 0; i < c.makros; ++i) addMakro(id++, SAVE_REGISTERED);
    for (int i = 0; i < c.inputs; ++i) addSymbol(id++, SYM_INPUT);
    for (int i = 0; i < c.outputs; ++i) addSymbol(id++, SYM_OUTPUT);
    RecomputeLayoutFacts();
    int m, in_, out;
    SYMBOLMAKROVORHANDEN(m, in_, out);
    EXPECT_EQ(m, c.mayMakro) << c.makros << "/" << c.inputs << "/" << c.outputs;
    EXPECT_EQ(in_, c.mayIn) << c.makros << "/" << c.inputs << "/" << c.outputs;
    EXPECT_EQ(out, c.mayOut) << c.makros << "/" << c.inputs << "/" << c.outputs;
  }
}

TEST_F(OpenDrawing, FreeLayoutEmptiesTheAnchor) {
  Layout l;
  // Copies the anchors, not the records, so l is stale after FREELAYOUT below.
  GETONLYLAYOUTDAT(l);
  EXPECT_EQ(l.hModelFirst, model);
  FREELAYOUT(DataMod().layout);
  const Layout& a = DataMod().layout;
  EXPECT_EQ(a.hPinFirst, nullptr);
  EXPECT_EQ(a.hPinLast, nullptr);
  EXPECT_EQ(a.hModelFirst, nullptr);
  EXPECT_EQ(a.hLineLast, nullptr);
  EXPECT_EQ(a.hTextFirst, nullptr);
}

TEST_F(OpenDrawing, GetLayoutEndsTheEditOperationFirst) {
  // Static, so that the lambda can reach it without a capture; the separate assignment resets it
  // if the test runs again in the same process.
  static int ended;
  ended = 0;
  DataModHooks hooks;
  hooks.endEditOperation = [] { ++ended; };
  SetDataModHooks(hooks);
  Layout l;
  GETONLYLAYOUTDAT(l);
  EXPECT_EQ(ended, 0);
  GETLAYOUT(l);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(l.hPinFirst, in);
  // The hooks outlive this test, so the default set is put back.
  SetDataModHooks(DataModHooks{});
}

TEST_F(OpenDrawing, SetLayoutReplacesTheListsWithoutTouchingTheCounter) {
  RecomputeLayoutFacts();
  // Keeps the anchors while another layout is installed. Without putting them back at the end,
  // TearDown() could not reach the records.
  Layout old = DataMod().layout;
  Layout fresh;
  SETLAYOUT(fresh);
  EXPECT_EQ(DataMod().layout.hModelFirst, nullptr);
  EXPECT_EQ(DataMod().idCounter, 4);
  SETLAYOUT(old);
}

TEST(AppendPin, AppendsZeroFilledPinsInOrder) {
  Layout l;
  PinStruct* a = APPENDPINSTRUCT(l.hPinFirst, l.hPinLast);
  PinStruct* b = APPENDPINSTRUCT(l.hPinFirst, l.hPinLast);
  EXPECT_EQ(l.hPinFirst, a);
  EXPECT_EQ(l.hPinLast, b);
  EXPECT_EQ(a->hNext, b);
  EXPECT_EQ(a->info.ID, 0);
  EXPECT_EQ(a->info.PinType, 0);
  EXPECT_EQ(a->info.hIn, nullptr);
  FREELAYOUT(l);
}

// Returns its argument, so that a record can be created, numbered and appended in one expression.
template <class T>
T* WithId3(T* rec) {
  rec->info.ID = 3;
  return rec;
}

TEST(IdentifierCounter, TakesTheLowestFreeIdentifierWhenExhausted) {
  INIT_DATAMOD();
  Layout& l = DataMod().layout;
  for (uint16_t id : {1, 2, 4}) APPENDPINSTRUCT(l.hPinFirst, l.hPinLast)->info.ID = id;
  // One step is left in the 16-bit range. The first call uses it up; the second has to search from
  // below and meets the gap between 2 and 4.
  DataMod().idCounter = 0xFFFE;
  EXPECT_EQ(GetNewId(), 0xFFFF);
  EXPECT_EQ(GetNewId(), 3);
  FREELAYOUT(l);

  // Identifier 3 held by a record of each other kind: the next free one is 5.
  struct Case {
    const char* kind;
    void (*add)(Layout&);
  } cases[] = {
      {"block", [](Layout& d) { AppendRecord(d.hModelFirst, d.hModelLast, WithId3(new ModelStruct)); }},
      {"line", [](Layout& d) { AppendRecord(d.hLineFirst, d.hLineLast, WithId3(new LineStruct)); }},
      {"macro", [](Layout& d) { AppendRecord(d.hMakroFirst, d.hMakroLast, WithId3(new MakroStruct)); }},
      {"symbol", [](Layout& d) { AppendRecord(d.hMakroIOSymFirst, d.hMakroIOSymLast, WithId3(new MakroIOSymStruct)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The same gap at 3, closed this time by the record under test. A search that overlooked its
    // list would answer 3.
    for (uint16_t id : {1, 2, 4}) APPENDPINSTRUCT(l.hPinFirst, l.hPinLast)->info.ID = id;
    c.add(l);
    DataMod().idCounter = 0xFFFF;
    EXPECT_EQ(GetNewId(), 5);
    FREELAYOUT(l);
  }

  // Every identifier in use: creation must fail.
  for (uint32_t id = 1; id <= 0xFFFF; ++id) APPENDPINSTRUCT(l.hPinFirst, l.hPinLast)->info.ID = static_cast<uint16_t>(id);
  // The loop above counts in 32 bits, because a 16-bit counter would wrap from 0xFFFF to 0 and
  // never end.
  DataMod().idCounter = 0xFFFF;
  // 0 reports failure and therefore cannot serve as an identifier.
  EXPECT_EQ(GetNewId(), 0);
  FREELAYOUT(l);
  INIT_DATAMOD();
}
