/*
 * Runs repeating callbacks on Qt timers and lets a long operation pump the event queue while user
 * input is dropped. The timers live in g_timers under integer ids. Input and break-key handling
 * share one InputGate, an application-wide event filter made on first use:
 * ProcessMessagesWhileBusy sets its busy flag around a processEvents pass, WatchBreakKey picks the
 * window, and TakeBreakKey reads and clears what the filter noted.
 */
#include "platform/gui/busy.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <map>
#include <memory>

#include "platform/gui/window.h"

namespace platform {

namespace {

std::map<int, std::unique_ptr<QTimer>> g_timers;
int g_nextTimer = 1;

bool IsInside(QObject* object, QWidget* window) {
  for (QObject* o = object; o; o = o->parent())
    if (o == window) return true;
  return false;
}

bool IsInputEvent(QEvent::Type t) {
  switch (t) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close:
    case QEvent::DragEnter:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

// Notes the break key while watching; drops the user's input while busy, except for a modal box
// the busy operation shows itself.
class InputGate : public QObject {
 public:
  QWidget* watched = nullptr;
  bool busy = false;
  bool broken = false;

  bool eventFilter(QObject* target, QEvent* event) override {
    // Tested before busy, so that Ctrl+Pause or Ctrl+Cancel is noted even while other input is
    // dropped; returning true consumes the key.
    if (event->type() == QEvent::KeyPress && watched) {
      auto* key = static_cast<QKeyEvent*>(event);
      bool ctrl = key->modifiers() & Qt::ControlModifier;
      bool breakKey = ctrl && (key->key() == Qt::Key_Pause || key->key() == Qt::Key_Cancel);
      bool ctrlC = ctrl && key->key() == Qt::Key_C && IsInside(target, watched);
      if (breakKey || ctrlC) {
        broken = true;
        return true;
      }
    }
    if (!busy || !IsInputEvent(event->type())) return false;
    QWidget* modal = QApplication::activeModalWidget();
    return !(modal && IsInside(target, modal));
  }
};

InputGate& Gate() {
  static InputGate* gate = [] {
    auto* g = new InputGate;
    qApp->installEventFilter(g);
    return g;
  }();
  return *gate;
}

}  // namespace

int StartTimer(unsigned milliseconds, std::function<void()> tick) {
  auto timer = std::make_unique<QTimer>();
  timer->setInterval(static_cast<int>(milliseconds));
  QObject::connect(timer.get(), &QTimer::timeout, [tick = std::move(tick)] { tick(); });
  timer->start();
  // Ids count up from 1; a stopped timer's id is not handed out again, so stopping it twice does
  // nothing.
  int id = g_nextTimer++;
  g_timers[id] = std::move(timer);
  return id;
}

void StopTimer(int id) {
  auto it = g_timers.find(id);
  if (it == g_timers.end()) return;
  it->second->stop();
  // The timer may be the one calling: it goes after the current message.
  it->second.release()->deleteLater();
  g_timers.erase(it);
}

void ProcessMessagesWhileBusy() {
  if (!qApp) return;
  InputGate& gate = Gate();
  // A timer callback may call this again from inside processEvents; restoring the former value
  // keeps the outer pass busy after the inner one ends.
  bool was = gate.busy;
  gate.busy = true;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  gate.busy = was;
}

void WatchBreakKey(WindowHandle window) {
  if (!qApp) return;
  InputGate& gate = Gate();
  gate.watched = window ? WidgetOf(window) : nullptr;
  // A press noted before this call does not count for the new watch.
  gate.broken = false;
}

bool TakeBreakKey() {
  if (!qApp) return false;
  InputGate& gate = Gate();
  bool b = gate.broken;
  gate.broken = false;
  return b;
}

}  // namespace platform
