#include "platform/gui/qt_responder.h"
#include "platform/picture.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QCloseEvent>
#include <QDialog>
#include <QFocusEvent>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextCursor>
#include <QStyledItemDelegate>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/gui/window.h"
#include "platform/textcodec.h"

namespace platform {

namespace {

// A static text shows its "&" mnemonic marks as the old controls did: "&x" as x, "&&" as &.
QString WithoutMnemonic(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

// Whether a text marks a mnemonic letter ("&x", not "&&").
bool HasMnemonic(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i)
    if (text[i] == QLatin1Char('&')) {
      if (text[i + 1] != QLatin1Char('&')) return true;
      ++i;
    }
  return false;
}

// What a static shows: its mnemonic underlined when it has a control to lead to, else the plain
// text; blanks in front take the room of a digit, so a number formatted into places ("%5d")
// keeps its places in the proportional dialog font.
QString StaticShown(const QString& text, bool mnemonic) {
  QString out = mnemonic ? text : WithoutMnemonic(text);
  for (qsizetype i = 0; i < out.size() && out[i] == QLatin1Char(' '); ++i) out[i] = QChar(0x2007);
  return out;
}

// A group box whose title mnemonic leads to the control after it, as a static's does.
class MnemonicGroupBox : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;
  QPointer<QWidget> next;
  bool event(QEvent* e) override {
    if (e->type() == QEvent::Shortcut && next) {
      next->setFocus(Qt::ShortcutFocusReason);
      return true;
    }
    return QGroupBox::event(e);
  }
};

// A list drawn in whole columns: its entries stand in rows of as many columns as its inside
// holds, placed here rather than by the view's own flow, which wants one pixel more than the
// columns take before it starts a row's last column.
class ColumnList : public QListWidget {
 public:
  using QListWidget::QListWidget;
  void placeEntries(QSize inside, QSize entry) {
    if (entry.width() <= 0 || entry.height() <= 0) return;
    const int columns = std::max(1, inside.width() / entry.width());
    for (int i = 0; i < count(); ++i)
      setPositionForIndex(QPoint((i % columns) * entry.width(), (i / columns) * entry.height()), model()->index(i, 0));
  }
};

// Puts a dialog's list entries into the widget unless it shows them already.
void ShowListItems(QListWidget* lw, const std::vector<std::string>* items) {
  const int n = items ? static_cast<int>(items->size()) : 0;
  bool same = lw->count() == n;
  for (int i = 0; same && i < n; ++i) same = lw->item(i)->text().toStdString() == (*items)[static_cast<size_t>(i)];
  if (same) return;
  lw->clear();
  for (int i = 0; i < n; ++i) lw->addItem(QString::fromStdString((*items)[static_cast<size_t>(i)]));
}

// The outer size of a list drawn in columns around an inside of `inside`: frame, and a vertical
// scroll bar when the entries take more rows than the inside shows. Never a horizontal one.
QSize ListOuterSize(QListWidget* l, QSize inside, QSize entry) {
  const int frame = l->frameWidth();
  const int columns = entry.width() > 0 ? std::max(1, inside.width() / entry.width()) : 1;
  const int rows = (l->count() + columns - 1) / columns;
  const bool scrolls = entry.height() > 0 && rows * entry.height() > inside.height();
  l->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  const int bar = scrolls ? l->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, l) : 0;
  return QSize(inside.width() + 2 * frame + bar, inside.height() + 2 * frame);
}

