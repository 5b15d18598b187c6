// The form dialog in real widgets under the offscreen platform: typing, leaving a field, the
// scroll bars, "Weiter" and "Abbrechen".
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

#include "params/formdlg.h"
#include "params/parfile.h"
#include "params/parsets.h"
#include "platform/files.h"
#include "platform/testsupport/byte_fields.h"
#include "platform/gui/qt_responder.h"
#include "platform/gui/window.h"
#include "translator/workfiles.h"

using namespace platform;

namespace {
// Qt requires argc and argv to stay valid as long as the application object lives, so they are
// globals and not locals of a test.
int g_argc = 1;
char g_arg0[] = "formdlg_qt_test";
char* g_argv[] = {g_arg0, nullptr};

// PT1 with eight parameters P1 ... P8 = 1 ... 8 and five inputs 0.1 ... 0.5, sampling 3.
FormularRecord Form() {
  // pcnt and icnt must agree with the sizes of the arrays below. Entry i starts at i times the
  // entry width, and the zero fill leaves every unused byte as NUL.
  FormularRecord f;
  std::strcpy(f.name, "PT1");
  std::strcpy(f.AbtastText, "3");
  f.pcnt = 8;
  f.icnt = 5;
  f.Names.assign(8 * FORMPARNAME_LEN, '\0');
  f.Werte.assign(8 * FORMWERT_LEN, '\0');
  f.InWerte.assign(5 * FORMWERT_LEN, '\0');
  for (int i = 0; i < 8; ++i) {
    SetParField(f.Names.data() + i * FORMPARNAME_LEN, FORMPARNAME_LEN, "P" + std::to_string(i + 1));
    SetParField(f.Werte.data() + i * FORMWERT_LEN, FORMWERT_LEN, std::to_string(i + 1));
  }
  for (int i = 0; i < 5; ++i) SetParField(f.InWerte.data() + i * FORMWERT_LEN, FORMWERT_LEN, "0." + std::to_string(i + 1));
  return f;
}

template <class W>
W* Child(QWidget* dlg, int id) {
  // The dialog's controls carry their decimal id as object name. A missing control is recorded as
  // a failure and returned as null, since ASSERT cannot be used in a function with a return value;
  // callers must check before they use the pointer.
  W* w = dlg->findChild<W*>(QString::number(id));
  EXPECT_NE(w, nullptr) << "control " << id;
  return w;
}

// Replaces an edit's text as a user does: select everything, type.
void TypeInto(QLineEdit* e, const char* text) {
  // Moving the focus is part of the test: the edit that had it is left, and this is when the
  // dialog checks and accepts its text.
  e->setFocus(Qt::MouseFocusReason);
  e->selectAll();
  QTest::keyClicks(e, text);
}

class FormDialogQt : public ::testing::Test {
 public:
  void SetUp() override {
    EnsureGuiApplication(g_argc, g_argv);
    INIT_FILENEW();
    // The changed mark is shared by the whole program, so a value from an earlier test would spoil
    // the checks on it.
    SETPARTABCHANGED(0);
    previous = SetResponder(&qt);
  }
  // qt is a member and dies with the fixture, so the earlier responder has to be put back first.
  void TearDown() override { SetResponder(previous); }
  // Runs the dialog on `form` while `drive` acts on the window.
  int Run(FormularRecord& form, std::function<void(QWidget*)> drive) {
    // RunFormDialog does not return until the dialog is closed, so the steps are queued
    // beforehand. The timer fires inside the dialog's own event loop, when the dialog is the
    // active modal widget.
    QTimer::singleShot(0, [drive] {
      QWidget* dlg = QApplication::activeModalWidget();
      ASSERT_NE(dlg, nullptr);
      dlg->activateWindow();
      // Focus changes only take effect in an active window, and the steps rely on them to make
      // fields commit.
      EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
      drive(dlg);
      if (dlg->isVisible()) dlg->close();  // a failed step must not leave the dialog waiting
    });
    return RunFormDialog(nullptr, form);
  }
  QtResponder qt;
  Responder* previous = nullptr;
};
}  // namespace

