// Both modes of the engine on translated layouts that together use every block of the four
// shipped libraries: the block-model run and the run of the built module (blmsim) must end with
// the same signal field, bit for bit, and write the same measured-value file.
#include <gtest/gtest.h>

#include <cstring>

#include "params/formfile.h"
#include "params/parfile.h"
#include "platform/process.h"
#include "platform/progdir.h"
#include "platform/testsupport/scripted_responder.h"
#include "sim/engine.h"
#include "sim/savelist.h"
#include "sim/simtime.h"
#include "sim/tests/simfiles.h"
#include "translator/codegen.h"
#include "translator/tests/drawing_builder.h"

namespace {

using testdraw::DrawingBuilder;

struct LayoutCase {
  const char* name;
  void (*draw)(DrawingBuilder&);
  std::vector<uint16_t> recorded;  // blocks whose outputs are all recorded
  uint16_t sampled = 0;            // a block computed only every third step (0: none)
};

// IMPULS -> P -> D -> SUB (- SPRUNG) -> ABSG -> WURZEL -> SIN -> sink.
void Chain2(DrawingBuilder& d) {
  d.Block(10, "IMPULS", 0, 1);
  d.Block(12, "SPRUNG", 0, 1);
  d.Block(20, "P", 1, 1);
  d.Block(30, "D", 1, 1);
  d.Block(40, "SUB", 2, 1);
  d.Block(50, "ABSG", 1, 1);
  d.Block(60, "WURZEL", 1, 1);
  d.Block(70, "SIN", 1, 1);
  d.Block(80, "IP_DAU", 1, 0);
  d.Line(100, 11, 21);
  d.Line(101, 22, 31);
  d.Line(102, 32, 41);
  d.Line(103, 13, 42);
  d.Line(104, 43, 51);
  d.Line(105, 52, 61);
  d.Line(106, 62, 71);
  d.Line(107, 72, 81);
}

// IP_ADU / SPRUNG -> DIVID -> AND (SPRUNG) -> OR (IMPULS) -> sink.
void Chain3(DrawingBuilder& d) {
  d.Block(10, "IP_ADU", 0, 1);
  d.Block(12, "SPRUNG", 0, 1);
  d.Block(14, "IMPULS", 0, 1);
  d.Block(20, "DIVID", 2, 1);
  d.Block(30, "AND", 2, 1);
  d.Block(40, "OR", 2, 1);
  d.Block(50, "IP_DAU", 1, 0);
  d.Line(100, 11, 21);
  d.Line(101, 13, 22);
  d.Line(102, 23, 31);
  d.Line(103, 13, 32);
  d.Line(104, 33, 41);
  d.Line(105, 15, 42);
  d.Line(106, 43, 51);
}

const LayoutCase kCases[] = {
    {"CHAIN1", testdraw::LibraryChain, {30, 40, 60, 80}},
    {"CHAIN2", Chain2, {20, 30, 60, 70}},
    {"CHAIN3", Chain3, {20, 30, 40}},
    {"CHAIN1", testdraw::LibraryChain, {30, 60, 80}, 30},
    {"CHAIN2", Chain2, {30, 50}, 20},
};

constexpr int32_t kSteps = 2500;  // more than 1024: the recording is thinned

class ModesTest : public simtest::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    FormFile().FormPath = platform::ProgramDirectory() + "PANELS.FRM";
    ASSERT_EQ(READFORMTAB(FormFile().FormPath), 0);
    INIT_SIMTIME();
    SimTime().D.value = 100;
    SimTime().W.value = 0.01;
  }
  void TearDown() override {
    StopSim();
    StopSim_dll();
    QueryFreeLibrary();
    FreeSelectedNode();
    SetSimHooks(SimHooks{});
    TempDirTest::TearDown();
  }

  // One run in one mode: the final signal field and the file's bytes (creation dates cleared).
  struct Result {
    std::vector<double> field;
    std::string file;
  };
  Result Run(bool compiled, size_t sets) {
    Result r;
    EXPECT_EQ(compiled ? StartSimulation_dll() : StartSimulation(), 1);
    if (!SimRunning()) return r;
    // Two requests, so the second batch continues the first.
    for (int32_t n : {kSteps / 2, kSteps - kSteps / 2}) EXPECT_EQ(compiled ? Schleife_dll(n, static_cast<int>(sets)) : Schleife(n, static_cast<int>(sets)), 1);
    r.field.assign(SimSignalField(), SimSignalField() + SimSignalFieldSize());
    if (compiled) StopSim_dll();
    else StopSim();
    auto bytes = platform::ReadWholeFile(dir_ + "SaveDat.DAT");
    EXPECT_TRUE(bytes);
    if (bytes) r.file = *bytes;
    for (size_t i = 0; i < sets; ++i) {
      size_t at = 106 + i * 366 + 37;
      if (at + 6 <= r.file.size()) std::memset(&r.file[at], 0, 6);
    }
    platform::DeleteFile(dir_ + "SaveDat.DAT");
    return r;
  }
  platform::ScriptedResponder boxes;
};

