// The menu bar of a window: its popups and items, their states, F1 inside an open menu.
#include "platform/gui/window_internal.h"

namespace platform {

using namespace windowing;

namespace {
// F1 inside an open menu: the window hears of it, then the highlighted item is chosen as if Enter
// had been pressed, so its command arrives while the window's help mode is on.
class MenuHelpFilter : public QObject {
 public:
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F1) return false;
    auto* menu = qobject_cast<QMenu*>(obj);
    if (!menu) return false;
    SysWindow* owner = nullptr;
    for (QWidget* w = menu->parentWidget(); w && !owner; w = w->parentWidget()) owner = dynamic_cast<SysWindow*>(w);
    if (!owner) return false;
    QPointer<QAction> chosen = menu->activeAction();
    owner->send(Msg::MenuHelp, 0, 0);
    if (chosen && chosen->isEnabled() && !chosen->isSeparator()) {
      menu->hide();
      chosen->trigger();
    }
    return true;
  }
};
QObject* MenuHelpKey() {
  static MenuHelpFilter* filter = new MenuHelpFilter;
  return filter;
}
}  // namespace

void SetWindowMenu(WindowHandle window, const std::vector<MenuPopupDesc>& popups) {
  auto* sys = AsSys(window);
  if (!sys) return;
  delete sys->menuBar_;
  sys->actions_.clear();
  sys->menuBar_ = new QMenuBar(sys);
  QMenuBar* right = nullptr;
  for (const MenuPopupDesc& p : popups) {
    QMenuBar* bar = sys->menuBar_;
    if (p.rightAligned) {
      // The help popup sits at the right end of the bar.
      if (!right) {
        right = new QMenuBar(sys->menuBar_);
        sys->menuBar_->setCornerWidget(right, Qt::TopRightCorner);
      }
      bar = right;
    }
    QMenu* menu = bar->addMenu(QString::fromStdString(p.text));
    menu->installEventFilter(MenuHelpKey());
    QPointer<SysWindow> guard(sys);
    QObject::connect(menu, &QMenu::aboutToShow, sys, [guard]() {
      if (guard) guard->send(Msg::InitMenu, 0, 0);
    });
    for (const MenuItemDesc& it : p.items) {
      if (it.command == 0) {
        menu->addSeparator();
        continue;
      }
      QAction* a = menu->addAction(QString::fromStdString(it.text));
      a->setObjectName(QString::number(it.command));
      int id = it.command;
      QObject::connect(a, &QAction::triggered, sys, [guard, id]() {
        if (guard) guard->send(Msg::Command, static_cast<uintptr_t>(id), 0);
      });
      sys->actions_[id] = a;
    }
  }
  sys->menuBar_->show();
  sys->layoutChildren();
}

namespace {
QAction* ActionOf(WindowHandle window, int command) {
  auto* sys = AsSys(window);
  if (!sys) return nullptr;
  auto it = sys->actions_.find(command);
  return it == sys->actions_.end() ? nullptr : it->second;
}
}  // namespace

void EnableMenuItem(WindowHandle window, int command, bool enable) {
  if (QAction* a = ActionOf(window, command)) a->setEnabled(enable);
}

bool IsMenuItemEnabled(WindowHandle window, int command) {
  QAction* a = ActionOf(window, command);
  return a && a->isEnabled();
}

void CheckMenuItem(WindowHandle window, int command, bool check) {
  if (QAction* a = ActionOf(window, command)) {
    a->setCheckable(true);
    a->setChecked(check);
  }
}

bool IsMenuItemChecked(WindowHandle window, int command) {
  QAction* a = ActionOf(window, command);
  return a && a->isChecked();
}

void OpenMenuPopup(WindowHandle window, int index) {
  auto* sys = AsSys(window);
  if (!sys || !sys->menuBar_) return;
  auto menus = sys->menuBar_->findChildren<QMenu*>();
  if (index >= 0 && index < static_cast<int>(menus.size())) Q_EMIT menus[index]->aboutToShow();
}

}  // namespace platform
