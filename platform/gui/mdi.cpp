// The multiple-document interface, window words and properties, finding a child under a point and
// the drag cursor.
#include <QBitmap>
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVariant>

#include "platform/gui/window_internal.h"

namespace platform {

using namespace windowing;

namespace {

// The MDI client: Qt's MDI area, which keeps the order the children were made in and tells the
// children of their activation itself, so a child hears exactly one MdiActivate per change.
class MdiClient : public QMdiArea {
 public:
  explicit MdiClient(QWidget* parent) : QMdiArea(parent) {
    setObjectName("MDICLIENT");
    connect(this, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
      // Null: the program lost the activation; the current child stays the current one.
      if (sub) activated(dynamic_cast<SysWindow*>(sub->widget()));
    });
  }

  void activated(SysWindow* now) {
    if (now == Current()) return;
    SysWindow* before = Current();
    current_ = now;
    if (before && !before->destroying_) before->send(Msg::MdiActivate, 0, 0);
    if (now && !now->destroying_) now->send(Msg::MdiActivate, 1, 0);
  }

  // The children are deleted by the widget's own destructor, after this object's members are
  // gone: they must not tell it of their end any more.
  ~MdiClient() override {
    for (const QMetaObject::Connection& c : watches_) disconnect(c);
  }

  // Runs from the child's `destroyed`, when it is only a QWidget any more: it is compared as that,
  // never cast back to the window it was.
  void forget(QWidget* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
    if (current_ == child) current_ = nullptr;
  }

  SysWindow* Current() const { return static_cast<SysWindow*>(current_.data()); }

  // The children as widgets, for the same reason; each is a SysWindow while it lives.
  std::vector<QPointer<QWidget>> children_;
  QPointer<QWidget> current_;
  std::vector<QMetaObject::Connection> watches_;
};

MdiClient* AsMdiClient(WindowHandle h) { return h ? dynamic_cast<MdiClient*>(static_cast<QWidget*>(h)) : nullptr; }

QMdiSubWindow* SubWindowOf(WindowHandle h) {
  auto* w = static_cast<QWidget*>(h);
  return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
}

QByteArray PropName(const std::string& name) { return QByteArray("tessel:") + QByteArray::fromStdString(name); }

}  // namespace

intptr_t GetWindowWord(WindowHandle window, int index) {
  auto* sys = AsSys(window);
  if (!sys) return 0;
  auto it = sys->words_.find(index);
  return it == sys->words_.end() ? 0 : it->second;
}

intptr_t SetWindowWord(WindowHandle window, int index, intptr_t value) {
  auto* sys = AsSys(window);
  if (!sys) return 0;
  intptr_t& slot = sys->words_[index];
  intptr_t before = slot;
  slot = value;
  return before;
}

void SetProp(WindowHandle window, const std::string& name, intptr_t value) {
  if (auto* w = static_cast<QWidget*>(window)) w->setProperty(PropName(name).constData(), QVariant::fromValue<qintptr>(value));
}

intptr_t GetProp(WindowHandle window, const std::string& name) {
  auto* w = static_cast<QWidget*>(window);
  if (!w) return 0;
  QVariant v = w->property(PropName(name).constData());
  return v.isValid() ? static_cast<intptr_t>(v.value<qintptr>()) : 0;
}

intptr_t RemoveProp(WindowHandle window, const std::string& name) {
  intptr_t before = GetProp(window, name);
  if (auto* w = static_cast<QWidget*>(window)) w->setProperty(PropName(name).constData(), QVariant());
  return before;
}

WindowHandle CreateMdiClient(WindowHandle frame, int x, int y, int width, int height) {
  auto* area = new MdiClient(ClientOf(frame));
  area->setGeometry(x, y, std::max(0, width), std::max(0, height));
  area->show();
  return static_cast<QWidget*>(area);
}

WindowHandle CreateMdiChild(WindowHandle mdiClient, const std::string& className, const std::string& title,
                            unsigned style, int x, int y, int width, int height) {
  MdiClient* area = AsMdiClient(mdiClient);
  auto it = Classes().find(className);
  if (!area || it == Classes().end()) return nullptr;
  InstallKeyFilter();
  auto* w = new SysWindow(it->second, style | STYLE_CHILD, 0, nullptr);
  w->setObjectName(QString::fromStdString(title.empty() ? className : title));
  w->setWindowTitle(QString::fromStdString(title));
  // The child knows its MDI client from its first message on.
  QMdiSubWindow* sub = area->addSubWindow(w);
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  if (!it->second.icon.empty() && PictureResourceExists(it->second.icon)) {
    std::unique_ptr<Picture, void (*)(Picture*)> pic(LoadPicture(it->second.icon), DestroyPicture);
    if (pic) sub->setWindowIcon(QIcon(QPixmap::fromImage(pic->image())));
  }
  if (x == USE_DEFAULT || width == USE_DEFAULT) sub->setGeometry(0, 0, area->viewport()->width(), area->viewport()->height());
  else sub->setGeometry(x, y, width, height);
  if (w->send(Msg::Create, 0, 0) == -1) {
    area->removeSubWindow(w);
    delete w;
    delete sub;
    return nullptr;
  }
  area->children_.push_back(w);
  QWidget* widget = w;
  area->watches_.push_back(QObject::connect(w, &QObject::destroyed, area, [area, widget]() { area->forget(widget); }));
  sub->show();
  area->setActiveSubWindow(sub);
  // Without an active program window Qt activates nothing; the child still is the current one.
  area->activated(w);
  return static_cast<QWidget*>(w);
}

