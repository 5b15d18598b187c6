#include "editor/gui/editorwindows.h"
#include "editor/paintwnd.h"

using platform::Msg;

namespace {
void ApplyScrollBars(platform::WindowHandle window) {
  const PaintModState& s = PaintMod();
  platform::SetScrollRange(window, platform::SCROLLBAR_VERT, 0, s.maxOriginY, false);
  platform::SetScrollRange(window, platform::SCROLLBAR_HORZ, 0, s.maxOriginX, false);
  platform::SetScrollPos(window, platform::SCROLLBAR_VERT, s.originY, true);
  platform::SetScrollPos(window, platform::SCROLLBAR_HORZ, s.originX, true);
}
}  // namespace

long PaintWndProc(platform::WindowHandle window, Msg msg, uintptr_t w, intptr_t l) {
  switch (msg) {
    case Msg::Create:
      PaintMod().window = window;
      return 0;
    case Msg::Size:
      PaintWndResized(static_cast<int>(w), static_cast<int>(l));
      ApplyScrollBars(window);
      return 0;
    case Msg::SetFocus:
      // Keys belong to the main window and its accelerators.
      if (platform::WindowHandle main = platform::GetParent(window)) platform::SetFocus(main);
      return 0;
    case Msg::VScroll:
    case Msg::HScroll: {
      bool vertical = msg == Msg::VScroll;
      int d = PaintWndScrollStep(vertical, static_cast<int>(w), static_cast<int>(l));
      if (d != 0) {
        platform::ScrollWindow(window, vertical ? 0 : -d, vertical ? -d : 0);
        const PaintModState& s = PaintMod();
        platform::SetScrollPos(window, vertical ? platform::SCROLLBAR_VERT : platform::SCROLLBAR_HORZ,
                               vertical ? s.originY : s.originX, true);
      }
      return 0;
    }
    case Msg::Destroy:
      PaintMod().window = nullptr;
      platform::PostQuitMessage(0);
      return 0;
    default:
      return platform::DefaultWindowProc(window, msg, w, l);
  }
}
