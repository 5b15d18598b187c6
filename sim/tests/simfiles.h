// Hand-made table files for the simulation tests: parameter sets, signal tables and simulation
// tables put together field by field, and a fixture with a temporary open directory.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "editor/records.h"
#include "platform/files.h"
#include "platform/progdir.h"
#include "platform/testsupport/scripted_responder.h"
#include "sim/engine.h"
#include "sim/savelist.h"
#include "sim/simtime.h"
#include "platform/testsupport/byte_fields.h"
#include "translator/workfiles.h"

namespace simtest {

// Lets a test run the engine on small layouts without the translator. Plain structs describe
// entries, signals and calls; the builders turn them into the byte layout of the parameter, signal
// and simulation tables, and WriteLayout derives all three from one list of blocks so that their
// indices agree. The fixtures stack: TempDirTest supplies the open directory, ProgramDirTest adds
// a program directory and resets the engine's global state. A derived fixture therefore runs the
// base SetUp first and the base TearDown last.
struct Bytes : platform::ByteFields<Bytes> {
  Bytes& i16(int v) { return u16(static_cast<unsigned>(v) & 0xFFFF); }
};

// One parameter entry of a block: name, identifier, sampling text, values, start values.
struct BlockEntry {
  int32_t kid;
  std::string name;
  std::string abtast = "1";
  std::vector<std::string> values;
  std::vector<std::string> starts;
};
// One macro entry: the instance's identifier, macro name and the base path of its files.
struct MacroEntry {
  int32_t kid;
  std::string name;
  std::string tabname;
  std::string tabext = ".MPR";
};

class ParFileBytes {
 public:
  ParFileBytes& block(const BlockEntry& e) {
    // Both counts come before the texts, and all values are written before all names. The names
    // are made up: two values get P0 and P1.
    entries_.i32(e.kid).u16(1).u16(0).u16(static_cast<unsigned>(e.values.size()));
    entries_.u16(static_cast<unsigned>(e.starts.size())).field(e.name, 9).field(e.abtast, 4);
    for (const std::string& v : e.values) entries_.field(v, 17);
    for (size_t k = 0; k < e.values.size(); ++k) entries_.field("P" + std::to_string(k), 25);
    for (const std::string& v : e.starts) entries_.field(v, 17);
    ++count_;
    return *this;
  }
  ParFileBytes& macro(const MacroEntry& e) {
    // Kind 2 instead of 1, with both counts zero, so no values or start values follow. The
    // identifier is written twice, at the head and again before the file extension.
    entries_.i32(e.kid).u16(2).u16(0).u16(0).u16(0).field(e.name, 9);
    entries_.u16(0).u16(0).i32(e.kid).field(e.tabext, 5).field(e.tabname, 80);
    ++count_;
    return *this;
  }
  std::string bytes(const std::string& tabname = "", const std::string& tabext = ".LPR") const {
    Bytes b;
    b.field("PARAMETERDATEI", 15).field("DefaultParameter", 30);
    // The count precedes the entries in the file but is known only after the last one, so the
    // entries are gathered in a buffer of their own. Without entries the result is a header with
    // count 0.
    b.u16(0).u16(count_).i32(0).field(tabext, 5).field(tabname, 80);
    return b.b + entries_.b;
  }

 private:
  Bytes entries_;
  unsigned count_ = 0;
};

// node is the identifier of the output pin, sig the index of its signal.
struct SigOut {
  int32_t node;
  int sig;
  int save = 0;
};
struct SigRecord {
  int32_t id;
  std::string name;
  std::vector<int> inputs;
  std::vector<SigOut> outputs;
};
inline std::string SignalTableBytes(unsigned signals, const std::vector<SigRecord>& records) {
  Bytes b;
  b.field("SIGNALTABDATEI", 15).u16(signals).u16(static_cast<unsigned>(records.size()));
  for (const SigRecord& r : records) {
    b.i32(r.id).field(r.name, 9).u16(static_cast<unsigned>(r.inputs.size()));
    for (int s : r.inputs) b.i16(s);
    // Each list carries both a count and an end mark, and the count leaves the mark out: inputs
    // {0} are written as 1, 0, -1. The outputs end with a record of node -1.
    b.i16(-1).u16(static_cast<unsigned>(r.outputs.size()));
    for (const SigOut& o : r.outputs) b.i32(o.node).i16(o.sig).i16(o.save);
    b.i32(-1).i16(0).i16(0);
  }
  return b.b;
}

struct SimRecord {
  std::string name;
  unsigned typ;
  unsigned parIndex;
  std::vector<int> in;
  std::vector<int> out;
};
// Unlike the signal table, the lists here have no end marks; the two one-byte counts alone
// separate inputs from outputs.
inline std::string SimTableBytes(const std::vector<SimRecord>& records) {
  Bytes b;
  b.field("SIMULATIONSTABELLE", 19).u16(static_cast<unsigned>(records.size()));
  for (const SimRecord& r : records) {
    b.field(r.name, 13).u8(r.typ).u16(r.parIndex).u8(static_cast<unsigned>(r.in.size()));
    b.u8(static_cast<unsigned>(r.out.size()));
    for (int s : r.in) b.i16(s);
    for (int s : r.out) b.i16(s);
  }
  return b.b;
}

// A temporary directory that is the open directory of the work-file state.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name into this array, so it must be writable.
    char pattern[] = "/tmp/tessel-sim-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = std::string(pattern) + "/";
    INIT_FILENEW();
    WorkFileHooks hooks;
    hooks.openDirectory = [this] { return dir_; };
    SetWorkFileHooks(hooks);
  }
  void TearDown() override {
    SetWorkFileHooks(WorkFileHooks{});
    // rmdir removes only an empty directory, so the files go first.
    for (const std::string& n : platform::ListDirectory(dir_)) platform::DeleteFile(dir_ + n);
    rmdir(dir_.c_str());
  }
  void Write(const std::string& name, const std::string& bytes) {
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    ASSERT_TRUE(platform::WriteFileAtomically(dir_ + name, bytes)) << name;
  }
  std::string dir_;
};

