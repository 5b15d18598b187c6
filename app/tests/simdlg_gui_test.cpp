// The simulation's settings dialog built by the real Qt front end.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/gui/qt_responder.h"
#include "platform/gui/window.h"
#include "resources/dialogs.h"
#include "sim/simdlg.h"
#include "sim/simtime.h"

namespace {
int g_argc = 1;
char g_arg0[] = "simdlg_gui_test";
char* g_argv[] = {g_arg0, nullptr};
}  // namespace

// The settings dialog as a real window: a field left with an invalid text shows the text in
// force again and keeps the focus; a valid one is taken, OK stores the settings.
TEST(SimTimeDialog, ValidatesEachFieldItLeaves) {
  platform::EnsureGuiApplication(g_argc, g_argv);
  SimTime().D = {10, "10"};
  SimTime().W = {0.5, "0.5"};
  SimTime().H = {0, "0"};
  platform::ModalDialog model(resources::SimTimeDialog(), DlgProcStartDlg);
  QTimer::singleShot(0, [] {
    QWidget* dlg = QApplication::activeModalWidget();
    ASSERT_NE(dlg, nullptr);
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
    auto* d = dlg->findChild<QLineEdit*>("1041");
    auto* w = dlg->findChild<QLineEdit*>("1042");
    ASSERT_TRUE(d && w);
    EXPECT_EQ(d->text(), "10");
    d->setFocus();
    d->selectAll();
    QTest::keyClicks(d, "zehn");
    w->setFocus();  // leaving the field: refused, shown as it was, the focus goes back
    QApplication::processEvents();
    EXPECT_EQ(d->text(), "10");
    EXPECT_TRUE(d->hasFocus());
    d->selectAll();
    QTest::keyClicks(d, "20");
    w->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(d->text(), "20");
    QTest::mouseClick(dlg->findChild<QPushButton*>("1"), Qt::LeftButton);
  });
  platform::QtResponder qt;
  EXPECT_EQ(qt.runModal(model), 1);
  EXPECT_EQ(SimTime().D.value, 10);  // GetSimTime stores the working copy; the dialog alone does not
}
