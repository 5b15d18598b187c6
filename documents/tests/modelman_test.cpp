// Preparing, handing over and duplicating block insertions; dialog 300 driven without a window.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstdio>
#include <string>
#include <vector>

#include "documents/modelman.h"
#include "editor/bmpman.h"
#include "editor/datamod.h"
#include "editor/modelbmps.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "platform/progdir.h"
#include "platform/testsupport/gui_app.h"
#include "platform/testsupport/scripted_responder.h"
#include "platform/testsupport/temp_dir.h"

using platform::ModalDialog;

namespace {

// Drives block insertion from the test side: a template or the selected block is prepared, held as
// the one pending insertion, then taken with GETINSERTMODEL and released by the test with
// FreePreparedModel. Dialog 300 reaches the same hand-over through its lists, mirror boxes and
// insert command. The hooks installed in SetUp write posted commands and menu flags into the
// globals below, so a test reads there what would have gone to a window. Managers are started
// before and shut down after each test, and libraries are files written into a temporary program
// directory.
struct Posted {
  platform::WindowHandle window;
  int command;
};
std::vector<Posted> g_posted;
std::vector<int> g_menuFlags;
// Made-up handles with no window behind them. They differ so that a test can tell who posts:
// DUPLICATEMODEL posts to ModelMan().hWndMain, which SetUp sets to kMainWindow, while the dialog
// posts to the owner passed to SHOWMODELINSERTBOX, here kOwner.
platform::WindowHandle const kMainWindow = reinterpret_cast<platform::WindowHandle>(0x1000);
platform::WindowHandle const kOwner = reinterpret_cast<platform::WindowHandle>(0x2000);

void RecordPost(platform::WindowHandle w, int command) { g_posted.push_back({w, command}); }
void RecordMenu(int flag) { g_menuFlags.push_back(flag); }

PinTemplate Pin(uint8_t dir, uint8_t number, uint8_t side, uint8_t position, const char* label) {
  PinTemplate p;
  p.direction = dir;
  p.number = number;
  p.side = side;
  p.position = position;
  SetFieldText(p.label, label);
  return p;
}

// A block with a pin on every side: input 1 left 2, output 1 right 2, input 2 top 1, output 2
// bottom 3.
BlockTemplate FourSides() {
  BlockTemplate t;
  SetFieldText(t.name, "ADD");
  SetFieldText(t.description, "Addierer");
  t.pins[0] = Pin(PINDIR_INPUT, 1, SIDE_LEFT, 2, "u1");
  t.pins[1] = Pin(PINDIR_OUTPUT, 1, SIDE_RIGHT, 2, "y");
  t.pins[2] = Pin(PINDIR_INPUT, 2, SIDE_TOP, 1, "u2");
  t.pins[3] = Pin(PINDIR_OUTPUT, 2, SIDE_BOTTOM, 3, "z");
  // Has to agree with the entries filled above. The order of the four entries matters too, because
  // the tests check the pin chain and hModelPins by the same index: input left, output right,
  // input top, output bottom.
  t.pinCount = 4;
  return t;
}

// The casts are needed because braces refuse to narrow an int to int16_t; the numbers given must
// therefore fit into 16 bits.
Rect16 R(int l, int t, int r, int b) { return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)}; }

// Gives each test fresh managers, empty recordings and its own program directory. A block still
// pending, or a layout set by a test, is released in TearDown, so a test frees just what it took
// with GETINSERTMODEL.
class ModelManTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::EnsureGuiApplicationForTests();
    INIT_BMPMAN();
    INIT_DATAMOD();
    g_posted.clear();
    g_menuFlags.clear();
    ModelManHooks hooks;
    hooks.postCommand = RecordPost;
    hooks.setMenuModelleEin = RecordMenu;
    SetModelManHooks(hooks);
    // Set before INIT_MODELMAN, as are the hooks above. The duplicate test relies on both still
    // being in place afterwards, when it expects its command at kMainWindow.
    ModelMan().hWndMain = kMainWindow;
    dir_ = tmp.dir();
    platform::SetProgramDirectory(dir_);
    INIT_MODELMAN();
  }
  void TearDown() override {
    // Goes first so that a pending block nobody took is released while the bitmap manager still
    // runs; the duplicate test ends with such a block.
    EXIT_MODELMAN();
    Layout l;
    GETONLYLAYOUTDAT(l);
    // The pictures go before the records, since the block chain is needed to reach them. The
    // layout is then set again, so that the data module gets back what FREELAYOUT left and not the
    // chains from before.
    FREEMODELBMPS(l.hModelFirst);
    FREELAYOUT(l);
    SETLAYOUT(l);
    EXIT_BMPMAN();
    platform::SetProgramDirectory("");
  }
  // ASSERT_TRUE leaves just this helper when writing fails; the test is marked as failed but runs
  // on. Names are appended to dir_ without a separator, so dir_ has to end with one.
  void Write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(platform::WriteFileAtomically(dir_ + name, text));
  }
  platform::TempDir tmp{"modelman"};
  std::string dir_;
};

