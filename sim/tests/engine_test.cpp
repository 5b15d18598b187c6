// The engine in block-model mode on hand-made tables, with the shipped block-model libraries and
// a library of test blocks in a program directory of the test's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cfenv>
#include <cmath>
#include <cstdlib>

#include "editor/records.h"
#include "platform/fptrap.h"
#include "platform/progdir.h"
#include "platform/testsupport/file_size_limit.h"
#include "platform/testsupport/scripted_responder.h"
#include "sim/engine.h"
#include "sim/savelist.h"
#include "sim/simtime.h"
#include "sim/tests/simfiles.h"
#include "valfile/valreader.h"

namespace {

using namespace simtest;


using EngineTest = ProgramDirTest;

TEST_F(EngineTest, RecordingIntervalFollowsTheRequest) {
  // The expected intervals fit steps / 1024 cut to a whole number and at least 1: 3000 / 1024 =
  // 2.9 gives 2, 1023 gives 1, 2048 gives 2 and 5000 / 1024 = 4.9 gives 4.
  struct Case {
    int32_t steps;
    int32_t every;
  } cases[] = {{3000, 2}, {1000, 1}, {1023, 1}, {2048, 2}, {5000, 4}};
  WriteLayout(1, {{1, "STEP", {}, 0}});
  TestBlock step(1, "STEP", {2});
  // The argument is a bit mask over the block's outputs, bit 0 being the first one.
  step.choose(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    ASSERT_EQ(StartSimulation(), 1);
    ASSERT_EQ(Schleife(c.steps, 1), 1);
    EXPECT_EQ(SimStep(), c.steps);
    StopSim();
    valfile::MeasuredValueFile f;
    ASSERT_EQ(valfile::ReadMeasuredValueFile(dir_ + "SaveDat.DAT", f), 0);
    ASSERT_EQ(f.sets.size(), 1u);
    const valfile::ReadSet& s = f.sets[0];
    // Recording begins with step 0, so the count is rounded up. 3000 steps at interval 2 give 1500
    // tuples, 5000 at interval 4 give 1250.
    ASSERT_EQ(s.header.Count, static_cast<uint32_t>((c.steps + c.every - 1) / c.every));
    double t = 0.0;
    // The time is summed step by step and not computed as k * 0.1. The comparison below is exact,
    // and the two ways round differently. The sum also has to grow in the steps that are skipped.
    for (int32_t k = 0, i = 0; k < c.steps; ++k, t += 0.1) {
      if (k % c.every != 0) continue;
      ASSERT_EQ(s.value(i, 1), static_cast<long double>(k)) << "tuple " << i;
      ASSERT_EQ(s.value(i, 0), static_cast<long double>(t)) << "tuple " << i;
      ++i;
    }
    boxes.answer(platform::BUTTON_OK);  // the next run overwrites the file
  }
}

TEST_F(EngineTest, ABlockRunsOnlyInStepsOfItsSamplingMultiple) {
  // The last text of each block is its sampling multiple. The 12 steps are numbered 0 to 11, so a
  // multiple of 5 lets a block run three times.
  WriteLayout(3, {{1, "COUNT", {}, 0, "5"}, {2, "STEP", {}, 1, "5"}, {3, "COUNT", {}, 2, "0"}});
  ASSERT_EQ(StartSimulation(), 1);
  ASSERT_EQ(Schleife(12, 0), 1);
  const double* field = SimSignalField();
  EXPECT_EQ(field[0], 3.0);   // steps 0, 5, 10
  EXPECT_EQ(field[1], 10.0);  // the last step it ran in
  EXPECT_EQ(field[2], 12.0);  // a multiple of 0 counts as 1
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].caption;
}

