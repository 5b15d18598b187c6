// Every dialog of the program built as the user sees it: each control is of the kind its
// description names and has room for its text in the dialog font.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "documents/filedlg.h"
#include "documents/modelman.h"
#include "params/formdlg.h"
#include "platform/gui/qt_responder.h"
#include "platform/gui/window.h"
#include "platform/testsupport/scripted_responder.h"
#include "resources/dialogs.h"

using namespace platform;

namespace {
// Qt refers to argc and argv for as long as the application object lives, so they are kept at
// namespace scope.
int g_argc = 1;
char g_arg0[] = "dialogs_gui_test";
char* g_argv[] = {g_arg0, nullptr};

QString Plain(QString text) {
  // Drops an ampersand not followed by another one: "&OK" becomes "OK", and "A&&B" keeps one and
  // becomes "A&B", as it appears on screen.
  text.remove(QRegularExpression("&(?!&)"));
  return text;
}

// The descriptions of the program's dialogs; the file dialog's as its five variants describe it.
std::vector<DialogDescription> ProgramDialogs() {
  std::vector<DialogDescription> all = {resources::AboutDialog(),      resources::TextDialog(),
                                        resources::BlockInfoDialog(),  resources::MakroInfoDialog(),
                                        resources::SearchIdDialog(),
                                        resources::PrintAreaDialog(),  resources::ClipAreaDialog(),
                                        resources::PrintAbortDialog(), ModelInsertDialogDescription(),
                                        NewParTabDialog(1)};
  for (int kind = 0; kind <= 4; ++kind) {
    ScriptedResponder r;
    // The callback stands in for the user: it copies the description that GETFILEPATH built, then
    // ends the dialog with 0 so that no file is chosen.
    r.onDialog([&all](ModalDialog& d) {
      all.push_back(d.description());
      d.end(0);
    });
    std::string result;
    GETFILEPATH(nullptr, result, testing::TempDir(), kind, "*.LAY");
  }
  return all;
}
}  // namespace

TEST(ProgramDialogs, ControlsHaveTheirKindAndRoomForTheirTexts) {
  // Widgets and font metrics need an application object, so this comes before everything else.
  EnsureGuiApplication(g_argc, g_argv);
  std::vector<DialogDescription> dialogs = ProgramDialogs();
  // Ten descriptions are listed directly and the rest come from the five file-dialog calls, so
  // this fails if the capture stops working.
  ASSERT_GE(dialogs.size(), 14u);
  // The kinds the system's dialogs give these controls.
  struct Kind {
    const char* dialog;
    int id;
    ItemClass cls;
  } kinds[] = {{"350", 356, ItemClass::RadioButton}, {"350", 357, ItemClass::RadioButton},
               {"300", 307, ItemClass::CheckBox},    {"300", 308, ItemClass::CheckBox},
               {"300", 301, ItemClass::ListBox},     {"350", 1, ItemClass::DefButton}};
  for (const Kind& k : kinds) {
    // Descriptions may share a name, so each match is checked. The count makes an entry fail when
    // its dialog or control is not found at all, which would otherwise pass unnoticed.
    int seen = 0;
    for (const DialogDescription& d : dialogs)
      if (d.name == k.dialog && d.item(k.id)) {
        ++seen;
        // The casts let a failure print both classes as numbers.
        EXPECT_EQ(static_cast<int>(d.item(k.id)->cls), static_cast<int>(k.cls)) << k.dialog << " " << k.id;
      }
    EXPECT_GT(seen, 0) << k.dialog << " " << k.id;
  }
  for (const DialogDescription& d : dialogs) {
    SCOPED_TRACE(d.name + " " + d.caption);
    // No procedure is needed, because the dialog is only built and measured, not run.
    ModalDialog model(d, nullptr);
    std::unique_ptr<QDialog> dlg(BuildDialog(model, nullptr));
    for (const DialogItem& it : d.items) {
      // Controls without a text have nothing to fit, so neither their widget nor its type is
      // checked here.
      if (it.text.empty()) continue;
      const QString text = Plain(QString::fromStdString(it.text));
      SCOPED_TRACE(it.text);
      QWidget* w = nullptr;
      // The widget is found by its top-left corner, converted from dialog units to pixels. Only
      // direct children count, since a nested widget's position is relative to its own parent. If
      // several share the corner, the last one is taken.
      for (QWidget* c : dlg->findChildren<QWidget*>())
        if (c->parentWidget() == dlg.get() && c->geometry().topLeft() == QPoint(DialogUnitsToPixelsX(it.x), DialogUnitsToPixelsY(it.y)))
          w = c;
      // A missing widget ends the whole test, so later controls and dialogs are then not examined.
      ASSERT_NE(w, nullptr);
      const QFontMetrics fm(w->font());
      const int width = w->width(), height = w->height();
      switch (it.cls) {
        case ItemClass::Button:
        case ItemClass::DefButton: {
          ASSERT_NE(qobject_cast<QPushButton*>(w), nullptr);
          const int margin = w->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w);
          // The margin is needed on both sides: a text 50 pixels wide with a margin of 4 needs a
          // button of at least 58.
          EXPECT_LE(fm.horizontalAdvance(text) + 2 * margin, width);
          EXPECT_LE(fm.height(), height);
          break;
        }
        case ItemClass::CheckBox:
          ASSERT_NE(qobject_cast<QCheckBox*>(w), nullptr);
          // The size hint includes the indicator and its spacing, which the text width alone would
          // leave out.
          EXPECT_LE(w->sizeHint().width(), width);
          break;
        case ItemClass::RadioButton:
          ASSERT_NE(qobject_cast<QRadioButton*>(w), nullptr);
          EXPECT_LE(w->sizeHint().width(), width);
          break;
        case ItemClass::GroupBox:
          ASSERT_NE(qobject_cast<QGroupBox*>(w), nullptr);
          EXPECT_LE(fm.horizontalAdvance(text) + 8, width);
          break;
        case ItemClass::Static:
        case ItemClass::StaticCenter:
        case ItemClass::StaticRight: {
          ASSERT_NE(qobject_cast<QLabel*>(w), nullptr);
          // The text is wrapped at the control's width in a rectangle far taller than needed, so
          // the result shows the height it really takes. The width can still come out too large
          // when a single word does not fit on a line, hence both checks.
          QRect need = fm.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, text);
          EXPECT_LE(need.width(), width);
          EXPECT_LE(need.height(), height);
          break;
        }
        // Other classes only need a widget at the expected place; their type and text size are not
        // checked.
        default: break;
      }
    }
  }
}
