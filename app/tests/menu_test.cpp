/*
 * Checks which main menu items are enabled in a given situation, and how command numbers are
 * dispatched, reached by keys and laid out in the menu. The enabling rules draw on three sources:
 * the MenuInputs passed in, switches kept by the menu module, and facts computed from the records
 * of the layout. Since the last two are global, the fixture initialises both modules before a
 * test. Registered command operations and menu hooks are global too, and the tests that set them
 * clear them again.
 */
#include "app/menu.h"

#include <gtest/gtest.h>

#include "app/commands.h"
#include "editor/datamod.h"
#include "platform/gui/window.h"
#include "platform/testsupport/scripted_responder.h"
#include "resources/commands.h"
#include "resources/menu.h"

namespace {

// Every command starts enabled, so an item is greyed only where a rule clears it, and one that no
// rule touches counts as enabled. Separators carry command 0 and are left out.
MenuItemStates ApplyRules(const MenuInputs& in) {
  MenuItemStates items;
  for (const auto& p : resources::MainMenu())
    for (const auto& i : p.items)
      if (i.command) items[i.command] = true;
  EXPECT_EQ(MENUINITIALISIEREN(items, in), 1);
  return items;
}

class MenuRules : public ::testing::Test {
 protected:
  void SetUp() override {
    INIT_DATAMOD();
    INIT_MENUMOD();
  }
  void TearDown() override {
    // The layout is freed while its lists still reach the records; only then is the module
    // initialised again.
    FREELAYOUT(DataMod().layout);
    INIT_DATAMOD();
  }

 public:
  // Public because the lambdas in the case table call it through a plain MenuRules reference,
  // which protected access would not allow from the derived test class. The new record is left to
  // FREELAYOUT in TearDown, and the layout facts are recomputed after the append so that they take
  // it into account.
  void addMakro() {
    auto* m = new MakroStruct;
    m->info.ID = 1;
    AppendRecord(DataMod().layout.hMakroFirst, DataMod().layout.hMakroLast, m);
    RecomputeLayoutFacts();
  }
  void addSymbol() {
    auto* s = new MakroIOSymStruct;
    s->info.ID = 2;
    AppendRecord(DataMod().layout.hMakroIOSymFirst, DataMod().layout.hMakroIOSymLast, s);
    RecomputeLayoutFacts();
  }
};

}  // namespace