// A pin of block `owner` as a drawing holds it: inputs name their block in hOut, outputs in hIn.
PinStruct* NewBlockPin(uint16_t id, Rect16 place, uint8_t type, uint8_t side, ModelStruct* owner) {
  // Value-initialised, so hNext and the link not set below stay null. The caller chains the pin
  // into a layout, which TearDown frees.
  auto* p = new PinStruct{};
  p->info.ID = id;
  p->info.place = place;
  p->info.PinType = type;
  p->info.PinSide = side;
  p->info.PinToObject = KIND_MODEL;
  (type == PIN_INPUT ? p->info.hOut : p->info.hIn) = owner;
  return p;
}

std::vector<Rect16> PinPlaces(const PinStruct* first) {
  std::vector<Rect16> out;
  for (const PinStruct* p = first; p; p = p->hNext) out.push_back(p->info.place);
  return out;
}

}  // namespace

// Checks the geometry with numbers. The block's corner is (17, 17), and a pin at position n starts
// 11 * n - 4 along its side, so left 2 lies at y = 17 + 22 - 4 = 35 and bottom 3 at x = 17 + 33 -
// 4 = 46. Pins reach 15 beyond the block: the left one starts at x = 2, and the right one ends at
// 62 + 15 = 77.
TEST_F(ModelManTest, PreparedBlockLiesAtTheNominalOriginWithItsPins) {
  ASSERT_EQ(PrepareBlockInsert(FourSides(), 0), 0);
  ModelStruct* m;
  PinStruct *first, *last;
  // Hands the block and its pin chain over to the test, which from here on has to free them; the
  // call at the end does so.
  GETINSERTMODEL(m, first, last);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->info.ID, 0);
  EXPECT_EQ(m->info.place, R(17, 17, 62, 62));  // 41 x 37 picture plus 4 x 8
  EXPECT_EQ(FieldText(m->info.ModelName), "ADD");
  EXPECT_EQ(FieldText(m->info.ModelText), "Addierer");
  EXPECT_EQ(m->info.PinCount, 4);
  ASSERT_NE(m->hBmp, nullptr);
  EXPECT_EQ(m->hBmp->name(), "ADD");
  EXPECT_EQ(m->UndoState, UNDO_COMMITTED);
  EXPECT_EQ(m->hNext, nullptr);
  // In template order: left, right, top, bottom. Side pins measure 17 x 9, those at top and bottom
  // 9 x 19.
  std::vector<Rect16> want = {R(2, 35, 19, 44), R(60, 35, 77, 44), R(24, 2, 33, 21), R(46, 58, 55, 77)};
  EXPECT_EQ(PinPlaces(first), want);
  ASSERT_EQ(m->hModelPins.size(), 4u);
  const uint8_t types[] = {PIN_INPUT, PIN_OUTPUT, PIN_INPUT, PIN_OUTPUT};
  const char* labels[] = {"u1", "y", "u2", "z"};
  const PinStruct* p = first;
  for (size_t i = 0; i < 4; ++i, p = p->hNext) {
    const PinInfo& info = m->hModelPins[i];
    EXPECT_EQ(info.hPin, p) << i;
    EXPECT_EQ(FieldText(info.PinText), labels[i]) << i;
    // Inputs and outputs are numbered separately, so the expected numbers run 1, 1, 2, 2 in
    // template order.
    EXPECT_EQ(info.PinNr, i < 2 ? 1 : 2) << i;
    EXPECT_EQ(p->info.PinType, types[i]) << i;
    EXPECT_EQ(p->info.PinToObject, KIND_MODEL) << i;
    EXPECT_EQ(p->info.ID, 0) << i;
    // An input names its block in hOut, an output in hIn.
    EXPECT_EQ(p->info.hIn, types[i] == PIN_OUTPUT ? static_cast<void*>(m) : nullptr) << i;
    EXPECT_EQ(p->info.hOut, types[i] == PIN_INPUT ? static_cast<void*>(m) : nullptr) << i;
  }
  // The chain's end and the last table entry must be the same pin, which ties the returned last
  // pointer to the loop above.
  EXPECT_EQ(last, m->hModelPins[3].hPin);
  FreePreparedModel(m, first);
}

