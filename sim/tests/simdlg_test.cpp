// The simulation's dialogs driven as dialog objects: the time settings, the simulation dialog's
// requests, the break key, the output selection and the node value windows, on hand-made tables
// with the test blocks.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "editor/datamod.h"
#include "params/formdlg.h"
#include "resources/dialogs.h"
#include "sim/nodeshow.h"
#include "sim/simdlg.h"
#include "sim/tests/simfiles.h"
#include "translator/workfiles.h"
#include "valfile/valreader.h"

namespace {

using namespace simtest;
using platform::ModalDialog;

class SimDialogs : public ProgramDirTest {
 protected:
  void SetUp() override {
    ProgramDirTest::SetUp();
    resources::RegisterDialogs();
    SimDialogHooks hooks;
    hooks.startTimer = [this](unsigned ms, std::function<void()> tick) {
      EXPECT_EQ(ms, 5000u);
      timerTick = std::move(tick);
      return 7;
    };
    hooks.stopTimer = [this](int id) {
      EXPECT_EQ(id, 7);
      timerTick = nullptr;
    };
    hooks.takeBreakKey = [this] {
      bool b = breakPressed;
      breakPressed = false;
      return b;
    };
    SetSimDialogHooks(hooks);
    SETSHOWNODE(0);
    SETINSIM(0);
  }
  void TearDown() override {
    if (SimDialogOpen()) EndSimulation();
    SetSimDialogHooks(SimDialogHooks{});
    DataMod().selected = SelectedRefs{};
    ProgramDirTest::TearDown();
  }
  ModalDialog& Dialog() { return *SimDialog().dialog; }
  void Press(int id) { Dialog().command(id); }
  std::string Shown(int id) { return Dialog().itemText(id); }

