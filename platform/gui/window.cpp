#include "platform/gui/window.h"
#include "platform/picture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace platform {

namespace {

std::map<std::string, WindowClass>& Classes() {
  static std::map<std::string, WindowClass> classes;
  return classes;
}

struct FilterEntry {
  int token;
  MessageFilter filter;
};
std::vector<FilterEntry>& Filters() {
  static std::vector<FilterEntry> filters;
  return filters;
}
// The window layer's own state: the next message filter's token, the window that has the mouse
// captured, the cursor confinement and whether the help cursor is shown.
struct WindowLayerState {
  int nextFilterToken = 1;
  QPointer<QWidget> capture;
  bool clipped = false;
  int clip[4] = {0, 0, 0, 0};
  bool helpCursor = false;
};
WindowLayerState g_layer;

QColor ColorOf(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

int KeyCodeOf(const QKeyEvent* e) {
  int k = e->key();
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return KEY_F1 + (k - Qt::Key_F1);
  if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return k;
  switch (k) {
    case Qt::Key_Backspace: return KEY_BACK;
    case Qt::Key_Tab: return KEY_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return KEY_RETURN;
    case Qt::Key_Escape: return KEY_ESCAPE;
    case Qt::Key_Space: return KEY_SPACE;
    case Qt::Key_PageUp: return KEY_PRIOR;
    case Qt::Key_PageDown: return KEY_NEXT;
    case Qt::Key_End: return KEY_END;
    case Qt::Key_Home: return KEY_HOME;
    case Qt::Key_Left: return KEY_LEFT;
    case Qt::Key_Up: return KEY_UP;
    case Qt::Key_Right: return KEY_RIGHT;
    case Qt::Key_Down: return KEY_DOWN;
    case Qt::Key_Insert: return KEY_INSERT;
    case Qt::Key_Delete: return KEY_DELETE;
    default: return 0;
  }
}

unsigned ModifiersOf(Qt::KeyboardModifiers m) {
  unsigned f = 0;
  if (m & Qt::ShiftModifier) f |= MOD_SHIFT;
  if (m & Qt::ControlModifier) f |= MOD_CONTROL;
  if (m & Qt::AltModifier) f |= MOD_ALT;
  return f;
}

unsigned MouseFlags(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
  unsigned f = 0;
  if (b & Qt::LeftButton) f |= BTN_LEFT;
  if (b & Qt::RightButton) f |= BTN_RIGHT;
  if (b & Qt::MiddleButton) f |= BTN_MIDDLE;
  if (m & Qt::ShiftModifier) f |= BTN_SHIFT;
  if (m & Qt::ControlModifier) f |= BTN_CONTROL;
  return f;
}

class SysWindow;

// A client point as the procedure sees it: inside the cursor confinement, if there is one.
QPoint Confined(QWidget* client, QPoint p) {
  if (!g_layer.clipped) return p;
  QPoint g = client->mapToGlobal(p);
  g.setX(std::clamp(g.x(), g_layer.clip[0], std::max(g_layer.clip[0], g_layer.clip[2] - 1)));
  g.setY(std::clamp(g.y(), g_layer.clip[1], std::max(g_layer.clip[1], g_layer.clip[3] - 1)));
  return client->mapFromGlobal(g);
}

// The client area of a window: what the procedure paints and where mouse messages come from.
class ClientArea : public QWidget {
 public:
  ClientArea(SysWindow* owner, QWidget* parent);
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;

 private:
  SysWindow* owner_;
};

// Offers a press on a frame part (a scroll bar) to the window first; when the window takes it,
// the part does not act.
class FramePartFilter : public QObject {
 public:
  FramePartFilter(QWidget* window, int hit, QObject* parent) : QObject(parent), window_(window), hit_(hit) {}
  bool eventFilter(QObject*, QEvent* e) override;

 private:
  QWidget* window_;
  int hit_;
};

class SysWindow : public QWidget {
 public:
  SysWindow(const WindowClass& cls, unsigned style, int id, QWidget* parent)
      : QWidget(parent), cls_(cls), style_(style), id_(id) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    client_ = new ClientArea(this, this);
    if (style & STYLE_VSCROLL) bar(SCROLLBAR_VERT);
    if (style & STYLE_HSCROLL) bar(SCROLLBAR_HORZ);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColorOf(cls.background));
    setPalette(pal);
    setAutoFillBackground(true);
  }

