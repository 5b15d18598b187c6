// The Qt front end of boxes and dialogs, driven through real widgets.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/gui/qt_responder.h"
#include "platform/gui/window.h"

using namespace platform;

namespace {
// QApplication refers to argc and argv for as long as it lives, so they are globals and not locals
// of the first test that needs them.
int g_argc = 1;
char g_arg0[] = "gui_test";
char* g_argv[] = {g_arg0, nullptr};

// The smallest dialog the tests share; some of them append items or change its commands. Positions
// are in dialog units, not pixels. The widgets are found later by object name, which is the
// dialog's name or the item's id as decimal text.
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
  // The procedure ends the dialog only when the field has text, so the first click on OK is
  // handled without closing anything. The number given to end() is what runModal returns.
  ModalDialog model(Described(), [&](ModalDialog& d, DialogEvent ev, int id) {
    if (ev == DialogEvent::Command && id == 1) {
      seen = d.itemText(951);
      if (!seen.empty()) d.end(1);
      return true;
    }
    return false;
  });
  // runModal does not return until the dialog ends, so the user's actions are queued beforehand.
  // The zero timer fires from the dialog's own event loop, when the widgets exist.
  QTimer::singleShot(0, [] {
    QWidget* dlg = nullptr;
    // The visibility check passes over a widget of the same name that is hidden.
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
    // The typed text has to travel from the widget into the model, because the procedure reads it
    // with itemText(951).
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
  // With 0 Escape does nothing, while closing the window counts as command 1.
  d.escapeCommand = 0;
  d.closeCommand = 1;
  // There is no procedure here, so the result 1 below shows that the command ends the dialog by
  // itself.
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
  // Both buttons take the free rows from 18 to 28, between the edit, which ends at 16, and the
  // push buttons, which start at 30.
  d.items.push_back({ItemClass::RadioButton, 653, "selektierter Bereich", 4, 18, 50, 10});
  d.items.push_back({ItemClass::RadioButton, 654, "gesamte Zeichnung", 60, 18, 50, 10});
  std::vector<int> commands;
  ModalDialog model(d, [&](ModalDialog& dlg, DialogEvent ev, int id) {
    if (ev == DialogEvent::Init) {
      // Set during Init, so the first look at the widgets below must already find 653 checked.
      dlg.setChecked(653, true);
      return true;
    }
    if (ev != DialogEvent::Command) return false;
    // Recorded before anything is handled, so a command caused by setChecked itself would appear
    // in the list too.
    commands.push_back(id);
    if (id == 653 || id == 654) {
      // The procedure sets both buttons on each click; the exclusive choice is its work and the
      // widgets have to follow.
      dlg.setChecked(653, id == 653);
      dlg.setChecked(654, id == 654);
    }
    // The result tells which choice the model holds at the end: 2 for 654, otherwise 1.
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
  // Two clicks on 654 and one on OK make three commands. 653 is missing because unchecking it from
  // the procedure is no command.
  EXPECT_EQ(commands, (std::vector<int>{654, 654, 1}));
}

TEST(QtMessageBoxes, ButtonsAndResultFollowTheStyle) {
  EnsureGuiApplication(g_argc, g_argv);
  QTimer::singleShot(0, [] {
    // The cast gives null when the active modal widget is something other than a message box.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), "ZEDRIX  - 251");
    EXPECT_EQ(box->buttons().size(), 3);
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    // The button is found by its German label, including the "&" that marks its letter, so the
    // label is checked along with the result.
    for (QAbstractButton* b : box->buttons())
      if (b->text() == "&Nein") b->click();
  });
  QtResponder r;
  EXPECT_EQ(r.messageBox({nullptr, "Speichern ?", "ZEDRIX  - 251", BOX_YESNOCANCEL | BOX_ICONQUESTION}), BUTTON_NO);
}

// A name read from a file (Windows-1252) is shown as its characters, next to the UTF-8 texts.
TEST(QtMessageBoxes, StoredNamesAreShownAsTheirCharacters) {
  EnsureGuiApplication(g_argc, g_argv);
  QString shown;
  QTimer::singleShot(0, [&shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // The text is copied while the box is open, because messageBox returns only after the click
    // below.
    shown = box->text();
    box->buttons().first()->click();
  });
  QtResponder r;
  // 0xDC would start a two-byte UTF-8 sequence, but the "L" after it cannot continue one, so it is
  // read as the Windows-1252 letter Ü. 0xC3 0xBC is a complete sequence and stays ü.
  r.messageBox({nullptr, "Zum Block M\xDC" "LLER gibt es kein Formular f\xC3\xBCr", "ZEDRIX  - 307", BOX_OK});
  EXPECT_EQ(shown.toStdString(), "Zum Block MÜLLER gibt es kein Formular für");
}

TEST(QtMessageBoxes, LettersAnswerAndButtonsStandInGermanOrder) {
  EnsureGuiApplication(g_argc, g_argv);
  // The rows cover bare letters and Alt with a letter. In the last row the default is the second
  // button, No, and J must still answer Yes: the letter decides, not the default.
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
    // Capturing by reference works because the lambda runs inside the messageBox call below, while
    // c and order still exist.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      QList<QAbstractButton*> buttons = box->buttons();
      // buttons() promises no order on the screen, so the buttons are sorted by their global x,
      // leftmost first.
      std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
        return a->mapToGlobal(QPoint(0, 0)).x() < b->mapToGlobal(QPoint(0, 0)).x();
      });
      for (QAbstractButton* b : buttons) order << b->text();
      box->activateWindow();
      // Alt combinations go to the native window, the way the window system delivers them; bare
      // letters go to the box widget.
      if (c.modifiers & Qt::AltModifier) QTest::keyClick(box->windowHandle(), c.key, c.modifiers);
      else QTest::keyClick(box, c.key, c.modifiers);
    });
    // A box that a key left open is closed after a while, so the test fails instead of blocking.
    QTimer guard;
    // The guard is local to one round of the loop, so it is destroyed and stopped before the next
    // box opens.
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->escapeButton()->click();
    });
    guard.start(5000);
    QtResponder r;
    EXPECT_EQ(r.messageBox({nullptr, "Speichern ?", "ZEDRIX  - 251", c.style | BOX_ICONQUESTION}), c.answer);
    // The mask drops the icon and default-button bits, so only the set of buttons is compared.
    if ((c.style & BOX_BUTTONMASK) == BOX_YESNOCANCEL) {
      EXPECT_EQ(order.join(",").toStdString(), "&Ja,&Nein,Abbrechen");
    } else {
      EXPECT_EQ(order.join(",").toStdString(), "&Ja,&Nein");
    }
  }
}