  std::function<void()> timerTick;
  bool breakPressed = false;
};

TEST_F(SimDialogs, RequestsRunTheStepsTheSettingsGrant) {
  struct Case {
    const char* name;
    double D, W, H;
    std::vector<std::pair<int, const char*>> presses;  // button, elapsed time shown after it
    std::vector<int32_t> steps;                          // step number after each press
  };
  const Case cases[] = {
      {"to the end, then nothing", 1.0, 0.1, 0, {{IDC_SIM_RUN, "1"}, {IDC_SIM_RUN, "1"}}, {11, 11}},
      {"halt at 0.5, then on to the end", 1.0, 0.1, 0.5, {{IDC_SIM_RUN, "0.5"}, {IDC_SIM_RUN, "1"}}, {6, 11}},
      {"W = 4 up to 10", 10, 4, 0, {{IDC_SIM_RUN, "8"}}, {3}},
      {"one step at a time",
       0.5,
       0.25,
       0,
       {{IDC_SIM_STEP, "0"}, {IDC_SIM_STEP, "0.25"}, {IDC_SIM_STEP, "0.5"}, {IDC_SIM_STEP, "0.5"}},
       {1, 2, 3, 3}},
      {"to the end in quarters", 0.5, 0.25, 0, {{IDC_SIM_RUN, "0.5"}}, {3}},
  };
  WriteLayout(1, {{1, "COUNT", {}, 0}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Times(c.D, c.W, c.H);
    ASSERT_EQ(Simulate(nullptr), 1);
    EXPECT_EQ(GETINSIM(), 1);
    EXPECT_EQ(Shown(IDC_SIM_ELAPSED), "-");
    EXPECT_EQ(Shown(IDC_SIM_FILE), "SaveDat.DAT");
    for (size_t i = 0; i < c.presses.size(); ++i) {
      Press(c.presses[i].first);
      EXPECT_EQ(SimStep(), c.steps[i]) << "press " << i;
      EXPECT_EQ(Shown(IDC_SIM_ELAPSED), c.presses[i].second) << "press " << i;
    }
    EXPECT_EQ(SimSignalField()[0], c.steps.back());
    Press(IDC_SIM_END);
    EXPECT_FALSE(SimDialogOpen());
    EXPECT_FALSE(SimRunning());
    EXPECT_EQ(GETINSIM(), 0);
    EXPECT_FALSE(timerTick);
  }
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(SimDialogs, InvalidSettingsOpenNoDialog) {
  WriteLayout(1, {{1, "COUNT", {}, 0}});
  struct Case {
    const char* name;
    double D, W, H;
  };
  const Case cases[] = {{"H = D", 1, 0.1, 1}, {"D = 0", 0, 0.1, 0}, {"W = 0", 1, 0, 0}, {"W > D", 1, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.boxes.clear();
    Times(c.D, c.W, c.H);
    EXPECT_EQ(Simulate(nullptr), 0);
    EXPECT_FALSE(SimDialogOpen());
    EXPECT_FALSE(SimRunning());
    EXPECT_EQ(Captions(), std::vector<std::string>{"ZEDRIX  - 313"});
  }
}

// The break key, seen by the timer while a batch runs, ends the batch after its step with 333;
// the dialog stays open and "bis Ende" goes on.
TEST_F(SimDialogs, TheBreakKeyEndsTheBatchAndTheRunGoesOn) {
  Times(100, 0.1, 0);
  WriteLayout(1, {{1, "COUNT", {}, 0}});
  SimHooks engine;
  engine.deliverTimers = [this] {
    if (SimStep() == 40) {
      breakPressed = true;
      timerTick();  // the timer comes during the batch
    }
  };
  SetSimHooks(engine);
  ASSERT_EQ(Simulate(nullptr), 1);
  Press(IDC_SIM_RUN);
  EXPECT_EQ(SimStep(), 40);
  EXPECT_EQ(Captions(), std::vector<std::string>{"ZEDRIX  - 333"});
  EXPECT_TRUE(SimDialogOpen());
  EXPECT_EQ(Shown(IDC_SIM_ELAPSED), "3.9");
  // Between batches the break key has nothing to end.
  breakPressed = true;
  timerTick();
  EXPECT_EQ(boxes.boxes.size(), 1u);
  Press(IDC_SIM_RUN);
  EXPECT_EQ(SimStep(), 1001);
  EXPECT_EQ(SimSignalField()[0], 1001);
}

TEST_F(SimDialogs, TheSettingsDialogTakesAFieldWhenItIsLeft) {
  SimTime().D = {10, "10"};
  SimTime().W = {0.5, "0.5"};
  SimTime().H = {0, "0"};
  boxes.onDialog([](ModalDialog& d) {
    EXPECT_EQ(d.itemText(IDC_START_FILE), "SaveDat");
    EXPECT_EQ(d.itemText(IDC_START_DURATION), "10");
    d.setItemText(IDC_START_DURATION, "2 0");
    d.focusLost(IDC_START_DURATION);
    d.setItemText(IDC_START_STEPWIDTH, "zwei");
    d.focusLost(IDC_START_STEPWIDTH);
    EXPECT_EQ(d.itemText(IDC_START_STEPWIDTH), "0.5");  // the text in force
    EXPECT_EQ(d.focus(), IDC_START_STEPWIDTH);
    d.setItemText(IDC_START_STEPWIDTH, "0.25");
    d.focusLost(IDC_START_STEPWIDTH);
    d.setItemText(IDC_START_FILE, "RUN1.TXT");
    d.setFocus(IDC_START_FILE);
    d.command(platform::BUTTON_OK);  // the field being left is taken first
  });
  EXPECT_EQ(GetSimTime(nullptr), 1);
  EXPECT_EQ(SimTime().D.value, 20);
  EXPECT_EQ(SimTime().D.text, "2 0");
  EXPECT_EQ(SimTime().W.value, 0.25);
  EXPECT_EQ(GETSAVEWERTENAME(), "RUN1");
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(SimDialogs, OutputFileNames) {
  struct Case {
    const char* typed;
    const char* stored;  // null: refused with message 12
  };
  const Case cases[] = {{"MESS.A.B", "MESS.A"}, {"", "SaveDat"}, {"A+B", nullptr}, {"A/B", nullptr},
                        {".HIDDEN", nullptr}, {"A\tB", nullptr},  {"A;B", nullptr}, {"OK", "OK"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SETSAVEWERTENAME("BEFORE");
    boxes.boxes.clear();
    boxes.onDialog([&](ModalDialog& d) {
      d.setItemText(IDC_START_FILE, c.typed);
      d.focusLost(IDC_START_FILE);
      d.command(platform::BUTTON_OK);
    });
    EXPECT_EQ(GetSimTime(nullptr), 1);
    if (c.stored) {
      EXPECT_EQ(GETSAVEWERTENAME(), c.stored);
      EXPECT_TRUE(boxes.boxes.empty());
    } else {
      EXPECT_EQ(GETSAVEWERTENAME(), "BEFORE");
      EXPECT_EQ(Captions(), std::vector<std::string>{"ZEDRIX  - 12"});
    }
  }
}

TEST_F(SimDialogs, TheStepWidthStaysWhileARunIsOpen) {
  Times(1.0, 0.1, 0);
  SimTime().W.text = "0.1";
  WriteLayout(1, {{1, "COUNT", {}, 0}});
  ASSERT_EQ(Simulate(nullptr), 1);
  boxes.onDialog([](ModalDialog& d) {
    d.setItemText(IDC_START_STEPWIDTH, "0.2");
    d.focusLost(IDC_START_STEPWIDTH);
    d.setItemText(IDC_START_DURATION, "2");
    d.focusLost(IDC_START_DURATION);
    d.command(platform::BUTTON_OK);
  });
  EXPECT_EQ(GetSimTime(nullptr), 1);
  EXPECT_EQ(Captions(), std::vector<std::string>{"ZEDRIX  - 311"});
  EXPECT_EQ(SimTime().W.text, "0.1");
  EXPECT_EQ(SimTime().D.value, 2);
  EXPECT_EQ(Shown(IDC_SIM_STEPWIDTH), "0.1");
  EXPECT_EQ(Shown(IDC_SIM_DURATION), "2");
}

// Outputs 1 and 3 of a block with three are chosen by clicks; OK keeps them.
TEST_F(SimDialogs, TheOutputSelectionTogglesAtEveryClick) {
  TestBlock block(5, "PT1", {51, 52, 53});
  DataMod().selected.model = &block.model;
  boxes.onDialog([](ModalDialog& d) {
    EXPECT_EQ(d.description().items.size(), 4u);  // three boxes and OK
    d.command(SELNODE_CHECK + 0);
    d.command(SELNODE_CHECK + 2);
    d.command(SELNODE_CHECK + 1);
    d.command(SELNODE_CHECK + 1);
    EXPECT_TRUE(d.checked(SELNODE_CHECK + 2));
    EXPECT_FALSE(d.checked(SELNODE_CHECK + 1));
    d.command(platform::BUTTON_OK);
  });
  EXPECT_EQ(SelectSaveNode(nullptr), 0);
  EXPECT_EQ(SearchElementNode(&block.model), 0b101);
  // The choice ends the edit function, which lets go of the selection.
  EXPECT_EQ(DataMod().selected.model, nullptr);
  DataMod().selected.model = &block.model;
  boxes.onDialog([](ModalDialog& d) {
    EXPECT_TRUE(d.checked(SELNODE_CHECK + 0));
    d.command(platform::BUTTON_CANCEL);  // closing keeps what was clicked
  });
  EXPECT_EQ(SelectSaveNode(nullptr), 0);
  EXPECT_EQ(SearchElementNode(&block.model), 0b101);
  DataMod().selected = SelectedRefs{};
  EXPECT_EQ(SelectSaveNode(nullptr), -1);
}

TEST_F(SimDialogs, NodeValueWindowsShowTheSignalsAndCloseWithTheRun) {
  Times(1.0, 0.1, 0);
  WriteLayout(2, {{1, "COUNT", {}, 0}, {2, "COUNT", {}, 1}});
  TestBlock block(1, "COUNT", {2});
  DataMod().selected.model = &block.model;
  ASSERT_EQ(Simulate(nullptr), 1);
  ASSERT_EQ(ShowNodeWert(nullptr), 0);
  ASSERT_EQ(ElementWerteList().size(), 1u);
  ModalDialog& window = *ElementWerteList()[0]->dialog;
  EXPECT_EQ(window.itemText(NODEWERT_OUTPUT), "0");
  Press(IDC_SIM_STEP);
  Press(IDC_SIM_STEP);
  EXPECT_EQ(window.itemText(NODEWERT_OUTPUT), "2");
  // The same block again brings the open window forward instead of a second one.
  EXPECT_EQ(ShowNodeWert(nullptr), 0);
  EXPECT_EQ(ElementWerteList().size(), 1u);
  Press(IDC_SIM_END);
  EXPECT_TRUE(ElementWerteList().empty());

  // An element the signal table does not know: 321, and the code is out of date.
  TestBlock stranger(9, "COUNT", {10});
  DataMod().selected.model = &stranger.model;
  ASSERT_EQ(Simulate(nullptr), 1);
  SETCHANGEC(0);
  EXPECT_EQ(ShowNodeWert(nullptr), -1);
  EXPECT_EQ(Captions(), std::vector<std::string>{"ZEDRIX  - 321"});
  EXPECT_EQ(ISCHANGEC(), 1);
}

// A document that goes ends its run completely, as "Beenden" does.
TEST_F(SimDialogs, FreeTablesEndsTheRun) {
  Times(1.0, 0.1, 0);
  WriteLayout(1, {{1, "COUNT", {}, 0}});
  TestBlock block(1, "COUNT", {2});
  block.choose(1);
  ASSERT_EQ(Simulate(nullptr), 1);
  Press(IDC_SIM_RUN);
  FreeTables();
  EXPECT_FALSE(SimDialogOpen());
  EXPECT_FALSE(SimRunning());
  EXPECT_TRUE(SelectedNodes().empty());
  valfile::MeasuredValueFile f;
  ASSERT_EQ(valfile::ReadMeasuredValueFile(dir_ + "SaveDat.DAT", f), 0);
  EXPECT_EQ(f.sets.at(0).header.Count, 11u);
}

}  // namespace

namespace {

// The node windows and the simulation dialog show numbers as the C locale writes them, also when
// the program runs in a locale with a decimal comma.
TEST(NodeValues, NumbersAreWrittenWithAPointInEveryLocale) {
  std::string saved = setlocale(LC_NUMERIC, nullptr);
  if (!setlocale(LC_NUMERIC, "de_DE.UTF-8") && !setlocale(LC_NUMERIC, "de_DE"))
    FAIL() << "no German locale (scripts/deps.sh generates de_DE.UTF-8)";
  struct Case {
    double value;
    const char* shown;
  } cases[] = {{0.5, "0.5"}, {-2.5, "-2.5"}, {1e20, "1e+20"}, {123456789.5, "123456790"}, {0.0, "0"}, {1e-7, "1e-07"}};
  std::vector<std::string> shown;
  for (const Case& c : cases) shown.push_back(DoToStr(c.value));
  setlocale(LC_NUMERIC, saved.c_str());
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].shown);
    EXPECT_EQ(shown[i], cases[i].shown);
  }
}

}  // namespace
