// A responder for tests: records every message box and answers it from a script; runs modal
// dialogs through a handler the test gives, so no test ever waits for a window.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/msgbox.h"

namespace platform {

class ScriptedResponder : public Responder {
 public:
  ScriptedResponder() { previous_ = SetResponder(this); }
  ~ScriptedResponder() override { SetResponder(previous_); }

  // Answers for the next boxes, in order; when the queue is empty a box gets its default button.
  void answer(int button) { answers_.push_back(button); }
  // Drives the next modal dialogs: the handler gets the initialised dialog and must end it (or
  // the dialog is ended with 0 afterwards).
  void onDialog(std::function<void(ModalDialog&)> handler) { dialogHandlers_.push_back(std::move(handler)); }

  int messageBox(const MessageBoxRequest& request) override;
  int runModal(ModalDialog& dialog) override;

  std::vector<MessageBoxRequest> boxes;
  std::vector<std::string> dialogsRun;  // description names

 private:
  Responder* previous_;
  std::deque<int> answers_;
  std::deque<std::function<void(ModalDialog&)>> dialogHandlers_;
};

}  // namespace platform
