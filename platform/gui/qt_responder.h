// The GUI's responder: real message boxes, and modal dialogs built from their descriptions.
#pragma once

#include "platform/dialog.h"
#include "platform/msgbox.h"

class QDialog;
class QWidget;

namespace platform {

class QtResponder : public Responder {
 public:
  int messageBox(const MessageBoxRequest& request) override;
  int runModal(ModalDialog& dialog) override;
};

// Builds a QDialog for a dialog: absolutely placed widgets whose objectName is the control id,
// wired to the dialog's events and kept in step with its state. The dialog closes itself when the
// procedure ends it. The caller owns the result.
QDialog* BuildDialog(ModalDialog& dialog, QWidget* parent);

// Shows a dialog modelessly beside its owner: the dialog is initialised and shown, and null is
// returned when its procedure ended it at once. Key presses inside the window reach the dialog
// before any message filter (accelerators) sees them; Enter goes to ModalDialog::enter. When the
// procedure ends the dialog the window closes by itself. The dialog object must outlive the
// window or CloseModeless.
WindowHandle ShowModeless(ModalDialog& dialog, WindowHandle owner);
// Closes a window ShowModeless made; from then on the window calls nothing of its dialog.
void CloseModeless(WindowHandle window);
// Shows or takes away the wait cursor.
void SetWaitCursor(bool on);
// Handles every message that is waiting (paint, input, timers) and returns without waiting for
// more: what keeps the windows alive while a long operation runs.
void ProcessPendingMessages();

}  // namespace platform