TEST_F(ModelManTest, MirroringSwapsSides) {
  // The four sides stand in the pin order of FourSides. Horizontal mirroring exchanges left and
  // right and leaves top and bottom alone, vertical mirroring does the reverse, and both bits
  // together exchange both pairs.
  struct Case {
    uint8_t mirror;
    uint8_t sides[4];
  } cases[] = {
      {0, {SIDE_LEFT, SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM}},
      {MIRROR_HORIZONTAL, {SIDE_RIGHT, SIDE_LEFT, SIDE_TOP, SIDE_BOTTOM}},
      {MIRROR_VERTICAL, {SIDE_LEFT, SIDE_RIGHT, SIDE_BOTTOM, SIDE_TOP}},
      {MIRROR_HORIZONTAL | MIRROR_VERTICAL, {SIDE_RIGHT, SIDE_LEFT, SIDE_BOTTOM, SIDE_TOP}},
  };
  // One template serves all cases, so a preparation that mirrored it in place would spoil the
  // following case and the check after the loop.
  BlockTemplate t = FourSides();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &cases[0]));
    ASSERT_EQ(PrepareBlockInsert(t, c.mirror), 0);
    ModelStruct* m;
    PinStruct *first, *last;
    GETINSERTMODEL(m, first, last);
    int i = 0;
    for (const PinStruct* p = first; p; p = p->hNext, ++i) EXPECT_EQ(p->info.PinSide, c.sides[i]) << int(c.mirror) << i;
    // Mirrored to the right at position 2, the left input lies where the output did.
    if (c.mirror & MIRROR_HORIZONTAL) {
      EXPECT_EQ(first->info.place, R(60, 35, 77, 44));
    }
    FreePreparedModel(m, first);
  }
  EXPECT_EQ(t.pins[0].side, SIDE_LEFT);  // the library's template is not touched
}

TEST_F(ModelManTest, PendingInsertionIsHandedOverOnceAndReplacedOnesAreFreed) {
  // Taken as a starting count, because other pictures may already be alive. Two preparations in a
  // row must raise it by one, since the second releases the first block's picture along with the
  // block.
  int pictures = platform::LivePictureCount();
  ASSERT_EQ(PrepareBlockInsert(FourSides(), 0), 0);
  ASSERT_EQ(PrepareBlockInsert(FourSides(), MIRROR_VERTICAL), 0);  // replaces the first
  EXPECT_EQ(platform::LivePictureCount(), pictures + 1);
  ModelStruct* m;
  PinStruct *first, *last;
  GETINSERTMODEL(m, first, last);
  ASSERT_NE(m, nullptr);
  // Entry 2 is the input from the top. Finding it at the bottom proves that the second, vertically
  // mirrored preparation is the one handed over.
  EXPECT_EQ(m->hModelPins[2].hPin->info.PinSide, SIDE_BOTTOM);
  ModelStruct* again;
  PinStruct *f2, *l2;
  GETINSERTMODEL(again, f2, l2);
  EXPECT_EQ(again, nullptr);
  EXPECT_EQ(f2, nullptr);
  EXPECT_EQ(l2, nullptr);
  FreePreparedModel(m, first);
  // One left untaken is freed at shutdown.
  ASSERT_EQ(PrepareBlockInsert(FourSides(), 0), 0);
  // Called here so that its effect can be checked; TearDown calls it once more, so a repeated
  // shutdown has to be harmless.
  EXIT_MODELMAN();
  EXPECT_EQ(ModelMan().pendingModel, nullptr);
  EXPECT_EQ(platform::LivePictureCount(), pictures);
}

