#include "platform/gui/qt_responder.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <vector>

namespace platform {

namespace {

QMessageBox::Icon IconOf(unsigned style) {
  switch (style & BOX_ICONMASK) {
    case BOX_ICONSTOP: return QMessageBox::Critical;
    case BOX_ICONQUESTION: return QMessageBox::Question;
    case BOX_ICONEXCLAMATION: return QMessageBox::Warning;
    case BOX_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

struct ButtonText {
  int id;
  const char* text;
};
const ButtonText kButtonTexts[] = {{BUTTON_OK, "OK"},       {BUTTON_CANCEL, "Abbrechen"}, {BUTTON_ABORT, "Abbruch"},
                                   {BUTTON_RETRY, "Wiederholen"}, {BUTTON_IGNORE, "Ignorieren"},
                                   {BUTTON_YES, "Ja"},       {BUTTON_NO, "Nein"}};

// The dialog window: forwards Escape and the window manager's close to the dialog's commands.
class DescribedDialog : public QDialog {
 public:
  DescribedDialog(ModalDialog& model, QWidget* parent) : QDialog(parent), model_(model) {}
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape) {
      model_.escape();
      sync();
      return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      for (const DialogItem& it : model_.description().items)
        if (it.cls == ItemClass::DefButton) {
          model_.command(it.id);
          sync();
          return;
        }
    }
    QDialog::keyPressEvent(e);
  }
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    model_.command(model_.description().closeCommand);
    sync();
  }
  // Shows the dialog's state in the widgets; closes the window when the dialog has ended.
  void sync() {
    if (syncing_) return;
    syncing_ = true;
    for (QWidget* w : findChildren<QWidget*>()) {
      bool ok = false;
      int id = w->objectName().toInt(&ok);
      if (!ok) continue;
      w->setEnabled(model_.enabled(id));
      std::string text = model_.itemText(id);
      QString qt = QString::fromStdString(text);
      if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text() != qt) l->setText(qt);
      } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->text() != qt) e->setText(qt);
        if (model_.textLimit(id) >= 0) e->setMaxLength(model_.textLimit(id));
      } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
        if (pe->toPlainText() != qt) pe->setPlainText(qt);
      } else if (auto* b = qobject_cast<QCheckBox*>(w)) {
        b->setChecked(model_.checked(id));
      } else if (auto* lw = qobject_cast<QListWidget*>(w)) {
        const std::vector<std::string>* items = model_.listItemsIfAny(id);
        int n = items ? static_cast<int>(items->size()) : 0;
        bool same = lw->count() == n;
        for (int i = 0; same && i < n; ++i) same = lw->item(i)->text().toStdString() == (*items)[static_cast<size_t>(i)];
        if (!same) {
          lw->clear();
          for (int i = 0; i < n; ++i) lw->addItem(QString::fromStdString((*items)[static_cast<size_t>(i)]));
        }
        lw->setCurrentRow(model_.listSelection(id));
      } else if (auto* pb = qobject_cast<QPushButton*>(w)) {
        if (pb->text() != qt) pb->setText(qt);
      }
    }
    setWindowTitle(QString::fromStdString(model_.description().caption));
    if (QWidget* f = findChild<QWidget*>(QString::number(model_.focus()))) {
      if (!f->hasFocus()) f->setFocus();
    }
    syncing_ = false;
    if (model_.ended()) done(model_.result());
  }

 private:
  ModalDialog& model_;
  bool syncing_ = false;
};

// Reports the loss of focus of an edit to the dialog.
class FocusWatcher : public QObject {
 public:
  FocusWatcher(ModalDialog& model, DescribedDialog* dlg, int id) : QObject(dlg), model_(model), dlg_(dlg), id_(id) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusOut) {
      model_.focusLost(id_);
      dlg_->sync();
    }
    return false;
  }

 private:
  ModalDialog& model_;
  DescribedDialog* dlg_;
  int id_;
};

}  // namespace

int QtResponder::messageBox(const MessageBoxRequest& request) {
  QMessageBox box(IconOf(request.style), QString::fromStdString(request.caption), QString::fromStdString(request.text),
                  QMessageBox::NoButton, static_cast<QWidget*>(request.owner));
  std::vector<std::pair<QAbstractButton*, int>> buttons;
  for (const ButtonText& bt : kButtonTexts) {
    if (!StyleHasButton(request.style, bt.id)) continue;
    QAbstractButton* b = box.addButton(QString::fromUtf8(bt.text), QMessageBox::AcceptRole);
    buttons.emplace_back(b, bt.id);
    if (bt.id == DefaultButton(request.style)) box.setDefaultButton(static_cast<QPushButton*>(b));
    if (bt.id == BUTTON_CANCEL || (bt.id == BUTTON_OK && (request.style & BOX_BUTTONMASK) == BOX_OK))
      box.setEscapeButton(b);
  }
  box.exec();
  for (auto& [b, id] : buttons)
    if (box.clickedButton() == b) return id;
  return StyleHasButton(request.style, BUTTON_CANCEL) ? BUTTON_CANCEL : DefaultButton(request.style);
}

