/*
 * Checks a text format of sections with key=value lines, from parsing to saving. Parse takes the
 * bytes, value() and keys() search them without regard to case, set() and erase() change single
 * lines, and bytes() returns the text with the other lines as they came. Lookups and changes are
 * tested in memory. The fixture tests use Load and Save on real files, where the reason for a
 * refusal stands in FileError().
 */
#include "platform/profile.h"

#include "platform/files.h"
#include "platform/testsupport/file_size_limit.h"
#include "platform/testsupport/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

using platform::Profile;

namespace {

struct LookupCase {
  const char* name;
  const char* bytes;
  const char* section;
  const char* key;
  // No value means that the key was not found, which differs from a key with an empty value.
  std::optional<std::string> expected;
};

TEST(ProfileLookup, FindsTheFirstMatchWithoutRegardToCase) {
  // The search ends with the first section of that name: K in a second [s] is not found even if
  // the first has no K. A value starts after the first '=', so "x=y" stays whole. "[S" without its
  // bracket opens no section, so the key after it belongs to none.
  const LookupCase cases[] = {
      {"exact", "[S]\r\nK=1\r\n", "S", "K", "1"},
      {"section and key in other case", "[Makro]\r\nLayCounter=3\r\n", "MAKRO", "laycounter", "3"},
      {"LF line ends", "[S]\nK=7\n", "S", "K", "7"},
      {"no final line end", "[S]\r\nK=7", "S", "K", "7"},
      {"blanks around names and value", "  [ S ]  \r\n  K  =  v w  \r\n", "S", "K", "v w"},
      {"first key wins", "[S]\r\nK=1\r\nk=2\r\n", "S", "K", "1"},
      {"first section wins", "[S]\r\nA=1\r\n[s]\r\nK=2\r\n", "S", "K", std::nullopt},
      {"key of another section", "[T]\r\nK=1\r\n[S]\r\nX=2\r\n", "S", "K", std::nullopt},
      {"key before any section", "K=1\r\n[S]\r\n", "S", "K", std::nullopt},
      {"comment is no key", "[S]\r\n;K=1\r\n", "S", "K", std::nullopt},
      {"line without '='", "[S]\r\nK\r\n", "S", "K", std::nullopt},
      {"empty value", "[S]\r\nK=\r\n", "S", "K", ""},
      {"value holds '='", "[S]\r\n/a/B.LAY=x=y\r\n", "S", "/a/B.LAY", "x=y"},
      {"missing section", "[T]\r\nK=1\r\n", "S", "K", std::nullopt},
      {"empty file", "", "S", "K", std::nullopt},
      {"header without ']'", "[S\r\nK=1\r\n", "S", "K", std::nullopt},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Profile::Parse(c.bytes).value(c.section, c.key), c.expected);
  }
}

TEST(ProfileLookup, KeysOfASectionInFileOrder) {
  Profile p = Profile::Parse("[T]\r\nX=1\r\n[S]\r\nB=1\r\n; note\r\n\r\n a =2\r\n[s]\r\nC=3\r\n");
  // Names come back trimmed but in their written case. The comment and the empty line are skipped,
  // and C is missing because it stands in the second section of that name.
  EXPECT_EQ(p.keys("s"), (std::vector<std::string>{"B", "a"}));
  EXPECT_TRUE(p.keys("U").empty());
}

struct ChangeCase {
  const char* name;
  const char* before;
  bool erase;  // else set
  const char* key;
  const char* value;
  const char* after;
};

TEST(ProfileChange, ChangesOnlyTheLineItConcerns) {
  // A replaced line is written anew, with CRLF and no blanks around '=', but with the key's old
  // spelling. A new key goes right after the last key of its section, before the empty line that
  // follows. A last line without a line end gets one before anything is added.
  const ChangeCase cases[] = {
      {"new file", "", false, "K", "1", "[S]\r\nK=1\r\n"},
      {"replace keeps the key as written and the other lines' LF",
       "; top\n[s]\nk = 1\nL=2\n[T]\nk=9\n", false, "K", "5", "; top\n[s]\nk=5\r\nL=2\n[T]\nk=9\n"},
      {"new key after the section's last key", "[S]\r\nA=1\r\n\r\n[T]\r\nB=2\r\n", false, "C", "3",
       "[S]\r\nA=1\r\nC=3\r\n\r\n[T]\r\nB=2\r\n"},
      {"new key into an empty section", "[S]\r\n[T]\r\n", false, "C", "3", "[S]\r\nC=3\r\n[T]\r\n"},
      {"new section after a last line without line end", "[T]\nX=1", false, "K", "1",
       "[T]\nX=1\r\n[S]\r\nK=1\r\n"},
      {"new key after a last line without line end", "[S]\nX=1", false, "K", "1", "[S]\nX=1\r\nK=1\r\n"},
      {"foreign bytes kept", "[T]\r\n\xE4=\xFC  \r\n[S]\r\nK=1\r\n", false, "K", "2",
       "[T]\r\n\xE4=\xFC  \r\n[S]\r\nK=2\r\n"},
      {"erase first match only", "[S]\r\nK=1\r\nk=2\r\n", true, "K", "", "[S]\r\nk=2\r\n"},
      {"erase in the matching section only", "[T]\nK=1\n[S]\nK=2\nM=3\n", true, "k", "", "[T]\nK=1\n[S]\nM=3\n"},
      {"erase of a missing key changes nothing", "[S]\nA=1\n", true, "K", "", "[S]\nA=1\n"},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Profile p = Profile::Parse(c.before);
    if (c.erase) p.erase("S", c.key);
    else p.set("S", c.key, c.value);
    EXPECT_EQ(p.bytes(), c.after);
  }
}

