// The window layer's own classes and state, shared by its files (window classes and windows,
// the message loop, menus, input and capture). Nothing outside platform/gui includes this.
#pragma once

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

#include "platform/gui/window.h"
#include "platform/picture.h"

namespace platform::windowing {

// The map is built on first use, so classes can be registered at any time, even during static
// initialisation. Being inline, the function shares one map among all files of the layer.
inline std::map<std::string, WindowClass>& Classes() {
  static std::map<std::string, WindowClass> classes;
  return classes;
}

struct FilterEntry {
  int token;
  MessageFilter filter;
};
// Kept in the order of registration, which is the order in which the filters are asked.
inline std::vector<FilterEntry>& Filters() {
  static std::vector<FilterEntry> filters;
  return filters;
}
// The window layer's own state: the next message filter's token, the window that has the mouse
// captured, the cursor confinement and whether the help cursor is shown.
struct WindowLayerState {
  int nextFilterToken = 1;
  // Becomes null by itself when the widget is deleted, so a capture cannot point to a window that
  // is gone.
  QPointer<QWidget> capture;
  bool clipped = false;
  // Left, top, right and bottom on the screen, with right and bottom just outside. The values
  // count only while clipped is set.
  int clip[4] = {0, 0, 0, 0};
  bool helpCursor = false;
  bool dragCursor = false;
};
inline WindowLayerState g_layer;

// Red is in the high byte: 0xFF8000 gives 255, 128, 0.
inline QColor ColorOf(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Returns 0 for a key that has no code here, and callers then send nothing. F5, for example, is
// KEY_F1 + 4 = 0x74.
inline int KeyCodeOf(const QKeyEvent* e) {
  int k = e->key();
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return KEY_F1 + (k - Qt::Key_F1);
  // Qt numbers letters and digits by their upper-case characters, just as the key messages do, so
  // they pass unchanged.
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

// These bits differ from those in mouse messages: 0x2 means Control here but the right button in
// MouseFlags, so the two results must not be exchanged.
inline unsigned ModifiersOf(Qt::KeyboardModifiers m) {
  unsigned f = 0;
  if (m & Qt::ShiftModifier) f |= MOD_SHIFT;
  if (m & Qt::ControlModifier) f |= MOD_CONTROL;
  if (m & Qt::AltModifier) f |= MOD_ALT;
  return f;
}

// A drag with the left button and Control held gives 0x01 | 0x08 = 0x09. Alt is not reported with
// the mouse.
inline unsigned MouseFlags(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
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
inline QPoint Confined(QWidget* client, QPoint p) {
  if (!g_layer.clipped) return p;
  QPoint g = client->mapToGlobal(p);
  // The right edge is exclusive: with a confinement from 100 to 200, an x of 250 becomes 199. The
  // inner max keeps the upper bound from falling below the lower one, which std::clamp does not
  // allow, so an empty confinement yields its left edge.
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
  // SysWindow passes itself as both owner and Qt parent, so the owner outlives the client area.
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

// One window of a registered class: an outer widget that holds the client area, the optional
// scroll bars and menu bar, and the backing image. User actions leave through send(). Drawing
// needs pass through invalidate(), which gathers areas, and flushPaint(), which has the procedure
// draw them.
class SysWindow : public QWidget {
 public:
  SysWindow(const WindowClass& cls, unsigned style, int id, QWidget* parent)
      : QWidget(parent), cls_(cls), style_(style), id_(id) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    // Has to exist before the scroll bars are made, since bar() lays out the window and places the
    // client area.
    client_ = new ClientArea(this, this);
    if (style & STYLE_VSCROLL) bar(SCROLLBAR_VERT);
    if (style & STYLE_HSCROLL) bar(SCROLLBAR_HORZ);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColorOf(cls.background));
    setPalette(pal);
    // The class colour shows wherever no child widget lies, such as the corner between two scroll
    // bars.
    setAutoFillBackground(true);
  }

  // Calls the procedure directly and returns its answer. The procedure may destroy the window
  // meanwhile; since DestroyWindow defers the deletion, the object is still there afterwards.
  long send(Msg msg, uintptr_t w, intptr_t l) {
    WindowProc p = cls_.proc ? cls_.proc : DefaultWindowProc;
    return p(this, msg, w, l);
  }

  // Creates the bar on first request and returns the same one later. Code that only wants to look
  // should read vbar_ or hbar_, which stay null until then.
  QScrollBar* bar(ScrollBar which) {
    QScrollBar*& b = which == SCROLLBAR_VERT ? vbar_ : hbar_;
    if (!b) {
      b = new QScrollBar(which == SCROLLBAR_VERT ? Qt::Vertical : Qt::Horizontal, this);
      // With tracking off, value() keeps the old position during a drag and only sliderPosition()
      // follows the thumb; the release handler relies on that difference.
      b->setTracking(false);
      b->setRange(0, 0);
      b->installEventFilter(new FramePartFilter(this, which == SCROLLBAR_VERT ? HIT_VSCROLL : HIT_HSCROLL, b));
      QPointer<QScrollBar> guard(b);
      Msg msg = which == SCROLLBAR_VERT ? Msg::VScroll : Msg::HScroll;
      // Qt emits this after moving the slider position but before taking it over as the value.
      // With value 40 and a step of 11 the position is already 51 and is put back to 40; the
      // procedure then answers the message, usually through SetScrollPos. Sending before the undo
      // would wipe out what the procedure had set.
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
        // Read before the thumb is put back, or the place the user dragged it to would be lost.
        // The procedure gets that place first and the end of scrolling after it.
        int pos = guard->sliderPosition();
        guard->setSliderPosition(guard->value());
        send(msg, SCROLL_THUMBPOSITION, pos);
        send(msg, SCROLL_ENDSCROLL, 0);
      });
      layoutChildren();
    }
    return b;
  }

  // Gives the client area what the border, menu bar and shown scroll bars leave. In a 300 by 200
  // window with a border and two bars 16 thick, the client is 300 - 2 - 16 = 282 wide and 200 - 1
  // - 1 - 16 = 182 high, at (1, 1). A changed client size makes ClientArea send Size.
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
    // A window smaller than its frame parts gets a client size of 0 rather than a negative one.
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
      // A one-pixel pen draws the right and bottom lines at x + width and y + height, so 1 is
      // taken off to keep them inside the widget.
      p.drawRect(0, 0, width() - 1, height() - 1);
    }
  }

  void closeEvent(QCloseEvent* e) override {
    // Ignoring the event stops Qt from closing the window by itself; whether it goes is up to the
    // procedure's answer to Close.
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
    // All marked areas are painted as one rectangle. Two 10 by 10 marks at (0, 0) and (90, 90)
    // become a single request of 100 by 100, cut to the image in case it has shrunk since.
    QRect r = dirty_.boundingRect() & QRect(0, 0, backing_.width(), backing_.height());
    bool erase = eraseDirty_;
    // Cleared before any message goes out, so areas the procedure invalidates while painting are
    // kept for the next flush.
    dirty_ = QRegion();
    eraseDirty_ = false;
    if (r.isEmpty()) return;
    // QRect's right and bottom are the last pixels inside, whereas the request names the first
    // ones outside.
    PaintRequest req{&backing_, r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    // An answer other than 0 means the procedure erased the area itself; on 0 the class background
    // is filled in before Paint.
    if (erase && !send(Msg::EraseBackground, 0, reinterpret_cast<intptr_t>(&req))) {
      QPainter p(&backing_);
      p.fillRect(r, ColorOf(cls_.background));
    }
    send(Msg::Paint, 0, reinterpret_cast<intptr_t>(&req));
  }

  void invalidate(const QRect& r, bool erase) {
    dirty_ += r;
    // One request to erase is enough for everything gathered until the next flush, since a single
    // flag serves the whole region.
    eraseDirty_ = eraseDirty_ || erase;
    client_->update(r);
  }

  void resizeBacking(int w, int h) {
    // At least one pixel each way, because a QImage without size is null and cannot be painted on.
    QImage img(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    img.fill(ColorOf(cls_.background));
    backing_ = img;
    // The old picture is not carried over, so the whole new area has to be drawn again.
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
  // The area waiting for a Paint message, in client coordinates.
  QRegion dirty_;
  bool eraseDirty_ = false;
  // Set once by DestroyWindow and not taken back; IsWindow and GetDlgItem treat the window as gone
  // from then on.
  bool destroying_ = false;
  std::map<int, intptr_t> words_;
};

// A push button that has its looks drawn by the window it sits in. Each paint sends DrawItem with
// a pointer to image_, the parent's procedure draws there, and the image is then copied to the
// widget.
class OwnerDrawButton : public QPushButton {
 public:
  OwnerDrawButton(int id, QWidget* parent) : QPushButton(parent), id_(id) {
    setFocusPolicy(Qt::StrongFocus);
    image_ = QImage(32, 32, QImage::Format_RGB32);
    image_.fill(Qt::white);
    // A click reaches the parent as a DrawItem with both focused and focusChanged set, not as a
    // Command.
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
    // focused is given as false outright, and focusChanged tells the parent that this is news and
    // not a plain redraw.
    DrawItemRequest req{&image_, false, !isEnabled(), true};
    sendToParent(req);
    update();
  }
  void changeEvent(QEvent* e) override {
    QPushButton::changeEvent(e);
    // The repaint sends a new request with the changed disabled flag, so the parent can draw the
    // other look.
    if (e->type() == QEvent::EnabledChange) update();
  }

 private:
  void request(bool clicked) {
    // The button draws into an image of its own size.
    if (image_.size() != size() && !size().isEmpty()) {
      image_ = QImage(size(), QImage::Format_RGB32);
      image_.fill(Qt::white);
    }
    // Only a click sets focusChanged here; a plain paint passes on the focus as it is.
    DrawItemRequest req{&image_, clicked || hasFocus(), !isEnabled(), clicked};
    sendToParent(req);
    if (clicked) update();
  }
  void sendToParent(DrawItemRequest& req) {
    // The direct parent is usually the client area, so the search climbs to the nearest SysWindow.
    // If there is none, nobody draws and the image stays as it is.
    QWidget* w = parentWidget();
    while (w && !dynamic_cast<SysWindow*>(w)) w = w->parentWidget();
    if (auto* sys = dynamic_cast<SysWindow*>(w)) sys->send(Msg::DrawItem, static_cast<uintptr_t>(id_), reinterpret_cast<intptr_t>(&req));
  }
  int id_;
  QImage image_;
};

// The widget that children belong in and client coordinates refer to: the inner client area of a
// SysWindow, or any other widget itself.
inline QWidget* ClientOf(WindowHandle parent) {
  if (!parent) return nullptr;
  auto* w = static_cast<QWidget*>(parent);
  if (auto* sys = dynamic_cast<SysWindow*>(w)) return sys->client_;
  return w;
}

// Null for a null handle and for widgets of other kinds, which callers use to tell them apart. The
// handle has to belong to a live widget, because the cast reads the object.
inline SysWindow* AsSys(WindowHandle h) { return h ? dynamic_cast<SysWindow*>(static_cast<QWidget*>(h)) : nullptr; }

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
    // The first filter that returns true ends the round; the key then reaches neither later
    // filters nor the widget.
    for (const FilterEntry& f : filters)
      if (f.filter(target, Msg::KeyDown, static_cast<uintptr_t>(code), ModifiersOf(ke->modifiers()))) return true;
    return false;
  }
};

inline void InstallKeyFilter() {
  static KeyFilter* filter = nullptr;
  // The static pointer keeps this to one filter. If there is no application yet, nothing is stored
  // and a later call tries again.
  if (!filter && qApp) {
    filter = new KeyFilter;
    qApp->installEventFilter(filter);
    // Losing and regaining the application's activation reaches the top-level windows.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, filter, [](Qt::ApplicationState state) {
      uintptr_t active = state == Qt::ApplicationActive ? 1 : 0;
      // Other states, such as hidden or suspended, are passed over and send no message.
      if (state != Qt::ApplicationActive && state != Qt::ApplicationInactive) return;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* sys = dynamic_cast<SysWindow*>(w)) sys->send(Msg::ActivateApp, active, 0);
    });
  }
}

}  // namespace platform::windowing