QDialog* BuildDialog(ModalDialog& dialog, QWidget* parent) {
  const DialogDescription& d = dialog.description();
  auto* dlg = new DescribedDialog(dialog, parent);
  dlg->setObjectName(QString::fromStdString(d.name));
  dlg->setWindowTitle(QString::fromStdString(d.caption));
  dlg->setFixedSize(DialogUnitsToPixelsX(d.cx), DialogUnitsToPixelsY(d.cy));
  for (const DialogItem& it : d.items) {
    QWidget* w = nullptr;
    QString text = QString::fromStdString(it.text);
    int id = it.id;
    switch (it.cls) {
      case ItemClass::Button:
      case ItemClass::DefButton: {
        auto* b = new QPushButton(text, dlg);
        b->setAutoDefault(false);
        b->setDefault(it.cls == ItemClass::DefButton);
        QObject::connect(b, &QPushButton::clicked, dlg, [&dialog, dlg, id]() {
          dialog.command(id);
          dlg->sync();
        });
        w = b;
        break;
      }
      case ItemClass::Static:
      case ItemClass::StaticCenter:
      case ItemClass::StaticRight: {
        auto* l = new QLabel(text, dlg);
        l->setAlignment(it.cls == ItemClass::StaticCenter  ? Qt::AlignHCenter | Qt::AlignTop
                        : it.cls == ItemClass::StaticRight ? Qt::AlignRight | Qt::AlignTop
                                                           : Qt::AlignLeft | Qt::AlignTop);
        l->setWordWrap(true);
        w = l;
        break;
      }
      case ItemClass::Icon: {
        auto* l = new QLabel(dlg);
        l->setPixmap(QApplication::windowIcon().pixmap(32, 32));
        w = l;
        break;
      }
      case ItemClass::GroupBox: w = new QGroupBox(text, dlg); break;
      case ItemClass::CheckBox: {
        auto* c = new QCheckBox(text, dlg);
        QObject::connect(c, &QCheckBox::clicked, dlg, [&dialog, dlg, id](bool on) {
          dialog.setChecked(id, on);
          dialog.command(id);
          dlg->sync();
        });
        w = c;
        break;
      }
      case ItemClass::Edit: {
        if (it.multiline) {
          auto* e = new QPlainTextEdit(text, dlg);
          e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
          e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
          QObject::connect(e, &QPlainTextEdit::textChanged, dlg, [&dialog, e, id]() {
            dialog.typeText(id, e->toPlainText().toStdString());
          });
          w = e;
        } else {
          auto* e = new QLineEdit(text, dlg);
          if (it.rightAligned) e->setAlignment(Qt::AlignRight);
          QObject::connect(e, &QLineEdit::textEdited, dlg, [&dialog, id](const QString& t) {
            dialog.typeText(id, t.toStdString());
          });
          w = e;
        }
        if (id >= 0) w->installEventFilter(new FocusWatcher(dialog, dlg, id));
        break;
      }
      case ItemClass::ListBox: {
        auto* l = new QListWidget(dlg);
        QObject::connect(l, &QListWidget::currentRowChanged, dlg, [&dialog, id](int row) {
          if (dialog.listSelection(id) != row) dialog.selectListItem(id, row);
        });
        QObject::connect(l, &QListWidget::itemDoubleClicked, dlg, [&dialog, dlg, id]() {
          dialog.command(id);
          dlg->sync();
        });
        w = l;
        break;
      }
    }
    if (!w) continue;
    if (id >= 0) w->setObjectName(QString::number(id));
    w->setGeometry(DialogUnitsToPixelsX(it.x), DialogUnitsToPixelsY(it.y), DialogUnitsToPixelsX(it.cx),
                   DialogUnitsToPixelsY(it.cy));
  }
  if (d.centred) {
    if (QScreen* s = QGuiApplication::primaryScreen()) {
      QRect g = s->geometry();
      int x = std::max(0, (g.width() - dlg->width()) / 2);
      int y = std::max(0, (g.height() - dlg->height()) / 2);
      dlg->move(x, y);
    }
  }
  return dlg;
}

int QtResponder::runModal(ModalDialog& dialog) {
  QDialog* q = BuildDialog(dialog, static_cast<QWidget*>(dialog.owner()));
  auto* dlg = static_cast<DescribedDialog*>(q);
  dialog.initialize();
  dlg->sync();
  if (!dialog.ended()) q->exec();
  int result = dialog.ended() ? dialog.result() : 0;
  delete q;
  return result;
}

}  // namespace platform
