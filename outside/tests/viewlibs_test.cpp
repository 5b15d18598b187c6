// Button, Bitmap, Info and Help as the measured-value window and its host use them.
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>

#include "outside/bitmap/bitmap.h"
#include "outside/button/button.h"
#include "outside/help/help.h"
#include "outside/info/info.h"
#include "platform/files.h"
#include "platform/testsupport/scripted_responder.h"
#include "platform/testsupport/temp_dir.h"
#include "resources/commands.h"

using namespace platform;

namespace {
int g_argc = 1;
char g_arg0[] = "viewlibs_test";
// Qt needs argc and argv to stay valid as long as the application object lives, so they stand at
// namespace scope and not in a test. The null ends the array as in a real argv.
char* g_argv[] = {g_arg0, nullptr};
std::vector<int> g_commands;
// Notes the id from wp for each Command message and still hands the message on. The list is shared
// by the whole program, so a test clears it before it counts.
long FrameProc(WindowHandle w, Msg msg, uintptr_t wp, intptr_t l) {
  if (msg == Msg::Command) g_commands.push_back(static_cast<int>(wp));
  return DefaultWindowProc(w, msg, wp, l);
}
}  // namespace

TEST(ButtonBar, AClickSendsTheCommandAndState7EnablesAndDisables) {
  EnsureGuiApplication(g_argc, g_argv);
  WindowClass c;
  c.name = "ViewLibsFrame";
  c.proc = FrameProc;
  RegisterWindowClass(c);
  WindowHandle frame = CreateWindow("ViewLibsFrame", "f", STYLE_VISIBLE, 0, 0, 600, 200, nullptr, 0);
  WindowHandle bar = ButtonCreateBar(frame, 0, 0, 600, {{CMD_VIEW_OPEN_MEASURED, "Öffnen"}, {CMD_VIEW_SET_INFO, "Info"}});
  ASSERT_NE(bar, nullptr);
  auto* info = qobject_cast<QPushButton*>(WidgetOf(GetDlgItem(bar, CMD_VIEW_SET_INFO)));
  ASSERT_NE(info, nullptr);
  // Whatever arrived while the windows were built is dropped, so the next comparison sees the
  // click alone.
  g_commands.clear();
  QTest::mouseClick(info, Qt::LeftButton);
  EXPECT_EQ(g_commands, std::vector<int>{CMD_VIEW_SET_INFO});
  ButtonSetState(bar, CMD_VIEW_SET_INFO, kButtonStateDisabled);
  EXPECT_FALSE(ButtonIsEnabled(bar, CMD_VIEW_SET_INFO));
  EXPECT_TRUE(ButtonIsEnabled(bar, CMD_VIEW_OPEN_MEASURED));
  // A click on the disabled button must add nothing: the list keeps its one entry from the first
  // click.
  QTest::mouseClick(info, Qt::LeftButton);
  EXPECT_EQ(g_commands.size(), 1u);
  // Tried while the button is disabled, so a value wrongly taken as "enable" would show up in the
  // next line.
  ButtonSetState(bar, CMD_VIEW_SET_INFO, 7);  // no state of Button's: nothing changes
  EXPECT_FALSE(ButtonIsEnabled(bar, CMD_VIEW_SET_INFO));
  ButtonSetState(bar, CMD_VIEW_SET_INFO, kButtonStateEnabled);
  EXPECT_TRUE(ButtonIsEnabled(bar, CMD_VIEW_SET_INFO));
  DestroyWindow(frame);
  QApplication::processEvents();
}

