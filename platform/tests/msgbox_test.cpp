/*
 * Checks how message boxes are answered without a window, and how their texts are decoded.
 * MessageBox passes the question to the current responder: the scripted one gives prepared answers
 * and keeps a record, and with none set the style's default button is the answer. The stream
 * responder is called directly and writes each question to a stream. The current responder is
 * shared state, so a test that replaces it puts the old one back. The codec tests cover texts in
 * which Windows-1252 bytes and UTF-8 stand side by side.
 */
#include "platform/msgbox.h"

#include <gtest/gtest.h>

#include "platform/testsupport/scripted_responder.h"
#include "platform/textcodec.h"

using namespace platform;

TEST(MessageBoxStyles, DefaultButtonFollowsButtonsAndDefaultFlag) {
  // Without a default flag the first button counts. BOX_DEFBUTTON2 picks No from Yes and No,
  // BOX_DEFBUTTON3 picks Cancel from three.
  struct Case {
    unsigned style;
    int expected;
  } cases[] = {
      {BOX_OK | BOX_ICONINFORMATION, BUTTON_OK},
      {BOX_OKCANCEL | BOX_ICONQUESTION, BUTTON_OK},
      {BOX_YESNO | BOX_ICONQUESTION, BUTTON_YES},
      {BOX_YESNO | BOX_ICONQUESTION | BOX_DEFBUTTON2, BUTTON_NO},
      {BOX_YESNOCANCEL | BOX_ICONQUESTION, BUTTON_YES},
      {BOX_YESNOCANCEL | BOX_DEFBUTTON3, BUTTON_CANCEL},
  };
  for (const Case& c : cases) EXPECT_EQ(DefaultButton(c.style), c.expected) << std::hex << c.style;
}

TEST(MessageBoxResponder, ScriptedResponderRecordsAndAnswers) {
  ScriptedResponder r;
  // Only one answer is prepared, so the second question falls back to its default button, Yes.
  r.answer(BUTTON_NO);
  EXPECT_EQ(MessageBox(nullptr, "frage", "titel", BOX_YESNOCANCEL), BUTTON_NO);
  EXPECT_EQ(MessageBox(nullptr, "zweite", "titel", BOX_YESNOCANCEL), BUTTON_YES);
  ASSERT_EQ(r.boxes.size(), 2u);
  EXPECT_EQ(r.boxes[0].text, "frage");
  EXPECT_EQ(r.boxes[1].style, static_cast<unsigned>(BOX_YESNOCANCEL));
}

TEST(MessageBoxResponder, WithoutResponderTheDefaultButtonAnswers) {
  Responder* old = SetResponder(nullptr);
  EXPECT_EQ(MessageBox(nullptr, "t", "c", BOX_YESNO | BOX_DEFBUTTON2), BUTTON_NO);
  SetResponder(old);
}

TEST(MessageBoxResponder, StreamResponderPrintsCaptionAndTextAndHonoursYes) {
  char* buf = nullptr;
  size_t len = 0;
  std::FILE* mem = open_memstream(&buf, &len);
  // The flag chooses the answer: plain takes the default button, yes agrees even where the default
  // is No or Cancel.
  StreamResponder plain(mem, false), yes(mem, true);
  EXPECT_EQ(plain.messageBox({nullptr, "Die Datei x\nexistiert nicht.", "ZEDRIX  - 2", BOX_OK}), BUTTON_OK);
  EXPECT_EQ(plain.messageBox({nullptr, "q", "c", BOX_YESNO | BOX_DEFBUTTON2}), BUTTON_NO);
  EXPECT_EQ(yes.messageBox({nullptr, "q", "c", BOX_YESNO | BOX_DEFBUTTON2}), BUTTON_YES);
  EXPECT_EQ(yes.messageBox({nullptr, "q", "c", BOX_OKCANCEL | BOX_DEFBUTTON2}), BUTTON_OK);
  // The buffer and length of open_memstream are reliable only after a flush or close, so the
  // stream is closed before they are read. The buffer then belongs to the caller, who frees it.
  std::fclose(mem);
  std::string out(buf, len);
  std::free(buf);
  // Four boxes wrote to this stream, so only the first line is compared. The line break inside the
  // text has become a blank, which keeps the message on one line.
  EXPECT_EQ(out.substr(0, out.find('\n')), "ZEDRIX  - 2: Die Datei x existiert nicht.");
}

// A name read from a file is Windows-1252 inside the UTF-8 text of the message; standard error
// gets it as UTF-8.
TEST(MessageBoxResponder, StreamResponderDecodesStoredNames) {
  char* buf = nullptr;
  size_t len = 0;
  std::FILE* mem = open_memstream(&buf, &len);
  StreamResponder plain(mem, false);
  plain.messageBox({nullptr, "Zum Block M\xDC" "LLER existiert kein Parameter-Formular ! Überprüfen", "ZEDRIX  - 307", BOX_OK});
  std::fclose(mem);
  std::string out(buf, len);
  std::free(buf);
  EXPECT_EQ(out, "ZEDRIX  - 307: Zum Block MÜLLER existiert kein Parameter-Formular ! Überprüfen\n");
}

TEST(TextCodec, MixedTextCharactersAndUpperCase) {
  EXPECT_EQ(DecodeMixedText("gr\xFC\xDF \xE2\x82\xAC ü"), "grüß € ü");
  EXPECT_EQ(DecodeMixedText("\xC3"), "Ã");  // a lone lead byte is a code-page byte
  EXPECT_TRUE(FitsCp1252("Müller €"));
  EXPECT_FALSE(FitsCp1252("日本"));
  EXPECT_FALSE(FitsCp1252("a\xC5\x81"));  // Ł
  EXPECT_TRUE(FitsCp1252("M\xFC"));        // already Windows-1252
  EXPECT_EQ(CharacterCount("abcdefgä"), 8u);
  EXPECT_EQ(CharacterCount("ää"), 2u);
  // The cut counts characters: eight of them take nine bytes here, and ä is not split.
  EXPECT_EQ(FirstCharacters("abcdefgää", 8), "abcdefgä");
  EXPECT_EQ(FirstCharacters("€€€", 2), "€€");
  EXPECT_EQ(FirstCharacters("ab", 5), "ab");
  EXPECT_EQ(UpperCp1252("müller.lay"), "MÜLLER.LAY");
  // Subtracting 0x20 would not do for all of these: ÿ and š have their capitals elsewhere, ß has
  // none in this code page, and ÷ would turn into ×.
  EXPECT_EQ(UpperCp1252("éàçøþšœžÿß÷"), "ÉÀÇØÞŠŒŽŸß÷");
}

TEST(TextCodec, RoundTripsTheCodePage) {
  std::string all;
  // The loop includes the few byte values to which Windows-1252 assigns no character; they too
  // must survive the round trip. Zero is left out.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(EncodeCp1252(DecodeCp1252(all)), all);
  EXPECT_EQ(DecodeCp1252("\xE4\xF6\xFC\xDF\x80"), "äöüß€");
  EXPECT_EQ(EncodeCp1252("Einfügen"), "Einf\xFCgen");
  // A character without a byte in the code page becomes a question mark.
  EXPECT_EQ(EncodeCp1252("日"), "?");
}
