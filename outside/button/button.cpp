/*
 * Builds a bar window whose owner-drawn child buttons ask it for their picture. One window
 * procedure serves every bar: it finds a button's description by its command and either paints it
 * or passes a click on to the parent. The descriptions hang in window word 0 until Destroy, and
 * the command number links drawing, clicks and the later enable calls.
 */
#include "outside/button/button.h"

#include "platform/drawcontext.h"
#include "platform/textcodec.h"
#include "platform/textlayout.h"

namespace {
constexpr char kBarClass[] = "ButtonBar";
constexpr int kButtonWidth = 96;
constexpr int kGap = 2;

void DrawButton(platform::Image* target, const std::string& utf8, bool disabled, bool pressed) {
  const std::string text = platform::EncodeCp1252(utf8);  // drawing texts are Windows-1252
  platform::DrawContext dc(target);
  int w = dc.targetWidth(), h = dc.targetHeight();
  dc.fillRect(0, 0, w, h, pressed ? 0xA0A0A0 : 0xD4D0C8);
  dc.frameRect(0, 0, w, h, platform::RGB_BLACK);
  dc.selectFont(platform::FONT_VARIABLE);
  platform::Pen pen;
  pen.color = disabled ? 0x808080 : platform::RGB_BLACK;
  dc.selectPen(pen);
  int tw = dc.textWidth(text);
  dc.setTextBackground(pressed ? 0xA0A0A0 : 0xD4D0C8);
  // Centres the text but keeps it at least 2 from the left: with w = 96, a text 40 wide starts at
  // 28, one 100 wide at 2 instead of -2, so its beginning stays visible.
  dc.textOut(std::max(2, (w - tw) / 2), std::max(0, (h - dc.charHeight()) / 2), text);
}

struct BarState {
  std::vector<ButtonDesc> buttons;
};

long BarProc(platform::WindowHandle bar, platform::Msg msg, uintptr_t w, intptr_t l) {
  auto* state = reinterpret_cast<BarState*>(platform::GetWindowWord(bar, 0));
  switch (msg) {
    case platform::Msg::DrawItem: {
      auto* req = reinterpret_cast<platform::DrawItemRequest*>(l);
      // The word is filled only after CreateWindow has returned, so a request before that can find
      // no state.
      if (!state) return 1;
      const ButtonDesc* b = nullptr;
      // Commands must be unique within a bar: the loop keeps the last match, so two buttons
      // sharing one would be drawn with the same text.
      for (const ButtonDesc& d : state->buttons)
        if (d.command == static_cast<int>(w)) b = &d;
      if (!b) return 1;
      // A click arrives as a focus change to the focused state.
      if (req->focusChanged && req->focused && !req->disabled) {
        // Use nothing of the state after this call: if the parent's handler destroys the bar,
        // Destroy deletes the state that b points into.
        platform::SendMessage(platform::GetParent(bar), platform::Msg::Command, w, 0);
        return 1;
      }
      DrawButton(req->target, b->text, req->disabled, false);
      return 1;
    }
    case platform::Msg::Destroy:
      delete state;
      // Cleared so that a later message finds null instead of the deleted state.
      platform::SetWindowWord(bar, 0, 0);
      return 0;
    default: return platform::DefaultWindowProc(bar, msg, w, l);
  }
}
}  // namespace

platform::WindowHandle ButtonCreateBar(platform::WindowHandle parent, int x, int y, int width,
                                       const std::vector<ButtonDesc>& buttons) {
  if (!platform::IsWindowClassRegistered(kBarClass)) {
    platform::WindowClass c;
    c.name = kBarClass;
    c.proc = BarProc;
    c.background = 0xD4D0C8;
    if (!platform::RegisterWindowClass(c)) return nullptr;
  }
  platform::WindowHandle bar = platform::CreateWindow(kBarClass, "", platform::STYLE_CHILD | platform::STYLE_VISIBLE, x, y,
                                                      width, kButtonBarHeight, parent, 0);
  if (!bar) return nullptr;
  // Attached before the buttons are created, so their draw requests find their descriptions. The
  // bar owns this copy until Destroy.
  platform::SetWindowWord(bar, 0, reinterpret_cast<intptr_t>(new BarState{buttons}));
  // Buttons start at 2, 100, 198 and so on, 96 wide with a gap of 2; the bar's width is not
  // consulted, so the caller must make it wide enough.
  int bx = kGap;
  for (const ButtonDesc& b : buttons) {
    platform::CreateWindow("Button", b.text, platform::STYLE_CHILD | platform::STYLE_VISIBLE | platform::STYLE_OWNERDRAW_BUTTON,
                           bx, kGap, kButtonWidth, kButtonBarHeight - 2 * kGap, bar, b.command);
    bx += kButtonWidth + kGap;
  }
  return bar;
}

void ButtonSetState(platform::WindowHandle bar, int command, int state) {
  platform::WindowHandle b = platform::GetDlgItem(bar, command);
  // Other states must be turned away here, because the comparison below would take a 0, for
  // example, as disabled.
  if (!b || (state != kButtonStateEnabled && state != kButtonStateDisabled)) return;
  platform::EnableWindow(b, state == kButtonStateEnabled);
}

bool ButtonIsEnabled(platform::WindowHandle bar, int command) {
  platform::WindowHandle b = platform::GetDlgItem(bar, command);
  return b && platform::IsWindowEnabled(b);
}