TEST(Bitmap, APictureComesFromAnImageFileOrNotAtAll) {
  EnsureGuiApplication(g_argc, g_argv);
  TempDir tmp("bitmap");
  QImage img(6, 4, QImage::Format_RGB32);
  img.fill(Qt::red);
  ASSERT_TRUE(img.save(QString::fromStdString(tmp.dir() + "icon.png")));
  // The name ends like a picture but the content is plain text, so loading has to fail on the
  // content. The missing file and the empty path below are the other two ways to get null.
  ASSERT_TRUE(WriteFileAtomically(tmp.dir() + "kein.png", "not a picture"));
  Picture* p = BitmapLoad((tmp.dir() + "icon.png").c_str());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->width(), 6);
  EXPECT_EQ(p->height(), 4);
  DestroyPicture(p);
  EXPECT_EQ(BitmapLoad((tmp.dir() + "kein.png").c_str()), nullptr);
  EXPECT_EQ(BitmapLoad((tmp.dir() + "fehlt.png").c_str()), nullptr);
  EXPECT_EQ(BitmapLoad(""), nullptr);
}

TEST(Info, ShowsTheSetsFieldsInABoxAndReturnsItsButton) {
  MEASUREDVALUESET s{};
  std::strcpy(s.strLabel, "Zeitfunktion");
  std::strcpy(s.strFromWhere, "REGEL.LAY");
  std::strcpy(s.strDetailed, "PT1");
  std::strcpy(s.strXAxis, "Zeit t");
  // Day, month, year counted from 1900, hour, minute: 126 gives 1900 + 126 = 2026, hence
  // "24.12.2026 18:05" below.
  s.CreateDate = {24, 12, 126, 18, 5};
  s.Type = 8;
  s.bTupel = 1;
  s.Count = 101;
  s.xRange = {0, 10};
  s.yRange = {0, 0.5L};
  std::string t = InfoSetText(s);
  for (const char* part : {"Zeitfunktion", "REGEL.LAY", "PT1", "24.12.2026 18:05", "Werte: 101", "Zeit t [0 ... 10]",
                           "[0 ... 0.5]"})
    EXPECT_NE(t.find(part), std::string::npos) << part << " in\n" << t;
  EXPECT_EQ(t.find("z:"), std::string::npos);
  ScriptedResponder r;
  EXPECT_EQ(InfoShowSet(nullptr, &s), BUTTON_OK);
  // Stops the test here if no box came up, since the next line reads boxes[0].
  ASSERT_EQ(r.boxes.size(), 1u);
  EXPECT_EQ(r.boxes[0].text, t);
}

// The host is a Qt program, which takes the user's locale: the numbers must not follow it.
TEST(Info, NumbersDoNotFollowTheLocale) {
  const char* old = setlocale(LC_NUMERIC, nullptr);
  // A later setlocale call may overwrite the string behind the returned pointer, so the name is
  // copied before the locale changes.
  std::string keep = old ? old : "C";
  if (!setlocale(LC_NUMERIC, "de_DE.UTF-8") && !setlocale(LC_NUMERIC, "de_DE"))
    FAIL() << "no German locale (scripts/deps.sh generates de_DE.UTF-8)";
  MEASUREDVALUESET s{};
  s.bTupel = 1;
  s.xRange = {-0.25L, 1234567.5L};
  // The second bound is the smaller one here, and the expected text keeps the order as given:
  // "[0.5 ... 1e-12]".
  s.yRange = {0.5L, 1e-12L};
  std::string t = InfoSetText(s);
  // The text is already built, so the old locale returns before the checks and a failing one
  // cannot leave the German locale to later tests. The FAIL above needs no restore, because a
  // setlocale that returns null changes nothing.
  setlocale(LC_NUMERIC, keep.c_str());
  for (const char* part : {"[-0.25 ... 1234567.5]", "[0.5 ... 1e-12]"}) EXPECT_NE(t.find(part), std::string::npos) << part << " in\n" << t;
}

TEST(Help, TheOpenDialogHasItsTextOtherContextsNone) {
  ScriptedResponder r;
  EXPECT_EQ(HelpShow(nullptr, 0, CMD_VIEW_OPEN_MEASURED), 1);
  ASSERT_EQ(r.boxes.size(), 1u);
  EXPECT_NE(r.boxes[0].text.find("Meßwertdatei öffnen"), std::string::npos);
  // An unknown context returns 0 and opens no box, so the count stays at the one from the first
  // call.
  EXPECT_EQ(HelpShow(nullptr, 0, 1), 0);
  EXPECT_EQ(r.boxes.size(), 1u);
}