  long send(Msg msg, uintptr_t w, intptr_t l) {
    WindowProc p = cls_.proc ? cls_.proc : DefaultWindowProc;
    return p(this, msg, w, l);
  }

  QScrollBar* bar(ScrollBar which) {
    QScrollBar*& b = which == SCROLLBAR_VERT ? vbar_ : hbar_;
    if (!b) {
      b = new QScrollBar(which == SCROLLBAR_VERT ? Qt::Vertical : Qt::Horizontal, this);
      b->setTracking(false);
      b->setRange(0, 0);
      b->installEventFilter(new FramePartFilter(this, which == SCROLLBAR_VERT ? HIT_VSCROLL : HIT_HSCROLL, b));
      QPointer<QScrollBar> guard(b);
      Msg msg = which == SCROLLBAR_VERT ? Msg::VScroll : Msg::HScroll;
      connect(b, &QScrollBar::actionTriggered, this, [this, guard, msg](int action) {
        if (!guard) return;
        int code = -1;
        switch (action) {
          case QAbstractSlider::SliderSingleStepAdd: code = SCROLL_LINEDOWN; break;
          case QAbstractSlider::SliderSingleStepSub: code = SCROLL_LINEUP; break;
          case QAbstractSlider::SliderPageStepAdd: code = SCROLL_PAGEDOWN; break;
          case QAbstractSlider::SliderPageStepSub: code = SCROLL_PAGEUP; break;
          case QAbstractSlider::SliderToMinimum: code = SCROLL_TOP; break;
          case QAbstractSlider::SliderToMaximum: code = SCROLL_BOTTOM; break;
          default: return;  // thumb dragging: only the release scrolls
        }
        // The procedure decides where the bar goes; undo the bar's own step.
        guard->setSliderPosition(guard->value());
        send(msg, static_cast<uintptr_t>(code), 0);
      });
      connect(b, &QScrollBar::sliderReleased, this, [this, guard, msg]() {
        if (!guard) return;
        int pos = guard->sliderPosition();
        guard->setSliderPosition(guard->value());
        send(msg, SCROLL_THUMBPOSITION, pos);
        send(msg, SCROLL_ENDSCROLL, 0);
      });
      layoutChildren();
    }
    return b;
  }

  void layoutChildren() {
    int border = (style_ & STYLE_BORDER) ? 1 : 0;
    int top = border;
    if (menuBar_) {
      int mh = menuBar_->sizeHint().height();
      menuBar_->setGeometry(0, 0, width(), mh);
      top += mh;
    }
    int vw = vbar_ && !vbar_->isHidden() ? vbar_->sizeHint().width() : 0;
    int hh = hbar_ && !hbar_->isHidden() ? hbar_->sizeHint().height() : 0;
    int cw = std::max(0, width() - 2 * border - vw);
    int ch = std::max(0, height() - top - border - hh);
    if (vbar_) vbar_->setGeometry(border + cw, top, vw, ch);
    if (hbar_) hbar_->setGeometry(border, top + ch, cw, hh);
    client_->setGeometry(border, top, cw, ch);
  }

  void resizeEvent(QResizeEvent*) override { layoutChildren(); }

