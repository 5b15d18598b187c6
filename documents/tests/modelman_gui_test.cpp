// Dialog 300 as a real modeless window: keys reach the dialog before the accelerators, Enter
// inserts once, the insert command arrives through the message loop, Cancel closes the window.
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/gui/modelman_gui.h"
#include "documents/modelman.h"
#include "editor/bmpman.h"
#include "platform/files.h"
#include "platform/gui/window.h"
#include "platform/progdir.h"
#include "platform/testsupport/temp_dir.h"

namespace {
int g_argc = 1;
char g_arg0[] = "modelman_gui_test";
char* g_argv[] = {g_arg0, nullptr};

std::vector<int> g_commands;
long MainProc(platform::WindowHandle w, platform::Msg msg, uintptr_t wp, intptr_t lp) {
  if (msg == platform::Msg::Command) {
    g_commands.push_back(static_cast<int>(wp));
    return 0;
  }
  return platform::DefaultWindowProc(w, msg, wp, lp);
}

std::vector<int> g_filteredKeys;

QWidget* DialogWindow() { return static_cast<QWidget*>(ModelMan().hDlgModelInsert); }
}  // namespace

TEST(ModelInsertWindow, EnterInsertsOnceAndCancelCloses) {
  platform::EnsureGuiApplication(g_argc, g_argv);
  INIT_BMPMAN();
  platform::TempDir tmp("modelman-gui");
  std::string dir = tmp.dir();
  ASSERT_TRUE(platform::WriteFileAtomically(dir + "A.BIB",
                                            "MODELCOUNTER 2\nBITMAP impuls \"Impuls\"\nOUT 1 R2\n"
                                            "BITMAP add \"Addierer\"\nIN 1 L1\nIN 2 L3\nOUT 1 R2\n"));
  std::string nine = "MODELCOUNTER 9\n";
  for (int i = 0; i < 9; ++i) nine += "BITMAP p\nIN 1 L2\nOUT 1 R2\n";
  ASSERT_TRUE(platform::WriteFileAtomically(dir + "C.BIB", nine));
  platform::SetProgramDirectory(dir);
  INIT_MODELMAN();
  ModelManHooks hooks;
  FillModelManWindowHooks(hooks);
  SetModelManHooks(hooks);
  ASSERT_TRUE(platform::RegisterWindowClass({"ModelManTestMain", 0, MainProc, 0xFFFFFF, "", ""}));
  platform::WindowHandle main = platform::CreateWindow("ModelManTestMain", "main", platform::STYLE_VISIBLE, 0, 0, 400,
                                                       300, nullptr, 0);
  ASSERT_NE(main, nullptr);
  int filter = platform::AddMessageFilter([](platform::WindowHandle, platform::Msg, uintptr_t w, intptr_t) {
    g_filteredKeys.push_back(static_cast<int>(w));
    return true;  // an accelerator table that takes every key
  });

  SHOWMODELINSERTBOX(main);
  QWidget* dlg = DialogWindow();
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8("Blöcke einfügen..."));
  auto* files = dlg->findChild<QListWidget*>("302");
  auto* show = dlg->findChild<QPushButton*>("303");
  auto* blocks = dlg->findChild<QListWidget*>("301");
  ASSERT_TRUE(files && show && blocks);
  ASSERT_EQ(files->count(), 2);
  EXPECT_FALSE(show->isEnabled());
  files->setCurrentRow(0);
  EXPECT_TRUE(show->isEnabled());
  QTest::mouseClick(show, Qt::LeftButton);
  EXPECT_EQ(ModelMan().libraryName, "A.BIB");
  EXPECT_EQ(blocks->count(), 2);
  // The inside holds four whole columns of 89 and two rows of 93; no scroll bar for two blocks.
  EXPECT_EQ(blocks->viewport()->size(), QSize(356, 188));
  EXPECT_FALSE(blocks->verticalScrollBar()->isVisible());
  EXPECT_FALSE(blocks->horizontalScrollBar()->isVisible());
  const QSize twoBlocks = dlg->size();

  // The entries are drawn by the block module: a framed white cell per block.
  QImage shot = blocks->viewport()->grab().toImage();
  EXPECT_EQ(shot.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(shot.pixel(5, 5), qRgb(255, 255, 255));

  blocks->setFocus();
  blocks->setCurrentRow(1);
  QTest::keyClick(blocks, Qt::Key_Return);
  QTest::keyClick(blocks, Qt::Key_Return);
  QTest::keyClick(blocks, Qt::Key_Down);  // other keys go to the control, not to the filters
  EXPECT_TRUE(g_filteredKeys.empty());
  QApplication::processEvents();
  EXPECT_EQ(g_commands, std::vector<int>{CMD_INSERT_PREPARED_BLOCK});
  ModelStruct* m;
  PinStruct *first, *last;
  GETINSERTMODEL(m, first, last);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(FieldText(m->info.ModelName), "ADD");
  FreePreparedModel(m, first);

  // Nine blocks: a vertical scroll bar beside the same inside, the dialog wider by as much, and
  // never a horizontal one; the entries run along the rows.
  files->setCurrentRow(files->count() - 1);
  QTest::mouseClick(show, Qt::LeftButton);
  ASSERT_EQ(ModelMan().libraryName, "C.BIB");
  ASSERT_EQ(blocks->count(), 9);
  EXPECT_EQ(blocks->viewport()->size(), QSize(356, 188));
  EXPECT_TRUE(blocks->verticalScrollBar()->isVisible());
  EXPECT_FALSE(blocks->horizontalScrollBar()->isVisible());
  EXPECT_EQ(dlg->width() - twoBlocks.width(), blocks->verticalScrollBar()->width());
  EXPECT_EQ(dlg->height(), twoBlocks.height());
  EXPECT_EQ(blocks->visualItemRect(blocks->item(3)).topLeft(), QPoint(267, 0));
  EXPECT_EQ(blocks->visualItemRect(blocks->item(4)).topLeft(), QPoint(0, 93));
  EXPECT_EQ(blocks->visualItemRect(blocks->item(3)).size(), QSize(89, 93));

  ENABLEMODELINSERTBOX(false);
  EXPECT_FALSE(dlg->isEnabled());
  ENABLEMODELINSERTBOX(true);
  EXPECT_TRUE(dlg->isEnabled());

  QPointer<QWidget> guard(dlg);
  QTest::mouseClick(dlg->findChild<QPushButton*>("2"), Qt::LeftButton);
  EXPECT_EQ(ModelMan().hDlgModelInsert, nullptr);
  EXPECT_FALSE(dlg->isVisible());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());
  EXPECT_EQ(ModelMan().libraryName, "C.BIB");  // the library stays loaded

  platform::RemoveMessageFilter(filter);
  platform::DestroyWindow(main);
  EXIT_MODELMAN();
  EXIT_BMPMAN();
}