TEST_F(EngineTest, WithoutQuellenOtherLibrariesStillServe) {
  unlink((prog_ + "QUELLEN.DLL").c_str());
  // Neither block comes from the removed library, so its absence costs one message 336 and the
  // start still succeeds.
  WriteLayout(2, {{1, "STEP", {}, 0}, {2, "ABSG", {0}, 1}});
  ASSERT_EQ(StartSimulation(), 1);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "ZEDRIX  - 336");
  EXPECT_NE(boxes.boxes[0].text.find("QUELLEN.DLL"), std::string::npos);
  EXPECT_TRUE(SimLibraryLoaded(0));
  EXPECT_FALSE(SimLibraryLoaded(1));
  EXPECT_TRUE(SimLibraryLoaded(4));
  ASSERT_EQ(Schleife(3, 0), 1);
  EXPECT_EQ(SimSignalField()[1], 2.0);
  StopSim();

  // The boxes of the first run are dropped so that the captions below belong to the second start
  // alone. This time the layout needs a function of the missing library, which adds message 334
  // and ends the start.
  boxes.boxes.clear();
  WriteLayout(1, {{1, "SPRUNG", {}, 0, "1", {"1"}}});
  EXPECT_EQ(StartSimulation(), 0);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"ZEDRIX  - 336", "ZEDRIX  - 334"}));
  EXPECT_NE(boxes.boxes[1].text.find("SPRUNG_BLM"), std::string::npos);
  EXPECT_FALSE(SimRunning());
  // A failed start also gives back the libraries that did load, as well as both table structures.
  EXPECT_FALSE(SimLibraryLoaded(0));
  EXPECT_EQ(SimParTab(), nullptr);
  EXPECT_EQ(SimBlock(), nullptr);
}

// Unlike QUELLEN.DLL, this library cannot be done without: the start fails on the load itself,
// before any complaint about a block function.
TEST_F(EngineTest, AMissingBlocksetEndsTheStart) {
  unlink((prog_ + "BLOCKSET.DLL").c_str());
  WriteLayout(1, {{1, "STEP", {}, 0}});
  EXPECT_EQ(StartSimulation(), 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "ZEDRIX  - 336");
  EXPECT_NE(boxes.boxes[0].text.find("BLOCKSET.DLL"), std::string::npos);
  EXPECT_FALSE(platform::FpTrapInstalled());
}

// A fault in block code ends the run with its message, releases everything, and the next run
// starts at once and computes normally.
TEST_F(EngineTest, ADivisionByZeroEndsTheRunAndANewOneStarts) {
  struct Case {
    const char* what;
    std::vector<Block> blocks;
  } cases[] = {
      {"integer", {{1, "STEP", {}, 0}, {2, "IDIV", {0}, 1}}},
      {"floating point", {{1, "STEP", {}, 0}, {2, "FDIV", {2, 0}, 1, "1", {}, {"1", "0"}}}},
      {"library block", {{1, "STEP", {}, 0}, {2, "DIVID", {2, 0}, 1, "1", {}, {"1", "0"}}}},
  };
  // In each case the second block reads signal 0, where STEP puts 0 in step 0, so the fault comes
  // in the very first step.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.boxes.clear();
    WriteLayout(3, c.blocks);
    // An output of the dividing block is chosen so that the run has a file open when the fault
    // strikes. The check below then shows that the file was closed in a readable state.
    TestBlock out(2, c.blocks[1].name.c_str(), {3}, 1);
    out.choose(1);
    ASSERT_EQ(StartSimulation(), 1);
    EXPECT_EQ(Schleife(5, 1), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "ZEDRIX  - 131");
    EXPECT_EQ(boxes.boxes[0].text, "Division durch Null !");
    EXPECT_FALSE(SimRunning());
    EXPECT_FALSE(platform::FpTrapInstalled());
    EXPECT_FALSE(platform::FpTrapArmed());
    EXPECT_EQ(fegetexcept(), 0);
    EXPECT_EQ(SimParTab(), nullptr);
    // The run ended in its first step: its file holds no value.
    valfile::MeasuredValueFile f;
    ASSERT_EQ(valfile::ReadMeasuredValueFile(dir_ + "SaveDat.DAT", f), 0);
    EXPECT_EQ(f.sets.at(0).header.Count, 0u);
    // Both the file and the selection must go before the next run. A start that finds an old
    // SaveDat.DAT asks about overwriting it, and the run below expects no box at all.
    platform::DeleteFile(dir_ + "SaveDat.DAT");
    FreeSelectedNode();

    boxes.boxes.clear();
    WriteLayout(1, {{1, "STEP", {}, 0}});
    ASSERT_EQ(StartSimulation(), 1);
    ASSERT_EQ(Schleife(5, 0), 1);
    EXPECT_EQ(SimSignalField()[0], 4.0);
    EXPECT_TRUE(boxes.boxes.empty());
    StopSim();
    EXPECT_EQ(fegetexcept(), 0);
  }
}

TEST_F(EngineTest, ALibraryEndsTheRunThroughTheCatchPointWithoutAFurtherMessage) {
  WriteLayout(1, {{1, "ABORT", {}, 0, "1", {"3"}}});
  ASSERT_EQ(StartSimulation(), 1);
  // The result is 0 as after a division fault, but no box appears, so a caller cannot count on the
  // user having seen a message.
  EXPECT_EQ(Schleife(10, 0), 0);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_FALSE(SimRunning());
  EXPECT_EQ(fegetexcept(), 0);
}