QMessageBox::Icon IconOf(unsigned style) {
  switch (style & BOX_ICONMASK) {
    case BOX_ICONSTOP: return QMessageBox::Critical;
    case BOX_ICONQUESTION: return QMessageBox::Question;
    case BOX_ICONEXCLAMATION: return QMessageBox::Warning;
    case BOX_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// The buttons' texts; "&" marks the letter that answers the box, typed alone or with Alt.
// Cancel has none: Escape answers it.
const char* ButtonText(int id) {
  switch (id) {
    case BUTTON_CANCEL: return "Abbrechen";
    case BUTTON_ABORT: return "Abb&ruch";
    case BUTTON_RETRY: return "&Wiederholen";
    case BUTTON_IGNORE: return "&Ignorieren";
    case BUTTON_YES: return "&Ja";
    case BUTTON_NO: return "&Nein";
    default: return "OK";
  }
}

int SelectedRow(const QListWidget* l) {
  QList<QListWidgetItem*> selected = l->selectedItems();
  return selected.isEmpty() ? -1 : l->row(selected.first());
}

// The dialog window: forwards Escape and the window manager's close to the dialog's commands.
class DescribedDialog : public QDialog {
 public:
  DescribedDialog(ModalDialog& model, QWidget* parent) : QDialog(parent), model_(model) {}
  // The widgets go after this body, and their focus moves with them: the filters must not take
  // what is left for this dialog any more.
  ~DescribedDialog() override { *gone_ = true; }
  std::shared_ptr<const bool> gone() const { return gone_; }
  void keyPressEvent(QKeyEvent* e) override {
    if (detached_) return;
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
    if (detached_) return;
    model_.command(model_.description().closeCommand);
    sync();
  }
  // Shows the dialog's state in the widgets; closes the window when the dialog has ended.
  void sync() {
    if (syncing_ || detached_) return;
    syncing_ = true;
    int pw, ph;
    // Lists sized by their inside grow the dialog by their frame and scroll bar.
    QSize extra(0, 0);
    for (QListWidget* lw : findChildren<QListWidget*>()) {
      bool ok = false;
      int id = lw->objectName().toInt(&ok);
      int iw, ih;
      const DialogItem* item = ok ? model_.description().item(id) : nullptr;
      if (!item || item->columns <= 1 || !model_.itemPixelSize(id, pw, ph)) continue;
      if (!model_.listItemSize(id, iw, ih)) iw = ih = 0;
      ShowListItems(lw, model_.listItemsIfAny(id));
      QSize outer = ListOuterSize(lw, QSize(pw, ph), QSize(iw, ih));
      if (lw->size() != outer) lw->resize(outer);
      if (auto* cl = dynamic_cast<ColumnList*>(lw)) cl->placeEntries(QSize(pw, ph), QSize(iw, ih));
      extra = extra.expandedTo(outer - QSize(pw, ph));
    }
    if (model_.pixelSize(pw, ph) && (width() != pw + extra.width() || height() != ph + extra.height()))
      setFixedSize(pw + extra.width(), ph + extra.height());
    for (QWidget* w : findChildren<QWidget*>()) {
      bool ok = false;
      int id = w->objectName().toInt(&ok);
      if (!ok) continue;
      w->setEnabled(model_.enabled(id));
      const DialogItem* item = model_.description().item(id);
      const bool insideSized = item && item->cls == ItemClass::ListBox && item->columns > 1;
      if (!insideSized && model_.itemPixelSize(id, pw, ph) && (w->width() != pw || w->height() != ph)) w->resize(pw, ph);
      std::string text = model_.itemText(id);
      QString qt = QString::fromStdString(text);
      if (auto* l = qobject_cast<QLabel*>(w)) {
        QString shown = StaticShown(qt, l->buddy() != nullptr);
        if (l->text() != shown) l->setText(shown);
      } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->text() != qt) e->setText(qt);
        if (model_.textLimit(id) >= 0) e->setMaxLength(model_.textLimit(id));
      } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
        if (pe->toPlainText() != qt) pe->setPlainText(qt);
      } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) {
        b->setChecked(model_.checked(id));
      } else if (auto* lw = qobject_cast<QListWidget*>(w)) {
        int iw, ih;
        if (!dynamic_cast<ColumnList*>(lw) && model_.listItemSize(id, iw, ih) && lw->gridSize() != QSize(iw, ih))
          lw->setGridSize(QSize(iw, ih));
        ShowListItems(lw, model_.listItemsIfAny(id));
        int want = model_.listSelection(id);
        if (SelectedRow(lw) != want) {
          if (want < 0) lw->clearSelection();
          else lw->setCurrentRow(want);
        }
        if (model_.listPainter(id)) lw->viewport()->update();
      } else if (auto* pb = qobject_cast<QPushButton*>(w)) {
        if (pb->text() != qt) pb->setText(qt);
      } else if (auto* sb = qobject_cast<QScrollBar*>(w)) {
        int lo, hi;
        if (model_.scrollRange(id, lo, hi) && (sb->minimum() != lo || sb->maximum() != hi)) sb->setRange(lo, hi);
        if (sb->sliderPosition() != model_.scrollPos(id)) sb->setSliderPosition(model_.scrollPos(id));
      }
    }
    setWindowTitle(QString::fromStdString(model_.description().caption));
    if (QWidget* f = findChild<QWidget*>(QString::number(model_.focus()))) {
      if (!f->hasFocus()) f->setFocus();
    }
    syncing_ = false;
    if (model_.ended()) {
      if (modeless_) detach();
      else done(model_.result());
    }
  }
  bool syncing() const { return syncing_; }
  bool detached() const { return detached_; }
  bool modeless() const { return modeless_; }
  void setModeless() { modeless_ = true; }
  ModalDialog& model() { return model_; }
  // Lets go of the dialog object and closes the window; nothing of the dialog is called after.
  void detach() {
    if (detached_) return;
    detached_ = true;
    for (QObject* o : findChildren<QObject*>()) o->blockSignals(true);
    hide();
    deleteLater();
  }

 private:
  ModalDialog& model_;
  bool syncing_ = false;
  bool modeless_ = false;
  bool detached_ = false;
  std::shared_ptr<bool> gone_ = std::make_shared<bool>(false);
};

