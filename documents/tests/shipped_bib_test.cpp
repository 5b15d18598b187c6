// The block libraries shipped in the program directory describe exactly the blocks the shipped
// block-model libraries compute, with their inputs and outputs.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "documents/biblio.h"
#include "platform/files.h"
#include "platform/testsupport/gui_app.h"

namespace {

std::string ProgramDir() {
  const char* d = std::getenv("TESSEL_PROGRAM_DIR");
  return d ? d : ".";
}

// Equality compares both counts, so a block matches its reference row only when inputs and outputs
// both agree.
struct Pins {
  int inputs = 0, outputs = 0;
  bool operator==(const Pins&) const = default;
};

// Inputs and outputs of every block, from the reference table of the block libraries.
std::map<std::string, Pins> ReferenceTable() {
  std::map<std::string, Pins> blocks;
  const char* src = std::getenv("TESSEL_SOURCE_DIR");
  std::ifstream in(std::string(src ? src : ".") + "/blocks/blockset/README.md");
  std::string line;
  bool inTable = false;
  while (std::getline(in, line)) {
    // Text before this header is skipped, and the next code fence after it ends the table, so
    // other lists in the same document are not read as blocks.
    if (line.rfind("library  block", 0) == 0) {
      inTable = true;
      continue;
    }
    if (!inTable) continue;
    if (line.rfind("```", 0) == 0) break;
    std::istringstream fields(line);
    std::string lib, block;
    Pins p;
    // A row counts only if two words and two integers can be read, which drops blank lines. The
    // library name is read just to reach the block name, so a block listed twice keeps the counts
    // of its last row.
    if (fields >> lib >> block >> p.inputs >> p.outputs) blocks[block] = p;
  }
  return blocks;
}

// A model library has to be listed here for its blocks to count as computed.
const char* const kModelLibraries[] = {"BLOCKSET.DLL", "QUELLEN.DLL", "LOGIK.DLL", "SHAPERS.DLL"};

// The quoted text of a raw library line, uncut.
std::string Quoted(const std::string& line) {
  size_t a = line.find('"'), b = line.rfind('"');
  // Takes everything between the first and the last quote: for x "ab" y they stand at 2 and 5,
  // giving the two characters from 3. A line with no quote or a single one gives an empty text.
  return a == std::string::npos || b <= a ? std::string() : line.substr(a + 1, b - a - 1);
}

}  // namespace

TEST(ShippedBlockLibraries, EveryBlockIsComputedWithItsPins) {
  platform::EnsureGuiApplicationForTests();
  std::map<std::string, Pins> reference = ReferenceTable();
  // An unreadable table yields an empty map; stopping here gives one clear failure before any
  // library is loaded.
  ASSERT_FALSE(reference.empty());
  std::vector<void*> modules;
  for (const char* name : kModelLibraries) {
    // RTLD_NOW resolves function references at once, so a missing dependency fails here and not in
    // the middle of a computation. RTLD_LOCAL keeps one library's symbols from serving the others.
    void* h = dlopen((ProgramDir() + "/" + name).c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(h, nullptr) << name << ": " << dlerror();
    modules.push_back(h);
  }
  std::set<std::string> shipped;
  int files = 0;
  for (const std::string& file : platform::ListDirectory(ProgramDir())) {
    // The length test keeps the subtraction from wrapping on short names. The comparison is
    // case-sensitive.
    if (file.size() < 4 || file.substr(file.size() - 4) != ".BIB") continue;
    ++files;
    BlockLibrary lib;
    ASSERT_EQ(ReadBlockLibrary(ProgramDir() + "/" + file, lib), 0) << file;
    EXPECT_EQ(lib.count, lib.capacity) << file << ": every announced block is read";
    for (size_t i = 0; i < lib.count; ++i) {
      const BlockTemplate& t = lib.table[i];
      std::string name = t.name;
      SCOPED_TRACE(file + " " + name);
      // The set spans all library files, so a block name must be unique across them and not just
      // within its own file.
      EXPECT_TRUE(shipped.insert(name).second) << "listed twice";
      bool computed = false;
      // A block named ABC is computed when one of the modules exports ABC_BLM; the search stops
      // calling dlsym after the first hit.
      for (void* h : modules) computed = computed || dlsym(h, (name + "_BLM").c_str()) != nullptr;
      EXPECT_TRUE(computed);
      EXPECT_EQ(BlockPictureName(name), name) << "the program has no picture of that name";
      EXPECT_GT(std::string(t.description).size(), 0u);
      Pins have;
      std::set<std::pair<int, int>> places;
      for (int k = 0; k < t.pinCount; ++k) {
        const PinTemplate& p = t.pins[k];
        bool input = p.direction == PINDIR_INPUT;
        // Inputs and outputs are counted separately, so the numbers 1, 2 for inputs and 1 for an
        // output are right. The counter also advances when a check fails, which leaves the full
        // pin counts in have.
        int& count = input ? have.inputs : have.outputs;
        EXPECT_EQ(p.number, ++count) << "pins are numbered 1, 2, ... in file order";
        EXPECT_EQ(p.side, input ? 0 : 1) << "inputs on the left, outputs on the right";
        EXPECT_GE(p.position, 1);
        // GETRELPINPOS places position n at 11 * n - 4: position 3 starts at 29, while position 4
        // would start at 40, past the picture's edge.
        EXPECT_LE(p.position, 3) << "beside the 37-pixel-high picture";
        EXPECT_TRUE(places.insert({p.side, p.position}).second) << "two pins in one place";
        EXPECT_GT(std::string(p.label).size(), 0u);
      }
      auto ref = reference.find(name);
      // This must end the test, because the next check dereferences the iterator.
      ASSERT_NE(ref, reference.end()) << "not in the reference table";
      EXPECT_EQ(have, ref->second);
      // A single pin on a side sits in the middle.
      for (int k = 0; k < t.pinCount; ++k)
        if ((t.pins[k].direction == PINDIR_INPUT ? have.inputs : have.outputs) == 1) {
          // Position 2 is the middle of the allowed 1 to 3. This needs a second loop, since the
          // counts are final only after all pins were seen.
          EXPECT_EQ(t.pins[k].position, 2);
        }
    }
    FreeBlockLibrary(lib);

    // Texts fit their fields without being cut.
    std::ifstream raw(ProgramDir() + "/" + file, std::ios::binary);
    std::string line;
    while (std::getline(raw, line)) {
      // Binary mode may leave the carriage return of a CR LF line end on the line, and it must not
      // count towards the length.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      EXPECT_LE(line.size(), BIB_LINE_MAX) << file;
      size_t max = line.rfind("BITMAP", 0) == 0 ? BLOCKTEXT_MAX
                   : (line.rfind("IN", 0) == 0 || line.rfind("OUT", 0) == 0) ? PINLABEL_MAX
                                                                            : BIB_LINE_MAX;
      EXPECT_LE(Quoted(line).size(), max) << line;
    }
  }
  // Without a minimum, a directory holding no libraries would skip the checks in the loop.
  EXPECT_GE(files, 4);
  // The loop above showed that shipped blocks are in the table; this is the reverse direction, so
  // the two sets must be equal.
  for (const auto& [name, pins] : reference) EXPECT_TRUE(shipped.count(name)) << name << " is in no library";
  for (void* h : modules) dlclose(h);
}
