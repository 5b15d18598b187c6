// Message boxes and modal dialogs through a replaceable responder.
//
// The GUI installs a responder that shows real boxes; tessel-cli installs one that prints
// "caption: text" to standard error and answers with the default button; tests install a scripted
// responder that records every box and answers it. Nothing here ever blocks without a responder:
// with none installed a box is answered with its default button.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Button identifiers a box returns.
enum ButtonId : int {
  BUTTON_OK = 1,
  BUTTON_CANCEL = 2,
  BUTTON_ABORT = 3,
  BUTTON_RETRY = 4,
  BUTTON_IGNORE = 5,
  BUTTON_YES = 6,
  BUTTON_NO = 7,
};

// Box style flags: the low nibble chooses the buttons, the next one the icon, then the default.
enum BoxStyle : unsigned {
  BOX_OK = 0x0000,
  BOX_OKCANCEL = 0x0001,
  BOX_ABORTRETRYIGNORE = 0x0002,
  BOX_YESNOCANCEL = 0x0003,
  BOX_YESNO = 0x0004,
  BOX_RETRYCANCEL = 0x0005,
  BOX_BUTTONMASK = 0x000F,

  BOX_ICONSTOP = 0x0010,
  BOX_ICONQUESTION = 0x0020,
  BOX_ICONEXCLAMATION = 0x0030,
  BOX_ICONINFORMATION = 0x0040,
  BOX_ICONMASK = 0x00F0,

  BOX_DEFBUTTON1 = 0x0000,
  BOX_DEFBUTTON2 = 0x0100,
  BOX_DEFBUTTON3 = 0x0200,
  BOX_DEFMASK = 0x0F00,
};

// An owner window: opaque to everything but the GUI (a QWidget* there), null for none.
using WindowHandle = void*;

struct MessageBoxRequest {
  WindowHandle owner = nullptr;
  std::string text;     // UTF-8
  std::string caption;  // UTF-8
  unsigned style = BOX_OK;
};

// The buttons a style offers, in order, and the one that is the default.
int DefaultButton(unsigned style);
// Whether `button` is one of the buttons of `style`.
bool StyleHasButton(unsigned style, int button);
// The buttons of `style` in the order a German box shows them, left to right (Ja, Nein,
// Abbrechen).
std::vector<int> StyleButtons(unsigned style);

class ModalDialog;

class Responder {
 public:
  virtual ~Responder() = default;
  // Shows a box and returns the button that closed it.
  virtual int messageBox(const MessageBoxRequest& request) = 0;
  // Runs a modal dialog to its end and returns its end code. The default lets the dialog end
  // itself with its default result (see ModalDialog::runHeadless).
  virtual int runModal(ModalDialog& dialog);
};

// Installs a responder (not owned); returns the previous one. Null restores "default answers".
Responder* SetResponder(Responder* responder);
Responder* CurrentResponder();

// Shows a message box through the current responder.
int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, unsigned style);

// Answers every box with its default button, or with Yes/OK when `yes` is set, after printing
// "caption: text" to the given stream (tessel-cli).
class StreamResponder : public Responder {
 public:
  StreamResponder(std::FILE* out, bool yes) : out_(out), yes_(yes) {}
  int messageBox(const MessageBoxRequest& request) override;
  int boxesShown() const { return shown_; }

 private:
  std::FILE* out_;
  bool yes_;
  int shown_ = 0;
};

}  // namespace platform