// Draws the entries of an owner-drawn list through the dialog's painter.
class OwnerDrawDelegate : public QStyledItemDelegate {
 public:
  OwnerDrawDelegate(DescribedDialog* dlg, int id, QObject* parent) : QStyledItemDelegate(parent), dlg_(dlg), id_(id) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (dlg_->detached()) return;
    const ListItemPainter* draw = dlg_->model().listPainter(id_);
    if (!draw) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QImage image(option.rect.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    ListItemPaint request;
    request.target = &image;
    request.index = index.row();
    request.selected = (option.state & QStyle::State_Selected) != 0;
    request.focused = (option.state & QStyle::State_HasFocus) != 0;
    request.action = ListPaintAction::Entire;
    (*draw)(request);
    if (request.focused) {
      request.action = ListPaintAction::Focus;
      (*draw)(request);
    }
    painter->drawImage(option.rect.topLeft(), image);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    int w, h;
    if (!dlg_->detached() && dlg_->model().listItemSize(id_, w, h)) return QSize(w, h);
    return QStyledItemDelegate::sizeHint(option, index);
  }

 private:
  DescribedDialog* dlg_;
  int id_;
};

// Offers key presses inside a modeless dialog to that dialog before anything else: installed on
// the application after the message filters, so it runs first.
class ModelessKeys : public QObject {
 public:
  bool eventFilter(QObject* obj, QEvent* ev) override {
    if (ev->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(obj);
    if (!w) return false;
    auto* dlg = dynamic_cast<DescribedDialog*>(w->window());
    if (!dlg || !dlg->modeless() || dlg->detached()) return false;
    auto* ke = static_cast<QKeyEvent*>(ev);
    if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
      bool ok = false;
      int focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toInt(&ok) : 0;
      if (ok && dlg->isAncestorOf(QApplication::focusWidget())) dlg->model().setFocus(focused);
      dlg->model().enter();
      dlg->sync();
      return true;
    }
    if (ke->key() == Qt::Key_Escape) {
      dlg->model().escape();
      dlg->sync();
      return true;
    }
    // Every other key goes straight to the control and up to the dialog, past the filters.
    QPointer<DescribedDialog> guard(dlg);
    for (QWidget* t = w; t; t = t->parentWidget()) {
      ev->accept();
      if (static_cast<QObject*>(t)->event(ev) && ev->isAccepted()) break;
      if (!guard || t == dlg) break;
    }
    if (guard) dlg->sync();
    return true;
  }
};

// Keeps the dialog's focus on a control other than an edit when the user moves it there.
class FocusTracker : public QObject {
 public:
  FocusTracker(ModalDialog& model, DescribedDialog* dlg, int id)
      : QObject(dlg), model_(model), dlg_(dlg), gone_(dlg->gone()), id_(id) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (*gone_) return false;
    if (e->type() == QEvent::FocusIn && !dlg_->detached() && !dlg_->syncing()) model_.setFocus(id_);
    return false;
  }

 private:
  ModalDialog& model_;
  DescribedDialog* dlg_;
  std::shared_ptr<const bool> gone_;
  int id_;
};