namespace {
// The rightmost column of a widget's picture that holds dark ink, -1 for none.
int LastInkColumn(QWidget* w) {
  QImage img = w->grab().toImage();
  // Columns are scanned from the right, so the first dark pixel met is the answer. Gray runs from
  // 0 to 255; taking only values below 128 leaves out the pale edges of smoothed letters.
  for (int x = img.width() - 1; x >= 0; --x)
    for (int y = 0; y < img.height(); ++y)
      if (qGray(img.pixel(x, y)) < 128) return x;
  return -1;
}
}  // namespace

TEST(QtDialogs, NumbersFormattedIntoPlacesKeepTheirPlaces) {
  // "%5d": the blanks before a short number take the room of digits, so the number ends where a
  // five-digit one ends, as in the fixed places the format asks for.
  EnsureGuiApplication(g_argc, g_argv);
  DialogDescription d = Described();
  // Three blanks and two digits fill the five places. The full number also ends in "42", so both
  // end in the same digit shape and their last ink columns can be compared directly.
  d.items.push_back({ItemClass::Static, 902, "   42", 4, 18, 40, 10});
  // This overlaps the OK button, which does not matter: grab() paints the widget with its
  // children, not its neighbours.
  d.items.push_back({ItemClass::Static, 903, "12342", 4, 30, 40, 10});
  ModalDialog model(d, nullptr);
  // Built without runModal, so the test keeps control. The dialog is declared after the model and
  // is therefore destroyed before it.
  std::unique_ptr<QDialog> dlg(BuildDialog(model, nullptr));
  model.initialize();
  dlg->show();
  QWidget* padded = dlg->findChild<QWidget*>("902");
  QWidget* full = dlg->findChild<QWidget*>("903");
  ASSERT_NE(padded, nullptr);
  ASSERT_NE(full, nullptr);
  // Without this check two empty pictures would pass the comparison below, -1 against -1.
  EXPECT_GT(LastInkColumn(full), 10);
  EXPECT_EQ(LastInkColumn(padded), LastInkColumn(full));
}

