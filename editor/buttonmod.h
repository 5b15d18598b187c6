// The tool column's state: which of the three modes is active and which window sits in each of
// the nine slots.
//
//   INIT_BUTTONMOD          select objects active, the other two modes inactive
//   InitButton              stores a button window in its slot
//   ISTSELEKTBUTTONAKTIV, ISTGEBIETBUTTONAKTIV, ISTLINIENBUTTONAKTIV   the active mode
#pragma once

#include "platform/msgbox.h"

constexpr int BUTTON_SLOTS = 9;

// Command ids of the nine tool buttons by slot.
constexpr int kButtonCommand[BUTTON_SLOTS] = {700, 710, 720, 730, 740, 750, 760, 780, 770};

enum ToolMode { TOOL_SELECT_OBJECTS = 0, TOOL_SELECT_AREA = 1, TOOL_DRAW_LINES = 2 };

struct ButtonModState {
  ToolMode mode = TOOL_SELECT_OBJECTS;
  platform::WindowHandle buttonWindows[BUTTON_SLOTS] = {};
};

ButtonModState& ButtonMod();

void INIT_BUTTONMOD();
void InitButton(platform::WindowHandle button, int slot);
int ISTSELEKTBUTTONAKTIV();
int ISTGEBIETBUTTONAKTIV();
int ISTLINIENBUTTONAKTIV();
// The slot of a button window, -1 if it has none.
int ButtonSlotOf(platform::WindowHandle button);
