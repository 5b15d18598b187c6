/*
 * Checks the per-macro use registry on real files: beside macro M lies M.MID, a text with one key
 * per layout path whose value counts M's objects there. The fixture builds a linked list of macro
 * objects, and a test hands its head to RegisterMacroUse or WithdrawMacroUse with a usage state
 * and a layout path. Objects in that state raise or lower the key's number; the file is then
 * compared byte for byte and the message boxes by number. Steps within a test build on the file
 * and list left by earlier ones.
 */
#include "documents/makroman.h"

#include "platform/files.h"
#include "platform/progdir.h"
#include "platform/testsupport/file_size_limit.h"
#include "platform/testsupport/scripted_responder.h"
#include "platform/testsupport/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include <optional>
#include <vector>

namespace {

// The registry's header and counter lines as the program writes them.
std::string Registry(int layouts, const std::string& keys) {
  // The keys are appended as given, so the caller ends its own lines with CRLF. The counter is not
  // derived from them, which lets a test write one that disagrees.
  return "[ZEDRIX - Makrobenutzung]\r\nLAYCOUNTER=" + std::to_string(layouts) + "\r\n" + keys;
}

class MakroRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { INIT_MAKROMAN(); }
  void TearDown() override {
    // The next link is read before the delete, since the record is gone afterwards. first_ keeps
    // its old value, so a test that calls this itself must set first_ to null, or the same records
    // are freed twice.
    for (MakroStruct* m = first_; m;) {
      MakroStruct* next = m->hNext;
      delete m;
      m = next;
    }
  }

  // Appends a macro object of `name` in the test directory (or `dir`) with a usage state.
  MakroStruct* Add(const std::string& name, uint8_t state, std::optional<std::string> dir = std::nullopt) {
    auto* m = new MakroStruct;
    SetFieldText(m->info.MakroName, name);
    SetFieldText(m->info.MakroFileDir, dir ? *dir : tmp.dir());
    m->SaveState = state;
    // at points to the link to fill, not to a record, so an empty list needs no special case: the
    // first Add writes first_, the next one the hNext of the last record.
    MakroStruct** at = &first_;
    while (*at) at = &(*at)->hNext;
    *at = m;
    return m;
  }
  std::string path(const std::string& name) const { return tmp.dir() + name; }
  std::optional<std::string> Bytes(const std::string& name) const { return platform::ReadWholeFile(path(name)); }
  void Write(const std::string& name, const std::string& bytes) {
    // A failing ASSERT returns from this helper; the calling test is marked failed but runs on.
    ASSERT_TRUE(platform::WriteFileAtomically(path(name), bytes));
  }
  // The numbers of the messages shown so far.
  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    // Takes what follows the caption's last space, so a caption ending in " 112" gives "112".
    // Without a space rfind gives npos, npos + 1 wraps to 0 and the whole caption is kept.
    for (const platform::MessageBoxRequest& b : boxes.boxes) out.push_back(b.caption.substr(b.caption.rfind(' ') + 1));
    return out;
  }

  platform::TempDir tmp{"makroman"};
  platform::ScriptedResponder boxes;
  MakroStruct* first_ = nullptr;
};

// Each step runs one registry operation and names the bytes of M.MID afterwards (nullopt: gone).
struct Step {
  const char* name;
  bool withdraw;
  // Selects the objects that count: those whose SaveState equals it, one use per object.
  uint8_t state;
  const char* layout;  // inside the test directory
  std::optional<std::string> expected;
};