TEST(QtDialogs, MnemonicsOfStaticsAreUnderlinedAndLeadToTheNextControl) {
  EnsureGuiApplication(g_argc, g_argv);
  DialogDescription d;
  d.name = "350";
  d.caption = "Datei...";
  d.cx = 236;
  d.cy = 134;
  // The order of the items matters, because a marked letter leads to the control after its text:
  // "Datei&name:" to 351, "&Dateien:" to 353, "Datei&format:" to 356. The unmarked "Dateiname:"
  // has the same size as the marked one, 44 by 10, so their pictures can be compared pixel by
  // pixel.
  d.items = {{ItemClass::Static, -1, "Datei&name:", 6, 6, 44, 10},
             {ItemClass::Edit, 351, "", 52, 4, 124, 12},
             {ItemClass::Static, -1, "&Dateien:", 6, 32, 64, 10},
             {ItemClass::ListBox, 353, "", 6, 42, 80, 86},
             {ItemClass::Static, -1, "Dateiname:", 92, 6, 44, 10},
             {ItemClass::DefButton, 1, "OK", 182, 4, 48, 14},
             {ItemClass::GroupBox, -1, "Datei&format:", 182, 62, 48, 40},
             {ItemClass::RadioButton, 356, "LAYOUT", 186, 72, 40, 12}};
  ModalDialog model(d, nullptr);
  std::unique_ptr<QDialog> dlg(BuildDialog(model, nullptr));
  model.initialize();
  dlg->show();
  dlg->activateWindow();
  // Focus and Alt shortcuts work only in the active window, and activation may arrive late.
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
  // "Datei&name:" shows the same letters as "Dateiname:" and an underline below the n.
  QList<QLabel*> labels = dlg->findChildren<QLabel*>();
  // The texts share the id -1, so they are told apart by their top left corner, converted from
  // dialog units to pixels.
  QLabel *marked = nullptr, *plain = nullptr;
  for (QLabel* l : labels) {
    if (l->geometry().topLeft() == QPoint(DialogUnitsToPixelsX(6), DialogUnitsToPixelsY(6))) marked = l;
    if (l->geometry().topLeft() == QPoint(DialogUnitsToPixelsX(92), DialogUnitsToPixelsY(6))) plain = l;
  }
  ASSERT_TRUE(marked && plain);
  QImage a = marked->grab().toImage(), b = plain->grab().toImage();
  // more counts ink found only in the marked text, fewer ink found only in the plain one. An
  // underline adds to the first alone; a drawn "&" would push letters aside and raise the second.
  int more = 0, fewer = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      bool inkA = qGray(a.pixel(x, y)) < 128, inkB = qGray(b.pixel(x, y)) < 128;
      more += inkA && !inkB;
      fewer += inkB && !inkA;
    }
  EXPECT_GE(more, 3);  // the underline
  EXPECT_EQ(fewer, 0);  // no "&" drawn, the letters where they were
  // Alt+letter moves the focus to the control after the text, and the dialog knows it.
  struct Case {
    Qt::Key key;
    int focus;
  } cases[] = {{Qt::Key_D, 353}, {Qt::Key_N, 351}, {Qt::Key_F, 356}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focus);
    QTest::keyClick(dlg->windowHandle(), c.key, Qt::AltModifier);
    QWidget* f = QApplication::focusWidget();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->objectName(), QString::number(c.focus));
    EXPECT_EQ(model.focus(), c.focus);
  }
}

TEST(QtDialogs, EditsKeepWhatTheStoredTextCanHold) {
  // Limits count characters, not bytes, and a character the stored code page has no byte for is
  // not taken: the field shows exactly what the dialog keeps.
  EnsureGuiApplication(g_argc, g_argv);
  DialogDescription d = Described();
  // The final true makes this a field of several lines, a QPlainTextEdit instead of a QLineEdit.
  d.items.push_back({ItemClass::Edit, 801, "", 4, 60, 100, 37, true});
  ModalDialog model(d, nullptr);
  std::unique_ptr<QDialog> dlg(BuildDialog(model, nullptr));
  model.initialize();
  model.setTextLimit(951, 5);
  model.setTextLimit(801, 8);
  dlg->show();
  auto* line = dlg->findChild<QLineEdit*>("951");
  auto* text = dlg->findChild<QPlainTextEdit*>("801");
  ASSERT_TRUE(line && text);
  // Eight ä against a limit of 5 leave five, although these take ten bytes in UTF-8. In "ałb€" the
  // ł has no Windows-1252 byte and is dropped, while € has one and stays. Of the nine letters
  // typed into 801 the last, è, exceeds the limit of 8.
  struct Case {
    QWidget* field;
    int id;
    QString typed;
    QString kept;
  } cases[] = {
      {line, 951, QString::fromUtf8("ääääääää"), QString::fromUtf8("äääää")},
      {line, 951, QString::fromUtf8("ałb€"), QString::fromUtf8("ab€")},
      {text, 801, QString::fromUtf8("äöüßÄÖÜéè"), QString::fromUtf8("äöüßÄÖÜé")},
      {text, 801, QString::fromUtf8("xłyΩz"), QString::fromUtf8("xyz")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    // Rows share the fields, so text from the row before has to go first, or it would use up the
    // limit.
    if (auto* l = qobject_cast<QLineEdit*>(c.field)) l->clear();
    if (auto* t = qobject_cast<QPlainTextEdit*>(c.field)) t->clear();
    c.field->setFocus();
    // One event for each character, carrying it as text, since letters such as ł or Ω need no key
    // code of their own. Each character used here fits into one QChar.
    for (QChar ch : c.typed) QTest::sendKeyEvent(QTest::Click, c.field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    QString shown = c.field == line ? line->text() : text->toPlainText();
    EXPECT_EQ(shown.toStdString(), c.kept.toStdString());
    EXPECT_EQ(model.itemText(c.id), c.kept.toStdString());
  }
}
