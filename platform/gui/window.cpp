/*
 * Carries windows with message procedures on Qt widgets. Events on a client area become messages
 * handed straight to the class procedure, and the procedure's requests come back as functions on a
 * handle that is cast to its widget. Painting goes through a backing image: invalid areas are
 * collected, the procedure draws them into the image when a paint or update flushes them, and the
 * image is then copied to the screen. A class has to be registered before a window of it is
 * created. Destroying marks a window at once but leaves the deletion to Qt's event loop.
 */
#include "platform/gui/window.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/gui/window_internal.h"
#include "platform/paths.h"

namespace platform {

using namespace windowing;

namespace windowing {

// An answer of 0 means the window took the click, so true is returned and Qt keeps the press from
// the scroll bar. DefaultWindowProc answers 1, which leaves the bar working; a procedure that
// answers 0 to messages it does not know would disable its own scroll bars.
bool FramePartFilter::eventFilter(QObject*, QEvent* e) {
  if (e->type() != QEvent::MouseButtonPress) return false;
  auto* me = static_cast<QMouseEvent*>(e);
  if (me->button() != Qt::LeftButton) return false;
  return static_cast<SysWindow*>(window_)->send(Msg::NcLButtonDown, static_cast<uintptr_t>(hit_), 0) == 0;
}

ClientArea::ClientArea(SysWindow* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
  // Without tracking, Qt reports moves only while a button is held, and the procedure would miss
  // plain MouseMove messages.
  setMouseTracking(true);
  // The backing image covers the whole area, so Qt need not clear it before each paint.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClientArea::paintEvent(QPaintEvent* e) {
  // The flush comes before the painter is opened, so that the copy below already shows what the
  // procedure has just drawn.
  owner_->flushPaint();
  QPainter p(this);
  p.drawImage(e->rect(), owner_->backing_, e->rect());
}

void ClientArea::resizeEvent(QResizeEvent*) {
  // The new backing image has to be in place before Size is sent, because the procedure may draw
  // or invalidate in answer to it.
  owner_->resizeBacking(width(), height());
  owner_->send(Msg::Size, static_cast<uintptr_t>(width()), height());
}

void ClientArea::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  QPoint p = e->position().toPoint();
  owner_->send(Msg::LButtonDown, MouseFlags(e->buttons(), e->modifiers()), PackPoint(p.x(), p.y()));
}

void ClientArea::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // By the time of a release Qt has taken the button out of buttons(), so LButtonUp arrives
  // without BTN_LEFT. The point is held inside the cursor confinement, as it is for moves.
  QPoint p = Confined(this, e->position().toPoint());
  owner_->send(Msg::LButtonUp, MouseFlags(e->buttons(), e->modifiers()), PackPoint(p.x(), p.y()));
}

void ClientArea::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  QPoint p = e->position().toPoint();
  // A double click is its own message, never a second button-down.
  if (owner_->cls_.style & CLASS_DBLCLKS)
    owner_->send(Msg::LButtonDblClk, MouseFlags(e->buttons(), e->modifiers()), PackPoint(p.x(), p.y()));
}

void ClientArea::mouseMoveEvent(QMouseEvent* e) {
  QPoint p = Confined(this, e->position().toPoint());
  owner_->send(Msg::MouseMove, MouseFlags(e->buttons(), e->modifiers()), PackPoint(p.x(), p.y()));
}

void ClientArea::focusInEvent(QFocusEvent*) { owner_->send(Msg::SetFocus, 0, 0); }

// The owner-drawn push button of the tool column.

}  // namespace windowing

// Procedures pass on what they do not handle. The plain 0 matters as an answer too: it lets Create
// succeed and makes flushPaint fill the background itself after EraseBackground.
long DefaultWindowProc(WindowHandle window, Msg msg, uintptr_t, intptr_t) {
  switch (msg) {
    case Msg::Close: DestroyWindow(window); return 0;
    case Msg::QueryEndSession: return 1;
    case Msg::NcLButtonDown: return 1;  // the frame part acts as usual
    default: return 0;
  }
}