  void paintEvent(QPaintEvent*) override {
    if (style_ & STYLE_BORDER) {
      QPainter p(this);
      p.setPen(Qt::black);
      p.drawRect(0, 0, width() - 1, height() - 1);
    }
  }

  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    send(Msg::Close, 0, 0);
  }

  void keyPressEvent(QKeyEvent* e) override {
    int code = KeyCodeOf(e);
    if (code) send(Msg::KeyDown, static_cast<uintptr_t>(code), ModifiersOf(e->modifiers()));
  }

  void focusInEvent(QFocusEvent*) override { send(Msg::SetFocus, 0, 0); }
  void focusOutEvent(QFocusEvent*) override { send(Msg::KillFocus, 0, 0); }

  // Brings the backing image up to date with the areas marked for repainting.
  void flushPaint() {
    if (dirty_.isEmpty()) return;
    QRect r = dirty_.boundingRect() & QRect(0, 0, backing_.width(), backing_.height());
    bool erase = eraseDirty_;
    dirty_ = QRegion();
    eraseDirty_ = false;
    if (r.isEmpty()) return;
    PaintRequest req{&backing_, r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    if (erase && !send(Msg::EraseBackground, 0, reinterpret_cast<intptr_t>(&req))) {
      QPainter p(&backing_);
      p.fillRect(r, ColorOf(cls_.background));
    }
    send(Msg::Paint, 0, reinterpret_cast<intptr_t>(&req));
  }

  void invalidate(const QRect& r, bool erase) {
    dirty_ += r;
    eraseDirty_ = eraseDirty_ || erase;
    client_->update(r);
  }

  void resizeBacking(int w, int h) {
    QImage img(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    img.fill(ColorOf(cls_.background));
    backing_ = img;
    invalidate(QRect(0, 0, w, h), true);
  }

  const WindowClass cls_;
  const unsigned style_;
  const int id_;
  ClientArea* client_ = nullptr;
  QScrollBar* vbar_ = nullptr;
  QScrollBar* hbar_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  std::map<int, QAction*> actions_;
  QImage backing_;
  QRegion dirty_;
  bool eraseDirty_ = false;
  bool destroying_ = false;
};

bool FramePartFilter::eventFilter(QObject*, QEvent* e) {
  if (e->type() != QEvent::MouseButtonPress) return false;
  auto* me = static_cast<QMouseEvent*>(e);
  if (me->button() != Qt::LeftButton) return false;
  return static_cast<SysWindow*>(window_)->send(Msg::NcLButtonDown, static_cast<uintptr_t>(hit_), 0) == 0;
}

ClientArea::ClientArea(SysWindow* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClientArea::paintEvent(QPaintEvent* e) {
  owner_->flushPaint();
  QPainter p(this);
  p.drawImage(e->rect(), owner_->backing_, e->rect());
}

void ClientArea::resizeEvent(QResizeEvent*) {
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
class OwnerDrawButton : public QPushButton {
 public:
  OwnerDrawButton(int id, QWidget* parent) : QPushButton(parent), id_(id) {
    setFocusPolicy(Qt::StrongFocus);
    image_ = QImage(32, 32, QImage::Format_RGB32);
    image_.fill(Qt::white);
    connect(this, &QPushButton::clicked, this, [this]() { request(true); });
  }
  int id() const { return id_; }

  void paintEvent(QPaintEvent*) override {
    request(false);
    QPainter p(this);
    p.drawImage(rect(), image_, image_.rect());
  }
  void focusOutEvent(QFocusEvent* e) override {
    QPushButton::focusOutEvent(e);
    DrawItemRequest req{&image_, false, !isEnabled(), true};
    sendToParent(req);
    update();
  }
  void changeEvent(QEvent* e) override {
    QPushButton::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) update();
  }

 private:
  void request(bool clicked) {
    DrawItemRequest req{&image_, clicked || hasFocus(), !isEnabled(), clicked};
    sendToParent(req);
    if (clicked) update();
  }
  void sendToParent(DrawItemRequest& req) {
    QWidget* w = parentWidget();
    while (w && !dynamic_cast<SysWindow*>(w)) w = w->parentWidget();
    if (auto* sys = dynamic_cast<SysWindow*>(w)) sys->send(Msg::DrawItem, static_cast<uintptr_t>(id_), reinterpret_cast<intptr_t>(&req));
  }
  int id_;
  QImage image_;
};

QWidget* ClientOf(WindowHandle parent) {
  if (!parent) return nullptr;
  auto* w = static_cast<QWidget*>(parent);
  if (auto* sys = dynamic_cast<SysWindow*>(w)) return sys->client_;
  return w;
}

SysWindow* AsSys(WindowHandle h) { return h ? dynamic_cast<SysWindow*>(static_cast<QWidget*>(h)) : nullptr; }

// Offers key presses to the message filters before anything else sees them.
class KeyFilter : public QObject {
 public:
  bool eventFilter(QObject* obj, QEvent* ev) override {
    if (ev->type() != QEvent::KeyPress || Filters().empty()) return false;
    auto* ke = static_cast<QKeyEvent*>(ev);
    int code = KeyCodeOf(ke);
    if (!code) return false;
    QWidget* w = qobject_cast<QWidget*>(obj);
    WindowHandle target = w;
    // The nearest window of the system's own, but never past a dialog into its owner.
    while (w && !dynamic_cast<SysWindow*>(w) && !w->isWindow()) w = w->parentWidget();
    if (w && dynamic_cast<SysWindow*>(w)) target = w;
    // Work on a copy: a filter may remove itself.
    std::vector<FilterEntry> filters = Filters();
    for (const FilterEntry& f : filters)
      if (f.filter(target, Msg::KeyDown, static_cast<uintptr_t>(code), ModifiersOf(ke->modifiers()))) return true;
    return false;
  }
};

void InstallKeyFilter() {
  static KeyFilter* filter = nullptr;
  if (!filter && qApp) {
    filter = new KeyFilter;
    qApp->installEventFilter(filter);
    // Losing and regaining the application's activation reaches the top-level windows.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, filter, [](Qt::ApplicationState state) {
      uintptr_t active = state == Qt::ApplicationActive ? 1 : 0;
      if (state != Qt::ApplicationActive && state != Qt::ApplicationInactive) return;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* sys = dynamic_cast<SysWindow*>(w)) sys->send(Msg::ActivateApp, active, 0);
    });
  }
}

}  // namespace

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
  return Classes().emplace(windowClass.name, windowClass).second;
}

