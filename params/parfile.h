// Parameter set files (".LPR"/".MPR" default sets, ".L00" ... ".M09" numbered sets) and the
// in-memory parameter table.
//
//   EncodeParFile     the bytes of a parameter set file
//   DecodeParFile     read and check a parameter set file's bytes
//   OPENFILEREADING   read a whole file that must start with a given identifier (messages 2, 326)
//   READPARTAB        read a parameter set file (messages 2, 326, 13)
//   WRITEPARTAB       write a parameter set file under its final name, complete or not at all
//   SORT_PARAMTAB     Shell sort of the entries by identifier
//   CREATEDEFPARFILE  the default set of a drawing from the form file's defaults
//   DefParFileBytes   the same set's bytes, for a caller that writes it with other files
//   DefParFileFits    whether a set file lists exactly the drawing's blocks and macros
//   STRINGTODOUBLE    the one validator of typed numbers
//   ParWertAt, ParNameAt   one value or name text of an entry
//
// Text fields are written up to their NUL and filled with zeros after it.
//
// File layout, little-endian: "PARAMETERDATEI" and its NUL (15 bytes); the comment (30 bytes);
// table head 0 (93 bytes: All, kcnt 16-bit; kid 32-bit; tabext 5; tabname 80); then kcnt
// entries, each a 21-byte head (kid 32-bit; ktyp, ParTabNr, pcnt, icnt 16-bit; name 9), followed
// for a block by AbtastText (4), pcnt value texts (17 each), pcnt names (25 each) and icnt start
// value texts (17 each), for a macro instance by the macro's 93-byte table head, and for any
// other ktyp by nothing. Nothing after the last entry is read.
//
// The reader distrusts the file: a wrong identifier is message 326; a file shorter than its
// counts say, or a text field without its NUL, is refused as invalid (file error 13).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "blm.h"
#include "editor/records.h"

inline constexpr char PARFILE_KENNUNG[] = "PARAMETERDATEI";
inline constexpr size_t PARFILE_KENNUNG_LEN = 15;  // with the NUL
inline constexpr size_t PARCOMMENT_LEN = 30;
inline constexpr size_t PARABTAST_LEN = 4;
inline constexpr size_t PARWERT_LEN = 17;
inline constexpr size_t PARNAME_LEN = 25;
inline constexpr const char* DEFAULT_PAR_COMMENT = "DefaultParameter";

// One entry: the head and, for a block, its sampling text and its three arrays of fixed-width
// texts (Names pcnt × 25, Werte pcnt × 17, InWerte icnt × 17).
struct ParSetEntry {
  ParEntryHead rhd{};
  char AbtastText[PARABTAST_LEN] = {};
  std::vector<char> Names;
  std::vector<char> Werte;
  std::vector<char> InWerte;
};

// A parameter table: heads[0] is the document's (All = number of macro heads, kcnt = number of
// entries), heads[k] the head of the macro entry whose ParTabNr is k.
struct ParTable {
  std::vector<ParTabHead> heads;
  std::vector<ParSetEntry> entries;
};

// The text of value (or start value) i and of name i of an entry, up to the NUL.
std::string_view ParWertAt(const std::vector<char>& werte, size_t i);
std::string_view ParNameAt(const std::vector<char>& names, size_t i);

// Fills a fixed-width field with `text` and zeros; false when the text and its NUL do not fit.
bool SetParField(char* field, size_t width, std::string_view text);

// The file's bytes. head 0's All and kcnt are written as the table holds them.
std::string EncodeParFile(const char (&comment)[PARCOMMENT_LEN], const ParTable& table);
// 0, or -1 with the file error set (13 for bytes that are not a complete parameter set file,
// a wrong identifier included). head 0's All is counted again from the macro entries and each
// macro entry's ParTabNr names the head read behind it. Entries of an unknown ktyp are skipped.
[[nodiscard]] int DecodeParFile(std::string_view bytes, char (&comment)[PARCOMMENT_LEN], ParTable& table);

// Reads a whole file whose first `len` bytes must be `kennung`. 0, or -1 after message 2 (file
// missing or unreadable: the file error's message, unless `quiet`) or 326 (another identifier).
[[nodiscard]] int OPENFILEREADING(const std::string& path, const char* kennung, size_t len, bool quiet, std::string& bytes);

// 0 read; -1 after the message (2 or the file error, 326 another identifier, 13 invalid file).
[[nodiscard]] int READPARTAB(const std::string& path, char (&comment)[PARCOMMENT_LEN], ParTable& table);
// 1 written; 0 after message 5 (or the file error) with the path. The file appears complete
// or not at all.
[[nodiscard]] int WRITEPARTAB(const std::string& path, const char (&comment)[PARCOMMENT_LEN], const ParTable& table);

void SORT_PARAMTAB(ParTable& table);

// What the default set needs from around it.
struct DefParHooks {
  // SUCHEOBJEKTMITID: select and show an object of the drawing by identifier.
  std::function<void(uint16_t id)> selectObject;
};

// Writes base + ".LPR" (layout) or base + ".MPR" (macro) from the live blocks and macros of the
// drawing: 1 written, 0 failed (after its message), -1 the drawing has no blocks and no macros
// (nothing written). Messages: 307 a block without a form, the system error number for a
// macro whose default set is missing (the macro is selected), 3 for a path that does not fit
// its field, 5 when the file cannot be written, 317 without memory.
[[nodiscard]] int CREATEDEFPARFILE(const std::string& base, bool isLayout, const Layout& layout, const DefParHooks& hooks = {});
// The bytes of the file CREATEDEFPARFILE writes, without writing it: results and messages as
// there, without those of writing.
int DefParFileBytes(const std::string& base, bool isLayout, const Layout& layout, const DefParHooks& hooks,
                    std::string& bytes);
// Whether the set file at `path` reads as a parameter set whose entries are exactly the live
// blocks and macros of the drawing, in identifier order: the set its tables were made with.
bool DefParFileFits(const std::string& path, const Layout& layout);
// The table CREATEDEFPARFILE writes, without writing it: 1 built, 0 failed, -1 empty drawing.
int BuildDefParTable(const std::string& base, bool isLayout, const Layout& layout, const DefParHooks& hooks,
                     ParTable& table);

// The entry of block `kid` from the form read last (READFORMULAR), whose arrays it takes over.
ParSetEntry EntryFromFormular(uint16_t kid);
// Appends the entry and the head of a macro instance (its default set ".MPR" chosen): 1, or 0
// after the message (the system error number for a missing default set, the macro selected; 3
// for a path that does not fit its field).
int AddMakroParEntry(ParTable& table, const MakroStruct& makro, const DefParHooks& hooks);
// A sampling multiple that is not a whole number of at least 1 becomes "1".
void NormaliseAbtastText(char (&abtast)[PARABTAST_LEN]);

// Removes every blank from `text` (in place) and converts the rest as a decimal number, the
// same in every locale. 1 valid (also an empty text, giving 0), -1 when anything is left over,
// the text is no decimal number or the value overflows.
[[nodiscard]] int STRINGTODOUBLE(double& value, std::string& text);
