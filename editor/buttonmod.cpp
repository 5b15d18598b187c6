#include "editor/buttonmod.h"

namespace {
ButtonModState g_buttons;
}

ButtonModState& ButtonMod() { return g_buttons; }

void INIT_BUTTONMOD() { g_buttons.mode = TOOL_SELECT_OBJECTS; }

void InitButton(platform::WindowHandle button, int slot) {
  if (slot >= 0 && slot < BUTTON_SLOTS) g_buttons.buttonWindows[slot] = button;
}

int ISTSELEKTBUTTONAKTIV() { return g_buttons.mode == TOOL_SELECT_OBJECTS; }
int ISTGEBIETBUTTONAKTIV() { return g_buttons.mode == TOOL_SELECT_AREA; }
int ISTLINIENBUTTONAKTIV() { return g_buttons.mode == TOOL_DRAW_LINES; }

int ButtonSlotOf(platform::WindowHandle button) {
  for (int i = 0; i < BUTTON_SLOTS; ++i)
    if (button && g_buttons.buttonWindows[i] == button) return i;
  return -1;
}