// Reports the loss and the gain of focus of an edit to the dialog.
class FocusWatcher : public QObject {
 public:
  FocusWatcher(ModalDialog& model, DescribedDialog* dlg, int id)
      : QObject(dlg), model_(model), dlg_(dlg), gone_(dlg->gone()), id_(id) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (*gone_ || dlg_->detached()) return false;
    if (e->type() == QEvent::FocusOut) {
      // Where the focus goes is the dialog's focus from now on, so showing the dialog's state
      // does not pull the focus back into the field being left.
      QWidget* next = QApplication::focusWidget();
      bool ok = false;
      int nextId = next && dlg_->isAncestorOf(next) ? next->objectName().toInt(&ok) : 0;
      if (ok && nextId != id_) model_.setFocus(nextId);
      model_.focusLost(id_);
      dlg_->sync();
    } else if (e->type() == QEvent::FocusIn) {
      model_.focusGained(id_);
      dlg_->sync();
    }
    return false;
  }

 private:
  ModalDialog& model_;
  DescribedDialog* dlg_;
  std::shared_ptr<const bool> gone_;
  int id_;
};

}  // namespace

int QtResponder::messageBox(const MessageBoxRequest& request) {
  // Names read from files are Windows-1252 bytes inside the UTF-8 text.
  QMessageBox box(IconOf(request.style), QString::fromStdString(request.caption),
                  QString::fromStdString(DecodeMixedText(request.text)), QMessageBox::NoButton,
                  static_cast<QWidget*>(request.owner));
  std::vector<std::pair<QAbstractButton*, int>> buttons;
  // One role for all, so the buttons stand in the order they are added, whatever the platform's
  // usual arrangement of roles.
  for (int id : StyleButtons(request.style)) {
    QAbstractButton* b = box.addButton(QString::fromUtf8(ButtonText(id)), QMessageBox::AcceptRole);
    buttons.emplace_back(b, id);
    if (id == DefaultButton(request.style)) box.setDefaultButton(static_cast<QPushButton*>(b));
    if (id == BUTTON_CANCEL || (id == BUTTON_OK && (request.style & BOX_BUTTONMASK) == BOX_OK)) box.setEscapeButton(b);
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
  // The dialog units were measured in the dialog's own small font; a sans-serif face of that
  // size keeps the texts inside their controls.
  QFont font(d.font == "Helv" ? QStringLiteral("DejaVu Sans") : QString::fromStdString(d.font));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(d.fontSize > 0 ? d.fontSize : 8);
  dlg->setFont(font);
  dlg->setFixedSize(DialogUnitsToPixelsX(d.cx), DialogUnitsToPixelsY(d.cy));
  std::vector<QWidget*> made;  // the widget of every item, in the description's order
  for (const DialogItem& it : d.items) {
    made.push_back(nullptr);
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
        auto* l = new QLabel(StaticShown(text, false), dlg);
        l->setAlignment(it.cls == ItemClass::StaticCenter  ? Qt::AlignHCenter | Qt::AlignTop
                        : it.cls == ItemClass::StaticRight ? Qt::AlignRight | Qt::AlignTop
                                                           : Qt::AlignLeft | Qt::AlignTop);
        l->setWordWrap(true);
        w = l;
        break;
      }
      case ItemClass::Icon: {
        // The picture the item names ("Icon", the program's), else the program's window icon.
        auto* l = new QLabel(dlg);
        QPixmap pixmap;
        if (PictureResourceExists(it.text)) {
          std::unique_ptr<Picture, void (*)(Picture*)> pic(LoadPicture(it.text), DestroyPicture);
          if (pic) pixmap = QPixmap::fromImage(pic->image());
        }
        if (pixmap.isNull()) pixmap = QApplication::windowIcon().pixmap(32, 32);
        const int side = std::min(DialogUnitsToPixelsX(it.cx), DialogUnitsToPixelsY(it.cy));
        if (!pixmap.isNull()) l->setPixmap(pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        w = l;
        break;
      }
      case ItemClass::GroupBox: w = new MnemonicGroupBox(HasMnemonic(text) ? text : WithoutMnemonic(text), dlg); break;
      case ItemClass::CheckBox: {
        auto* c = new QCheckBox(text, dlg);
        if (it.textLeft) c->setLayoutDirection(Qt::RightToLeft);
        QObject::connect(c, &QCheckBox::clicked, dlg, [&dialog, dlg, id](bool on) {
          dialog.setChecked(id, on);
          dialog.command(id);
          dlg->sync();
        });
        w = c;
        break;
      }
      case ItemClass::RadioButton: {
        auto* r = new QRadioButton(text, dlg);
        r->setAutoExclusive(false);
        QObject::connect(r, &QRadioButton::clicked, dlg, [&dialog, dlg, id](bool) {
          dialog.setChecked(id, true);
          dialog.command(id);
          dlg->sync();
        });
        w = r;
        break;
      }
      case ItemClass::Edit: {
        if (it.multiline) {
          auto* e = new QPlainTextEdit(text, dlg);
          e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
          e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
          QObject::connect(e, &QPlainTextEdit::textChanged, dlg, [&dialog, e, id]() {
            const QString typed = e->toPlainText();
            dialog.typeText(id, typed.toStdString());
            // The dialog kept what fits (the limit, the stored code page): show exactly that,
            // the cursor where the refused characters would have gone.
            const QString kept = QString::fromStdString(dialog.itemText(id));
            if (kept == typed) return;
            int pos = e->textCursor().position() - static_cast<int>(typed.size() - kept.size());
            QSignalBlocker quiet(e);
            e->setPlainText(kept);
            QTextCursor c = e->textCursor();
            c.setPosition(std::clamp(pos, 0, static_cast<int>(kept.size())));
            e->setTextCursor(c);
          });
          w = e;
        } else {
          auto* e = new QLineEdit(text, dlg);
          if (it.rightAligned) e->setAlignment(Qt::AlignRight);
          QObject::connect(e, &QLineEdit::textEdited, dlg, [&dialog, e, id](const QString& t) {
            dialog.typeText(id, t.toStdString());
            const QString kept = QString::fromStdString(dialog.itemText(id));
            if (kept == t) return;
            int pos = e->cursorPosition() - static_cast<int>(t.size() - kept.size());
            e->setText(kept);
            e->setCursorPosition(std::clamp(pos, 0, static_cast<int>(kept.size())));
          });
          w = e;
        }
        if (id >= 0) w->installEventFilter(new FocusWatcher(dialog, dlg, id));
        break;
      }
      case ItemClass::ScrollBar: {
        auto* sb = new QScrollBar(Qt::Vertical, dlg);
        sb->setRange(0, 0);
        // The dialog decides where the thumb goes: the action is reported, then the thumb is put
        // where the dialog's state says.
        QObject::connect(sb, &QAbstractSlider::actionTriggered, dlg, [&dialog, dlg, sb, id](int action) {
          if (dlg->syncing() || dlg->detached()) return;
          ScrollCode code;
          switch (action) {
            case QAbstractSlider::SliderSingleStepSub: code = ScrollCode::LineUp; break;
            case QAbstractSlider::SliderSingleStepAdd: code = ScrollCode::LineDown; break;
            case QAbstractSlider::SliderPageStepSub: code = ScrollCode::PageUp; break;
            case QAbstractSlider::SliderPageStepAdd: code = ScrollCode::PageDown; break;
            case QAbstractSlider::SliderToMinimum: code = ScrollCode::Top; break;
            case QAbstractSlider::SliderToMaximum: code = ScrollCode::Bottom; break;
            case QAbstractSlider::SliderMove: code = ScrollCode::ThumbTrack; break;
            default: return;
          }
          dialog.scroll(id, code, sb->sliderPosition());
          sb->setSliderPosition(dialog.scrollPos(id));
          dlg->sync();
        });
        w = sb;
        break;
      }
      case ItemClass::Window:
        // A child of a registered class: its procedure paints it, the dialog only places it.
        w = static_cast<QWidget*>(CreateWindow(it.windowClass, "", STYLE_CHILD | STYLE_VISIBLE, DialogUnitsToPixelsX(it.x),
                                               DialogUnitsToPixelsY(it.y), DialogUnitsToPixelsX(it.cx),
                                               DialogUnitsToPixelsY(it.cy), static_cast<QWidget*>(dlg), id));
        break;
      case ItemClass::ListBox: {
        auto* l = it.columns > 1 ? new ColumnList(dlg) : new QListWidget(dlg);
        if (it.ownerDrawn || it.columns > 1) {
          l->setItemDelegate(new OwnerDrawDelegate(dlg, id, l));
          l->setUniformItemSizes(true);
        }
        if (it.columns > 1) {
          // Entries fill a row of columns, then the next row; the list scrolls up and down, never
          // sideways, so every column is shown whole.
          l->setViewMode(QListView::IconMode);
          l->setMovement(QListView::Free);  // placed by ColumnList; nothing can be dragged
          l->setDragEnabled(false);
          l->setDragDropMode(QAbstractItemView::NoDragDrop);
          l->setResizeMode(QListView::Fixed);
          l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
          l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        // The selection, not the current row: a list that gets the focus marks its first entry
        // current without anybody having picked it.
        QObject::connect(l, &QListWidget::itemSelectionChanged, dlg, [&dialog, dlg, l, id]() {
          if (dlg->syncing() || dlg->detached()) return;
          int row = SelectedRow(l);
          if (dialog.listSelection(id) != row) {
            dialog.selectListItem(id, row);
            dlg->sync();
          }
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
    made.back() = w;
    if (id >= 0) w->setObjectName(QString::number(id));
    w->setGeometry(DialogUnitsToPixelsX(it.x), DialogUnitsToPixelsY(it.y), DialogUnitsToPixelsX(it.cx),
                   DialogUnitsToPixelsY(it.cy));
    // Every control reports the focus it gets, so the dialog's focus follows the user's moves
    // (Tab, a click, a mnemonic) and the next update does not take it back.
    if (id >= 0 && it.cls != ItemClass::Edit && w->focusPolicy() != Qt::NoFocus)
      w->installEventFilter(new FocusTracker(dialog, dlg, id));
  }
  // A static's or group box's mnemonic (Alt+letter) moves the focus to the next control that can
  // take it, as the system's dialogs do; the letter is shown underlined.
  for (size_t i = 0; i < d.items.size(); ++i) {
    const DialogItem& it = d.items[i];
    const bool label = it.cls == ItemClass::Static || it.cls == ItemClass::StaticCenter ||
                       it.cls == ItemClass::StaticRight;
    if (!made[i] || !(label || it.cls == ItemClass::GroupBox) || !HasMnemonic(QString::fromStdString(it.text))) continue;
    QWidget* next = nullptr;
    for (size_t j = i + 1; j < d.items.size() && !next; ++j)
      if (made[j] && made[j]->focusPolicy() != Qt::NoFocus) next = made[j];
    if (!next) continue;
    if (auto* l = qobject_cast<QLabel*>(made[i])) {
      l->setBuddy(next);
      l->setText(StaticShown(QString::fromStdString(it.text), true));
    } else if (auto* g = dynamic_cast<MnemonicGroupBox*>(made[i])) {
      g->next = next;
    }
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

WindowHandle ShowModeless(ModalDialog& dialog, WindowHandle owner) {
  static ModelessKeys* keys = nullptr;
  if (!keys && qApp) {
    keys = new ModelessKeys;
    qApp->installEventFilter(keys);
  }
  auto* dlg = static_cast<DescribedDialog*>(BuildDialog(dialog, static_cast<QWidget*>(owner)));
  dlg->setModeless();
  dlg->setModal(false);
  dialog.initialize();
  dlg->sync();
  if (dialog.ended()) {
    delete dlg;
    return nullptr;
  }
  dlg->show();
  dlg->sync();
  return static_cast<QWidget*>(dlg);
}

void CloseModeless(WindowHandle window) {
  if (auto* dlg = dynamic_cast<DescribedDialog*>(static_cast<QWidget*>(window))) dlg->detach();
}

void SetWaitCursor(bool on) {
  if (!qApp) return;
  if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
  else if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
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

void ProcessPendingMessages() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace platform