TEST_F(MakroRegistryTest, CountsUsesThroughSavesAndDeletes) {
  // Objects: two of M saved into A.LAY, then one of them deleted (2), one inserted (1), one of
  // another macro N that must not touch M.MID.
  MakroStruct* a = Add("M", SAVE_REGISTERED);
  MakroStruct* b = Add("M", SAVE_REGISTERED);
  Add("N", SAVE_INSERTED);
  const std::string A = path("A.LAY"), B = path("b.lay");
  auto run = [&](const Step& s) {
    SCOPED_TRACE(s.name);
    std::string layout = path(s.layout);
    if (s.withdraw) WithdrawMacroUse(first_, s.state, layout);
    else RegisterMacroUse(first_, s.state, layout);
    EXPECT_EQ(Bytes("M.MID"), s.expected);
    EXPECT_EQ(ISUSEDMAKRO(path("M.MAK")), s.expected ? 1 : 0);
  };

  run({"two saved objects registered for a new file", false, SAVE_REGISTERED, "A.LAY", Registry(1, A + "=2\r\n")});
  run({"the inserted state holds no object of M", false, SAVE_INSERTED, "A.LAY", Registry(1, A + "=2\r\n")});
  run({"saved under another name: a second key, the old one kept", false, SAVE_REGISTERED, "b.lay",
       Registry(2, A + "=2\r\n" + B + "=2\r\n")});
  a->SaveState = SAVE_REMOVED;
  // Just one object of M is in the removed state now, so A goes from 2 to 1 while b.lay keeps its
  // 2.
  run({"one deleted and saved onto A", true, SAVE_REMOVED, "A.LAY", Registry(2, A + "=1\r\n" + B + "=2\r\n")});
  a->SaveState = SAVE_INSERTED;
  run({"one inserted again", false, SAVE_INSERTED, "A.LAY", Registry(2, A + "=2\r\n" + B + "=2\r\n")});
  a->SaveState = b->SaveState = SAVE_REMOVED;
  // 2 - 2 = 0 drops the key itself instead of leaving =0, and the counter falls from 2 to 1.
  run({"both deleted: A's key goes", true, SAVE_REMOVED, "A.LAY", Registry(1, B + "=2\r\n")});
  run({"withdrawing for a layout without a key changes nothing", true, SAVE_REMOVED, "A.LAY",
       Registry(1, B + "=2\r\n")});
  run({"the last layout's uses withdrawn: the registry goes", true, SAVE_REMOVED, "b.lay", std::nullopt});
  run({"withdrawing without a registry changes nothing", true, SAVE_REMOVED, "b.lay", std::nullopt});

  // N was counted by the two SAVE_INSERTED steps, 1 + 1 = 2. The withdrawals ask for SAVE_REMOVED,
  // a state N does not have here, so they leave its file alone.
  EXPECT_EQ(Bytes("N.MID"), Registry(1, A + "=2\r\n"));
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(MakroRegistryTest, KeysAreFoundWithoutRegardToCaseAndForeignLinesStay) {
  // Written elsewhere: LF line ends, an upper-case key, a comment and a foreign section.
  const std::string upper = platform::UpperCase(path("A.LAY"));
  Write("M.MID", "; kept\n[Other]\nX=1\n[zedrix - makrobenutzung]\nlaycounter = 2\n" + upper + "=3\n" +
                     path("C.LAY") + "=1\n");
  Add("M", SAVE_REGISTERED);

  WithdrawMacroUse(first_, SAVE_REGISTERED, path("A.LAY"));
  // Rewritten lines become "key=value" with CRLF, even the counter whose number stays 2; untouched
  // lines keep their LF. The key keeps its upper-case spelling and drops from 3 to 2.
  EXPECT_EQ(Bytes("M.MID"), "; kept\n[Other]\nX=1\n[zedrix - makrobenutzung]\nlaycounter=2\r\n" + upper +
                                "=2\r\n" + path("C.LAY") + "=1\n");
  WithdrawMacroUse(first_, SAVE_REGISTERED, upper);
  WithdrawMacroUse(first_, SAVE_REGISTERED, path("A.LAY"));
  EXPECT_EQ(Bytes("M.MID"), "; kept\n[Other]\nX=1\n[zedrix - makrobenutzung]\nlaycounter=1\r\n" +
                                path("C.LAY") + "=1\n");
  // With the last layout key gone the file is deleted, although a comment and a foreign section
  // were still in it.
  WithdrawMacroUse(first_, SAVE_REGISTERED, path("C.LAY"));
  EXPECT_FALSE(Bytes("M.MID"));
}

TEST_F(MakroRegistryTest, TheCounterIsTheNumberOfLayoutKeys) {
  // A counter that disagrees with the keys is put right by the next change.
  Write("M.MID", Registry(7, path("A.LAY") + "=1\r\n"));
  Add("M", SAVE_REGISTERED);
  RegisterMacroUse(first_, SAVE_REGISTERED, path("B.LAY"));
  // Counted afresh from the keys: 2, not 7 + 1 = 8.
  EXPECT_EQ(Bytes("M.MID"), Registry(2, path("A.LAY") + "=1\r\n" + path("B.LAY") + "=1\r\n"));
  // A registry whose counter says 0 still counts its keys and is not deleted while one remains.
  Write("M.MID", Registry(0, path("A.LAY") + "=1\r\n" + path("B.LAY") + "=1\r\n"));
  WithdrawMacroUse(first_, SAVE_REGISTERED, path("B.LAY"));
  EXPECT_EQ(Bytes("M.MID"), Registry(1, path("A.LAY") + "=1\r\n"));
}

TEST_F(MakroRegistryTest, AFailedWriteLeavesTheRegistryAsItWasAndIsReportedOnce) {
  const std::string before = Registry(1, path("A.LAY") + "=2\r\n");
  Write("M.MID", before);
  Add("M", SAVE_REGISTERED);
  MakroStruct* second = Add("M", SAVE_REGISTERED);
  // The limit equals the present size, so one more key line cannot fit. The work runs in a child
  // process, whose recorded boxes do not reach this one; it therefore checks them itself and
  // answers with 0 or 1.
  int status = platform::InChildWithFileSizeLimit(static_cast<unsigned long>(before.size()), [&] {
    RegisterMacroUse(first_, SAVE_REGISTERED, path("LONGER_NAME.LAY"));
    // One box for the registry, with the full disk's number.
    return Captions() == std::vector<std::string>{"112"} ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Bytes("M.MID"), before);
  EXPECT_EQ(platform::ListDirectory(tmp.path()), std::vector<std::string>{"M.MID"});
  // The same for a withdrawal that would rewrite the file (the counter stays, a key shrinks).
  second->SaveState = SAVE_INSERTED;
  // Changing 2 to 1 keeps the file's length, so the earlier limit would let this write pass; 4
  // bytes does not. One object is still in the registered state, so one use remains and the file
  // has to be rewritten, not deleted.
  status = platform::InChildWithFileSizeLimit(4, [&] {
    WithdrawMacroUse(first_, SAVE_REGISTERED, path("A.LAY"));
    return Captions() == std::vector<std::string>{"112"} ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Bytes("M.MID"), before);
}

TEST_F(MakroRegistryTest, UnreadableRegistriesAreReportedAndLeftAlone) {
  ASSERT_EQ(::mkdir(path("M.MID").c_str(), 0755), 0);
  Add("M", SAVE_REGISTERED);
  Add("M", SAVE_REGISTERED);
  RegisterMacroUse(first_, SAVE_REGISTERED, path("A.LAY"));
  WithdrawMacroUse(first_, SAVE_REGISTERED, path("A.LAY"));
  // One box per call, not per object: the two objects of M share one registry.
  EXPECT_EQ(Captions(), (std::vector<std::string>{"5", "5"}));
  EXPECT_TRUE(platform::DirectoryExists(path("M.MID")));
}

TEST_F(MakroRegistryTest, UnsafeReferencesDoNoRegistryWork) {
  struct Case {
    const char* name;
    std::string makro, dir;
  } cases[] = {
      {"empty name", "", tmp.dir()},
      {"name with a separator", "X/M", tmp.dir()},
      {"dot dot as name", "..", tmp.dir()},
      {"relative directory", "M", "makros/"},
      {"dot dot component", "M", tmp.dir() + "../x/"},
      {"dot dot at the end", "M", tmp.dir() + ".."},
      {"directory of 66 characters", "M", "/" + std::string(64, 'd') + "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    first_ = nullptr;
    boxes.boxes.clear();
    MakroStruct* m = Add("", SAVE_INSERTED, c.dir);
    // The field holds what a file held, also what SetFieldText would not store.
    std::memset(m->info.MakroName, 0, sizeof m->info.MakroName);
    // std::min bounds the copy to the field. A text as long as the field or longer fills it
    // without a NUL; a shorter one ends in the zeros set above.
    std::memcpy(m->info.MakroName, c.makro.data(), std::min(c.makro.size(), sizeof m->info.MakroName));
    std::memset(m->info.MakroFileDir, 0, sizeof m->info.MakroFileDir);
    std::memcpy(m->info.MakroFileDir, c.dir.data(), std::min(c.dir.size(), sizeof m->info.MakroFileDir));
    EXPECT_FALSE(MakroRegistryPath(*m));
    RegisterMacroUse(first_, SAVE_INSERTED, path("A.LAY"));
    EXPECT_EQ(Captions(), std::vector<std::string>{"3"});
  }
  EXPECT_EQ(platform::ListDirectory(tmp.path()), std::vector<std::string>{});
  // A name of the full field width without its NUL is refused as well.
  MakroStruct* m = Add("M", SAVE_INSERTED);
  std::memset(m->info.MakroName, 'M', sizeof m->info.MakroName);
  EXPECT_FALSE(MakroRegistryPath(*m));
  SetFieldText(m->info.MakroName, "MMMMMMMM");
  EXPECT_EQ(MakroRegistryPath(*m), path("MMMMMMMM.MID"));
}

TEST_F(MakroRegistryTest, LayoutPathsThatCannotBeKeysAreRefused) {
  Add("M", SAVE_INSERTED);
  // A line's key ends at the equals sign, so this path written as a key would be read back as one
  // ending in "a".
  RegisterMacroUse(first_, SAVE_INSERTED, tmp.dir() + "a=b.LAY");
  EXPECT_EQ(Captions(), std::vector<std::string>{"12"});
  EXPECT_FALSE(Bytes("M.MID"));
}

TEST_F(MakroRegistryTest, AnExistingRegistryInAnotherCaseIsUsed) {
  Write("m.mid", Registry(1, path("A.LAY") + "=1\r\n"));
  Add("M", SAVE_INSERTED);
  EXPECT_EQ(ISUSEDMAKRO(path("M.MAK")), 1);
  EXPECT_EQ(ISUSEDMAKRO(path("M")), 1);
  RegisterMacroUse(first_, SAVE_INSERTED, path("A.LAY"));
  EXPECT_EQ(Bytes("m.mid"), Registry(1, path("A.LAY") + "=2\r\n"));
  // A second registry under the upper-case name would split the counts.
  EXPECT_FALSE(Bytes("M.MID"));
}

TEST_F(MakroRegistryTest, UsageStates) {
  EXPECT_EQ(AREMAKROSINLAYOUT(nullptr), 0);
  MakroStruct* a = Add("M", SAVE_REMOVED);
  EXPECT_EQ(AREMAKROSINLAYOUT(first_), 0);
  MakroStruct* b = Add("M", SAVE_INSERTED);
  EXPECT_EQ(AREMAKROSINLAYOUT(first_), 1);
  b->SaveState = SAVE_REGISTERED;
  EXPECT_EQ(AREMAKROSINLAYOUT(first_), 1);
  SetMacroUsageState(first_, SAVE_REMOVED);
  EXPECT_EQ(a->SaveState, SAVE_REMOVED);
  EXPECT_EQ(b->SaveState, SAVE_REMOVED);
  EXPECT_EQ(AREMAKROSINLAYOUT(first_), 0);
}

// 0 is a valid count and differs from no count at all. A sign, trailing letters, an empty or
// missing value and a number too big for int give nullopt, so a damaged value is not mistaken for
// a number.
TEST(MakroRegistryCount, OnlyDecimalCountsAreCounts) {
  struct Case {
    std::optional<std::string> text;
    std::optional<int> count;
  } cases[] = {
      {"2", 2},           {"0", 0},           {std::nullopt, std::nullopt}, {"", std::nullopt},
      {"-1", std::nullopt}, {"2x", std::nullopt}, {"x", std::nullopt},        {"99999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.value_or("(missing)"));
    EXPECT_EQ(RegistryCount(c.text), c.count);
  }
}

TEST(MakroManInit, TheMacroDirectoryIsTheProgramDirectory) {
  MakroMan().makroDir = "/elsewhere/";
  INIT_MAKROMAN();
  EXPECT_EQ(MakroMan().makroDir, platform::WithSlash(platform::ProgramDirectory()));
}

}  // namespace