bool RegisterWindowClass(const WindowClass& windowClass) {
  if (windowClass.name.empty() || !windowClass.proc) return false;
  // A name that is already there keeps its first description, since emplace does not overwrite,
  // and the caller gets false.
  return Classes().emplace(windowClass.name, windowClass).second;
}

bool IsWindowClassRegistered(const std::string& name) { return Classes().count(name) != 0; }
// Windows already open are not affected by forgetting a class, because each SysWindow holds its
// own copy of the description.
void UnregisterAllWindowClasses() { Classes().clear(); }
bool UnregisterWindowClass(const std::string& name) { return Classes().erase(name) != 0; }

// An icon from a picture resource; a null icon when there is no such picture.
static QIcon PictureIcon(const std::string& name) {
  if (name.empty() || !PictureResourceExists(name)) return QIcon();
  std::unique_ptr<Picture, void (*)(Picture*)> pic(LoadPicture(name), DestroyPicture);
  return pic ? QIcon(QPixmap::fromImage(pic->image())) : QIcon();
}

WindowHandle CreateWindow(const std::string& className, const std::string& title, unsigned style, int x, int y,
                          int width, int height, WindowHandle parent, int id) {
  // Done on each creation because the filter can only be installed once the QApplication exists;
  // after the first success the call does nothing.
  InstallKeyFilter();
  QWidget* parentClient = ClientOf(parent);
  // The built-in button has no class entry and no procedure: it gets no Create message, and its
  // DrawItem requests go to the SysWindow it sits in.
  if (className == "Button") {
    auto* b = new OwnerDrawButton(id, parentClient);
    b->setObjectName(QString::number(id));
    b->setGeometry(x, y, width, height);
    if (style & STYLE_VISIBLE) b->show();
    return static_cast<QWidget*>(b);
  }
  // Class names are compared without regard to case, as dialog descriptions name them.
  auto it = Classes().find(className);
  // Runs only when the exact name was not found, and stops at the first match in the map's sorted
  // order. With "View" registered, a request for "VIEW" ends up here.
  for (auto c = Classes().begin(); it == Classes().end() && c != Classes().end(); ++c)
    if (UpperCase(c->first) == UpperCase(className)) it = c;
  if (it == Classes().end()) return nullptr;
  auto* w = new SysWindow(it->second, style, id, parentClient);
  w->setObjectName(QString::fromStdString(title.empty() ? className : title));
  w->setWindowTitle(QString::fromStdString(title));
  if (!(style & STYLE_CHILD)) {
    // A widget with a parent is otherwise embedded in it. The flag makes the window a top-level
    // one that still belongs to its parent, and it is set before the geometry so that x and y
    // count on the screen.
    w->setWindowFlag(Qt::Window, true);
    // The class's icon is the window's, and the program's for the windows that have none.
    if (QIcon icon = PictureIcon(it->second.icon); !icon.isNull()) {
      w->setWindowIcon(icon);
      QApplication::setWindowIcon(icon);
    }
  }
  // A default width leaves both place and size to Qt, even when x is given. A default x with a
  // real width sets the size only.
  if (x != USE_DEFAULT && width != USE_DEFAULT) w->setGeometry(x, y, width, height);
  else if (width != USE_DEFAULT) w->resize(width, height);
  // The procedure hears Create while the window is still hidden. On -1 the widget is deleted right
  // away, and neither Destroy nor any showing takes place.
  if (w->send(Msg::Create, 0, 0) == -1) {
    delete w;
    return nullptr;
  }
  if (style & STYLE_VISIBLE) {
    if (style & STYLE_MAXIMIZED) {
      // Without a window manager nothing maximises: start with the screen's whole work area.
      if (QScreen* screen = QGuiApplication::primaryScreen()) w->setGeometry(screen->availableGeometry());
      w->showMaximized();
    }
    else w->show();
  }
  return static_cast<QWidget*>(w);
}

