// How a finding becomes the text of its box.
#include <gtest/gtest.h>

#include "platform/testsupport/scripted_responder.h"
#include "translator/messages.h"

TEST(TranslatorMessages, Texts) {
  struct Case {
    const char* message;
    int32_t id;
    const char* information;
    const char* text;
  } cases[] = {
      {tmsg::NODE_SUPPORT, 17, "", "17 : ein Stuetzknoten muss einen Zufluss und mindestens einen Abfluss haben;\n"},
      {tmsg::SYS_ONE_FLOW, -1, "", "diese System-Struktur muss mindestens eine Flusslinie enthalten;"},
      // Identifiers are shown as the full unsigned range of the drawing.
      {tmsg::ATTRIBUTES, 65535, "",
       "65535 : das Element besitzt keinen vollstaendigen Satz an Attributen (Knoten, E/A-Nummerierung);\n"},
      // Data never acts as a format: its own % signs stay as they are.
      {tmsg::OPEN_ERROR, -1, "%s%d%n", "Error opening %s%d%n."},
      {"100% %s", 5, "x", "5 : 100% %s\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(s_format_mess(c.message, c.id, c.information), c.text);
}

TEST(TranslatorMessages, OneBoxPerFinding) {
  platform::ScriptedResponder responder;
  s_write_mess(tmsg::SIG_MODEL, 20);
  s_write_mess(tmsg::MAKRO_SENKE, -1);
  ASSERT_EQ(responder.boxes.size(), 2u);
  EXPECT_EQ(responder.boxes[0].text, "20 : Modell ist am Eingang oder Ausgang nicht beschaltet;\n");
  EXPECT_EQ(responder.boxes[1].text,
            "Ein Makro ohne Ausgang ist vom Typ Senke.\nEine Senke darf nur einen Eingang besitzen!");
  for (const auto& b : responder.boxes) {
    EXPECT_EQ(b.caption, "ZEDRIX");
    EXPECT_EQ(b.style, platform::BOX_OK);
  }
}