std::vector<WindowHandle> MdiChildren(WindowHandle mdiClient) {
  std::vector<WindowHandle> out;
  if (MdiClient* area = AsMdiClient(mdiClient))
    for (const QPointer<QWidget>& c : area->children_)
      if (c && !static_cast<SysWindow*>(c.data())->destroying_) out.push_back(c.data());
  return out;
}

WindowHandle MdiActiveChild(WindowHandle mdiClient) {
  MdiClient* area = AsMdiClient(mdiClient);
  if (!area || !area->Current() || area->Current()->destroying_) return nullptr;
  return area->current_.data();
}

void MdiActivate(WindowHandle mdiClient, WindowHandle child) {
  MdiClient* area = AsMdiClient(mdiClient);
  QMdiSubWindow* sub = SubWindowOf(child);
  if (!area || !sub) return;
  area->setActiveSubWindow(sub);
  area->activated(AsSys(child));
}

void MdiActivateNext(WindowHandle mdiClient) {
  std::vector<WindowHandle> kids = MdiChildren(mdiClient);
  if (kids.empty()) return;
  auto it = std::find(kids.begin(), kids.end(), MdiActiveChild(mdiClient));
  size_t next = it == kids.end() ? 0 : (static_cast<size_t>(it - kids.begin()) + 1) % kids.size();
  MdiActivate(mdiClient, kids[next]);
}

WindowHandle MdiClientOf(WindowHandle window) {
  QMdiSubWindow* sub = SubWindowOf(window);
  return sub ? static_cast<QWidget*>(sub->mdiArea()) : nullptr;
}

void AddSystemMenuItem(WindowHandle child, int command, const std::string& text) {
  QMdiSubWindow* sub = SubWindowOf(child);
  if (!sub || !sub->systemMenu()) return;
  QAction* a = sub->systemMenu()->addAction(QString::fromStdString(text));
  a->setObjectName(QString::number(command));
  QPointer<QWidget> guard(static_cast<QWidget*>(child));
  QObject::connect(a, &QAction::triggered, sub, [guard, command]() {
    if (guard) SendMessage(guard.data(), Msg::SysCommand, static_cast<uintptr_t>(command), 0);
  });
}

void SetSystemMenuCloseText(WindowHandle child, const std::string& text) {
  QMdiSubWindow* sub = SubWindowOf(child);
  if (!sub || !sub->systemMenu()) return;
  const QList<QAction*> actions = sub->systemMenu()->actions();
  // Qt's close entry is the last of its own entries.
  for (auto it = actions.rbegin(); it != actions.rend(); ++it)
    if (!(*it)->isSeparator()) {
      (*it)->setText(QString::fromStdString(text));
      return;
    }
}

WindowHandle ChildWindowFromScreenPoint(WindowHandle parent, int x, int y) {
  const QPoint g(x, y);
  if (MdiClient* area = AsMdiClient(parent)) {
    // Topmost first.
    QList<QMdiSubWindow*> subs = area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
      QMdiSubWindow* sub = *it;
      if (!sub->isVisible()) continue;
      QRect r(sub->mapToGlobal(QPoint(0, 0)), sub->size());
      auto* sys = dynamic_cast<SysWindow*>(sub->widget());
      if (r.contains(g) && sys && !sys->destroying_) return static_cast<QWidget*>(sys);
    }
    return nullptr;
  }
  QWidget* c = ClientOf(parent);
  if (!c) return nullptr;
  const QList<QWidget*> kids = c->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    QWidget* k = *it;
    if (k->isVisible() && QRect(k->mapToGlobal(QPoint(0, 0)), k->size()).contains(g)) return k;
  }
  return nullptr;
}

void ShowDragCursor(bool on, const std::string& picture) {
  if (on == g_layer.dragCursor || !qApp) return;
  g_layer.dragCursor = on;
  if (!on) {
    QApplication::restoreOverrideCursor();
    return;
  }
  // The picture's white is transparent, its hot spot the centre.
  if (!picture.empty() && PictureResourceExists(picture)) {
    std::unique_ptr<Picture, void (*)(Picture*)> pic(LoadPicture(picture), DestroyPicture);
    if (pic) {
      QImage mask = pic->image().createMaskFromColor(0xFFFFFFFF, Qt::MaskOutColor);
      QPixmap pm = QPixmap::fromImage(pic->image());
      pm.setMask(QBitmap::fromImage(mask));
      QApplication::setOverrideCursor(QCursor(pm));
      return;
    }
  }
  QApplication::setOverrideCursor(Qt::DragCopyCursor);
}

bool DragCursorShown() { return g_layer.dragCursor; }

}  // namespace platform
