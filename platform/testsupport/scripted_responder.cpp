/*
 * Logs each request, then takes the next scripted answer or handler from the front of its queue.
 */
#include "platform/testsupport/scripted_responder.h"

namespace platform {

int ScriptedResponder::messageBox(const MessageBoxRequest& request) {
  boxes.push_back(request);
  if (answers_.empty()) return DefaultButton(request.style);
  int b = answers_.front();
  answers_.pop_front();
  return b;
}

int ScriptedResponder::runModal(ModalDialog& dialog) {
  dialogsRun.push_back(dialog.description().name);
  dialog.initialize();
  if (!dialog.ended() && !dialogHandlers_.empty()) {
    // Taken off the queue before it runs, so a dialog opened inside the handler gets the next one.
    auto handler = std::move(dialogHandlers_.front());
    dialogHandlers_.pop_front();
    handler(dialog);
  }
  if (!dialog.ended()) dialog.end(0);
  return dialog.result();
}

}  // namespace platform
