/*
 * Turns the drawing window's messages into editor calls and gives the editor callbacks for
 * reaching the window. Both sides share PaintMod(), whose origin links two coordinate systems:
 * mouse and paint positions arrive in client coordinates and get the origin added, while
 * rectangles going back to the platform have it subtracted. Create stores the window handle before
 * it installs the callbacks that read it, and Destroy takes them away again. A drag runs from
 * LButtonDown through MouseMove to LButtonUp, held together by the drag flag. While the overview
 * is shown, the tools get no mouse input.
 */
#include "editor/bmpman.h"
#include "editor/buttonmod.h"
#include "editor/editmod.h"
#include "editor/editops.h"
#include "editor/gui/editorwindows.h"
#include "editor/paintwnd.h"
#include "editor/render.h"
#include "platform/drawcontext.h"

using platform::Msg;

namespace {

// One drawing context is shared by all users, and its origin is refreshed on each call. Code that
// changes the origin calls this even without needing the pointer, since the context would
// otherwise go on drawing at the old offset.
platform::DrawContext* WindowDC() {
  PaintMod().hDC.setOrigin(PaintMod().originX, PaintMod().originY);
  return &PaintMod().hDC;
}

// A surface rectangle in client coordinates, as four ints.
void ToClient(const Rect16& r, int (&out)[4]) {
  // With an origin of (100, 50), a surface rectangle 120, 60, 160, 90 becomes 20, 10, 60, 40 in
  // the client area.
  out[0] = r.left - PaintMod().originX;
  out[1] = r.top - PaintMod().originY;
  out[2] = r.right - PaintMod().originX;
  out[3] = r.bottom - PaintMod().originY;
}

// The ranges are set first, so the positions that follow are judged against the new limits.
void ApplyScrollBars(platform::WindowHandle window) {
  const PaintModState& s = PaintMod();
  platform::SetScrollRange(window, platform::SCROLLBAR_VERT, 0, s.maxOriginY, false);
  platform::SetScrollRange(window, platform::SCROLLBAR_HORZ, 0, s.maxOriginX, false);
  platform::SetScrollPos(window, platform::SCROLLBAR_VERT, s.originY, true);
  platform::SetScrollPos(window, platform::SCROLLBAR_HORZ, s.originX, true);
}

// The callbacks capture nothing and look up PaintMod().window when they run, so they need the
// handle stored by Create and must be gone before it is cleared.
void InstallView() {
  EditorView& v = EditMod().view;
  v.screen = WindowDC;
  v.shown = [](const Rect16& r) {
    int c[4];
    ToClient(r, c);
    platform::BackingChanged(PaintMod().window, c);
  };
  v.invalidate = [](const Rect16* r, bool erase) {
    // A null rectangle means the whole window and has to be handled before ToClient dereferences
    // it.
    if (!r) {
      platform::InvalidateRect(PaintMod().window, nullptr, erase);
      return;
    }
    int c[4];
    ToClient(*r, c);
    platform::InvalidateRect(PaintMod().window, c, erase);
  };
  v.update = [] { platform::UpdateWindow(PaintMod().window); };
  v.originChanged = [] {
    // Called for its side effect: the shared context takes over the new origin before the scroll
    // bars show it.
    WindowDC();
    platform::SetScrollPos(PaintMod().window, platform::SCROLLBAR_VERT, PaintMod().originY, true);
    platform::SetScrollPos(PaintMod().window, platform::SCROLLBAR_HORZ, PaintMod().originX, true);
  };
  // The platform has no way to hide a scroll bar: without the overview they get their ranges
  // back, with it they have nothing to scroll.
  v.scrollBars = [](bool show) {
    platform::ShowScrollBar(PaintMod().window, platform::SCROLLBAR_VERT, show);
    platform::ShowScrollBar(PaintMod().window, platform::SCROLLBAR_HORZ, show);
    if (show) ApplyScrollBars(PaintMod().window);
  };
  v.capture = [](bool on) {
    if (on) platform::SetCapture(PaintMod().window);
    else platform::ReleaseCapture();
  };
  // Client point (0, 0) converted to the screen gives the top-left corner, while width and height
  // are those of the whole window. For a corner at (200, 100) and a size of 640 by 480 the cursor
  // is held within 201, 101, 823, 563.
  v.confine = [](bool on) {
    if (!on) {
      platform::ClipCursor(nullptr);
      return;
    }
    // The window's screen rectangle without the scroll bars and one pixel of the frame.
    int x = 0, y = 0, w = 0, h = 0, wx, wy;
    platform::GetWindowRect(PaintMod().window, wx, wy, w, h);
    platform::ClientToScreen(PaintMod().window, x, y);
    int r[4] = {x + 1, y + 1, x + w - 17, y + h - 17};
    platform::ClipCursor(r);
  };
}

// A hook that is not installed counts as 0, so callers can test the answer without checking for
// the hook first.
uint16_t Hook(const std::function<uint16_t()>& f) { return f ? f() : 0; }

// The left button must be the sole one held, with neither Shift nor Control: left plus Shift
// differs from BTN_LEFT after masking and ends the drag. Other bits in the message are masked out
// and have no influence.
bool DragContinues(uintptr_t buttons) {
  const unsigned held = static_cast<unsigned>(buttons) &
                        (platform::BTN_LEFT | platform::BTN_RIGHT | platform::BTN_MIDDLE | platform::BTN_SHIFT |
                         platform::BTN_CONTROL);
  return held == platform::BTN_LEFT;
}

}  // namespace

