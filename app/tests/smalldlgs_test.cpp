/*
 * Runs the text, search and block info dialogs with a scripted responder in place of the user.
 * Each script types into items by their numbers and presses buttons, and the dialog's result and
 * what reached the hooks are checked afterwards. The recording hooks write into the globals
 * g_created and g_searched, which outlive a test, so a test that expects no call or an exact list
 * clears them first. The hooks are process-wide too and are emptied again at the end of the tests
 * that set them.
 */
#include "app/smalldlgs.h"

#include <gtest/gtest.h>

#include "editor/datamod.h"
#include "platform/testsupport/gui_app.h"
#include "platform/testsupport/scripted_responder.h"
#include "platform/textlayout.h"

using platform::ModalDialog;
using platform::ScriptedResponder;

namespace {
// The -1 values mark a record that no hook call has filled; a real call overwrites the whole
// record.
struct CreatedText {
  std::string text;
  int length = -1;
  std::vector<int> lines;
  int count = -1;
};
CreatedText g_created;
int RecordText(const std::string& text, int length, const std::vector<int>& lines, int count) {
  g_created = {text, length, lines, count};
  return 1;
}
std::vector<uint16_t> g_searched;
void RecordSearch(uint16_t id) { g_searched.push_back(id); }
}  // namespace

// The typed "ab\nc" becomes "ab\r\nc" with 5 characters. The list begins with 0, followed by the 4
// characters of the first line including its break; the last line's own length is not in it.
TEST(TextDialog, TypedLineBreaksCountInTheLineLengths) {
  platform::EnsureGuiApplicationForTests();
  SetSmallDialogHooks({RecordText, nullptr});
  ScriptedResponder r;
  r.onDialog([](ModalDialog& d) {
    EXPECT_EQ(d.focus(), 801);
    EXPECT_EQ(d.textLimit(801), 293);
    d.typeText(801, "ab\nc");
    d.command(platform::BUTTON_OK);
  });
  EXPECT_EQ(ShowTextDialog(nullptr), 1);
  EXPECT_EQ(g_created.text, "ab\r\nc");
  EXPECT_EQ(g_created.length, 5);
  EXPECT_EQ(g_created.count, 2);
  EXPECT_EQ(g_created.lines, (std::vector<int>{0, 4}));
  SetSmallDialogHooks({});
}

TEST(TextDialog, CancelCreatesNothing) {
  platform::EnsureGuiApplicationForTests();
  // The test before leaves its text here, so without this reset the count would still be 2.
  g_created = {};
  SetSmallDialogHooks({RecordText, nullptr});
  ScriptedResponder r;
  r.onDialog([](ModalDialog& d) {
    d.typeText(801, "abc");
    d.command(platform::BUTTON_CANCEL);
  });
  EXPECT_EQ(ShowTextDialog(nullptr), 0);
  EXPECT_EQ(g_created.count, -1);
  SetSmallDialogHooks({});
}

TEST(TextDialog, LongLinesWrapAfterABlankOrInsideAWord) {
  platform::EnsureGuiApplicationForTests();
  platform::FontSpec font;
  // Widens byte by byte; the step through unsigned char keeps a byte above 0x7F from turning into
  // a huge code point where char is signed.
  auto u = [](const char* s) {
    std::u32string out;
    for (const char* p = s; *p; ++p) out += static_cast<char32_t>(static_cast<unsigned char>(*p));
    return out;
  };
  int w = platform::TextWidth(u("abcd efgh"), font);
  // Wide enough for "abcd " but not for the second word: the break comes after the blank.
  std::vector<int> starts = platform::WrappedLineStarts(u("abcd efgh"), w - 2, font);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[1], 5);
  // One word longer than the field breaks inside the word.
  std::u32string word(60, U'x');
  starts = platform::WrappedLineStarts(word, platform::TextWidth(u("xxxxxxxxxx"), font), font);
  EXPECT_GT(starts.size(), 1u);
  // A typed line break starts the next line after its two characters.
  starts = platform::WrappedLineStarts(u("ab\r\nc\r\n"), 300, font);
  // The offsets are a=0, b=1, the break 2 and 3, c=4, the break 5 and 6. The closing break
  // therefore opens an empty last line at 7.
  EXPECT_EQ(starts, (std::vector<int>{0, 4, 7}));
  // After the leading 0 come the differences of neighbouring starts: 4-0=4 and 7-4=3.
  EXPECT_EQ(LineLengthsFromStarts({0, 4, 7}), (std::vector<int>{0, 4, 3}));
}

