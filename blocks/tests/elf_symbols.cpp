/*
 * Lists the names an ELF64 module exports and imports by parsing its bytes, without loading it.
 * The whole file is read into memory; the header leads to the section table, and the first dynamic
 * symbol section leads through its link to the string table. Each failure returns with ok still
 * false and a text in error. The name sets may be partly filled by then, so ok has to be checked
 * first.
 */
#include "elf_symbols.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace blocktest {

namespace {

// Copies a record out of the file only when it lies wholly inside it.
template <typename T>
bool readAt(const std::vector<char> &bytes, uint64_t offset, T &out)
{
    // Subtracting after the first test avoids offset + sizeof(T), which could wrap round for a
    // huge offset.
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T))
        return false;
    std::memcpy(&out, bytes.data() + offset, sizeof(T));
    return true;
}

}  // namespace

DynamicSymbols readDynamicSymbols(const std::string &path)
{
    DynamicSymbols result;
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives no bytes and is reported below as not ELF64.
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Elf64_Ehdr header;
    if (!readAt(bytes, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr)) {
        result.error = "not an ELF64 file: " + path;
        return result;
    }
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    for (size_t i = 0; i < sections.size(); ++i)
        if (!readAt(bytes, header.e_shoff + i * sizeof(Elf64_Shdr), sections[i])) {
            result.error = "section table outside the file";
            return result;
        }
    for (const Elf64_Shdr &section : sections) {
        if (section.sh_type != SHT_DYNSYM)
            continue;
        if (section.sh_link >= sections.size() || section.sh_entsize != sizeof(Elf64_Sym)) {
            result.error = "bad .dynsym";
            return result;
        }
        const Elf64_Shdr &strings = sections[section.sh_link];
        if (strings.sh_offset > bytes.size() || bytes.size() - strings.sh_offset < strings.sh_size) {
            result.error = "string table outside the file";
            return result;
        }
        // Entry 0 is the reserved null symbol.
        for (uint64_t i = 1; i < section.sh_size / sizeof(Elf64_Sym); ++i) {
            Elf64_Sym symbol;
            if (!readAt(bytes, section.sh_offset + i * sizeof(Elf64_Sym), symbol)) {
                result.error = "symbol outside the file";
                return result;
            }
            if (symbol.st_name >= strings.sh_size)
                continue;
            const char *start = bytes.data() + strings.sh_offset + symbol.st_name;
            // Bounded by the end of the string table, in case the last name has no NUL.
            size_t length = strnlen(start, strings.sh_size - symbol.st_name);
            std::string name(start, length);
            unsigned bind = ELF64_ST_BIND(symbol.st_info);
            // Local symbols take no part in linking between modules.
            if (name.empty() || (bind != STB_GLOBAL && bind != STB_WEAK))
                continue;
            if (symbol.st_shndx == SHN_UNDEF)
                result.undefined.insert(name);
            else
                result.defined.insert(name);
        }
        result.ok = true;
        return result;
    }
    result.error = "no .dynsym";
    return result;
}

}  // namespace blocktest
