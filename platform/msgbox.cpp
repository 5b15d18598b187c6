/*
 * Sends each message box to the installed responder, or answers with the style's default button
 * when there is none. DefaultButton, StyleHasButton and StyleButtons each hold their own copy of
 * the button sets, so a change to one must be made in all three. The responder pointer is shared
 * by the whole process and is not owned: it must stay valid until SetResponder replaces it.
 */
#include "platform/msgbox.h"

#include "platform/dialog.h"
#include "platform/textcodec.h"

namespace platform {

namespace {
Responder* g_responder = nullptr;
}

int DefaultButton(unsigned style) {
  // Indexed by the button set, 0 to 5. Where a set has fewer buttons than asked for, its last one
  // repeats: a Yes/No box with BOX_DEFBUTTON3 has b = 4 and gives third[4], BUTTON_NO.
  static const int first[] = {BUTTON_OK, BUTTON_OK, BUTTON_ABORT, BUTTON_YES, BUTTON_YES, BUTTON_RETRY};
  static const int second[] = {BUTTON_OK, BUTTON_CANCEL, BUTTON_RETRY, BUTTON_NO, BUTTON_NO, BUTTON_CANCEL};
  static const int third[] = {BUTTON_OK, BUTTON_CANCEL, BUTTON_IGNORE, BUTTON_CANCEL, BUTTON_NO, BUTTON_CANCEL};
  unsigned b = style & BOX_BUTTONMASK;
  if (b > 5) b = 0;
  switch (style & BOX_DEFMASK) {
    case BOX_DEFBUTTON2: return second[b];
    case BOX_DEFBUTTON3: return third[b];
    default: return first[b];
  }
}

bool StyleHasButton(unsigned style, int button) {
  switch (style & BOX_BUTTONMASK) {
    case BOX_OK: return button == BUTTON_OK;
    case BOX_OKCANCEL: return button == BUTTON_OK || button == BUTTON_CANCEL;
    case BOX_ABORTRETRYIGNORE: return button == BUTTON_ABORT || button == BUTTON_RETRY || button == BUTTON_IGNORE;
    case BOX_YESNOCANCEL: return button == BUTTON_YES || button == BUTTON_NO || button == BUTTON_CANCEL;
    case BOX_YESNO: return button == BUTTON_YES || button == BUTTON_NO;
    case BOX_RETRYCANCEL: return button == BUTTON_RETRY || button == BUTTON_CANCEL;
    default: return button == BUTTON_OK;
  }
}

std::vector<int> StyleButtons(unsigned style) {
  switch (style & BOX_BUTTONMASK) {
    case BOX_OKCANCEL: return {BUTTON_OK, BUTTON_CANCEL};
    case BOX_ABORTRETRYIGNORE: return {BUTTON_ABORT, BUTTON_RETRY, BUTTON_IGNORE};
    case BOX_YESNOCANCEL: return {BUTTON_YES, BUTTON_NO, BUTTON_CANCEL};
    case BOX_YESNO: return {BUTTON_YES, BUTTON_NO};
    case BOX_RETRYCANCEL: return {BUTTON_RETRY, BUTTON_CANCEL};
    default: return {BUTTON_OK};
  }
}

int Responder::runModal(ModalDialog& dialog) { return dialog.runHeadless(); }

Responder* SetResponder(Responder* responder) {
  Responder* old = g_responder;
  g_responder = responder;
  return old;
}

Responder* CurrentResponder() { return g_responder; }

int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, unsigned style) {
  MessageBoxRequest req{owner, text, caption, style};
  if (!g_responder) return DefaultButton(style);
  return g_responder->messageBox(req);
}

int StreamResponder::messageBox(const MessageBoxRequest& request) {
  ++shown_;
  // Names read from files are Windows-1252 bytes inside the UTF-8 text; the terminal gets UTF-8.
  std::string text = DecodeMixedText(request.text);
  // Keeps the text of a box on one line of output.
  for (char& c : text)
    if (c == '\n') c = ' ';
  std::fprintf(out_, "%s: %s\n", DecodeMixedText(request.caption).c_str(), text.c_str());
  std::fflush(out_);
  // Sets with neither Yes nor OK, such as Retry/Cancel, fall through to their default even when
  // yes_ is set.
  if (yes_) {
    if (StyleHasButton(request.style, BUTTON_YES)) return BUTTON_YES;
    if (StyleHasButton(request.style, BUTTON_OK)) return BUTTON_OK;
  }
  return DefaultButton(request.style);
}

}  // namespace platform
