#include "editor/buttonmod.h"
#include "editor/editmod.h"
#include "editor/gui/editorwindows.h"
#include "editor/pictures.h"
#include "platform/drawcontext.h"
#include "platform/picture.h"

using platform::Msg;

namespace {

// The 27 button pictures by slot and look (a normal, b active or pressed, c disabled).
platform::Picture* g_pictures[BUTTON_SLOTS][3] = {};

// How long an action button shows its pressed look before it acts.
constexpr unsigned PRESSED_LOOK_MS = 300;

void LoadButtonPictures() {
  RegisterEditorPictures();
  for (int slot = 0; slot < BUTTON_SLOTS; ++slot)
    for (int look = 0; look < 3; ++look) {
      platform::DestroyPicture(g_pictures[slot][look]);
      g_pictures[slot][look] = platform::LoadPicture(ButtonPictureName(slot, look));
    }
}

void FreeButtonPictures() {
  for (auto& slot : g_pictures)
    for (auto*& p : slot) {
      platform::DestroyPicture(p);
      p = nullptr;
    }
}

void Show(platform::Image* target, int slot, int look) {
  if (!target || slot < 0) return;
  platform::DrawContext dc(target);
  if (platform::Picture* p = g_pictures[slot][look]) dc.copyBlit(*p, 0, 0);
}

void FocusToMain() {
  if (platform::WindowHandle column = ButtonMod().buttonWindows[0] ? platform::GetParent(ButtonMod().buttonWindows[0]) : nullptr)
    if (platform::WindowHandle main = platform::GetParent(column)) platform::SetFocus(main);
}

// The button has been clicked: a mode button makes its mode active, an action button shows its
// pressed look for a moment and then acts.
void Clicked(int slot, platform::Image* target) {
  platform::WindowHandle button = ButtonMod().buttonWindows[slot];
  const EditorHooks& hooks = EditorHooksInUse();
  if (hooks.helpActive && hooks.helpActive() && hooks.startHelp && hooks.startHelp(kButtonHelpContext[slot])) return;
  if (IsModeSlot(slot)) {
    // Also when the mode is already active: the click ends the edit operation in progress.
    EDITFUNKTIONRUECKSETZEN(1);
    Show(target, slot, 1);
    BUTTONDESELEKTIEREN(button);
    ButtonMod().mode = static_cast<ToolMode>(slot);
    FocusToMain();
    return;
  }
  Show(target, slot, 1);
  if (button) platform::RepaintNow(button);
  platform::WaitMilliseconds(PRESSED_LOOK_MS);
  if (slot == BUTTON_TEXT) {
    EDITFUNKTIONRUECKSETZEN(1);
    OBJEKTBUTTONAKTIVIEREN();
  }
  if (const auto& action = ButtonHooksInUse().actions[slot]) action();
  if (slot == BUTTON_DELETE) FocusToMain();
  if (slot == BUTTON_DUPLICATE) {
    Show(target, slot, 0);
    if (button) platform::InvalidateRect(button, nullptr, false);
  }
}

}  // namespace

void INITHMEMDC() {
  // The pictures are copied straight into each button's own image; nothing to prepare beyond
  // the window layer's part of the column.
  ButtonMod().enableWindow = [](platform::WindowHandle b, bool on) { platform::EnableWindow(b, on); };
  ButtonMod().redraw = [](platform::WindowHandle b) { platform::InvalidateRect(b, nullptr, false); };
  for (int slot = 0; slot < BUTTON_SLOTS; ++slot)
    if (platform::WindowHandle b = ButtonMod().buttonWindows[slot])
      if (platform::IsWindowEnabled(b) != ButtonMod().enabled[slot]) platform::EnableWindow(b, ButtonMod().enabled[slot]);
}

long ButtonWndProc(platform::WindowHandle window, Msg msg, uintptr_t w, intptr_t l) {
  switch (msg) {
    case Msg::Create:
      LoadButtonPictures();
      return 0;
    case Msg::DrawItem: {
      auto* req = reinterpret_cast<platform::DrawItemRequest*>(l);
      int slot = ButtonSlotOfCommand(static_cast<int>(w));
      if (slot < 0) return 1;
      if (req->focusChanged && req->focused) {
        Clicked(slot, req->target);
        return 1;
      }
      int look = 0;
      if (req->disabled) look = 2;
      else if (IsModeSlot(slot)) look = ButtonMod().mode == slot ? 1 : 0;
      else look = (req->focused && !req->focusChanged) ? 1 : 0;
      Show(req->target, slot, look);
      return 1;
    }
    case Msg::Destroy:
      FreeButtonPictures();
      ButtonMod().enableWindow = nullptr;
      ButtonMod().redraw = nullptr;
      platform::PostQuitMessage(0);
      return 0;
    default:
      return platform::DefaultWindowProc(window, msg, w, l);
  }
}