TEST_F(MenuRules, SituationsGiveTheirEnabledAndGreyedItems) {
  // The setup may change the inputs, the menu module or the layout. The two lists name only the
  // items that matter to the situation; other items are not checked.
  struct Case {
    const char* situation;
    std::function<void(MenuRules&, MenuInputs&)> setup;
    std::vector<int> enabled;
    std::vector<int> greyed;
  } cases[] = {
      {"new drawing", [](MenuRules&, MenuInputs&) {},
       {1000, 1001, 1002, 1003, 1005, 1006, 1008, 1009, 1104, 1105, 1301, 1303, 1501},
       {1101, 1302, 1201, 1202, 1204, 1601, 1602, 1603}},
      {"block insert dialog open", [](MenuRules&, MenuInputs&) { SETZEMENUMODELLEEIN(0); }, {1001}, {1005}},
      {"after a move", [](MenuRules&, MenuInputs&) { SETZEMENUWIDERRUFEN(1); }, {1101}, {}},
      {"selection with a parameter set", [](MenuRules&, MenuInputs& in) {
         in.parSetSelected = in.objectSelected = in.parSetExists = in.parSetDeletable = true;
       }, {1201, 1202, 1204}, {}},
      {"temporary parameter change pending", [](MenuRules&, MenuInputs& in) {
         // Same inputs as the case before plus the pending change: 1201 stays enabled while 1202
         // and 1204 turn grey.
         in.parSetSelected = in.objectSelected = in.parSetExists = in.parSetDeletable = in.tempParChange = true;
       }, {1201}, {1202, 1204}},
      {"translated layout", [](MenuRules&, MenuInputs& in) { in.simCode = true; }, {1601, 1603}, {1602, 1604}},
      {"translated layout with selection and module", [](MenuRules&, MenuInputs& in) {
         // 1602 was greyed for the translated layout alone; with the module and a selection added
         // it becomes available.
         in.simCode = in.dllSimCode = in.objectSelected = true;
       }, {1601, 1602, 1603}, {}},
      {"translated macro", [](MenuRules&, MenuInputs& in) {
         in.simCode = true;
         in.isLayout = false;
       }, {1501}, {1601, 1602, 1603}},
      {"macro drawing with a built module and a selection", [](MenuRules&, MenuInputs& in) {
         // The same three flags as for the layout above, but with isLayout false they no longer
         // enable 1601, 1602 or 1603.
         in.simCode = in.dllSimCode = in.objectSelected = true;
         in.isLayout = false;
       }, {1501}, {1601, 1602, 1603, 1604}},
      {"overview", [](MenuRules&, MenuInputs& in) { in.overviewOn = true; }, {1001}, {1006, 1104, 1105}},
      {"macro view open", [](MenuRules&, MenuInputs& in) {
         // The view is described by the input flag and two module switches together, so all three
         // are set.
         in.makroViewOpen = true;
         SETZEDATEIMENU(0);
         SETZEMENUMAKROZU(1);
       }, {1302}, {1000, 1001, 1002, 1003, 1005, 1501, 1006, 1104, 1105}},
      {"layout with a macro", [](MenuRules& t, MenuInputs&) { t.addMakro(); }, {1006}, {1104, 1105}},
      {"macro drawing", [](MenuRules& t, MenuInputs&) { t.addSymbol(); }, {1104, 1105}, {1006}},
      {"simulation running", [](MenuRules&, MenuInputs& in) {
         in.simulationRunning = in.simCode = in.parSetSelected = in.objectSelected = in.parSetExists = true;
       }, {1601, 1008},
       {1000, 1001, 1002, 1003, 1005, 1006, 1104, 1105, 1201, 1202, 1203, 1204, 1301, 1501, 1602, 1603}},
  };
  for (auto& c : cases) {
    // The switches and records of one case would leak into the next, so each case gets a fresh
    // fixture. TearDown comes first because the framework has already run SetUp, and its own final
    // TearDown cleans up after the last case.
    TearDown();
    SetUp();
    MenuInputs in;
    c.setup(*this, in);
    MenuItemStates items = ApplyRules(in);
    for (int id : c.enabled) EXPECT_TRUE(items[id]) << c.situation << ": " << id << " should be enabled";
    for (int id : c.greyed) EXPECT_FALSE(items[id]) << c.situation << ": " << id << " should be greyed";
  }
}

