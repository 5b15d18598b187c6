/* elf_symbols.h - the dynamic symbols of an ELF64 shared object, read from its .dynsym. */
#ifndef TESSEL_BLOCKS_TEST_ELF_SYMBOLS_H
#define TESSEL_BLOCKS_TEST_ELF_SYMBOLS_H

#include <set>
#include <string>

namespace blocktest {

struct DynamicSymbols {
    bool ok = false;
    std::string error;
    std::set<std::string> defined;    // global or weak, with a section: what the module exports
    std::set<std::string> undefined;  // what it imports
};

DynamicSymbols readDynamicSymbols(const std::string &path);

}  // namespace blocktest

#endif
