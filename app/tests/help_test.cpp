/*
 * Checks context help and the reader for its text format. The fixture replaces the help viewer's
 * hooks with recorders that write into g_shown, so a test turns the mode on with HILFESETZEN(1),
 * makes a request and reads what was recorded. An answered request switches the mode off again,
 * which is why the tests set it anew before the next one. The last two tests need no fixture: one
 * parses inline text, the other holds the program's manual against the topic numbers the code can
 * ask for.
 */
#include "app/help.h"

#include <gtest/gtest.h>

#include "platform/gui/window.h"
#include "platform/helpfile.h"

namespace {
struct Shown {
  std::vector<int> topics;
  std::vector<std::string> keywords;
  std::vector<bool> cursor;
  int closed = 0;
};
Shown g_shown;

class HelpMode : public ::testing::Test {
 protected:
  void SetUp() override {
    // The record is global and outlives a test, so entries left by an earlier one could satisfy a
    // later check.
    g_shown = Shown{};
    HelpViewerHooks viewer;
    viewer.showTopic = [](const std::string&, int t) { g_shown.topics.push_back(t); };
    viewer.showKeyword = [](const std::string&, const std::string& k) { g_shown.keywords.push_back(k); };
    viewer.helpCursor = [](bool on) { g_shown.cursor.push_back(on); };
    viewer.close = [] { ++g_shown.closed; };
    SetHelpViewerHooks(viewer);
    INIT_HELPMOD();
  }
  void TearDown() override { SetHelpViewerHooks(HelpViewerHooks{}); }
};
}  // namespace

TEST_F(HelpMode, CommandsOpenTheirTopicsOnlyInHelpMode) {
  // Topic 0, the contents, stands in for a command without a topic of its own. 1303 is such a
  // command, so 1302 gives 120 and 1304 follows directly with 121.
  struct Case {
    int command;
    int topic;
  } cases[] = {{1000, 100}, {1003, 103}, {1010, 110}, {1101, 111}, {1105, 115}, {1301, 119}, {1302, 120},
               {1304, 121}, {1305, 122}, {1306, 123}, {1201, 0},   {1303, 0},   {1501, 0},   {1403, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &cases[0]));
    EXPECT_EQ(KOMMANDOHILFE(nullptr, c.command), 0);  // mode off: the command acts
    HILFESETZEN(1);
    EXPECT_EQ(KOMMANDOHILFE(nullptr, c.command), 1);
    EXPECT_EQ(HILFEAKTIV(), 0);
    // back() on an empty vector is undefined, so the test stops here if nothing was recorded.
    ASSERT_FALSE(g_shown.topics.empty());
    EXPECT_EQ(g_shown.topics.back(), c.topic) << c.command;
  }
}

TEST_F(HelpMode, ContentsAndKeyboardRequests) {
  EXPECT_EQ(STARTEHILFE(nullptr, HELP_CONTENTS), 0);
  EXPECT_TRUE(g_shown.topics.empty());
  HILFESETZEN(1);
  EXPECT_EQ(STARTEHILFE(nullptr, HELP_CONTENTS), 1);
  EXPECT_EQ(g_shown.topics, std::vector<int>{0});
  HILFESETZEN(1);
  // The keyboard request goes out as a keyword, while a plain number such as 300 below is passed
  // on as the topic itself.
  STARTEHILFE(nullptr, HELP_KEYBOARD);
  EXPECT_EQ(g_shown.keywords, std::vector<std::string>{"Tastatur"});
  HILFESETZEN(1);
  STARTEHILFE(nullptr, 300);
  EXPECT_EQ(g_shown.topics.back(), 300);
}

TEST_F(HelpMode, FramePartsWithoutATopicLeaveTheModeOn) {
  using namespace platform;
  // Several areas can share a topic: the left border and the bottom right corner both give 307.
  struct Case {
    int area;
    int topic;
  } cases[] = {{HIT_MAXBUTTON, 301}, {HIT_MINBUTTON, 302}, {HIT_SYSMENU, 305}, {HIT_CAPTION, 306},
               {HIT_LEFT, 307},      {HIT_BOTTOMRIGHT, 307}, {HIT_VSCROLL, 308}, {HIT_HSCROLL, 309}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &cases[0]));
    HILFESETZEN(1);
    EXPECT_EQ(FENSTERHILFE(nullptr, c.area), 1);
    EXPECT_EQ(g_shown.topics.back(), c.topic) << c.area;
    EXPECT_EQ(HILFEAKTIV(), 0);
  }
  // Unlike a command, a frame part without a topic does not fall back to the contents: the call
  // returns 0 and the mode stays on for the next click.
  HILFESETZEN(1);
  EXPECT_EQ(FENSTERHILFE(nullptr, 5), 0);  // the menu bar has no topic
  EXPECT_EQ(HILFEAKTIV(), 1);
}