TEST_F(ModesTest, BothModesComputeTheSameBitForBit) {
  for (const LayoutCase& c : kCases) {
    SCOPED_TRACE(std::string(c.name) + (c.sampled ? " sampled" : ""));
    boxes.boxes.clear();
    DrawingBuilder d;
    c.draw(d);
    ASSERT_EQ(s_control_c(c.name, dir_, d.layout), 1);
    INIT_FILENEW();
    SETLOADFILENAME(c.name, 0);
    SETSAVEWERTENAME("SaveDat");
    if (c.sampled == 0) {
      SETCHANGEPAR(1);  // the engine writes the default set from the drawing
    } else {
      // The default set with one block computed every third step.
      ASSERT_EQ(CREATEDEFPARFILE(dir_ + c.name, true, d.layout), 1);
      char comment[PARCOMMENT_LEN];
      ParTable pars;
      ASSERT_EQ(READPARTAB(dir_ + c.name + ".LPR", comment, pars), 0);
      bool found = false;
      for (ParSetEntry& e : pars.entries)
        if (e.rhd.kid == c.sampled) found = SetParField(e.AbtastText, PARABTAST_LEN, "3");
      ASSERT_TRUE(found);
      ASSERT_EQ(WRITEPARTAB(dir_ + c.name + ".LPR", comment, pars), 1);
      SETPARTABEXIST(1);
      SETCHANGEPAR(0);
    }
    SimHooks hooks;
    hooks.getLayout = [&d](Layout& out) { out = d.layout; };
    SetSimHooks(hooks);
    FreeSelectedNode();
    size_t sets = 0;
    for (ModelStruct* m = d.layout.hModelFirst; m; m = m->hNext) {
      for (uint16_t id : c.recorded)
        if (m->info.ID == id) {
          AddSelElement(SELKIND_BLOCK, m);
          SetElementNode(m, 1);
          ++sets;
        }
    }
    Result blocks = Run(false, sets);
    ASSERT_TRUE(platform::FileExists(dir_ + c.name + ".LPR"));

    std::string prog = platform::ProgramDirectory();
    platform::ProgramId id = platform::StartProgram(
        prog + "NMK.COM", {"NMK.COM", "/X", "error.dat", std::string("Sim=") + dir_ + c.name, "/F", "blmsim.nmk"});
    ASSERT_NE(id, 0);
    ASSERT_EQ(platform::WaitProgram(id), 0) << platform::ReadWholeFile(dir_ + "error.dat").value_or("");
    Result module = Run(true, sets);

    ASSERT_EQ(blocks.field.size(), module.field.size());
    ASSERT_FALSE(blocks.field.empty());
    EXPECT_EQ(std::memcmp(blocks.field.data(), module.field.data(), blocks.field.size() * sizeof(double)), 0);
    ASSERT_GT(blocks.file.size(), 106 + sets * 366);
    EXPECT_TRUE(blocks.file == module.file);
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].caption << ": " << boxes.boxes[0].text;
  }
}

TEST_F(ModesTest, AMissingModuleIsReportedWith322AndMarksTheCodeOutOfDate) {
  DrawingBuilder d;
  testdraw::LibraryChain(d);
  ASSERT_EQ(s_control_c("CHAIN1", dir_, d.layout), 1);
  SETLOADFILENAME("CHAIN1", 0);
  SETCHANGEPAR(1);
  SETCHANGEC(0);
  SimHooks hooks;
  hooks.getLayout = [&d](Layout& out) { out = d.layout; };
  SetSimHooks(hooks);
  EXPECT_EQ(StartSimulation_dll(), 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "ZEDRIX  - 322");
  EXPECT_NE(boxes.boxes[0].text.find("CHAIN1"), std::string::npos);
  EXPECT_EQ(ISCHANGEC(), 1);
  EXPECT_FALSE(SimRunning());
  EXPECT_EQ(SimParTab(), nullptr);
}

}  // namespace