TEST_F(MenuRules, ResettingUndoMakesTheTemporaryChangePermanent) {
  // Static so that the hook can count without capturing; it keeps its value if the test is
  // repeated, hence the reset below.
  static int calls;
  calls = 0;
  MenuHooks hooks;
  hooks.makeTempParChangePermanent = [] { ++calls; };
  SetMenuHooks(hooks);
  SETZEMENUWIDERRUFEN(1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(ISTMENUWIDERRUFENAKTIV(), 1);
  // Only switching undo off calls the hook; switching it on above left the count at 0.
  SETZEMENUWIDERRUFEN(0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ISTMENUWIDERRUFENAKTIV(), 0);
  // Other tests switch undo as well and must not reach this counter.
  SetMenuHooks(MenuHooks{});
}

TEST(CommandDispatch, UnknownNumbersSayUnbekannterMenuepunkt) {
  // Operations are registered globally, so leftovers from another test are removed first.
  ClearCommandOperations();
  platform::ScriptedResponder r;
  EXPECT_EQ(COMMANDHANDLER(nullptr, 4711, 0), 0);
  ASSERT_EQ(r.boxes.size(), 1u);
  EXPECT_EQ(r.boxes[0].text, "Unbekannter Menüpunkt");
  EXPECT_EQ(r.boxes[0].caption, "CommandHandler()");
  EXPECT_EQ(r.boxes[0].style, static_cast<unsigned>(platform::BOX_OK | platform::BOX_ICONINFORMATION));
  // Known numbers without an operation (yet) and the spare ones do nothing.
  for (int c : {700, 1007, 1102, 1701, 1501, 2000}) EXPECT_EQ(COMMANDHANDLER(nullptr, c, 0), 0) << c;
  // Unknown and idle commands both return 0, so the message box is what tells them apart; the
  // count must still be 1.
  EXPECT_EQ(r.boxes.size(), 1u);
}

TEST(CommandDispatch, RegisteredOperationsGetTheirCommand) {
  ClearCommandOperations();
  int got = 0;
  SetCommandOperation(1305, [&](platform::WindowHandle, intptr_t l) -> long {
    // Adding 1 makes an argument of 1 arrive as 2, which differs from the initial 0 and proves
    // that the argument came through. The 7 checks that the result is handed back.
    got = static_cast<int>(l) + 1;
    return 7;
  });
  EXPECT_TRUE(HasCommandOperation(1305));
  EXPECT_EQ(COMMANDHANDLER(nullptr, 1305, 1), 7);
  EXPECT_EQ(got, 2);
  // The operation holds a reference to the local variable got, so it must be gone before the test
  // returns.
  ClearCommandOperations();
}

TEST(Accelerators, KeysGiveTheirCommands) {
  using namespace platform;
  // Modifiers must match exactly: Ctrl+M gives 1005, but Ctrl+Alt+M gives 0, meaning no command.
  // Letter keys are written as capital characters.
  struct Case {
    int key;
    unsigned mods;
    int command;
  } cases[] = {
      {KEY_F12, MOD_CONTROL, 1001}, {KEY_F12, MOD_SHIFT, 1002}, {KEY_F12, 0, 1003},
      {KEY_F12, MOD_CONTROL | MOD_SHIFT, 1009}, {KEY_RETURN, 0, 1005}, {'M', MOD_CONTROL, 1005},
      {KEY_BACK, MOD_ALT, 1101}, {KEY_BACK, 0, 0}, {'E', MOD_CONTROL, 1104}, {'A', MOD_CONTROL, 1105},
      {'R', MOD_CONTROL, 1305}, {'R', 0, 0}, {KEY_DELETE, 0, 1801}, {KEY_F11, 0, 0}, {'M', MOD_CONTROL | MOD_ALT, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(AcceleratorCommand(c.key, c.mods), c.command) << c.key << "/" << c.mods;
}

TEST(MainMenuResource, TextsAndOrder) {
  const auto& menu = resources::MainMenu();
  ASSERT_EQ(menu.size(), 7u);
  EXPECT_EQ(menu[0].text, "&Datei");
  // The tab separates the item's text from the key shown beside it.
  EXPECT_EQ(menu[0].items[1].text, "Ö&ffnen...\tStrg+F12");
  EXPECT_EQ(menu[0].items[5].command, 0);  // separator
  EXPECT_EQ(menu[5].items[8].text, "Überblicksdarstellung");
  EXPECT_TRUE(menu[6].rightAligned);
  EXPECT_EQ(menu[6].items[0].command, 1403);
  EXPECT_TRUE(resources::MenuHasItem(1101));
  // 1801 is reached with the Delete key but has no menu item.
  EXPECT_FALSE(resources::MenuHasItem(1801));
}

// The compiled-mode simulation is offered beside the block-model one.
TEST(MainMenuText, SimulatingTheModuleIsInTheSimulationPopup) {
  const platform::MenuPopupDesc* popup = nullptr;
  for (const auto& p : resources::MainMenu())
    if (p.text == "&Simulieren") popup = &p;
  ASSERT_NE(popup, nullptr);
  // The last check indexes with size() - 2, which is unsigned and would wrap round for a shorter
  // popup.
  ASSERT_GE(popup->items.size(), 2u);
  const auto& last = popup->items.back();
  EXPECT_EQ(last.command, CMD_SIMULATE_MODULE);
  EXPECT_EQ(std::string(last.text), "Simulieren (&Modul)...");
  EXPECT_EQ(popup->items[popup->items.size() - 2].command, CMD_SIMULATE);
}
