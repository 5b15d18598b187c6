#include "platform/filenames.h"

#include <gtest/gtest.h>

namespace {

TEST(DocumentBaseName, TheFileDialogsRules) {
  struct Case {
    const char* name;
    int error;
  } cases[] = {
      {"TEST", 0},
      {"test_1-2", 0},
      {"ABCDEFGH", 0},
      {"M\xc3\x9cLLER", 0},          // Ü: a Windows-1252 letter, one character
      {"abcdefg\xc3\xa4", 0},        // eight characters in nine bytes
      {"A.B", 0},                    // the dialog takes the extension from the last dot
      {"", 12},
      {"ABCDEFGHI", 12},             // nine characters
      {"A B", 12},
      {"A\"B", 12},
      {"A\nB", 12},
      {"A\tB", 12},
      {"A\x7f", 12},
      {"A;B", 12},
      {"A/B", 12},
      {"A*", 12},
      {"A?", 12},
      {"\xe2\x82\xac", 0},           // the euro sign, 0x80 in Windows-1252
      {"A\xe2\x80\x8b", 12},         // a zero-width space: no byte of Windows-1252 holds it
      {"A\xc2\xa0" "B", 12},         // a no-break space is a blank
      {"A\xc2\x81", 12},             // a C1 control
      {"A\xc3", 12},                 // a cut UTF-8 sequence
      {"tmpfile1", 16},
      {"TMPFILE0", 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::DocumentBaseNameError(c.name), c.error);
  }
}

}  // namespace
