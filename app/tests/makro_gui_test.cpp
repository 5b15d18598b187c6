// Macros in the started, wired program under the offscreen platform: the insert command with its
// file dialog places a macro object, a click selects it, the info button shows dialog 451 with
// its preview as a real window; the file dialog's "Info..." shows the same for a macro file.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/tests/program_fixture.h"
#include "app/winmain.h"
#include "app/wiring.h"
#include "documents/filedlg.h"
#include "documents/makroinfo.h"
#include "documents/makroman.h"
#include "editor/buttonmod.h"
#include "editor/datamod.h"
#include "editor/paintwnd.h"
#include "editor/tests/layfile_fixtures.h"
#include "platform/files.h"
#include "platform/gui/qt_responder.h"
#include "platform/gui/window.h"
#include "platform/testsupport/scripted_responder.h"
#include "platform/testsupport/temp_dir.h"
#include "resources/commands.h"

using namespace platform;

namespace {
int g_argc = 1;
char g_arg0[] = "makro_gui_test";
char* g_argv[] = {g_arg0, nullptr};

// REGLER.MAK: two input symbols and one output symbol, each with its pin.
fx::Bytes Regler() {
  return fx::Signature() + fx::Directory({{3, 61}, {0, 118}, {0, 118}, {3, 118}, {0, 160}, {0, 160}}) +
         fx::Pin(1, 100, 10, 117, 19, 0x69, 11, 0) + fx::Pin(2, 100, 40, 117, 49, 0x69, 12, 0) +
         fx::Pin(3, 300, 10, 317, 19, 0x60, 0, 13) + fx::Symbol(11, 80, 0, 103, 23, 0, 1, 1) +
         fx::Symbol(12, 80, 30, 103, 53, 0, 2, 2) + fx::Symbol(13, 320, 0, 343, 23, 1, 1, 3);
}

// What a real dialog 451 showed.
struct Shown {
  QString file, id, count;
  int layouts = -1;
  QSize preview;
  QRgb frame = 0, inside = 0, picture = 0;
};

// Runs `act` on the modal dialog `name` once it is the active modal window (it may still be being
// built when the event loop first turns).
void WhenModal(const QString& name, std::function<void(QDialog*)> act, int tries = 200) {
  QTimer::singleShot(0, [name, act, tries] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dlg && dlg->objectName() == name && dlg->isVisible()) {
      act(dlg);
      return;
    }
    if (tries > 0) WhenModal(name, act, tries - 1);
    else ADD_FAILURE() << "dialog " << name.toStdString() << " did not come";
  });
}

// Notes dialog 451 as the user sees it, then presses OK.
void ReadInfoDialog(QDialog* dlg, Shown& shown) {
  shown.file = dlg->findChild<QLabel*>("452")->text();
  shown.id = dlg->findChild<QLabel*>("454")->text();
  shown.count = dlg->findChild<QLabel*>("455")->text();
  shown.layouts = dlg->findChild<QListWidget*>("456")->count();
  QWidget* preview = dlg->findChild<QWidget*>("453");
  ASSERT_NE(preview, nullptr);
  // The preview paints itself through the program's window procedure; show its image now.
  for (int i = 0; i < 3; ++i) {
    RepaintNow(preview);
    QApplication::processEvents();
  }
  int w = 0, h = 0;
  GetClientSize(preview, w, h);
  shown.preview = QSize(w, h);
  const QImage* image = BackingImage(preview);
  ASSERT_NE(image, nullptr);
  shown.frame = image->pixel(0, 0) & 0xFFFFFF;
  shown.inside = image->pixel(5, 5) & 0xFFFFFF;
  shown.picture = image->pixel(17 + 2 + 37, 17 + 4 + 2) & 0xFFFFFF;  // the macro picture's frame
  QTest::mouseClick(dlg->findChild<QPushButton*>("1"), Qt::LeftButton);
}

class MakroProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    scripted.onDialog([](ModalDialog& d) { d.command(BUTTON_OK); });  // the about box
    ASSERT_TRUE(apptest::StartWiredProgram(g_argc, g_argv));
    scripted.boxes.clear();  // what start-up had to say (a program directory without a form file)
    MakroMan().makroDir = tmp.dir();
    ASSERT_TRUE(WriteFileAtomically(tmp.dir() + "REGLER.MAK", Regler()));
    // A guard against a dialog a failed check left open: nothing waits for ever.
    QTimer::singleShot(20000, [] {
      while (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
  }
  void TearDown() override {
    SetResponder(&scripted);
    apptest::EndProgram(true);
  }
  QWidget* clientArea() { return apptest::DrawingSurface(); }
  QPushButton* button(int slot) { return static_cast<QPushButton*>(WidgetOf(ButtonMod().buttonWindows[slot])); }

  TempDir tmp{"makro-gui"};
  ScriptedResponder scripted;
};

}  // namespace

TEST_F(MakroProgram, InsertingAMacroAndShowingItsInformation) {
  // The insert command: its file dialog (driven here) and the placement the command posts.
  scripted.onDialog([](ModalDialog& d) {
    EXPECT_EQ(d.description().caption, "Makro einfügen in Layout...");
    d.typeText(ID_FILENAME, "regler");
    d.command(BUTTON_OK);
  });
  SendMessage(App().hWndMain, Msg::Command, CMD_INSERT_MAKRO, 0);
  ASSERT_TRUE(scripted.boxes.empty()) << scripted.boxes[0].text;
  QApplication::processEvents();
  MakroStruct* m = DataMod().layout.hMakroFirst;
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(FieldText(m->info.MakroName), "REGLER");
  EXPECT_EQ(m->SaveState, SAVE_INSERTED);
  EXPECT_EQ(m->info.place, (Rect16{16, 16, 94, 61}));  // placed at the top-left of the view
  ASSERT_EQ(m->hMakroPins.size(), 3u);
  EXPECT_EQ(m->hMakroPins[2].hPin->info.place, (Rect16{92, 34, 109, 43}));  // one output: right, slot 2
  EXPECT_NE(m->info.ID, 0);

  // A click on free ground keeps it, a click on it selects it and the info button shows it.
  QWidget* canvas = clientArea();
  ASSERT_NE(canvas, nullptr);
  QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
  QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(55, 40));
  ASSERT_EQ(DataMod().layout.hMakroFirst, m);
  ASSERT_TRUE(button(BUTTON_INFO)->isEnabled());

  QtResponder qt;
  SetResponder(&qt);
  Shown shown;
  WhenModal("451", [&shown](QDialog* d) { ReadInfoDialog(d, shown); });
  QTest::mouseClick(button(BUTTON_INFO), Qt::LeftButton);
  SetResponder(&scripted);
  EXPECT_EQ(shown.file, QString::fromStdString(tmp.dir() + "REGLER.MAK"));
  EXPECT_EQ(shown.id, QString::number(DataMod().layout.hMakroFirst->info.ID));
  EXPECT_EQ(shown.count, "0");
  EXPECT_EQ(shown.layouts, 0);
  EXPECT_EQ(shown.preview, QSize(78 + 34, 45 + 34));  // the object and 17 pixels around it
  EXPECT_EQ(shown.frame, 0x000000u);
  EXPECT_EQ(shown.inside, 0xFFFFFFu);
  EXPECT_NE(shown.picture, 0xFFFFFFu);
  EXPECT_EQ(MakroMan().preview, nullptr);

  // The duplicate button prepares the same macro again; it is placed like an inserted one, onto
  // the first, so left there it is dropped by the next click.
  ASSERT_TRUE(button(BUTTON_DUPLICATE)->isEnabled());
  QTest::mouseClick(button(BUTTON_DUPLICATE), Qt::LeftButton);
  QApplication::processEvents();
  MakroStruct* copy = m->hNext;
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(FieldText(copy->info.MakroName), "REGLER");
  EXPECT_EQ(FieldText(copy->info.MakroFileDir), tmp.dir());
  EXPECT_EQ(copy->hMakroPins.size(), 3u);
  EXPECT_EQ(copy->SaveState, SAVE_INSERTED);
  EXPECT_NE(copy->info.ID, m->info.ID);
  EXPECT_TRUE(scripted.boxes.empty());

  QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
  ASSERT_EQ(DataMod().layout.hMakroFirst, m);
  EXPECT_EQ(m->hNext, nullptr);

  // Saved as a layout, the object is counted in the macro's registry, and the information lists
  // the layout.
  scripted.onDialog([this](ModalDialog& d) {
    d.typeText(ID_FILENAME, tmp.dir() + "A.LAY");
    d.command(BUTTON_OK);
  });
  SendMessage(App().hWndMain, Msg::Command, CMD_FILE_SAVE_AS, 0);
  QApplication::processEvents();
  ASSERT_TRUE(FileExists(tmp.dir() + "A.LAY"));
  std::optional<std::string> registry = ReadWholeFile(tmp.dir() + "REGLER.MID");
  ASSERT_TRUE(registry.has_value());
  EXPECT_NE(registry->find(tmp.dir() + "A.LAY=1\r\n"), std::string::npos) << *registry;
  QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(55, 40));
  ASSERT_TRUE(button(BUTTON_INFO)->isEnabled());
  std::vector<std::string> listed;
  std::string count;
  scripted.onDialog([&](ModalDialog& d) {
    count = d.itemText(IDC_MAKROINFO_COUNT);
    listed = d.listItems(IDC_MAKROINFO_LAYOUTS);
    d.command(BUTTON_OK);
  });
  QTest::mouseClick(button(BUTTON_INFO), Qt::LeftButton);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(listed, std::vector<std::string>{tmp.dir() + "A.LAY"});
}

