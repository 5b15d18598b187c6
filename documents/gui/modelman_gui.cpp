#include "documents/gui/modelman_gui.h"

#include <algorithm>

#include "documents/modelman.h"
#include "platform/gui/qt_responder.h"
#include "platform/gui/window.h"

namespace {

// Height of a horizontal scroll bar: the dialog keeps that much room above the screen's bottom.
constexpr int kScrollBarHeight = 17;

platform::WindowHandle ShowDialog(platform::ModalDialog& dialog, platform::WindowHandle owner) {
  platform::WindowHandle window = platform::ShowModeless(dialog, owner);
  if (!window) return nullptr;
  // Centred across the screen, its bottom edge one frame and one scroll bar above the screen's.
  int fx, fy, fw, fh, cw, ch;
  platform::GetWindowRect(window, fx, fy, fw, fh);
  platform::GetClientSize(window, cw, ch);
  int frame = std::max(0, (fw - cw) / 2);
  int top = std::max(0, platform::ScreenHeight() - frame - kScrollBarHeight - fh);
  int left = std::max(0, (platform::ScreenWidth() - fw) / 2);
  platform::MoveWindow(window, left + frame, top + std::max(0, fh - ch - frame), cw, ch, false);
  return window;
}

void CloseDialog(platform::WindowHandle window) { platform::CloseModeless(window); }
void EnableDialog(platform::WindowHandle window, bool enable) { platform::EnableWindow(window, enable); }
void PostCommand(platform::WindowHandle window, int command) {
  platform::PostMessage(window, platform::Msg::Command, static_cast<uintptr_t>(command), 0);
}

}  // namespace

void FillModelManWindowHooks(ModelManHooks& h) {
  h.showDialog = ShowDialog;
  h.closeDialog = CloseDialog;
  h.enableDialog = EnableDialog;
  h.postCommand = PostCommand;
  h.waitCursor = platform::SetWaitCursor;
}