TEST_F(ModelManTest, DuplicatingTheSelectedBlockPreparesItsCopyAndPostsOnce) {
  EXPECT_EQ(DUPLICATEMODEL(), -1);  // nothing selected
  // A block at (100, 200) whose input sits left at position 3 and whose output sits at the
  // bottom at position 1, built as a drawing file would hold it.
  auto* m = new ModelStruct{};
  m->info.ID = 4;
  // The places follow the same pin geometry as a prepared block: left position 3 starts at y = 200
  // + 33 - 4 = 229 and x = 100 - 15 = 85, bottom position 1 at x = 100 + 11 - 4 = 107 and y = 245
  // - 4 = 241.
  m->info.place = R(100, 200, 145, 245);
  SetFieldText(m->info.ModelName, "PT1");
  SetFieldText(m->info.ModelText, "Verzoegerung");
  m->info.PinCount = 2;
  PinStruct* in = NewBlockPin(5, R(85, 229, 102, 238), PIN_INPUT, SIDE_LEFT, m);
  PinStruct* out = NewBlockPin(6, R(107, 241, 116, 260), PIN_OUTPUT, SIDE_BOTTOM, m);
  in->hNext = out;
  m->hModelPins.resize(2);
  m->hModelPins[0].PinNr = 1;
  SetFieldText(m->hModelPins[0].PinText, "u");
  m->hModelPins[0].hPin = in;
  m->hModelPins[1].PinNr = 1;
  SetFieldText(m->hModelPins[1].PinText, "y");
  m->hModelPins[1].hPin = out;
  Layout l;
  // The layout takes over the block and both pins; TearDown fetches it back and frees them, so the
  // test must not delete them itself.
  l.hModelFirst = l.hModelLast = m;
  l.hPinFirst = in;
  l.hPinLast = out;
  SETLAYOUT(l);
  DataMod().selected.model = m;

  ASSERT_EQ(DUPLICATEMODEL(), 0);
  // The pending block is replaced, but the command posted for the first one is still waiting and
  // will fetch the newer block, so no second command is posted.
  ASSERT_EQ(DUPLICATEMODEL(), 0);  // a second press before the first was taken: one command
  ASSERT_EQ(g_posted.size(), 1u);
  EXPECT_EQ(g_posted[0].window, kMainWindow);
  EXPECT_EQ(g_posted[0].command, CMD_INSERT_PREPARED_BLOCK);
  ModelStruct* copy;
  PinStruct *first, *last;
  GETINSERTMODEL(copy, first, last);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, m);
  EXPECT_EQ(FieldText(copy->info.ModelName), "PT1");
  EXPECT_EQ(FieldText(copy->info.ModelText), "Verzoegerung");
  EXPECT_EQ(copy->info.place, R(17, 17, 62, 62));
  // The original's places moved by (-83, -183), from (100, 200) to (17, 17): the input goes from
  // (85, 229) to (2, 46) and the output from (107, 241) to (24, 58).
  std::vector<Rect16> want = {R(2, 46, 19, 55), R(24, 58, 33, 77)};
  EXPECT_EQ(PinPlaces(first), want);
  EXPECT_EQ(FieldText(copy->hModelPins[1].PinText), "y");
  EXPECT_EQ(first->hNext->info.PinType, PIN_OUTPUT);
  FreePreparedModel(copy, first);
  ASSERT_EQ(DUPLICATEMODEL(), 0);  // taken: the next duplicate posts again
  EXPECT_EQ(g_posted.size(), 2u);

  // A selected macro goes to macro management, which is not there: nothing happens.
  DataMod().selected.model = nullptr;
  MakroStruct mk;
  DataMod().selected.makro = &mk;
  EXPECT_EQ(DUPLICATEMODEL(), -1);
  // mk lives on the stack, so the selection has to let go of it before the test returns and
  // TearDown runs.
  DataMod().selected.makro = nullptr;
}

// --- dialog 300 ---------------------------------------------------------------------------

namespace {
// A pin line holds direction, number, side letter with position, and an optional label. The first
// library ends its lines with CR LF and writes bitmap names with an extension, the second uses LF
// and a bare name, so both spellings get loaded.
const char kLibA[] =
    "MODELCOUNTER 2\r\n"
    "BITMAP impuls.bmp \"Impuls\"\r\nOUT 1 R2 \"y\"\r\n"
    "BITMAP add.bmp \"Addierer\"\r\nIN 1 L1\r\nIN 2 T1\r\nOUT 1 R2\r\n";
const char kLibB[] = "MODELCOUNTER 1\nBITMAP not \"Negation\"\nIN 1 L2\nOUT 1 R2\n";

// Valid only while the dialog is open, because the pointer is null before opening and after
// closing. A reference kept from here dies with the dialog, which is why the reopened one is
// fetched anew.
ModalDialog& Dlg() { return *ModelMan().dialog; }

// Returns -1 both for a list without items to give and for an entry that is absent. The comparison
// respects case, so file names must be spelled as on disk.
int IndexOf(const ModalDialog& d, int id, const std::string& entry) {
  const std::vector<std::string>* items = d.listItemsIfAny(id);
  if (!items) return -1;
  for (size_t i = 0; i < items->size(); ++i)
    if ((*items)[i] == entry) return static_cast<int>(i);
  return -1;
}
}  // namespace