TEST_F(HelpMode, TheCursorFollowsTheMode) {
  EXPECT_EQ(SETZEHILFSCURSOR(), 0);
  // HILFESETZEN returns the previous state, hence 0 here and 1 when switching off. The four calls
  // together leave just two cursor entries, on and then off.
  EXPECT_EQ(HILFESETZEN(1), 0);
  EXPECT_EQ(SETZEHILFSCURSOR(), 1);
  EXPECT_EQ(HILFESETZEN(0), 1);
  EXPECT_EQ(g_shown.cursor, (std::vector<bool>{true, false}));
  HILFESCHLIESSEN(nullptr);
  EXPECT_EQ(g_shown.closed, 1);
}

TEST(HelpFile, TopicsKeywordsLinksAndErrors) {
  auto f = platform::ParseHelpFile(
      "; manual\n#topic 0 Inhalt\n-> 100 Neu\n-> 140 Tastatur\n"
      "#topic 100 Neu\nEin neues Layout.\nZweite Zeile.\n\nAbsatz zwei.\n"
      "#topic 140 Tastatur\n#keyword Tastatur\nF1: Hilfe\n");
  ASSERT_TRUE(f);
  ASSERT_EQ(f->topics.size(), 3u);
  EXPECT_EQ(f->byNumber(0)->links.size(), 2u);
  EXPECT_EQ(f->byNumber(0)->links[1].topic, 140);
  // A single line break stays inside the paragraph; the blank line starts a new one.
  EXPECT_EQ(f->byNumber(100)->paragraphs, (std::vector<std::string>{"Ein neues Layout.\nZweite Zeile.", "Absatz zwei."}));
  // Keyword lookup ignores case.
  EXPECT_EQ(f->byKeyword("tastatur")->number, 140);
  EXPECT_EQ(f->byKeyword("Maus"), nullptr);
  // Each text breaks one rule of the format, and why is a fragment the error message must contain.
  struct Bad {
    const char* text;
    const char* why;
  } bad[] = {{"Text\n#topic 1 A\n", "text before"},
             {"#topic x A\n", "number"},
             {"#topic 1 A\n#topic 1 B\n", "twice"},
             {"#topic 1 A\nText\n#keyword K\n", "keyword"},
             {"#topic 1 A\n#unknown\n", "unknown"},
             {"#topic 1 A\n-> z B\n", "link"}};
  for (const Bad& b : bad) {
    std::string err;
    EXPECT_FALSE(platform::ParseHelpFile(b.text, &err)) << b.text;
    EXPECT_NE(err.find(b.why), std::string::npos) << err;
  }
}

#include "platform/files.h"

TEST(ShippedManual, HasEveryTopicTheProgramAsksFor) {
  auto text = platform::ReadWholeFile(std::string(std::getenv("TESSEL_PROGRAM_DIR")) + "/manual.hlp");
  ASSERT_TRUE(text) << "manual.hlp is not in the program directory";
  std::string err;
  auto manual = platform::ParseHelpFile(*text, &err);
  ASSERT_TRUE(manual) << err;
  std::vector<int> wanted = {0, 300};
  for (int c = 1000; c <= 1010; ++c) wanted.push_back(CommandHelpTopic(c));
  for (int c = 1101; c <= 1105; ++c) wanted.push_back(CommandHelpTopic(c));
  for (int c : {1301, 1302, 1304, 1305, 1306}) wanted.push_back(CommandHelpTopic(c));
  // These ten topics, both ends included, are listed by number because no command or frame area
  // here yields them.
  for (int t = 127; t <= 136; ++t) wanted.push_back(t);
  for (int area = 2; area <= 17; ++area)
    if (FrameHelpTopic(area) >= 0) wanted.push_back(FrameHelpTopic(area));
  for (int t : wanted) EXPECT_NE(manual->byNumber(t), nullptr) << "topic " << t;
  EXPECT_NE(manual->byKeyword("Tastatur"), nullptr);
  // Links must also lead to existing topics, whether or not the program asks for them.
  for (const auto& [n, topic] : manual->topics)
    for (const platform::HelpLink& l : topic.links) EXPECT_NE(manual->byNumber(l.topic), nullptr) << n << " -> " << l.topic;
}
