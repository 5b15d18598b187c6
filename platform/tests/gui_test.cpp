// The Qt front end of boxes and dialogs, driven through real widgets.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gui/qt_responder.h"
#include "platform/gui/window.h"

using namespace platform;

namespace {
int g_argc = 1;
char g_arg0[] = "gui_test";
char* g_argv[] = {g_arg0, nullptr};

DialogDescription Described() {
  DialogDescription d;
  d.name = "950";
  d.caption = "Nach ID suchen ...";
  d.cx = 120;
  d.cy = 50;
  d.items = {{ItemClass::Static, 102, "ID:", 4, 4, 20, 10},
             {ItemClass::Edit, 951, "", 30, 4, 40, 12},
             {ItemClass::DefButton, 1, "OK", 4, 30, 40, 14},
             {ItemClass::Button, 2, "Abbrechen", 60, 30, 40, 14}};
  return d;
}
}  // namespace

TEST(QtDialogs, ControlsAreFoundByIdAndDriveTheProcedure) {
  EnsureGuiApplication(g_argc, g_argv);
  std::string seen;
  ModalDialog model(Described(), [&](ModalDialog& d, DialogEvent ev, int id) {
    if (ev == DialogEvent::Command && id == 1) {
      seen = d.itemText(951);
      if (!seen.empty()) d.end(1);
      return true;
    }
    return false;
  });
  QTimer::singleShot(0, [] {
    QWidget* dlg = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "950" && w->isVisible()) dlg = w;
    ASSERT_NE(dlg, nullptr);
    auto* edit = dlg->findChild<QLineEdit*>("951");
    auto* ok = dlg->findChild<QPushButton*>("1");
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(dlg->windowTitle(), "Nach ID suchen ...");
    QTest::mouseClick(ok, Qt::LeftButton);  // empty: stays open
    EXPECT_TRUE(dlg->isVisible());
    QTest::keyClicks(edit, "42");
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  QtResponder r;
  EXPECT_EQ(r.runModal(model), 1);
  EXPECT_EQ(seen, "42");
}

TEST(QtDialogs, EscapeFollowsTheDescription) {
  EnsureGuiApplication(g_argc, g_argv);
  DialogDescription d = Described();
  d.escapeCommand = 0;
  d.closeCommand = 1;
  ModalDialog model(d, nullptr);
  QTimer::singleShot(0, [] {
    QWidget* dlg = QApplication::activeModalWidget();
    ASSERT_NE(dlg, nullptr);
    QTest::keyClick(dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    dlg->close();  // window manager close = OK here
  });
  QtResponder r;
  EXPECT_EQ(r.runModal(model), 1);
}

// Radio buttons show what the procedure checks; a click is a command for it.
TEST(QtDialogs, RadioButtonsFollowTheProcedure) {
  EnsureGuiApplication(g_argc, g_argv);
  DialogDescription d = Described();
  d.items.push_back({ItemClass::RadioButton, 653, "selektierter Bereich", 4, 18, 50, 10});
  d.items.push_back({ItemClass::RadioButton, 654, "gesamte Zeichnung", 60, 18, 50, 10});
  std::vector<int> commands;
  ModalDialog model(d, [&](ModalDialog& dlg, DialogEvent ev, int id) {
    if (ev == DialogEvent::Init) {
      dlg.setChecked(653, true);
      return true;
    }
    if (ev != DialogEvent::Command) return false;
    commands.push_back(id);
    if (id == 653 || id == 654) {
      dlg.setChecked(653, id == 653);
      dlg.setChecked(654, id == 654);
    }
    if (id == 1) dlg.end(dlg.checked(654) ? 2 : 1);
    return true;
  });
  QTimer::singleShot(0, [] {
    QWidget* dlg = QApplication::activeModalWidget();
    ASSERT_NE(dlg, nullptr);
    auto* a = dlg->findChild<QRadioButton*>("653");
    auto* b = dlg->findChild<QRadioButton*>("654");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(a->isChecked());
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(b->isChecked());
    QTest::mouseClick(b, Qt::LeftButton);  // a second click leaves it checked
    EXPECT_TRUE(b->isChecked());
    QTest::mouseClick(dlg->findChild<QPushButton*>("1"), Qt::LeftButton);
  });
  QtResponder r;
  EXPECT_EQ(r.runModal(model), 2);
  EXPECT_EQ(commands, (std::vector<int>{654, 654, 1}));
}

TEST(QtMessageBoxes, ButtonsAndResultFollowTheStyle) {
  EnsureGuiApplication(g_argc, g_argv);
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "ZEDRIX  - 251");
    EXPECT_EQ(box->buttons().size(), 3);
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    for (QAbstractButton* b : box->buttons())
      if (b->text() == "&Nein") b->click();
  });
  QtResponder r;
  EXPECT_EQ(r.messageBox({nullptr, "Speichern ?", "ZEDRIX  - 251", BOX_YESNOCANCEL | BOX_ICONQUESTION}), BUTTON_NO);
}

TEST(QtMessageBoxes, LettersAnswerAndButtonsStandInGermanOrder) {
  EnsureGuiApplication(g_argc, g_argv);
  struct Case {
    const char* name;
    unsigned style;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int answer;
  } cases[] = {
      {"J", BOX_YESNOCANCEL, Qt::Key_J, Qt::NoModifier, BUTTON_YES},
      {"N", BOX_YESNOCANCEL, Qt::Key_N, Qt::NoModifier, BUTTON_NO},
      {"Alt+J", BOX_YESNOCANCEL, Qt::Key_J, Qt::AltModifier, BUTTON_YES},
      {"Alt+N", BOX_YESNO | BOX_DEFBUTTON1, Qt::Key_N, Qt::AltModifier, BUTTON_NO},
      {"N, second default", BOX_YESNO | BOX_DEFBUTTON2, Qt::Key_N, Qt::NoModifier, BUTTON_NO},
      {"J, second default", BOX_YESNO | BOX_DEFBUTTON2, Qt::Key_J, Qt::NoModifier, BUTTON_YES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList order;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      QList<QAbstractButton*> buttons = box->buttons();
      std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
        return a->mapToGlobal(QPoint(0, 0)).x() < b->mapToGlobal(QPoint(0, 0)).x();
      });
      for (QAbstractButton* b : buttons) order << b->text();
      box->activateWindow();
      if (c.modifiers & Qt::AltModifier) QTest::keyClick(box->windowHandle(), c.key, c.modifiers);
      else QTest::keyClick(box, c.key, c.modifiers);
    });
    // A box that a key left open is closed after a while, so the test fails instead of blocking.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->escapeButton()->click();
    });
    guard.start(5000);
    QtResponder r;
    EXPECT_EQ(r.messageBox({nullptr, "Speichern ?", "ZEDRIX  - 251", c.style | BOX_ICONQUESTION}), c.answer);
    if ((c.style & BOX_BUTTONMASK) == BOX_YESNOCANCEL) {
      EXPECT_EQ(order.join(",").toStdString(), "&Ja,&Nein,Abbrechen");
    } else {
      EXPECT_EQ(order.join(",").toStdString(), "&Ja,&Nein");
    }
  }
}