void DestroyWindow(WindowHandle window) {
  auto* w = static_cast<QWidget*>(window);
  if (!w) return;
  if (auto* sys = AsSys(window)) {
    // A procedure may call DestroyWindow again while it handles Destroy. The mark set before the
    // message makes that call return here, so Destroy is sent once and the recursion ends.
    if (sys->destroying_) return;
    sys->destroying_ = true;
    sys->send(Msg::Destroy, 0, 0);
    // Children hear of it after their parent, as the system expects.
    for (QWidget* c : sys->client_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (auto* child = dynamic_cast<SysWindow*>(c)) DestroyWindow(child);
  }
  w->hide();
  // An MDI child goes with the frame the MDI client gave it.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
    // The frame is taken out of the area first, so the area no longer counts it among its children
    // while its deletion is pending.
    if (QMdiArea* area = sub->mdiArea()) area->removeSubWindow(sub);
    sub->hide();
    sub->deleteLater();
  }
  // Deletion waits for the event loop because this is often called from inside the window's own
  // procedure, whose callers on the stack still use the object.
  w->deleteLater();
}

bool IsWindow(WindowHandle window) {
  if (!window) return false;
  // The handle is only compared with the live widgets before anything is read through it, so a
  // handle to a deleted window can be asked about. A window marked as being destroyed counts as
  // gone already; other widgets count until Qt deletes them.
  for (QWidget* w : QApplication::allWidgets())
    if (w == window) {
      auto* sys = AsSys(window);
      return !sys || !sys->destroying_;
    }
  return false;
}

void ShowWindow(WindowHandle window, int mode) {
  auto* w = static_cast<QWidget*>(window);
  if (!w) return;
  switch (mode) {
    case SHOW_HIDE: w->hide(); break;
    case SHOW_MAXIMIZED: w->showMaximized(); break;
    default: w->show(); break;
  }
}

// The procedure paints into the backing image before this returns, but the copy to the screen is
// only scheduled. RepaintNow does both at once.
void UpdateWindow(WindowHandle window) {
  if (auto* sys = AsSys(window)) {
    sys->flushPaint();
    sys->client_->update();
  }
}

// Negative sizes are raised to 0, so a width of -5 becomes 0. With repaint set, the whole client
// area is marked, because a move that keeps the size brings no resize to do it.
void MoveWindow(WindowHandle window, int x, int y, int width, int height, bool repaint) {
  auto* w = static_cast<QWidget*>(window);
  if (!w) return;
  // An MDI child moves with its frame inside the MDI client.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->setGeometry(x, y, std::max(0, width), std::max(0, height));
  else w->setGeometry(x, y, std::max(0, width), std::max(0, height));
  if (repaint) {
    if (auto* sys = AsSys(window)) sys->invalidate(QRect(0, 0, sys->client_->width(), sys->client_->height()), true);
  }
}

void SetWindowText(WindowHandle window, const std::string& text) {
  auto* w = static_cast<QWidget*>(window);
  if (!w) return;
  w->setWindowTitle(QString::fromStdString(text));
  // The frame around an MDI child shows a caption of its own, which has to be kept equal to the
  // child's title.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->setWindowTitle(w->windowTitle());
}

std::string GetWindowText(WindowHandle window) {
  auto* w = static_cast<QWidget*>(window);
  return w ? w->windowTitle().toStdString() : std::string();
}

void GetWindowRect(WindowHandle window, int& x, int& y, int& width, int& height) {
  auto* w = static_cast<QWidget*>(window);
  // The place of an MDI child is that of its frame; its own geometry would only give its position
  // within the frame.
  if (auto* sub = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr) w = sub;
  // A top-level window is measured with its frame in screen coordinates, any other in its parent's
  // coordinates. A null handle gives 0 for all four values.
  QRect r = w ? (w->isWindow() ? w->frameGeometry() : w->geometry()) : QRect();
  x = r.x();
  y = r.y();
  width = r.width();
  height = r.height();
}

void GetClientSize(WindowHandle window, int& width, int& height) {
  QWidget* c = ClientOf(window);
  width = c ? c->width() : 0;
  height = c ? c->height() : 0;
}

void EnableWindow(WindowHandle window, bool enable) {
  if (auto* w = static_cast<QWidget*>(window)) w->setEnabled(enable);
}