TEST_F(EngineTest, TwoInstancesOfAMacroKeepTheirOwnValues) {
  std::string a = dir_ + "MAKA", b = dir_ + "MAKB";
  Write("L.LPR", ParFileBytes()
                     .block({1, "STEP", "1", {}, {}})
                     .macro({3, "MAK", a})
                     .macro({9, "MAK", b})
                     .bytes());
  Write("L.LSG", SignalTableBytes(3, {{1, "STEP", {}, {{2, 0}}}, {3, "MAK", {0}, {{5, 1}}}, {9, "MAK", {0}, {{11, 2}}}}));
  // The second macro is called first: the record with ParIndex 2 precedes the one with ParIndex 1.
  // Simulation table 1 therefore belongs to parameter head 2. Matching tables and heads by their
  // position would swap the gains and give 15 and 10 below.
  Write("L.LST", SimTableBytes({{"STEP_BLM", 0x00, 0, {}, {0}},
                                {"MAK______", 0x20, 2, {0}, {2}},
                                {"MAK______", 0x20, 1, {0}, {1}}}));
  for (const char* m : {"MAKA", "MAKB"}) {
    // In the macro: a gain (2 in A, 3 in B) and a counter of its calls.
    Write(std::string(m) + ".MPR", ParFileBytes()
                                       .block({20, "P", "1", {m[3] == 'A' ? "2" : "3"}, {}})
                                       .block({21, "COUNT", "1", {}, {}})
                                       .bytes());
    Write(std::string(m) + ".MSG", SignalTableBytes(3, {{20, "P", {0}, {{21, 1}}}, {21, "COUNT", {}, {{22, 2}}}}));
    // The order of the records is the order of the calls. The input record fills signal 0, P
    // multiplies it into signal 1, and the output record hands signal 1 to the caller, so it has
    // to come after P.
    Write(std::string(m) + ".MST", SimTableBytes({{"MAKROIN", 0x01, 0, {0}, {}},
                                                  {"P_BLM", 0x00, 0, {0}, {1}},
                                                  {"COUNT_BLM", 0x00, 1, {}, {2}},
                                                  {"MAKROOUT", 0x02, 0, {}, {1}}}));
  }
  ASSERT_EQ(StartSimulation(), 1);
  ASSERT_EQ(Schleife(6, 0), 1);
  const double* field = SimSignalField();
  EXPECT_EQ(field[0], 5.0);
  EXPECT_EQ(field[1], 10.0);  // A: 2 * step
  EXPECT_EQ(field[2], 15.0);  // B: 3 * step
  PARTAB* t = SimParTab();
  EXPECT_EQ(t[1].lpSignalTab[2], 6.0);  // every macro table runs in every step
  EXPECT_EQ(t[2].lpSignalTab[2], 6.0);
  // The macro has a signal field of its own. Its signal 0 holds the caller's signal 0 as taken
  // over in the last step, number 5.
  EXPECT_EQ(t[1].lpSignalTab[0], 5.0);
}

TEST_F(EngineTest, TheBreakKeyEndsTheBatchAndTheStepsStayContiguous) {
  Times(1.0, 0.1, 0);
  WriteLayout(1, {{1, "COUNT", {}, 0}});
  SimHooks hooks;
  hooks.deliverTimers = [] {
    // The hook runs code that is not a block's. Floating point exceptions must not be enabled with
    // the trap armed here, or a fault in the hook would count as one of the simulation.
    EXPECT_FALSE(platform::FpTrapArmed() && fegetexcept() != 0);
    if (SimStep() == 4) SimBreak();
  };
  SetSimHooks(hooks);
  ASSERT_EQ(StartSimulation(), 1);
  // The request grants 11 steps, for the times 0 to 1.0. The break after 4 has to give back the
  // other 7, otherwise the end time would lie beyond D and the next request would get 0.
  EXPECT_EQ(RunSim(), 4);
  EXPECT_EQ(SimStep(), 4);
  EXPECT_EQ(SimStepTotal(), 4);
  // The text shows the time of the last step done, not the end time: step number 3 times 0.1.
  EXPECT_EQ(SimElapsedText(), "0.3");
  EXPECT_EQ(RunSim(), 7);
  EXPECT_EQ(SimStep(), 11);
  EXPECT_EQ(SimSignalField()[0], 11.0);
  EXPECT_EQ(SimElapsedText(), "1");
  EXPECT_EQ(RunSim(), 0);
}