bool IsWindowClassRegistered(const std::string& name) { return Classes().count(name) != 0; }
void UnregisterAllWindowClasses() { Classes().clear(); }

// An icon from a picture resource; a null icon when there is no such picture.
static QIcon PictureIcon(const std::string& name) {
  if (name.empty() || !PictureResourceExists(name)) return QIcon();
  std::unique_ptr<Picture, void (*)(Picture*)> pic(LoadPicture(name), DestroyPicture);
  return pic ? QIcon(QPixmap::fromImage(pic->image())) : QIcon();
}

WindowHandle CreateWindow(const std::string& className, const std::string& title, unsigned style, int x, int y,
                          int width, int height, WindowHandle parent, int id) {
  InstallKeyFilter();
  QWidget* parentClient = ClientOf(parent);
  if (className == "Button") {
    auto* b = new OwnerDrawButton(id, parentClient);
    b->setObjectName(QString::number(id));
    b->setGeometry(x, y, width, height);
    if (style & STYLE_VISIBLE) b->show();
    return static_cast<QWidget*>(b);
  }
  auto it = Classes().find(className);
  if (it == Classes().end()) return nullptr;
  auto* w = new SysWindow(it->second, style, id, parentClient);
  w->setObjectName(QString::fromStdString(title.empty() ? className : title));
  w->setWindowTitle(QString::fromStdString(title));
  if (!(style & STYLE_CHILD)) {
    w->setWindowFlag(Qt::Window, true);
    // The class's icon is the window's, and the program's for the windows that have none.
    if (QIcon icon = PictureIcon(it->second.icon); !icon.isNull()) {
      w->setWindowIcon(icon);
      QApplication::setWindowIcon(icon);
    }
  }
  if (x != USE_DEFAULT && width != USE_DEFAULT) w->setGeometry(x, y, width, height);
  else if (width != USE_DEFAULT) w->resize(width, height);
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
    if (sys->destroying_) return;
    sys->destroying_ = true;
    sys->send(Msg::Destroy, 0, 0);
    // Children hear of it after their parent, as the system expects.
    for (QWidget* c : sys->client_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (auto* child = dynamic_cast<SysWindow*>(c)) DestroyWindow(child);
  }
  w->hide();
  w->deleteLater();
}

