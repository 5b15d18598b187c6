// The open dialog's name check.
#include "measured/filename.h"

#include <gtest/gtest.h>

#include "measured/cards.h"
#include "platform/files.h"
#include "platform/testsupport/temp_dir.h"
#include "valfile/tests/file_bytes.h"

using namespace measured;

// CheckFileName runs against real files in a temporary directory. An accepted name gives message 0
// and comes back in `checked` with its extension added if it was missing; a refused one leaves
// `checked` empty.
TEST(OpenDialogRules, TheNameCheckGivesEachFaultItsMessage) {
  platform::TempDir tmp("measured-names");
  ASSERT_TRUE(platform::WriteFileAtomically(tmp.dir() + "DATEN.DAT", valtest::FileStart(0)));
  ASSERT_TRUE(platform::WriteFileAtomically(tmp.dir() + "klein.dat", valtest::FileStart(0)));
  ASSERT_TRUE(platform::WriteFileAtomically(tmp.dir() + "KURZ.DAT", valtest::FileStart(0).substr(0, 50)));
  // At 200 bytes this file is long enough to be judged by its content, whereas KURZ.DAT, cut to 50
  // bytes, already fails on its length.
  ASSERT_TRUE(platform::WriteFileAtomically(tmp.dir() + "FREMD.DAT", std::string(200, 'x')));
  // The file exists, so the refusal below comes from the 14-character name and not from a missing
  // file.
  ASSERT_TRUE(platform::WriteFileAtomically(tmp.dir() + "LANG.ABCDEFGHI", valtest::FileStart(0)));
  struct Case {
    const char* typed;
    int message;
    const char* checked;
  } cases[] = {
      {"DATEN", 0, "DATEN.DAT"},
      {"  DATEN.DAT", 0, "DATEN.DAT"},
      {"KLEIN.DAT", 0, "KLEIN.DAT"},  // the file on disk is in lower case
      {"NEUNZEICH", MSG_BAD_NAME, ""},
      {".DAT", MSG_BAD_NAME, ""},
      {"A+B", MSG_BAD_NAME, ""},
      {"A;B.DAT", MSG_BAD_NAME, ""},
      {"LANG.ABCDEFGHI", MSG_BAD_NAME, ""},  // does not fit the file record's 13 bytes
      {"FEHLT", MSG_NOT_FOUND, ""},
      {"KURZ", MSG_SHORT_READ, ""},
      {"FREMD", MSG_NOT_MEASURED, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string checked;
    EXPECT_EQ(CheckFileName(tmp.path(), c.typed, ".DAT", checked), c.message);
    EXPECT_EQ(checked, c.checked);
  }
}