TEST_F(FormDialogQt, TypingLeavingScrollingAndWeiter) {
  FormularRecord f = Form();
  int r = Run(f, [](QWidget* dlg) {
    EXPECT_EQ(dlg->windowTitle(), "Formular : PT1");
    auto* first = Child<QLineEdit>(dlg, FORMDLG_PARWERT);
    auto* second = Child<QLineEdit>(dlg, FORMDLG_PARWERT + 1);
    auto* abtast = Child<QLineEdit>(dlg, FORMDLG_ABTAST);
    ASSERT_TRUE(first && second && abtast);
    EXPECT_EQ(abtast->text(), "3");
    EXPECT_EQ(abtast->maxLength(), 2);
    EXPECT_EQ(first->maxLength(), 15);
    // Letters are reset when the field is left.
    TypeInto(first, "abc");
    EXPECT_EQ(first->text(), "abc");
    // Typing here takes the focus from the first field, whose "abc" is then replaced by its last
    // good value, "1".
    TypeInto(second, "4.5");
    EXPECT_EQ(first->text(), "1");
    // The sampling field takes two characters.
    TypeInto(abtast, "123");
    EXPECT_EQ(abtast->text(), "12");
    // Leaves the sampling field, which keeps "12". The new text in this field is still uncommitted
    // when the scroll bar moves below.
    TypeInto(second, "4.5");
    // A line down on the parameter bar: the edit being left commits, the rows move.
    auto* bar = Child<QScrollBar>(dlg, FORMDLG_PARSCROLL);
    ASSERT_NE(bar, nullptr);
    // Eight parameters in five rows leave three steps to scroll.
    EXPECT_EQ(bar->maximum(), 3);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar->value(), 1);
    EXPECT_EQ(Child<QLabel>(dlg, FORMDLG_PARNAME)->text(), "P2");
    // The widget is still the first row, but after one step it shows P2, whose value was typed
    // into the second row.
    EXPECT_EQ(first->text(), "4.5");
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(Child<QLabel>(dlg, FORMDLG_PARNAME + 4)->text(), "P8");
    // The input bar relabels its rows.
    auto* inBar = Child<QScrollBar>(dlg, FORMDLG_INSCROLL);
    ASSERT_NE(inBar, nullptr);
    EXPECT_EQ(inBar->maximum(), 2);
    inBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Child<QLabel>(dlg, FORMDLG_INLABEL)->text(), "2.Eingang :");
    EXPECT_EQ(Child<QLabel>(dlg, FORMDLG_INLABEL + 2)->text(), "4.Eingang :");
    // Row and scroll position add up: the third row after one step down is input 4, with the value
    // 0.4.
    EXPECT_EQ(Child<QLineEdit>(dlg, FORMDLG_INWERT + 2)->text(), "0.4");
    // An input typed and then "Weiter" straight away: the field commits before the dialog ends.
    TypeInto(Child<QLineEdit>(dlg, FORMDLG_INWERT), "7");
    // The "7" typed just before went into the first row while the inputs were scrolled by one, so
    // it belongs to input 2 and is expected at index 1 of InWerte.
    QTest::mouseClick(Child<QPushButton>(dlg, FORMDLG_WEITER), Qt::LeftButton);
  });
  EXPECT_EQ(r, FORMDLG_NEXT);
  EXPECT_EQ(FormWertAt(f.Werte, 0), "1");
  EXPECT_EQ(FormWertAt(f.Werte, 1), "4.5");
  EXPECT_EQ(FormWertAt(f.InWerte, 1), "7");
  EXPECT_STREQ(f.AbtastText, "12");
  EXPECT_EQ(ISPARTABCHANGED(), 1);
}

TEST_F(FormDialogQt, AbbrechenLeavesTheEntryAndTheChangedMarkUntouched) {
  FormularRecord f = Form();
  FormularRecord before = f;
  int r = Run(f, [](QWidget* dlg) {
    // This field is left when the next one gets the focus, while the sampling field is still being
    // edited at the click. So both an accepted entry and an unfinished one have to be dropped.
    TypeInto(Child<QLineEdit>(dlg, FORMDLG_PARWERT), "99");
    TypeInto(Child<QLineEdit>(dlg, FORMDLG_ABTAST), "5");
    QTest::mouseClick(Child<QPushButton>(dlg, 2), Qt::LeftButton);
  });
  EXPECT_EQ(r, FORMDLG_CANCEL);
  EXPECT_EQ(f.Werte, before.Werte);
  EXPECT_EQ(f.InWerte, before.InWerte);
  EXPECT_STREQ(f.AbtastText, "3");
  EXPECT_EQ(ISPARTABCHANGED(), 0);
}