// A full disk: the batch ends after the step whose value could not be written, the steps stay
// contiguous, the duration is cut to the end time and no further step is granted.
TEST_F(EngineTest, AWriteErrorEndsTheBatchAndGrantsNoFurtherSteps) {
  Times(1000, 0.1, 0);
  WriteLayout(1, {{1, "STEP", {}, 0}});
  TestBlock step(1, "STEP", {2});
  step.choose(1);
  // The size limit applies to a child process, so other tests can still write. Its checks reach
  // the parent only through the exit status, hence one bit for each failed condition.
  int status = platform::InChildWithFileSizeLimit(8192, [this] {
    int failed = 0;
    if (StartSimulation() != 1) return 1;
    int batches = 0;
    while (!SimWriteFailed() && batches < 50 && Schleife(1000, 1) == 1) ++batches;
    if (!SimWriteFailed()) failed |= 2;
    if (!SimRunning()) failed |= 4;
    // A step count divisible by 1000 would mean that the batch ran to its end despite the error.
    if (SimStep() != SimStepTotal() || SimStep() % 1000 == 0) failed |= 8;
    if (SimTime().D.value != SimEndTime()) failed |= 16;
    // With D equal to T, GETSTEPS would still grant one step, as it returns 0 only when T is
    // beyond D. These zeros therefore need more than the shortened duration.
    if (RunSim() != 0 || OneStep() != 0) failed |= 32;
    bool shown = false;
    for (const auto& b : boxes.boxes) shown = shown || b.text.find("Fehler beim Beschreiben") != std::string::npos;
    if (!shown) failed |= 64;
    StopSim();
    return failed;
  });
  EXPECT_EQ(status, 0);
}

TEST_F(EngineTest, WithNoOutputChosenNoFileIsWritten) {
  WriteLayout(1, {{1, "STEP", {}, 0}});
  ASSERT_EQ(StartSimulation(), 1);
  ASSERT_EQ(Schleife(3, 0), 1);
  StopSim();
  EXPECT_FALSE(platform::FileExists(dir_ + "SaveDat.DAT"));
}

TEST_F(EngineTest, AFailedStartRemovesTheFileItBegan) {
  WriteLayout(1, {{1, "NOSUCH", {}, 0}});
  // The chosen output gives the start a reason to begin a file before it fails on the unknown
  // block function.
  TestBlock b(1, "NOSUCH", {2});
  b.choose(1);
  EXPECT_EQ(StartSimulation(), 0);
  EXPECT_TRUE(HasKind(Captions(), 334));
  EXPECT_FALSE(platform::FileExists(dir_ + "SaveDat.DAT"));
  EXPECT_FALSE(platform::FpTrapInstalled());
}

// ---- Step counts -------------------------------------------------------------------------------