TEST_F(ModelManTest, DialogLoadsALibraryAndEnablesByItsRules) {
  Write("A.BIB", kLibA);
  Write("b.bib", kLibB);
  Write("NOTES.TXT", "MODELCOUNTER 1\n");
  SHOWMODELINSERTBOX(kOwner);
  ASSERT_NE(ModelMan().dialog, nullptr);
  EXPECT_NE(ModelMan().hDlgModelInsert, nullptr);
  EXPECT_EQ(g_menuFlags, std::vector<int>{0});
  ModalDialog& d = Dlg();
  // Both spellings of the extension are found and shown as they are on disk; NOTES.TXT stays out
  // although its content begins like a library.
  EXPECT_EQ(*d.listItemsIfAny(IDC_LIBLIST), (std::vector<std::string>{"A.BIB", "b.bib"}));
  EXPECT_FALSE(d.enabled(IDC_SHOWLIB));
  EXPECT_FALSE(d.enabled(IDC_INSERT));
  EXPECT_EQ(d.focus(), IDC_LIBLIST);
  EXPECT_EQ(d.itemText(IDC_LIBNAME), "");

  d.selectListItem(IDC_LIBLIST, IndexOf(d, IDC_LIBLIST, "A.BIB"));
  EXPECT_TRUE(d.enabled(IDC_SHOWLIB));
  d.command(IDC_SHOWLIB);
  EXPECT_EQ(d.itemText(IDC_LIBNAME), "A.BIB");
  // Blocks appear by their descriptions and in file order, so entry 1 is the adder. Loading also
  // selects entry 0 and moves the focus, which makes inserting possible at once.
  EXPECT_EQ(*d.listItemsIfAny(IDC_MODELLIST), (std::vector<std::string>{"Impuls", "Addierer"}));
  EXPECT_EQ(d.listSelection(IDC_MODELLIST), 0);
  EXPECT_EQ(d.focus(), IDC_MODELLIST);
  EXPECT_TRUE(d.enabled(IDC_INSERT));
  EXPECT_FALSE(d.enabled(IDC_SHOWLIB));
  int w, h;
  ASSERT_TRUE(d.itemPixelSize(IDC_MODELLIST, w, h));
  // 356 is four entries of 89 across; 188 is two entries of 93 down plus 2. The dialog is sized
  // from the list: its right and bottom edges lie 3 pixels beyond it.
  EXPECT_EQ(w, 356);
  EXPECT_EQ(h, 188);
  ASSERT_TRUE(d.listItemSize(IDC_MODELLIST, w, h));
  EXPECT_EQ(w, 89);
  EXPECT_EQ(h, 93);
  ASSERT_TRUE(d.pixelSize(w, h));
  const platform::DialogItem* list = d.description().item(IDC_MODELLIST);
  EXPECT_EQ(w, platform::DialogUnitsToPixelsX(list->x) + 359);
  EXPECT_EQ(h, platform::DialogUnitsToPixelsY(list->y) + 188 + 3);

  // The library that is shown cannot be shown again; another one can (names in any case).
  d.selectListItem(IDC_LIBLIST, IndexOf(d, IDC_LIBLIST, "A.BIB"));
  EXPECT_FALSE(d.enabled(IDC_SHOWLIB));
  d.command(IDC_LIBLIST);  // a double-click does nothing then
  EXPECT_EQ(d.itemText(IDC_LIBNAME), "A.BIB");
  d.selectListItem(IDC_LIBLIST, IndexOf(d, IDC_LIBLIST, "b.bib"));
  EXPECT_TRUE(d.enabled(IDC_SHOWLIB));
  d.command(IDC_LIBLIST);  // a double-click on a file shows it
  // The list shows b.bib as on disk, but the name is kept in upper case; the test for the library
  // already shown therefore has to ignore case.
  EXPECT_EQ(d.itemText(IDC_LIBNAME), "B.BIB");
  EXPECT_EQ(*d.listItemsIfAny(IDC_MODELLIST), std::vector<std::string>{"Negation"});

  // Closing keeps the library; opening again shows it at once.
  d.command(platform::BUTTON_CANCEL);
  EXPECT_EQ(ModelMan().dialog, nullptr);
  EXPECT_EQ(ModelMan().hDlgModelInsert, nullptr);
  EXPECT_EQ(g_menuFlags, (std::vector<int>{0, 1}));
  EXPECT_EQ(ModelMan().libraryName, "B.BIB");
  SHOWMODELINSERTBOX(kOwner);
  EXPECT_EQ(Dlg().itemText(IDC_LIBNAME), "B.BIB");
  EXPECT_EQ(Dlg().listSelection(IDC_MODELLIST), 0);
  EXPECT_EQ(Dlg().focus(), IDC_MODELLIST);
  EXPECT_TRUE(Dlg().enabled(IDC_INSERT));
  ModalDialog* open = ModelMan().dialog.get();
  SHOWMODELINSERTBOX(kOwner);  // already open: nothing happens
  EXPECT_EQ(ModelMan().dialog.get(), open);
  // One 0 for each opening and one 1 for the closing. The call on the open dialog adds nothing,
  // just as it leaves the dialog object the same.
  EXPECT_EQ(g_menuFlags, (std::vector<int>{0, 1, 0}));
}

