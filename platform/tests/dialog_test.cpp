/*
 * Drives ModalDialog without a window: each test builds the same small search dialog, sends it
 * commands, typing or an escape, and checks the item state and what the dialog procedure was told.
 * Only the first test goes through run(), where a ScriptedResponder plays the user; the others
 * call the dialog directly.
 */
#include "platform/dialog.h"

#include <gtest/gtest.h>

#include "platform/testsupport/scripted_responder.h"

using namespace platform;

namespace {
DialogDescription SearchLike() {
  DialogDescription d;
  d.name = "950";
  d.caption = "Suchen";
  d.items = {{ItemClass::Static, 102, "ID:"}, {ItemClass::Edit, 951, ""}, {ItemClass::DefButton, 1, "OK"},
             {ItemClass::Button, 2, "Abbrechen"}};
  return d;
}
}  // namespace

TEST(ModalDialogModel, ProcedureSeesEventsAndEndsTheDialog) {
  std::vector<std::string> seen;
  ModalDialog dlg(SearchLike(), [&](ModalDialog& d, DialogEvent ev, int id) {
    if (ev == DialogEvent::Init) {
      seen.push_back("init");
      d.setFocus(951);
      return true;
    }
    if (ev == DialogEvent::Command && id == 1) {
      seen.push_back("ok:" + d.itemText(951));
      // The dialog ends only when the field has text, which lets the script press OK twice.
      if (!d.itemText(951).empty()) d.end(1);
      return true;
    }
    return false;
  });
  ScriptedResponder r;
  r.onDialog([](ModalDialog& d) {
    d.command(1);  // empty field keeps the dialog open
    EXPECT_FALSE(d.ended());
    d.typeText(951, "42");
    d.command(1);
  });
  // run() returns the value the procedure passed to end().
  EXPECT_EQ(dlg.run(), 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"init", "ok:", "ok:42"}));
  EXPECT_EQ(r.dialogsRun, std::vector<std::string>{"950"});
}

TEST(ModalDialogModel, UnhandledCancelAndEscapeEndWithZero) {
  ModalDialog a(SearchLike(), nullptr);
  a.escape();
  EXPECT_TRUE(a.ended());
  EXPECT_EQ(a.result(), 0);

  DialogDescription noEscape = SearchLike();
  // With no escape command, escape() must leave the dialog open.
  noEscape.escapeCommand = 0;
  ModalDialog b(noEscape, nullptr);
  b.escape();
  EXPECT_FALSE(b.ended());
}

TEST(ModalDialogModel, TextLimitCutsTypedTextByCharacters) {
  ModalDialog d(SearchLike(), nullptr);
  d.setTextLimit(951, 3);
  d.typeText(951, "12345");
  EXPECT_EQ(d.itemText(951), "123");
  // The limit counts characters, and what the stored code page cannot hold is not taken.
  struct Case {
    const char* typed;
    const char* kept;
  } cases[] = {{"äöüß", "äöü"}, {"a€b€", "a€b"}, {"日ä本x", "äx"}, {"ab", "ab"}};
  // The limit is still 3. In the third case the two characters that cannot be stored are dropped
  // without using it up: cutting first would leave "ä" alone, not "äx".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    d.typeText(951, c.typed);
    EXPECT_EQ(d.itemText(951), c.kept);
  }
  d.setTextLimit(951, 200);
  std::string many;
  for (int i = 0; i < 250; ++i) many += "ä";
  d.typeText(951, many);
  // Each "ä" takes two bytes in UTF-8, so 200 characters are 400 bytes.
  EXPECT_EQ(d.itemText(951), many.substr(0, 400));
  d.listItems(951) = {"a", "b"};
  // Index 5 lies outside the two entries, so the selection reads as none, -1.
  d.setListSelection(951, 5);
  EXPECT_EQ(d.listSelection(951), -1);
  d.setListSelection(951, 1);
  EXPECT_EQ(d.listSelection(951), 1);
}

TEST(DialogResources, FoundByName) {
  RegisterDialogResource(SearchLike());
  ASSERT_NE(FindDialogResource("950"), nullptr);
  EXPECT_EQ(FindDialogResource("950")->item(951)->cls, ItemClass::Edit);
  // 951 is the id of an item in the dialog, not the name of a dialog.
  EXPECT_EQ(FindDialogResource("951"), nullptr);
}

TEST(ModalDialogModel, TypingTellsTheProcedure) {
  std::vector<int> edited;
  ModalDialog d(SearchLike(), [&](ModalDialog& dlg, DialogEvent ev, int id) {
    if (ev != DialogEvent::EditChanged) return false;
    edited.push_back(id);
    dlg.enableItem(1, !dlg.itemText(id).empty());
    return true;
  });
  d.typeText(951, "7");
  EXPECT_TRUE(d.enabled(1));
  d.typeText(951, "");
  EXPECT_FALSE(d.enabled(1));
  // Emptying the field counts as an edit too, hence two entries.
  EXPECT_EQ(edited, (std::vector<int>{951, 951}));
}