TEST_F(FormDialogQt, OkAndClosingTheWindow) {
  FormularRecord f = Form();
  EXPECT_EQ(Run(f, [](QWidget* dlg) {
    TypeInto(Child<QLineEdit>(dlg, FORMDLG_PARWERT + 4), "-1e-3");
    // The field still has the focus when Return arrives, so its text must be committed before the
    // dialog ends.
    QTest::keyClick(dlg, Qt::Key_Return);
  }), FORMDLG_OK);
  EXPECT_EQ(FormWertAt(f.Werte, 4), "-1e-3");
  // The same record goes into a second run. Clearing the mark makes the last check speak for that
  // run alone.
  SETPARTABCHANGED(0);
  EXPECT_EQ(Run(f, [](QWidget* dlg) {
    TypeInto(Child<QLineEdit>(dlg, FORMDLG_PARWERT), "5");
    dlg->close();
  }), FORMDLG_CANCEL);
  EXPECT_EQ(FormWertAt(f.Werte, 0), "1");
  EXPECT_EQ(ISPARTABCHANGED(), 0);
}

// The set lists in real widgets: a comment edited in the choice list goes with the chosen set;
// the deletion list has no "DEF" row.
TEST_F(FormDialogQt, SetListsInBothModes) {
  char tmpl[] = "/tmp/tessel-setlist-XXXXXX";
  // mkdtemp writes the chosen name over the X characters, so the template must be a writable
  // array.
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  std::string dir = std::string(tmpl) + "/";
  struct Bytes : ByteFields<Bytes> {};
  for (const char* n : {"0", "3"}) {
    Bytes b;
    // The comment field is 30 bytes wide with its NUL, which is why the edit below accepts 29
    // characters.
    b.raw(std::string("PARAMETERDATEI", 15)).field(std::string("Satz ") + n, 30).u16(0).u16(0).i32(0);
    b.field(".LPR", 5).field(dir + "TEST", 80);
    ASSERT_TRUE(WriteFileAtomically(dir + "TEST.L0" + n, b.b));
  }
  SetParFile(0);
  SetParFile(3);
  std::string ext;
  // As in Run, the steps are queued first, because the list call blocks until its dialog is
  // closed.
  QTimer::singleShot(0, [] {
    QWidget* dlg = QApplication::activeModalWidget();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle(), "Parametersatz wählen...");
    EXPECT_EQ(Child<QPushButton>(dlg, 1001)->text(), "Satz 3");
    EXPECT_EQ(Child<QPushButton>(dlg, 1002)->text(), "DEF");
    // Edit 1016 stands beside button 1001, and 1015 beside the row above. The file numbers 0 and 3
    // do not show in the ids: set 3 is simply the second row.
    auto* comment = Child<QLineEdit>(dlg, 1016);
    EXPECT_EQ(comment->text(), "Satz 3");
    EXPECT_EQ(comment->maxLength(), 29);
    TypeInto(comment, "umbenannt");
    QTest::mouseClick(Child<QPushButton>(dlg, 1001), Qt::LeftButton);
  });
  EXPECT_EQ(SELECTLAYPARFILENR(dir + "TEST", ext, true, false), 1);
  EXPECT_EQ(ext, ".L03");
  EXPECT_EQ(GETPARTABCOMMENT(), "umbenannt");

  // A known comment, so that the text typed into the deletion list would show if cancelling let it
  // through.
  SETPARTABCOMMENT("alt");
  QTimer::singleShot(0, [] {
    QWidget* dlg = QApplication::activeModalWidget();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle(), "Parametersatz löschen...");
    // Searched directly and not through Child, which would count the missing button as a failure.
    EXPECT_EQ(dlg->findChild<QPushButton*>("1002"), nullptr);
    TypeInto(Child<QLineEdit>(dlg, 1015), "egal");
    QTest::mouseClick(Child<QPushButton>(dlg, 2), Qt::LeftButton);
  });
  EXPECT_EQ(SELECTLAYPARFILENR(dir + "TEST", ext, true, true), -1);
  EXPECT_EQ(GETPARTABCOMMENT(), "alt");
  // rmdir removes only an empty directory, so the files go first.
  for (const std::string& n : ListDirectory(dir)) DeleteFile(dir + n);
  ::rmdir(dir.c_str());
}