TEST_F(ModelManTest, DialogInsertsWithTheMirrorBitsThenClearsThem) {
  Write("A.BIB", kLibA);
  SHOWMODELINSERTBOX(kOwner);
  ModalDialog& d = Dlg();
  d.selectListItem(IDC_LIBLIST, 0);
  d.command(IDC_SHOWLIB);
  d.selectListItem(IDC_MODELLIST, 1);
  d.command(IDC_MIRROR_H);
  d.command(IDC_MIRROR_V);
  EXPECT_TRUE(d.checked(IDC_MIRROR_H));
  EXPECT_TRUE(d.checked(IDC_MIRROR_V));
  d.command(IDC_MIRROR_V);  // toggles back
  EXPECT_FALSE(d.checked(IDC_MIRROR_V));
  d.command(IDC_MIRROR_V);
  // Mirroring is held as bits outside the check boxes; after three clicks on the vertical box, its
  // bit is set again beside the horizontal one.
  EXPECT_EQ(ModelMan().mirror, MIRROR_HORIZONTAL | MIRROR_VERTICAL);

  d.command(IDC_INSERT);
  ASSERT_EQ(g_posted.size(), 1u);
  EXPECT_EQ(g_posted[0].window, kOwner);
  EXPECT_EQ(g_posted[0].command, CMD_INSERT_PREPARED_BLOCK);
  EXPECT_FALSE(d.checked(IDC_MIRROR_H));
  EXPECT_FALSE(d.checked(IDC_MIRROR_V));
  EXPECT_EQ(ModelMan().mirror, 0);
  EXPECT_FALSE(d.ended());  // the dialog stays open
  ModelStruct* m;
  PinStruct *first, *last;
  GETINSERTMODEL(m, first, last);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(FieldText(m->info.ModelName), "ADD");
  // With both bits set, the adder's pins L1, T1 and R2 come out right, bottom and left, in the
  // order of the library's lines.
  EXPECT_EQ(first->info.PinSide, SIDE_RIGHT);
  EXPECT_EQ(first->hNext->info.PinSide, SIDE_BOTTOM);
  EXPECT_EQ(last->info.PinSide, SIDE_LEFT);
  FreePreparedModel(m, first);

  // The next insertion is unmirrored.
  d.command(IDC_MODELLIST);  // a double-click on a block
  // A second command is posted because the first block was taken in between. The left side of the
  // first pin also shows that entry 1 is still selected: Impuls has a single pin, on the right.
  ASSERT_EQ(g_posted.size(), 2u);
  GETINSERTMODEL(m, first, last);
  EXPECT_EQ(first->info.PinSide, SIDE_LEFT);
  FreePreparedModel(m, first);
}