bool IsWindow(WindowHandle window) {
  if (!window) return false;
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

void UpdateWindow(WindowHandle window) {
  if (auto* sys = AsSys(window)) {
    sys->flushPaint();
    sys->client_->update();
  }
}

void MoveWindow(WindowHandle window, int x, int y, int width, int height, bool repaint) {
  auto* w = static_cast<QWidget*>(window);
  if (!w) return;
  w->setGeometry(x, y, std::max(0, width), std::max(0, height));
  if (repaint) {
    if (auto* sys = AsSys(window)) sys->invalidate(QRect(0, 0, sys->client_->width(), sys->client_->height()), true);
  }
}

void SetWindowText(WindowHandle window, const std::string& text) {
  if (auto* w = static_cast<QWidget*>(window)) w->setWindowTitle(QString::fromStdString(text));
}

std::string GetWindowText(WindowHandle window) {
  auto* w = static_cast<QWidget*>(window);
  return w ? w->windowTitle().toStdString() : std::string();
}

void GetWindowRect(WindowHandle window, int& x, int& y, int& width, int& height) {
  auto* w = static_cast<QWidget*>(window);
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
  QRect rect = r ? QRect(QPoint(r[0], r[1]), QPoint(r[2] - 1, r[3] - 1))
                 : QRect(0, 0, sys->client_->width(), sys->client_->height());
  sys->invalidate(rect, erase);
}

WindowHandle GetParent(WindowHandle window) {
  auto* w = static_cast<QWidget*>(window);
  if (!w) return nullptr;
  QWidget* p = w->parentWidget();
  while (p && !dynamic_cast<SysWindow*>(p)) p = p->parentWidget();
  return p;
}

WindowHandle TopLevelOf(WindowHandle window) {
  auto* w = static_cast<QWidget*>(window);
  return w ? w->window() : nullptr;
}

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
  for (QWidget* w : c->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (GetWindowId(w) == id) return w;
  return nullptr;
}

QImage* BackingImage(WindowHandle window) {
  auto* sys = AsSys(window);
  return sys ? &sys->backing_ : nullptr;
}

void SetScrollRange(WindowHandle window, ScrollBar bar, int min, int max, bool) {
  auto* sys = AsSys(window);
  if (!sys) return;
  QScrollBar* b = sys->bar(bar);
  b->setRange(min, std::max(min, max));
  int w, h;
  GetClientSize(window, w, h);
  b->setPageStep(bar == SCROLLBAR_VERT ? h : w);
  b->setSingleStep(11);
}

void GetScrollRange(WindowHandle window, ScrollBar bar, int& min, int& max) {
  auto* sys = AsSys(window);
  min = max = 0;
  if (!sys) return;
  QScrollBar* b = bar == SCROLLBAR_VERT ? sys->vbar_ : sys->hbar_;
  if (!b) return;
  min = b->minimum();
  max = b->maximum();
}

void SetScrollPos(WindowHandle window, ScrollBar bar, int pos, bool) {
  auto* sys = AsSys(window);
  if (!sys) return;
  QScrollBar* b = sys->bar(bar);
  QSignalBlocker block(b);
  b->setValue(pos);
  b->setSliderPosition(b->value());
}

int GetScrollPos(WindowHandle window, ScrollBar bar) {
  auto* sys = AsSys(window);
  if (!sys) return 0;
  QScrollBar* b = bar == SCROLLBAR_VERT ? sys->vbar_ : sys->hbar_;
  return b ? b->value() : 0;
}

void ShowScrollBar(WindowHandle window, ScrollBar bar, bool show) {
  auto* sys = AsSys(window);
  if (!sys) return;
  QScrollBar* b = sys->bar(bar);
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
  QImage old = img.copy();
  {
    QPainter p(&img);
    p.drawImage(dx, dy, old);
  }
  int w = img.width(), h = img.height();
  if (dx > 0) sys->invalidate(QRect(0, 0, dx, h), true);
  if (dx < 0) sys->invalidate(QRect(w + dx, 0, -dx, h), true);
  if (dy > 0) sys->invalidate(QRect(0, 0, w, dy), true);
  if (dy < 0) sys->invalidate(QRect(0, h + dy, w, -dy), true);
  sys->client_->update();
}

long SendMessage(WindowHandle window, Msg msg, uintptr_t w, intptr_t l) {
  auto* sys = AsSys(window);
  return sys ? sys->send(msg, w, l) : 0;
}

void PostMessage(WindowHandle window, Msg msg, uintptr_t w, intptr_t l) {
  QPointer<QWidget> guard(static_cast<QWidget*>(window));
  QTimer::singleShot(0, qApp, [guard, msg, w, l]() {
    if (guard) SendMessage(guard.data(), msg, w, l);
  });
}

void PostQuitMessage(int code) {
  QTimer::singleShot(0, qApp, [code]() { QCoreApplication::exit(code); });
}

int AddMessageFilter(MessageFilter filter) {
  int token = g_layer.nextFilterToken++;
  Filters().push_back({token, std::move(filter)});
  return token;
}

void RemoveMessageFilter(int token) {
  auto& f = Filters();
  for (auto it = f.begin(); it != f.end(); ++it)
    if (it->token == token) {
      f.erase(it);
      return;
    }
}

int RunMessageLoop() {
  InstallKeyFilter();
  return QApplication::exec();
}

int ScreenWidth() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().width() : 0;
}