bool IsWindowEnabled(WindowHandle window) {
  auto* w = static_cast<QWidget*>(window);
  return w && w->isEnabled();
}

void SetFocus(WindowHandle window) {
  if (auto* w = static_cast<QWidget*>(window)) w->setFocus(Qt::OtherFocusReason);
}

// Focus on a client area is reported as focus on the window that owns it, since callers know
// nothing of the inner widget.
WindowHandle GetFocus() {
  QWidget* w = QApplication::focusWidget();
  while (w && dynamic_cast<ClientArea*>(w)) w = w->parentWidget();
  return w;
}

void InvalidateRect(WindowHandle window, const int* r, bool erase) {
  auto* sys = AsSys(window);
  if (!sys) {
    if (auto* w = static_cast<QWidget*>(window)) w->update();
    return;
  }
  // The caller's right and bottom lie outside the area, while a QRect made from two points
  // includes both. {10, 20, 30, 40} becomes the corners (10, 20) and (29, 39), which is 20 by 20
  // pixels.
  QRect rect = r ? QRect(QPoint(r[0], r[1]), QPoint(r[2] - 1, r[3] - 1))
                 : QRect(0, 0, sys->client_->width(), sys->client_->height());
  sys->invalidate(rect, erase);
}

WindowHandle GetParent(WindowHandle window) {
  auto* w = static_cast<QWidget*>(window);
  if (!w) return nullptr;
  QWidget* p = w->parentWidget();
  // An MDI child's parent is the MDI client.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) return sub->mdiArea();
  while (p && !dynamic_cast<SysWindow*>(p)) p = p->parentWidget();
  return p;
}

WindowHandle TopLevelOf(WindowHandle window) {
  auto* w = static_cast<QWidget*>(window);
  return w ? w->window() : nullptr;
}

// Widgets that are neither a SysWindow nor an owner-drawn button report 0, so 0 does not single
// out a window in GetDlgItem.
int GetWindowId(WindowHandle window) {
  auto* w = static_cast<QWidget*>(window);
  if (!w) return 0;
  if (auto* sys = dynamic_cast<SysWindow*>(w)) return sys->id_;
  if (auto* b = dynamic_cast<OwnerDrawButton*>(w)) return b->id();
  return 0;
}

WindowHandle GetDlgItem(WindowHandle parent, int id) {
  QWidget* c = ClientOf(parent);
  if (!c) return nullptr;
  for (QWidget* w : c->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    // A window being destroyed is gone for its parent, though Qt deletes it later.
    if (auto* sys = dynamic_cast<SysWindow*>(w); sys && sys->destroying_) continue;
    if (GetWindowId(w) == id) return w;
  }
  return nullptr;
}

// The image is a member of the window, so the pointer must not outlive it, and a resize puts a
// new, blank image behind the same pointer.
QImage* BackingImage(WindowHandle window) {
  auto* sys = AsSys(window);
  return sys ? &sys->backing_ : nullptr;
}

void SetScrollRange(WindowHandle window, ScrollBar bar, int min, int max, bool) {
  auto* sys = AsSys(window);
  if (!sys) return;
  QScrollBar* b = sys->bar(bar);
  // A maximum below the minimum is raised to it: 0 and -20 give the range 0 to 0, a bar that
  // cannot move.
  b->setRange(min, std::max(min, max));
  int w, h;
  GetClientSize(window, w, h);
  // One page is the visible part of the client area, which also gives the thumb its proportion.
  b->setPageStep(bar == SCROLLBAR_VERT ? h : w);
  b->setSingleStep(11);
}

void GetScrollRange(WindowHandle window, ScrollBar bar, int& min, int& max) {
  auto* sys = AsSys(window);
  min = max = 0;
  if (!sys) return;
  // Reads the field instead of calling bar(), which would create a scroll bar just because
  // somebody asked.
  QScrollBar* b = bar == SCROLLBAR_VERT ? sys->vbar_ : sys->hbar_;
  if (!b) return;
  min = b->minimum();
  max = b->maximum();
}