TEST_F(ModelManTest, EnterActsOnTheFocusAndNeverInsertsTwice) {
  Write("A.BIB", kLibA);
  SHOWMODELINSERTBOX(kOwner);
  ModalDialog& d = Dlg();
  d.selectListItem(IDC_LIBLIST, 0);
  d.setFocus(IDC_LIBLIST);
  d.enter();  // list of files: show
  EXPECT_EQ(d.itemText(IDC_LIBNAME), "A.BIB");
  d.setFocus(IDC_MIRROR_H);
  d.enter();
  EXPECT_TRUE(d.checked(IDC_MIRROR_H));
  d.setFocus(IDC_MIRROR_V);
  d.enter();
  EXPECT_TRUE(d.checked(IDC_MIRROR_V));
  d.setFocus(IDC_LIBLIST);
  d.enter();  // the shown library: nothing
  EXPECT_TRUE(g_posted.empty());
  d.setFocus(IDC_MODELLIST);
  // Three insertions follow without a hand-over. The first uses both mirror bits and clears them,
  // so the next two are unmirrored. Entry 0 is Impuls with its output at R2: the first would give
  // SIDE_LEFT, and the SIDE_RIGHT found below belongs to a later one.
  d.enter();
  d.enter();  // a second Enter before the main window took the block replaces it
  d.command(IDC_INSERT);
  EXPECT_EQ(g_posted.size(), 1u);
  EXPECT_FALSE(d.ended());
  ModelStruct* m;
  PinStruct *first, *last;
  GETINSERTMODEL(m, first, last);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(first->info.PinSide, SIDE_RIGHT);  // the mirrored Enter insertion was replaced
  FreePreparedModel(m, first);
  // A focused push button takes Enter itself.
  d.setFocus(platform::BUTTON_CANCEL);
  d.enter();
  EXPECT_EQ(ModelMan().dialog, nullptr);
}

TEST_F(ModelManTest, FailedLoadsShowTheMessageWithTheFullPath) {
  platform::ScriptedResponder responder;
  // A good library is loaded first so that the first failure has something to clear. GONE.BIB must
  // exist when the dialog fills its list and is removed afterwards, so that its entry can still be
  // chosen but no longer read.
  Write("A.BIB", kLibA);
  Write("BAD.BIB", "BITMAP x\nOUT 1 R2\n");
  Write("GONE.BIB", kLibA);
  SHOWMODELINSERTBOX(kOwner);
  ModalDialog& d = Dlg();
  d.selectListItem(IDC_LIBLIST, IndexOf(d, IDC_LIBLIST, "A.BIB"));
  d.command(IDC_SHOWLIB);
  ASSERT_TRUE(d.enabled(IDC_INSERT));
  struct Case {
    const char* file;
    int kind;
  } cases[] = {{"BAD.BIB", 202}, {"GONE.BIB", 201}};
  std::remove((dir_ + "GONE.BIB").c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    responder.boxes.clear();
    d.selectListItem(IDC_LIBLIST, IndexOf(d, IDC_LIBLIST, c.file));
    d.command(IDC_SHOWLIB);
    ASSERT_EQ(responder.boxes.size(), 1u) << c.file;
    EXPECT_EQ(responder.boxes[0].caption, "ZEDRIX  - " + std::to_string(c.kind));
    EXPECT_NE(responder.boxes[0].text.find(dir_ + c.file), std::string::npos) << responder.boxes[0].text;
    EXPECT_EQ(responder.boxes[0].style, platform::BOX_OK | platform::BOX_ICONINFORMATION);
    // What was shown before is gone; nothing can be inserted.
    EXPECT_EQ(d.itemText(IDC_LIBNAME), "");
    EXPECT_TRUE(d.listItemsIfAny(IDC_MODELLIST)->empty());
    EXPECT_FALSE(d.enabled(IDC_INSERT));
    EXPECT_EQ(ModelMan().library.count, 0);
    // Sent directly although the button is disabled, to show that no block gets posted by this way
    // either.
    d.command(IDC_INSERT);
    EXPECT_TRUE(g_posted.empty());
  }
}

TEST_F(ModelManTest, WithoutLibraryFilesNothingCanBeInserted) {
  SHOWMODELINSERTBOX(kOwner);
  EXPECT_TRUE(Dlg().listItemsIfAny(IDC_LIBLIST)->empty());
  EXPECT_FALSE(Dlg().enabled(IDC_INSERT));
  // Neither command has a selection to work on; both must return without a post.
  Dlg().command(IDC_SHOWLIB);
  Dlg().command(IDC_INSERT);
  EXPECT_TRUE(g_posted.empty());
}