int ScreenHeight() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().height() : 0;
}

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

void SetCapture(WindowHandle window) {
  if (g_layer.capture) g_layer.capture->releaseMouse();
  g_layer.capture = nullptr;
  auto* w = static_cast<QWidget*>(window);
  if (!w) return;
  QWidget* target = ClientOf(window);
  if (!target) target = w;
  g_layer.capture = target;
  if (target->isVisible()) target->grabMouse();
}

void ReleaseCapture() {
  if (g_layer.capture) g_layer.capture->releaseMouse();
  g_layer.capture = nullptr;
}

WindowHandle GetCapture() {
  if (!g_layer.capture) return nullptr;
  QWidget* w = g_layer.capture.data();
  if (dynamic_cast<ClientArea*>(w)) return w->parentWidget();
  return w;
}

void ClipCursor(const int* r) {
  g_layer.clipped = r != nullptr;
  for (int i = 0; i < 4; ++i) g_layer.clip[i] = r ? r[i] : 0;
}

bool GetClipCursor(int* r) {
  if (r)
    for (int i = 0; i < 4; ++i) r[i] = g_layer.clip[i];
  return g_layer.clipped;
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
  if (r) sys->client_->update(QRect(QPoint(r[0], r[1]), QPoint(r[2] - 1, r[3] - 1)));
  else sys->client_->update();
}

void RepaintNow(WindowHandle window) {
  auto* w = static_cast<QWidget*>(window);
  if (!w) return;
  if (auto* sys = AsSys(window)) {
    sys->flushPaint();
    sys->client_->repaint();
  } else {
    w->repaint();
  }
}

void ShowHelpCursor(bool on) {
  if (on == g_layer.helpCursor || !qApp) return;
  g_layer.helpCursor = on;
  if (on) QApplication::setOverrideCursor(Qt::WhatsThisCursor);
  else QApplication::restoreOverrideCursor();
}

bool HelpCursorShown() { return g_layer.helpCursor; }

QWidget* WidgetOf(WindowHandle window) { return static_cast<QWidget*>(window); }

void EnsureGuiApplication(int& argc, char** argv) {
  if (!qApp) new QApplication(argc, argv);
}

}  // namespace platform
