// The block table of blockset/README.md is what the form file and the block library files are
// written from; it must name exactly the exported blocks, and its defaults must be the values
// the blocks fall back on.
#include "elf_symbols.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace blocktest;

namespace {

struct TableBlock {
    std::string library;
    int inputs = 0;
    int outputs = 0;
    std::vector<double> defaults;
};

// Reads the first fenced block of the page: a header line, then one line per parameter.
std::map<std::string, TableBlock> readTable(std::string &error)
{
    const char *source = std::getenv("TESSEL_SOURCE_DIR");
    std::ifstream page(std::string(source ? source : ".") + "/blocks/blockset/README.md");
    std::map<std::string, TableBlock> blocks;
    std::string line;
    bool inside = false, header = true;
    while (std::getline(page, line)) {
        if (line.rfind("```", 0) == 0) {
            if (inside)
                break;
            inside = true;
            continue;
        }
        if (!inside)
            continue;
        if (header) {
            header = false;
            continue;
        }
        std::istringstream fields(line);
        std::string library, block, index, name, value, hidden;
        int inputs = -1, outputs = -1;
        if (!(fields >> library >> block >> inputs >> outputs >> index >> name >> value >> hidden)) {
            error = "unreadable line: " + line;
            return {};
        }
        TableBlock &b = blocks[block];
        b.library = library;
        b.inputs = inputs;
        b.outputs = outputs;
        if (index != "-") {
            if (std::stoul(index) != b.defaults.size()) {
                error = "parameters out of order: " + line;
                return {};
            }
            b.defaults.push_back(std::stod(value));
        }
    }
    if (blocks.empty())
        error = "no table found";
    return blocks;
}

}  // namespace

TEST(ReferenceTable, NamesExactlyTheExportedBlocks)
{
    std::string error;
    auto table = readTable(error);
    ASSERT_TRUE(error.empty()) << error;
    std::map<std::string, std::set<std::string>> byLibrary;
    for (const auto &[name, block] : table)
        byLibrary[block.library].insert(name + "_BLM");
    ASSERT_EQ(byLibrary.size(), 4u);
    for (auto &[library, names] : byLibrary) {
        SCOPED_TRACE(library);
        DynamicSymbols symbols = readDynamicSymbols(programDir() + "/" + library + ".DLL");
        ASSERT_TRUE(symbols.ok) << symbols.error;
        names.insert("InitSimDll");
        names.insert("InitSimStep");
        EXPECT_EQ(symbols.defined, names);
    }
}

TEST(ReferenceTable, DefaultsAreWhatBlocksFallBackOn)
{
    // A block given no values computes as one given the table's defaults.
    std::string error;
    auto table = readTable(error);
    ASSERT_TRUE(error.empty()) << error;
    for (const auto &[name, block] : table) {
        if (block.defaults.empty() || block.outputs == 0)
            continue;
        SCOPED_TRACE(name);
        Library lib(block.library + ".DLL");
        ASSERT_TRUE(lib.loaded()) << lib.error();
        SimRun run(lib, 0.125);
        Element given(name, block.defaults, 1, 1, block.inputs);
        Element missing(name, {}, 2, 1, block.inputs);
        auto feed = [](int step, Element &e) {
            for (double &v : e.in)
                v = 0.75 - 0.5 * step;
        };
        EXPECT_EQ(run.steps(lib.block(name), missing, 0, 6, feed),
                  run.steps(lib.block(name), given, 0, 6, feed));
        EXPECT_EQ(run.host.boxes.size(), 1u);
    }
}