// An element of the drawing with output pins, as the selection sees it.
struct TestBlock {
  ModelStruct model;
  std::vector<PinStruct> pins;
  TestBlock(uint16_t id, const char* name, std::vector<uint16_t> outputPins, int inputs = 0) {
    model.info.ID = id;
    SetFieldText(model.info.ModelName, name);
    // Sized once, before addresses are taken: the model keeps pointers into this vector, so it
    // must not grow later, and a copied block would still point at the original's pins.
    pins.resize(inputs + outputPins.size());
    for (int i = 0; i < inputs; ++i) {
      // Input pins come first and are numbered from id + 100: block 5 with two inputs gets 105 and
      // 106. Output identifiers must stay clear of these.
      pins[i].info.ID = static_cast<uint16_t>(id + 100 + i);
      pins[i].info.PinType = PIN_INPUT;
    }
    for (size_t k = 0; k < outputPins.size(); ++k) {
      pins[inputs + k].info.ID = outputPins[k];
      pins[inputs + k].info.PinType = PIN_OUTPUT;
    }
    for (PinStruct& p : pins) {
      PinInfo info;
      info.hPin = &p;
      model.hModelPins.push_back(info);
    }
  }
  void choose(int16_t mask) {
    // Bit k of the mask stands for output k, so 0b101 picks the first and third. The block is
    // added only if the selection lacks it, so a repeated call just replaces the mask.
    if (SearchElementNode(&model) < 0) AddSelElement(SELKIND_BLOCK, &model);
    SetElementNode(&model, mask);
  }
};

// A program directory of the test's own with the shipped block-model libraries and the test
// blocks, a layout "L" in the open directory, and every box answered from a script.
class ProgramDirTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    char pattern[] = "/tmp/tessel-simprog-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    prog_ = std::string(pattern) + "/";
    const char* bin = std::getenv("TESSEL_PROGRAM_DIR");
    // Without this variable SetUp fails here and the test body does not run.
    ASSERT_NE(bin, nullptr);
    for (const char* f : {"BLOCKSET.DLL", "QUELLEN.DLL", "LOGIK.DLL", "SHAPERS.DLL", "BLOCKRT.DLL"})
      Link(std::string(bin) + "/" + f, f);
    Link(TEST_BLOCKS_DLL, "PROJEKT1.DLL");
    platform::SetProgramDirectory(prog_);
    SETLOADFILENAME("L", 0);
    SETSAVEWERTENAME("SaveDat");
    // Marks the parameter file as present and unchanged, so the engine reads the hand-made L.LPR
    // instead of writing a default set from the drawing.
    SETPARTABEXIST(1);
    SETCHANGEPAR(0);
    INIT_SIMTIME();
    Times(100, 0.1, 0);
  }
  void TearDown() override {
    StopSim();
    FreeSelectedNode();
    SetSimHooks(SimHooks{});
    platform::SetProgramDirectory("");
    // unlink removes the links themselves; the libraries they point to stay.
    for (const std::string& n : platform::ListDirectory(prog_)) unlink((prog_ + n).c_str());
    rmdir(prog_.c_str());
    TempDirTest::TearDown();
  }
  void Link(const std::string& target, const std::string& name) {
    // symlink does not check its target, so a missing library passes here and shows up only when
    // it is loaded.
    ASSERT_EQ(symlink(target.c_str(), (prog_ + name).c_str()), 0) << name;
  }
  void Times(double D, double W, double H) {
    // Sets the numbers only; a test that depends on the texts of the settings sets them itself.
    SimTime().D.value = D;
    SimTime().W.value = W;
    SimTime().H.value = H;
  }
  // A layout of blocks without inputs from outside: entries, signal records and calls.
  struct Block {
    int32_t id;
    std::string name;
    std::vector<int> in;
    int out;
    std::string abtast = "1";
    std::vector<std::string> values = {};
    std::vector<std::string> starts = {};
  };
  void WriteLayout(unsigned signals, const std::vector<Block>& blocks) {
    ParFileBytes par;
    std::vector<SigRecord> sig;
    std::vector<SimRecord> sim;
    for (size_t i = 0; i < blocks.size(); ++i) {
      const Block& b = blocks[i];
      // The position in the list ties the files together: entry i here is parameter index i in the
      // simulation table.
      par.block({b.id, b.name, b.abtast, b.values, b.starts});
      // The output pin gets the block's identifier plus one, so a TestBlock meant to match block 1
      // needs output pin 2.
      sig.push_back({b.id, b.name, b.in, {{b.id + 1, b.out}}});
      sim.push_back({b.name + "_BLM", 0x00, static_cast<unsigned>(i), b.in, {b.out}});
    }
    Write("L.LPR", par.bytes());
    Write("L.LSG", SignalTableBytes(signals, sig));
    Write("L.LST", SimTableBytes(sim));
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> c;
    for (const auto& b : boxes.boxes) c.push_back(b.caption);
    return c;
  }
  static bool HasKind(const std::vector<std::string>& captions, int kind) {
    for (const std::string& c : captions)
      if (c == "ZEDRIX  - " + std::to_string(kind)) return true;
    return false;
  }
  platform::ScriptedResponder boxes;
  std::string prog_;
};

}  // namespace simtest