void SetScrollPos(WindowHandle window, ScrollBar bar, int pos, bool) {
  auto* sys = AsSys(window);
  if (!sys) return;
  QScrollBar* b = sys->bar(bar);
  // Qt's signals are held back while the program itself moves the bar, so nothing connected to
  // them takes this for a user's action.
  QSignalBlocker block(b);
  // Qt limits the value to the range, so the range has to be set first. With 0 to 100, a position
  // of 150 becomes 100, and the next line puts the thumb there too.
  b->setValue(pos);
  b->setSliderPosition(b->value());
}

int GetScrollPos(WindowHandle window, ScrollBar bar) {
  auto* sys = AsSys(window);
  if (!sys) return 0;
  QScrollBar* b = bar == SCROLLBAR_VERT ? sys->vbar_ : sys->hbar_;
  // While the thumb is being dragged this is still the old position, because the bars do not
  // track.
  return b ? b->value() : 0;
}

void ShowScrollBar(WindowHandle window, ScrollBar bar, bool show) {
  auto* sys = AsSys(window);
  if (!sys) return;
  QScrollBar* b = sys->bar(bar);
  // isHidden looks at the bar's own state. isVisible would also be false whenever the window
  // itself is not shown, and the comparison would go wrong.
  if (b->isHidden() == !show) return;
  b->setHidden(!show);
  sys->layoutChildren();
}

bool IsScrollBarShown(WindowHandle window, ScrollBar bar) {
  auto* sys = AsSys(window);
  if (!sys) return false;
  QScrollBar* b = bar == SCROLLBAR_VERT ? sys->vbar_ : sys->hbar_;
  return b && !b->isHidden();
}

void ScrollWindow(WindowHandle window, int dx, int dy) {
  auto* sys = AsSys(window);
  if (!sys || (dx == 0 && dy == 0)) return;
  QImage& img = sys->backing_;
  // Source and target overlap, so the picture is drawn from a copy.
  QImage old = img.copy();
  {
    QPainter p(&img);
    p.drawImage(dx, dy, old);
  }
  int w = img.width(), h = img.height();
  if (dx > 0) sys->invalidate(QRect(0, 0, dx, h), true);
  // In an image 200 wide, a dx of -30 uncovers x 170 to 199. Scrolling both ways at once marks two
  // strips whose common bounding rectangle is the whole image, so everything is then repainted.
  if (dx < 0) sys->invalidate(QRect(w + dx, 0, -dx, h), true);
  if (dy > 0) sys->invalidate(QRect(0, 0, w, dy), true);
  if (dy < 0) sys->invalidate(QRect(0, h + dy, w, -dy), true);
  // The child windows move with the contents.
  for (QWidget* c : sys->client_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (dynamic_cast<SysWindow*>(c)) c->move(c->pos() + QPoint(dx, dy));
  sys->client_->update();
}

int ScreenWidth() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().width() : 0;
}

int ScreenHeight() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().height() : 0;
}

void ClientToScreen(WindowHandle window, int& x, int& y) {
  QWidget* c = ClientOf(window);
  if (!c) return;
  QPoint g = c->mapToGlobal(QPoint(x, y));
  x = g.x();
  y = g.y();
}

void BackingChanged(WindowHandle window, const int* r) {
  auto* sys = AsSys(window);
  if (!sys) return;
  // Nothing is added to the dirty region, so this area alone causes no Paint message.
  if (r) sys->client_->update(QRect(QPoint(r[0], r[1]), QPoint(r[2] - 1, r[3] - 1)));
  else sys->client_->update();
}

void RepaintNow(WindowHandle window) {
  auto* w = static_cast<QWidget*>(window);
  if (!w) return;
  if (auto* sys = AsSys(window)) {
    // A hidden widget ignores repaint(), so the flush here keeps the backing image current even
    // then.
    sys->flushPaint();
    sys->client_->repaint();
  } else {
    w->repaint();
  }
}


QWidget* WidgetOf(WindowHandle window) { return static_cast<QWidget*>(window); }

void EnsureGuiApplication(int& argc, char** argv) {
  // QApplication keeps references to argc and argv, so both have to live as long as it does.
  if (!qApp) new QApplication(argc, argv);
}

}  // namespace platform
