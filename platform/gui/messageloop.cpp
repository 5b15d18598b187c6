// The message loop: sending and posting messages, the message filters, the loop itself.
#include "platform/gui/window_internal.h"

namespace platform {

using namespace windowing;

long SendMessage(WindowHandle window, Msg msg, uintptr_t w, intptr_t l) {
  auto* sys = AsSys(window);
  return sys ? sys->send(msg, w, l) : 0;
}

void PostMessage(WindowHandle window, Msg msg, uintptr_t w, intptr_t l) {
  // The guard turns null if the widget is destroyed before the timer fires, and the message is
  // then dropped.
  QPointer<QWidget> guard(static_cast<QWidget*>(window));
  QTimer::singleShot(0, qApp, [guard, msg, w, l]() {
    if (guard) SendMessage(guard.data(), msg, w, l);
  });
}

void PostQuitMessage(int code) {
  // QCoreApplication::exit has no effect while no loop runs; deferred, a quit posted ahead of
  // RunMessageLoop still ends it.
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
      // Erasing invalidates the iterator, so the search must stop here; an unknown token changes
      // nothing.
      f.erase(it);
      return;
    }
}

int RunMessageLoop() {
  InstallKeyFilter();
  return QApplication::exec();
}

}  // namespace platform
