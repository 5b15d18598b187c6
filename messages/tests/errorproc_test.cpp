/*
 * Checks the message functions by plain kind numbers instead of the named constants, so a changed
 * number or table row shows up as a wrong text. Boxes go to a ScriptedResponder, which records
 * their text, caption and style and hands back queued answers. The assembly of the text is checked
 * both through ERRORPROC and directly through ErrorText.
 */
#include "messages/errorproc.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/testsupport/scripted_responder.h"

using platform::ScriptedResponder;

// The cases mix kinds with and without a table row, null arguments and arguments with percent
// signs: kind 13 with "A%sB%d%%.LAY" must show that name unchanged, which fails if the argument is
// ever used as a format.
TEST(ErrorProc, KindsMapToCaptionAndText) {
  struct Case {
    uint16_t kind;
    const char* arg;
    const char* text;
  } cases[] = {
      {317, nullptr, "Zu wenig Speicher vorhanden !"},
      {2, "/home/ing/REGLER.LAY", "Die Datei /home/ing/REGLER.LAY\nexistiert nicht."},
      {2, nullptr, "Die Datei \nexistiert nicht."},
      {308, nullptr, "\n\nZu dieser Fehlernummer existiert noch kein Fehlertext !"},
      {310, "x", "x\n\nZu dieser Fehlernummer existiert noch kein Fehlertext !"},
      {0, nullptr, "\n\nZu dieser Fehlernummer existiert noch kein Fehlertext !"},
      {318, nullptr, "Nach Knoten-ID kann nicht gesucht werden !"},
      {319, nullptr, "Kein Block/Makro mit dieser ID vorhanden !"},
      {13, "A%sB%d%%.LAY", "Die Datei A%sB%d%%.LAY\nist keine gültige ZEDRIX-Datei."},
      {12, "A|B", "Der Dateiname A|B\nenthält unzulässige Zeichen !\n\nBitte verwenden Sie für Dateinamen\n"
                  "nicht die Zeichen \\ | < > [ ] + = ; : , \"."},
      {205, "X.TXT", "Der Dateiname X.TXT\nenthält eine unzulässige Datei-Extension !\n\nBitte verwenden Sie als "
                     "Datei-Extension\nfür Layoutdateien nur '.LAY' und\nfür Makrodateien  nur '.MAK'."},
      {323, "M1", "Das Makro M1 darf nach diesen Veränderungen\nnicht paramertiert und übersetzt werden,\nweil es in "
                  "Layouts verwendet wird !"},
      {130, nullptr, "Denormalisierter Operand !"},
      {133, nullptr, "Wert-Unterlauf !"},
      {131, nullptr, "Division durch Null !"},
      {254, nullptr, "Makro-Simulations-Dateien können nicht\nunter einem anderen Namen gespeichert werden !"},
      {324, nullptr, "Im Real-Modus ist die Ausführung des Programmes nicht möglich !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new responder for each case starts with an empty box list, so the count of 1 below belongs
    // to this case alone.
    ScriptedResponder r;
    ERRORPROC(nullptr, c.kind, platform::BOX_OK | platform::BOX_ICONINFORMATION, c.arg);
    // Ends the test when no box was recorded, since boxes[0] below would not exist.
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_EQ(r.boxes[0].text, c.text) << "kind " << c.kind;
    EXPECT_EQ(r.boxes[0].caption, "ZEDRIX  - " + std::to_string(c.kind));
    EXPECT_EQ(r.boxes[0].style, static_cast<unsigned>(platform::BOX_OK | platform::BOX_ICONINFORMATION));
  }
}

TEST(ErrorProc, TimeSettingsTextNamesEveryCondition) {
  // Looks only for key words, so the wording around them can change without breaking the test.
  std::string t = ErrorText(313, nullptr);
  for (const char* word : {"Simulationsdauer", "Schrittweite", "nicht 0", "nicht größer", "Haltepunkt"})
    EXPECT_NE(t.find(word), std::string::npos) << word;
}

TEST(ErrorProc, ReturnsTheButtonThatClosedTheBox) {
  ScriptedResponder r;
  // Answers are used in the order they are queued; the third call below finds none left and gets
  // BUTTON_YES.
  r.answer(platform::BUTTON_CANCEL);
  r.answer(platform::BUTTON_NO);
  unsigned q = platform::BOX_YESNOCANCEL | platform::BOX_ICONQUESTION;
  EXPECT_EQ(ERRORPROC(nullptr, 251, q, "TEST.LAY"), platform::BUTTON_CANCEL);
  EXPECT_EQ(ERRORPROC(nullptr, 251, q, "TEST.LAY"), platform::BUTTON_NO);
  EXPECT_EQ(ERRORPROC(nullptr, 251, q, "TEST.LAY"), platform::BUTTON_YES);
}

TEST(ErrorProc, LongArgumentsAreNeverCut) {
  std::string longPath(600, 'a');
  std::string t = ErrorText(2, longPath.c_str());
  // Finding the whole path directly followed by the rest of the template shows that neither was
  // shortened.
  EXPECT_NE(t.find(longPath + "\nexistiert nicht."), std::string::npos);
}

// A system error number without a catalogue text (a full disk is 112) shows the file and what the
// operating system says about the error; the kinds with texts and the program's own kinds without
// one stay as the catalogue has them.
TEST(ErrorProc, SystemErrorsWithoutATextCarryTheSystemsDescription) {
  const std::string noText = "\n\nZu dieser Fehlernummer existiert noch kein Fehlertext !";
  // Taken from the platform instead of written out, because the system's wording can differ
  // between machines.
  const std::string full = platform::SystemErrorDescription(platform::SYSERR_DISK_FULL);
  // With an empty description ErrorText adds no line break, and the next expectation could not
  // hold.
  ASSERT_FALSE(full.empty());
  EXPECT_EQ(ErrorText(112, "/tmp/X.LAY"), "/tmp/X.LAY\n" + full + noText);
  EXPECT_EQ(ErrorText(112, nullptr), full + noText);
  EXPECT_EQ(ErrorText(2, "/tmp/X.LAY"), "Die Datei /tmp/X.LAY\nexistiert nicht.");
  EXPECT_EQ(ErrorText(308, "x"), "x" + noText);
  EXPECT_EQ(ErrorText(131, nullptr), "Division durch Null !");
  // One number for each part of the condition: 80 passes, 0 fails the lower bound, 130 lies in the
  // floating-point range and 310 is above the system numbers.
  EXPECT_TRUE(IsSystemErrorKind(80));
  EXPECT_FALSE(IsSystemErrorKind(0));
  EXPECT_FALSE(IsSystemErrorKind(130));
  EXPECT_FALSE(IsSystemErrorKind(310));
}