TEST(SimSteps, RequestsAsTheSettingsGrantThem) {
  // For D = 10 and W = 4 the quotient is 2.5: 2 whole steps plus the one at time 0 make 3, and the
  // rest 0.5 is not above 0.5 * W = 2. With a halt at 0.5 the first request gives 6 and moves T to
  // about 0.6. The second quotient falls just below 4, so 3 + 1 and one more for the rest make 5.
  struct Case {
    const char* what;
    double D, W, H;
    std::vector<int> runFlags;
    std::vector<int32_t> steps;
  } cases[] = {
      {"to the end", 1.0, 0.1, 0, {1, 1}, {11, 0}},
      {"to the halt, then the end", 1.0, 0.1, 0.5, {1, 1}, {6, 5}},
      {"no step for a rest of half a wide step", 10, 4, 0, {1}, {3}},
      {"single steps", 0.5, 0.25, 0, {0, 0, 0, 0}, {1, 1, 1, 0}},
      {"the same at once", 0.5, 0.25, 0, {1}, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetSimEndTime(0.0);
    SimTimeSettings s;
    s.D.value = c.D;
    s.W.value = c.W;
    s.H.value = c.H;
    // T is carried from one request to the next within a case, so the order of the run flags
    // matters.
    for (size_t i = 0; i < c.runFlags.size(); ++i) EXPECT_EQ(GETSTEPS(s, c.runFlags[i]), c.steps[i]) << i;
  }
  SetSimEndTime(0.0);
}

TEST(SimSteps, InvalidSettingsAreRefusedWith313) {
  const double inf = INFINITY, nan = NAN;
  // The cases with a negative W, D or H pass the comparisons between the settings, for instance -3
  // < -1 and -2 < -1. Only the final sign test in Valid refuses them.
  struct Case {
    const char* what;
    double D, W, H;
    bool oneStepToo = true;  // a single step is refused as well
  } cases[] = {
      {"H = D", 1, 0.1, 1},       {"H > D", 1, 0.1, 2},      {"D = 0", 0, 0.1, 0},      {"W = 0", 1, 0, 0},
      {"W > D", 1, 2, 0},         {"W < 0", 1, -0.1, 0},     {"D < 0", -1, -2, -3},     {"H < 0", 1, 0.1, -0.5},
      {"D infinite", inf, 1, 0},  {"W not a number", 1, nan, 0}, {"more than 31 bits", 1e10, 1e-3, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::ScriptedResponder boxes;
    SetSimEndTime(0.0);
    SimTimeSettings s;
    s.D.value = c.D;
    s.W.value = c.W;
    s.H.value = c.H;
    EXPECT_EQ(GETSTEPS(s, 1), -1);
    EXPECT_EQ(GETSTEPS(s, 0), c.oneStepToo ? -1 : 1);
    ASSERT_EQ(boxes.boxes.size(), c.oneStepToo ? 2u : 1u);
    // The single step was granted here and moved T to 0.001. T goes back to 0 so that the last
    // check can hold for this case too.
    if (!c.oneStepToo) SetSimEndTime(0.0);
    EXPECT_EQ(boxes.boxes[0].caption, "ZEDRIX  - 313");
    EXPECT_EQ(SimEndTime(), 0.0);
  }
}

// ---- The save list -----------------------------------------------------------------------------

class SaveListTest : public TempDirTest {
 protected:
  // The selection and the save list outlive a test, so they are released here, before the base
  // class cleans up.
  void TearDown() override {
    FreeSelectedNode();
    FreeSaveList();
    TempDirTest::TearDown();
  }
  platform::ScriptedResponder boxes;
};

TEST_F(SaveListTest, EntriesAreSortedBySignalAndOnlyTheSaveFlagsChange) {
  // Block A (id 10) has three outputs on signals 7, 5 and 3; block B (id 20) one on signal 2.
  auto lsg = [](int a1, int a3, int b1) {
    return SignalTableBytes(8, {{10, "A", {1}, {{11, 7, a1}, {12, 5, 0}, {13, 3, a3}}}, {20, "B", {}, {{21, 2, b1}}}});
  };
  std::string before = lsg(0, 1, 1);
  before[before.size() - 1] = 0;  // a flag set before, for an output no longer chosen
  Write("L.LSG", lsg(0, 0, 1));
  TestBlock a(10, "A", {11, 12, 13}, 1), b(20, "B", {21});
  // Mask 0b101 picks pins 11 and 13. The position counts only chosen outputs, so pin 13, the third
  // output, gets position 1.
  a.choose(0b101);
  b.choose(1);
  ASSERT_EQ(GetOutputPtr("L"), 3);
  const auto& list = SaveList().list;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].pin, 21);
  EXPECT_EQ(list[0].sig, 2);
  EXPECT_EQ(list[1].pin, 13);
  EXPECT_EQ(list[1].sig, 3);
  EXPECT_EQ(list[1].position, 1);
  EXPECT_EQ(list[2].pin, 11);
  EXPECT_EQ(list[2].position, 0);
  EXPECT_EQ(std::string(list[2].name), "A");
  EXPECT_EQ(list[2].element, 10);
  // The whole file is compared, so a change to any other byte would fail. The flags of pins 11 and
  // 13 go from 0 to 1, pin 12 stays 0 and pin 21 stays 1.
  EXPECT_EQ(*platform::ReadWholeFile(dir_ + "L.LSG"), lsg(1, 1, 1));
}

TEST_F(SaveListTest, AnOutputTheSignalTableDoesNotKnowIsLeftOut) {
  Write("L.LSG", SignalTableBytes(4, {{10, "A", {}, {{11, 3}}}}));
  TestBlock a(10, "A", {11, 12});
  a.choose(0b11);
  // Pin 12 is chosen but has no entry in the signal table. It is dropped without failing the call,
  // and the result counts only what entered the list.
  ASSERT_EQ(GetOutputPtr("L"), 1);
  EXPECT_EQ(SaveList().list[0].pin, 11);
}

TEST_F(SaveListTest, AMissingSignalTableMeansNoRecording) {
  TestBlock a(10, "A", {11});
  a.choose(1);
  // The result is 0, the same as for an empty selection; only the message box tells the two apart.
  EXPECT_EQ(GetOutputPtr("L"), 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_TRUE(SaveList().list.empty());
}

}  // namespace