TEST(ProfileChange, UnchangedProfileKeepsItsBytes) {
  // Stray CRs, mixed line ends, lines outside any section and a missing final line end must all
  // come back byte for byte, so parsing may not tidy anything.
  const char* inputs[] = {"", "\n", "[S]\r\nK=1", "x\r\r\n[S]\nK=1\r\n  \n", "\r\n\r\n"};
  for (const char* in : inputs) {
    SCOPED_TRACE(in);
    EXPECT_EQ(Profile::Parse(in).bytes(), in);
  }
}

TEST(ProfileKeys, OnlyNamesThatReadBackAsThemselvesAreStorable) {
  // The refused keys would read back as something else: outer blanks are trimmed, "/a=b/C.LAY"
  // would become the key "/a", "[x]" a section, ";x" a comment, and a line break would split the
  // line.
  struct Case {
    const char* key;
    bool storable;
  } cases[] = {
      {"/home/u/A.LAY", true}, {"LAYCOUNTER", true}, {"", false},     {" /a", false},   {"/a ", false},
      {"/a=b/C.LAY", false},   {"[x]", false},       {";x", false},   {"/a\nb", false}, {"/a\rb", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Profile::IsStorableKey(c.key), c.storable);
  }
}

class ProfileFileTest : public ::testing::Test {
 protected:
  // dir() already ends with a slash, so the name is simply appended; path() is the form used for
  // listing.
  std::string path(const std::string& name) const { return tmp.dir() + name; }
  // Returns void because the ASSERT macros leave the function without a value.
  static void Write(const std::string& p, const std::string& bytes) {
    ASSERT_TRUE(platform::WriteFileAtomically(p, bytes));
  }
  platform::TempDir tmp{"profile"};
};

TEST_F(ProfileFileTest, LoadsWhatIsThereAndRefusesWhatIsNotAProfile) {
  Write(path("A.MID"), "[S]\nK=1\n");
  std::optional<Profile> p = Profile::Load(path("A.MID"));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->value("S", "K"), "1");

  EXPECT_FALSE(Profile::Load(path("NONE.MID")));
  EXPECT_EQ(platform::FileError(), platform::SYSERR_FILE_NOT_FOUND);

  ASSERT_EQ(mkfifo(path("FIFO.MID").c_str(), 0600), 0);
  EXPECT_FALSE(Profile::Load(path("FIFO.MID")));
  EXPECT_EQ(platform::FileError(), platform::SYSERR_INVALID_DATA);

  // One byte above the limit is refused with the same number as a file of the wrong kind.
  Write(path("BIG.MID"), std::string(platform::kMaxProfileSize + 1, 'x'));
  EXPECT_FALSE(Profile::Load(path("BIG.MID")));
  EXPECT_EQ(platform::FileError(), platform::SYSERR_INVALID_DATA);

  // The section and key take 8 bytes, so the file has exactly the largest size allowed. The
  // filling is one long comment line.
  Write(path("EDGE.MID"), "[S]\nK=1\n" + std::string(platform::kMaxProfileSize - 8, ';'));
  EXPECT_TRUE(Profile::Load(path("EDGE.MID")));
}

TEST_F(ProfileFileTest, AFailedSaveLeavesTheOldFile) {
  Write(path("A.MID"), "[S]\nK=1\n");
  Profile p = Profile::Parse("[S]\r\nK=2\r\n");
  ASSERT_TRUE(p.Save(path("A.MID")));
  EXPECT_EQ(platform::ReadWholeFile(path("A.MID")), "[S]\r\nK=2\r\n");

  // A full disk: the new bytes do not fit, the old file stays and no temporary is left.
  int status = platform::InChildWithFileSizeLimit(8, [&] {
    bool saved = Profile::Parse("[S]\r\nK=22222\r\n").Save(path("A.MID"));
    return !saved && platform::FileError() == platform::SYSERR_DISK_FULL ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(platform::ReadWholeFile(path("A.MID")), "[S]\r\nK=2\r\n");
  EXPECT_EQ(platform::ListDirectory(tmp.path()), std::vector<std::string>{"A.MID"});
}

}  // namespace