long PaintWndProc(platform::WindowHandle window, Msg msg, uintptr_t w, intptr_t l) {
  PaintModState& s = PaintMod();
  const EditorHooks& hooks = EditorHooksInUse();
  switch (msg) {
    case Msg::Create:
      // The handle comes first because the steps below, InstallView's callbacks included, depend
      // on it.
      s.window = window;
      PaintMod().hDC.setTarget(platform::BackingImage(window));
      PaintMod().hDC.selectBrush(platform::RGB_WHITE);
      PaintMod().hDC.selectFont(platform::FONT_VARIABLE);
      LADEBITMAPS();
      ERZEUGEPENBRUSHFONT();
      InstallView();
      return 0;
    case Msg::Destroy:
      ENTFERNEPENBRUSHFONT();
      ENTFERNEBITMAPS();
      // The callbacks are dropped while the handle is still set, so none of them is left to run
      // with a null window.
      EditMod().view = EditorView{};
      PaintMod().hDC.setTarget(static_cast<platform::Image*>(nullptr));
      s.window = nullptr;
      platform::PostQuitMessage(0);
      return 0;
    case Msg::Size:
      PaintWndResized(static_cast<int>(w), static_cast<int>(l));
      // The context would otherwise keep the image it was given before the resize.
      PaintMod().hDC.setTarget(platform::BackingImage(window));
      if (!Render().overview) ApplyScrollBars(window);
      return platform::DefaultWindowProc(window, msg, w, l);
    case Msg::SetFocus:
      // Keys belong to the main window and its accelerators.
      if (platform::WindowHandle main = platform::GetParent(window)) platform::SetFocus(main);
      return 0;
    case Msg::Paint: {
      auto* req = reinterpret_cast<platform::PaintRequest*>(l);
      if (Render().overview) {
        UEBERSICHTZEICHNEN(*WindowDC(), s.clientWidth, s.clientHeight);
      } else {
        // The request is in client coordinates, ZEICHNEN works on the surface: with originX 100, a
        // left edge of 20 becomes 120.
        Rect16 area = MakeRect(req->left + s.originX, req->top + s.originY, req->right + s.originX,
                               req->bottom + s.originY);
        ZEICHNEN(*WindowDC(), area);
      }
      return 0;
    }
    case Msg::EraseBackground: {
      if (Render().overview) return 0;
      auto* req = reinterpret_cast<platform::PaintRequest*>(l);
      platform::DrawContext* dc = WindowDC();
      // The clip is in surface coordinates too, as the context already carries the origin. It must
      // be cleared afterwards, because the same context serves the next drawing.
      dc->setClip(req->left + s.originX, req->top + s.originY, req->right + s.originX, req->bottom + s.originY);
      int drawn = RASTERZEICHNEN(*dc, nullptr);
      dc->clearClip();
      return drawn;
    }
    case Msg::SetCursor:
      if (hooks.setHelpCursor && hooks.setHelpCursor()) return 0;
      return platform::DefaultWindowProc(window, msg, w, l);
    case Msg::NcLButtonDown:
      if (hooks.windowHelp && hooks.windowHelp(static_cast<int>(w))) return 0;
      return platform::DefaultWindowProc(window, msg, w, l);
    case Msg::VScroll:
    case Msg::HScroll: {
      bool vertical = msg == Msg::VScroll;
      int d = PaintWndScrollStep(vertical, static_cast<int>(w), static_cast<int>(l));
      if (d != 0) {
        // The picture moves against the scroll direction: a step of 20 down shifts the contents by
        // -20. The origin has changed by then, so WindowDC passes it on to the context.
        platform::ScrollWindow(window, vertical ? 0 : -d, vertical ? -d : 0);
        WindowDC();
        platform::SetScrollPos(window, vertical ? platform::SCROLLBAR_VERT : platform::SCROLLBAR_HORZ,
                               vertical ? s.originY : s.originX, true);
      }
      return 0;
    }
    case Msg::MouseMove: {
      if (Render().overview) return 0;
      bool wasDragging = s.drag;
      s.drag = s.drag && DragContinues(w);
      // A drag that loses its button state (a modifier key pressed) ends as a refused drop.
      if (wasDragging && !s.drag) CancelDrag();
      int x = platform::PointX(l) + s.originX, y = platform::PointY(l) + s.originY;
      // At most one branch runs: the select tool moves the frame of selected objects, the area
      // tool stretches a frame until an area exists and moves that area afterwards. An open macro
      // view blocks the moves but not the stretching.
      if (s.drag && ISTSELEKTBUTTONAKTIV() && ISTOBJEKTSELEKTIERT() && !ISTMAKROAUF()) BEWEGERAHMEN(x, y, 0);
      else if (s.drag && ISTGEBIETBUTTONAKTIV() && !ISTGEBIETSELEKTIERT()) RAHMENAUFZIEHEN(x, y, 1, 1);
      else if (s.drag && ISTGEBIETBUTTONAKTIV() && ISTGEBIETSELEKTIERT() && !ISTMAKROAUF()) BEWEGERAHMEN(x, y, 0);
      // Independent of the drag flag: releasing the button leaves s.line set, so a line keeps
      // following the mouse between clicks.
      if (s.line && ISTLINIENBUTTONAKTIV() && LineTool().move) LineTool().move(x, y, 0);
      return 0;
    }
    case Msg::LButtonDown: {
      if (Render().overview) return platform::DefaultWindowProc(window, msg, w, l);
      if (hooks.helpActive && hooks.helpActive()) {
        if (hooks.startHelp) hooks.startHelp(300);
        return 0;
      }
      int x = platform::PointX(l) + s.originX, y = platform::PointY(l) + s.originY;
      s.drag = true;
      if (ISTSELEKTBUTTONAKTIV()) OSELEKTIEREN(x, y, 1);
      else if (ISTGEBIETBUTTONAKTIV()) GSELEKTIEREN(x, y);
      else if (ISTLINIENBUTTONAKTIV()) s.line = LineTool().click ? LineTool().click(x, y) != 0 : false;
      platform::UpdateWindow(window);
      return platform::DefaultWindowProc(window, msg, w, l);
    }
    case Msg::LButtonUp: {
      if (Render().overview) return 0;
      int x = platform::PointX(l) + s.originX, y = platform::PointY(l) + s.originY;
      // The state is tested before ERZEUGEGEBIET runs, so the release that creates an area does
      // not move it as well. After a cancelled drag the flag is already false and the release does
      // nothing here.
      if (s.drag && ISTSELEKTBUTTONAKTIV() && ISTOBJEKTSELEKTIERT()) {
        BEWEGEOBJEKTE(x, y);
      } else if (s.drag && ISTGEBIETBUTTONAKTIV() && !ISTGEBIETSELEKTIERT()) {
        ERZEUGEGEBIET(x, y);
        platform::UpdateWindow(window);
      } else if (s.drag && ISTGEBIETBUTTONAKTIV() && ISTGEBIETSELEKTIERT()) {
        BEWEGEOBJEKTE(x, y);
      }
      s.drag = false;
      return 0;
    }
    case Msg::LButtonDblClk:
      if (Render().overview) return 0;
      // With Hook's default of 0, a missing isParTabSelected blocks the call, while a missing
      // getTempParChange or getInSim does not stand in its way.
      if (Hook(hooks.isParTabSelected) && !Hook(hooks.getTempParChange) && !Hook(hooks.getInSim) && hooks.setParamSet)
        hooks.setParamSet();
      return 0;
    default:
      return platform::DefaultWindowProc(window, msg, w, l);
  }
}