namespace {
// A null handle stands for a window that could not be created. The dialog must then be dropped
// again, message 249 shown and the menu left as it was.
platform::WindowHandle RefuseWindow(ModalDialog&, platform::WindowHandle) { return nullptr; }
std::vector<bool> g_enabled;
platform::WindowHandle const kDialogWindow = reinterpret_cast<platform::WindowHandle>(0x3000);
std::vector<platform::WindowHandle> g_closed;
// Takes the place of showing a window, so it initialises the dialog itself before returning the
// handle that ENABLEMODELINSERTBOX and CLOSEMODELINSERTBOX are expected to act on.
platform::WindowHandle FakeWindow(ModalDialog& d, platform::WindowHandle) {
  d.initialize();
  return kDialogWindow;
}
void RecordEnable(platform::WindowHandle, bool on) { g_enabled.push_back(on); }
void RecordClose(platform::WindowHandle w) { g_closed.push_back(w); }
}  // namespace

TEST_F(ModelManTest, DialogWindowHooks) {
  platform::ScriptedResponder responder;
  // Starts from the hooks already set, so that posts and menu flags are still recorded while the
  // window functions are exchanged. SetUp installs a new set for the next test.
  ModelManHooks hooks = ModelManHooksInUse();
  hooks.showDialog = RefuseWindow;
  SetModelManHooks(hooks);
  SHOWMODELINSERTBOX(kOwner);
  EXPECT_EQ(ModelMan().dialog, nullptr);
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_EQ(responder.boxes[0].caption, "ZEDRIX  - 249");
  EXPECT_TRUE(g_menuFlags.empty());

  hooks.showDialog = FakeWindow;
  hooks.enableDialog = RecordEnable;
  hooks.closeDialog = RecordClose;
  SetModelManHooks(hooks);
  SHOWMODELINSERTBOX(kOwner);
  EXPECT_EQ(ModelMan().hDlgModelInsert, kDialogWindow);
  ENABLEMODELINSERTBOX(false);
  ENABLEMODELINSERTBOX(true);
  EXPECT_EQ(g_enabled, (std::vector<bool>{false, true}));
  CLOSEMODELINSERTBOX();
  EXPECT_EQ(g_closed, std::vector<platform::WindowHandle>{kDialogWindow});
  ENABLEMODELINSERTBOX(false);  // closed: nothing to enable
  EXPECT_EQ(g_enabled.size(), 2u);
}

TEST_F(ModelManTest, BlockEntryShowsPictureDigitsAndLabel) {
  Write("A.BIB", kLibA);
  ASSERT_EQ(LoadBlockLibrary("A.BIB", nullptr), 0);
  // Paints one entry on a gray image of the entry size, 89 x 93. Gray is neither the frame's black
  // nor the white inside, so an untouched pixel can be told apart.
  auto draw = [](int index, bool selected) {
    QImage img(89, 93, QImage::Format_RGB32);
    img.fill(Qt::gray);
    platform::ListItemPaint r;
    r.target = &img;
    r.index = index;
    r.selected = selected;
    DrawBlockItem(r);
    return img;
  };
  // Counts black pixels from row top to the lower edge. Started at 79 it covers the label's rows;
  // the frame adds its share to both images, so the comparison needs a difference and not a total.
  auto blackIn = [](const QImage& img, int top) {
    int n = 0;
    for (int y = top; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == qRgb(0, 0, 0);
    return n;
  };
  QImage plain = draw(1, false);
  EXPECT_EQ(plain.pixel(0, 0), qRgb(0, 0, 0));    // the frame
  EXPECT_EQ(plain.pixel(5, 5), qRgb(255, 255, 255));  // white inside
  // The input on the left at position 1: its ring's centre dot lies on the entry's grid point.
  EXPECT_EQ(plain.pixel(22 - 15 + 4, 17 + 11 - 4 + 4), qRgb(0, 0, 0));
  // The block picture is copied where the entry shows it.
  const platform::Picture* pic = ModelMan().library.table[1].bitmap;
  ASSERT_NE(pic, nullptr);
  bool same = true;
  for (int y = 0; y < pic->height() && same; ++y)
    for (int x = 0; x < pic->width() && same; ++x)
      same = plain.pixel(24 + x, 21 + y) == pic->image().pixel(x, y);
  EXPECT_TRUE(same);
  QImage selected = draw(1, true);
  EXPECT_GT(blackIn(selected, 79), blackIn(plain, 79) + 20);  // the label on black
  // The library holds two blocks, so index 5 lies past its end. A painted entry would have a black
  // corner here.
  QImage other = draw(5, false);  // no such block: nothing drawn
  EXPECT_EQ(other.pixel(0, 0), QColor(Qt::gray).rgb());
}
