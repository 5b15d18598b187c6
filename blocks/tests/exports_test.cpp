// What each module exports and imports, read from its dynamic symbol table, and that every
// export resolves by name as the simulator looks it up.
#include "elf_symbols.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace blocktest;

namespace {

// What one module must show in its symbol table. The block names stand without the "_BLM" suffix,
// which expectedExports adds.
struct ModuleCase {
    const char *file;
    std::vector<std::string> blocks;   // block names; empty for BLOCKRT.DLL
    bool importsBlockrt;
};

const std::set<std::string> kBlockrtExports = {"INITHELPDLL", "ERRORFUNC", "ERRORFUNCRETVAL",
                                               "ERRORPROCDLG", "GETDOUBLEMEM", "GETPOINTERTOMEM",
                                               "FREEPOINTER"};

const ModuleCase kModules[] = {
    {"QUELLEN.DLL", {"IMPULS", "SPRUNG", "DREIECK", "IP_ADU"}, true},
    {"LOGIK.DLL", {"AND", "OR", "NOT"}, false},
    {"SHAPERS.DLL", {"ABSG", "BEGRENZ"}, true},
    {"BLOCKSET.DLL",
     {"P", "I", "D", "PT1", "ADD", "SUB", "MULT", "DIVID", "SIN", "WURZEL", "IP_DAU"},
     true},
};

std::set<std::string> expectedExports(const ModuleCase &m)
{
    // Both frame entries belong to every model library; the names of its blocks come on top.
    std::set<std::string> names = {"InitSimDll", "InitSimStep"};
    for (const std::string &b : m.blocks)
        names.insert(b + "_BLM");
    return names;
}

}  // namespace

TEST(Exports, ModelLibrariesExportTheFrameAndTheirBlocksOnly)
{
    for (const ModuleCase &m : kModules) {
        SCOPED_TRACE(m.file);
        DynamicSymbols symbols = readDynamicSymbols(programDir() + "/" + m.file);
        ASSERT_TRUE(symbols.ok) << symbols.error;
        // Comparing whole sets also catches a helper that is exported by accident, not just a
        // missing block.
        EXPECT_EQ(symbols.defined, expectedExports(m));
    }
}

TEST(Exports, EveryExportResolvesByName)
{
    for (const ModuleCase &m : kModules) {
        SCOPED_TRACE(m.file);
        // The symbol table was only read as data so far; here the library is really loaded and
        // each name looked up.
        Library library(m.file);
        ASSERT_TRUE(library.loaded()) << library.error();
        for (const std::string &name : expectedExports(m))
            EXPECT_NE(library.symbol(name), nullptr) << name;
    }
}

TEST(Exports, OnlyQuellenShapersAndBlocksetImportTheRunTime)
{
    for (const ModuleCase &m : kModules) {
        SCOPED_TRACE(m.file);
        DynamicSymbols symbols = readDynamicSymbols(programDir() + "/" + m.file);
        ASSERT_TRUE(symbols.ok) << symbols.error;
        bool imports = false;
        // A single run-time name among the undefined symbols is enough to count as an import.
        for (const std::string &name : kBlockrtExports)
            imports = imports || symbols.undefined.count(name) != 0;
        EXPECT_EQ(imports, m.importsBlockrt);
        if (m.importsBlockrt) {
            EXPECT_EQ(symbols.undefined.count("ERRORFUNC"), 1u);
        }
    }
}

TEST(Exports, BlockrtExportsItsSevenEntriesOnly)
{
    DynamicSymbols symbols = readDynamicSymbols(programDir() + "/BLOCKRT.DLL");
    ASSERT_TRUE(symbols.ok) << symbols.error;
    EXPECT_EQ(symbols.defined, kBlockrtExports);
}

TEST(Exports, LibrariesKeepTheirOwnState)
{
    // Each library has its own step number: a step set in one must not reach another.
    Library quellen("QUELLEN.DLL");
    Library blockset("BLOCKSET.DLL");
    ASSERT_TRUE(quellen.loaded() && blockset.loaded());
    RecordingHost host;
    quellen.initSimDll(host.table(), nullptr, 0.1, nullptr, "", "");
    blockset.initSimDll(host.table(), nullptr, 0.1, nullptr, "", "");
    // IMPULS gives its height only in step 0. If the libraries shared one step number, the 7 set
    // last would replace the 0 and the output would be 0 instead of 5.
    quellen.initSimStep(0);
    blockset.initSimStep(7);

    Element impuls("IMPULS", {5.0});
    quellen.block("IMPULS")(&impuls.set, impuls.inPtr.data(), impuls.outPtr.data());
    EXPECT_EQ(impuls.out[0], 5.0);

    // The same with the roles changed: a shared number would now be 0, and the block would give 5
    // again.
    quellen.initSimStep(7);
    blockset.initSimStep(0);
    quellen.block("IMPULS")(&impuls.set, impuls.inPtr.data(), impuls.outPtr.data());
    EXPECT_EQ(impuls.out[0], 0.0);
}
