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

}  // namespace platform