TEST(SearchDialog, ZeroOrGarbageKeepsTheDialogOpen) {
  SetSmallDialogHooks({nullptr, RecordSearch});
  g_searched.clear();
  ScriptedResponder r;
  r.onDialog([](ModalDialog& d) {
    // A refused OK leaves the same dialog open for the next entry. "12a" is refused as a whole
    // instead of being read as 12, while blanks around a number do no harm.
    for (const char* bad : {"", "0", "  ", "12a", "-3"}) {
      d.typeText(951, bad);
      d.command(platform::BUTTON_OK);
      EXPECT_FALSE(d.ended()) << "'" << bad << "'";
      EXPECT_EQ(d.focus(), 951);
    }
    d.typeText(951, " 42 ");
    d.command(platform::BUTTON_OK);
  });
  EXPECT_EQ(ShowSearchIdDialog(nullptr), 1);
  EXPECT_EQ(g_searched, std::vector<uint16_t>{42});
  SetSmallDialogHooks({});
}

TEST(BlockInfoDialog, ListsTheLabelledPinsAndTheBlock) {
  INIT_DATAMOD();
  Layout& l = DataMod().layout;
  auto* m = new ModelStruct;
  m->info.ID = 7;
  SetFieldText(m->info.ModelName, "BEGRENZ");
  SetFieldText(m->info.ModelText, "Begrenzer");
  struct P {
    uint8_t type, nr;
    const char* label;
  } pins[] = {{PIN_INPUT, 1, "x"}, {PIN_INPUT, 2, ""}, {PIN_OUTPUT, 1, "y\xFC"}};
  // The pin record goes into the layout's own list; the block only refers to it through hPin and
  // keeps the number and label itself.
  for (const P& p : pins) {
    PinStruct* ps = APPENDPINSTRUCT(l.hPinFirst, l.hPinLast);
    ps->info.PinType = p.type;
    PinInfo pi;
    pi.PinNr = p.nr;
    SetFieldText(pi.PinText, p.label);
    pi.hPin = ps;
    m->hModelPins.push_back(pi);
  }
  m->info.PinCount = 3;
  AppendRecord(l.hModelFirst, l.hModelLast, m);
  // ShowBlockInfoDialog gets no block as an argument; it shows the selected one.
  DataMod().selected.model = m;

  ScriptedResponder r;
  r.onDialog([](ModalDialog& d) {
    EXPECT_EQ(d.description().caption, "Information zum Block...");
    ASSERT_NE(d.listItemsIfAny(901), nullptr);
    // Three pins give two entries, as input 2 has no label. The stored byte 0xFC arrives as the
    // letter ü.
    EXPECT_EQ(*d.listItemsIfAny(901), (std::vector<std::string>{"Eingang  1:  x", "Ausgang  1:  yü"}));
    EXPECT_EQ(d.itemText(902), "    7");
    EXPECT_EQ(d.itemText(903), "Begrenzer");
    EXPECT_EQ(d.itemText(904), "BEGRENZ");
    d.command(platform::BUTTON_OK);
  });
  EXPECT_EQ(ShowBlockInfoDialog(nullptr), 1);

  for (PinInfo& pi : m->hModelPins) SetFieldText(pi.PinText, "");
  r.onDialog([](ModalDialog& d) {
    EXPECT_TRUE(d.listItemsIfAny(901)->empty());  // a block without labels
    d.command(platform::BUTTON_OK);
  });
  ShowBlockInfoDialog(nullptr);
  FREELAYOUT(l);
  INIT_DATAMOD();
}
