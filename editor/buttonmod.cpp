/*
 * Tracks the active tool mode, the button windows and their enabled flags, and asks the window
 * layer through two optional callbacks to redraw or enable a button. The three selectable modes
 * have the same numbers as their slots, so a mode can be passed on as a slot. A mode change either
 * goes through BUTTONDESELEKTIEREN, after which the caller sets the new mode, or is done whole by
 * OBJEKTBUTTONAKTIVIEREN.
 */
#include "editor/buttonmod.h"

namespace {
ButtonModState g_buttons;
ButtonHooks g_hooks;

void Redraw(int slot) {
  if (slot >= 0 && slot < BUTTON_SLOTS && g_buttons.redraw && g_buttons.buttonWindows[slot])
    g_buttons.redraw(g_buttons.buttonWindows[slot]);
}
}  // namespace

ButtonModState& ButtonMod() { return g_buttons; }

void SetButtonHooks(const ButtonHooks& hooks) { g_hooks = hooks; }
const ButtonHooks& ButtonHooksInUse() { return g_hooks; }

// Resets the mode alone; windows, enabled flags and callbacks stay as they are.
void INIT_BUTTONMOD() { g_buttons.mode = TOOL_SELECT_OBJECTS; }

void InitButton(platform::WindowHandle button, int slot) {
  if (slot >= 0 && slot < BUTTON_SLOTS) g_buttons.buttonWindows[slot] = button;
}

int ISTSELEKTBUTTONAKTIV() { return g_buttons.mode == TOOL_SELECT_OBJECTS; }
int ISTGEBIETBUTTONAKTIV() { return g_buttons.mode == TOOL_SELECT_AREA; }
int ISTLINIENBUTTONAKTIV() { return g_buttons.mode == TOOL_DRAW_LINES; }

int ButtonSlotOf(platform::WindowHandle button) {
  // Empty slots hold null, so a null handle is refused instead of being matched to the first empty
  // slot.
  for (int i = 0; i < BUTTON_SLOTS; ++i)
    if (button && g_buttons.buttonWindows[i] == button) return i;
  return -1;
}

int ButtonSlotOfCommand(int command) {
  for (int i = 0; i < BUTTON_SLOTS; ++i)
    if (kButtonCommand[i] == command) return i;
  return -1;
}

bool IsModeSlot(int slot) { return slot >= BUTTON_OBJECTS && slot <= BUTTON_LINES; }

int BUTTONAKTIVIEREN(int enable, int slot) {
  if (slot < 0 || slot >= BUTTON_SLOTS) return enable;
  bool on = enable != 0;
  // Comparing after the conversion to bool means that 1 followed by 5 is no change and does not
  // touch the window again.
  if (g_buttons.enabled[slot] != on) {
    // The flag is recorded even while the slot has no window or no callback is installed.
    g_buttons.enabled[slot] = on;
    if (g_buttons.enableWindow && g_buttons.buttonWindows[slot]) g_buttons.enableWindow(g_buttons.buttonWindows[slot], on);
  }
  return enable;
}

int OBJEKTAKTIVIEREN(int enable) { return BUTTONAKTIVIEREN(enable, BUTTON_OBJECTS); }
int GEBIETAKTIVIEREN(int enable) { return BUTTONAKTIVIEREN(enable, BUTTON_AREA); }
int LINIEAKTIVIEREN(int enable) { return BUTTONAKTIVIEREN(enable, BUTTON_LINES); }
int TEXTAKTIVIEREN(int enable) { return BUTTONAKTIVIEREN(enable, BUTTON_TEXT); }
int MUELLAKTIVIEREN(int enable) { return BUTTONAKTIVIEREN(enable, BUTTON_DELETE); }
int INFOAKTIVIEREN(int enable) { return BUTTONAKTIVIEREN(enable, BUTTON_INFO); }

void OBJEKTBUTTONAKTIVIEREN() {
  if (g_buttons.mode == TOOL_SELECT_OBJECTS) return;
  int previous = g_buttons.mode;
  // The mode changes before both redraws, so a callback that asks for the active mode gets the new
  // one.
  g_buttons.mode = TOOL_SELECT_OBJECTS;
  Redraw(previous);
  Redraw(BUTTON_OBJECTS);
}

void BUTTONDESELEKTIEREN(platform::WindowHandle button) {
  int slot = ButtonSlotOf(button);
  int active = g_buttons.mode;
  // A window without a slot gives -1, which equals no mode, so the active mode is cleared for it
  // too.
  if (slot == active) return;
  // No mode is active until the caller makes the new one active.
  g_buttons.mode = TOOL_NONE;
  Redraw(active);
}