TEST_F(MakroProgram, TheFileDialogsInfoButtonShowsAMacroFile) {
  ASSERT_TRUE(WriteFileAtomically(tmp.dir() + "REGLER.MID",
                                  "[ZEDRIX - Makrobenutzung]\r\nLAYCOUNTER=1\r\n/work/A.LAY=2\r\n"));
  QtResponder qt;
  SetResponder(&qt);
  Shown shown;
  bool infoEnabledForLayouts = true;
  WhenModal("350", [&](QDialog* dlg) {
    auto* name = dlg->findChild<QLineEdit*>(QString::number(ID_FILENAME));
    auto* info = dlg->findChild<QPushButton*>(QString::number(ID_MAKROINFO));
    ASSERT_TRUE(name && info);
    infoEnabledForLayouts = info->isEnabled();
    QTest::mouseClick(dlg->findChild<QRadioButton*>(QString::number(ID_FORMAT_MAKRO)), Qt::LeftButton);
    name->selectAll();
    QTest::keyClicks(name, QString::fromStdString(tmp.dir() + "REGLER.MAK"));
    WhenModal("451", [&shown](QDialog* d) { ReadInfoDialog(d, shown); });
    QTest::mouseClick(info, Qt::LeftButton);
    QTest::mouseClick(dlg->findChild<QPushButton*>("2"), Qt::LeftButton);
  });
  std::string result;
  EXPECT_EQ(GETFILEPATH(App().hWndMain, result, tmp.dir(), FILEDLG_OPEN, "*.LAY"), 0);
  SetResponder(&scripted);
  EXPECT_FALSE(infoEnabledForLayouts);
  EXPECT_EQ(shown.file, QString::fromStdString(tmp.dir() + "REGLER.MAK"));
  EXPECT_EQ(shown.id, "0");
  EXPECT_EQ(shown.count, "1");
  EXPECT_EQ(shown.layouts, 1);
  EXPECT_EQ(shown.preview, QSize(78 + 34, 45 + 34));
  EXPECT_EQ(shown.frame, 0x000000u);
}
