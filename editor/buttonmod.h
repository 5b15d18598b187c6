// The tool column's state: which of the three modes is active, which window sits in each of the
// nine slots and which buttons are enabled.
//
//   INIT_BUTTONMOD          select objects active, the other two modes inactive
//   InitButton              stores a button window in its slot
//   ISTSELEKTBUTTONAKTIV, ISTGEBIETBUTTONAKTIV, ISTLINIENBUTTONAKTIV   the active mode
//   OBJEKTAKTIVIEREN, GEBIETAKTIVIEREN, LINIEAKTIVIEREN, TEXTAKTIVIEREN, MUELLAKTIVIEREN,
//   INFOAKTIVIEREN, BUTTONAKTIVIEREN        enable or disable a button (only when it changes)
//   OBJEKTBUTTONAKTIVIEREN  makes select objects the active mode
//   BUTTONDESELEKTIEREN     clears the active mode unless it belongs to the given button
#pragma once

#include <array>
#include <functional>

#include "platform/msgbox.h"
#include "resources/commands.h"

constexpr int BUTTON_SLOTS = 9;

// Slots of the nine buttons.
enum ButtonSlot : int {
  BUTTON_OBJECTS = 0,
  BUTTON_AREA = 1,
  BUTTON_LINES = 2,
  BUTTON_TEXT = 3,
  BUTTON_DELETE = 4,
  BUTTON_INFO = 5,
  BUTTON_DUPLICATE = 6,
  BUTTON_PARAMETER = 7,
  BUTTON_NODEVALUE = 8,
};

// Command ids of the nine tool buttons by slot.
constexpr int kButtonCommand[BUTTON_SLOTS] = {CMD_TOOL_OBJECTS,   CMD_TOOL_AREA,      CMD_TOOL_LINES,
                                              CMD_TOOL_TEXT,      CMD_TOOL_DELETE,    CMD_TOOL_INFO,
                                              CMD_TOOL_DUPLICATE, CMD_TOOL_PARAMETER, CMD_TOOL_NODEVALUE};
// Help contexts of the nine tool buttons by slot.
constexpr int kButtonHelpContext[BUTTON_SLOTS] = {127, 128, 129, 130, 131, 132, 133, 136, 134};

// TOOL_NONE only between clearing one mode and making the next one active.
enum ToolMode { TOOL_SELECT_OBJECTS = 0, TOOL_SELECT_AREA = 1, TOOL_DRAW_LINES = 2, TOOL_NONE = 3 };

struct ButtonModState {
  ToolMode mode = TOOL_SELECT_OBJECTS;
  platform::WindowHandle buttonWindows[BUTTON_SLOTS] = {};
  bool enabled[BUTTON_SLOTS] = {true, true, true, true, true, true, true, true, true};
  // What the window layer does for the column (installed by the tool column's window).
  void (*enableWindow)(platform::WindowHandle button, bool enable) = nullptr;
  void (*redraw)(platform::WindowHandle button) = nullptr;
};

// The functions of the action buttons by slot (text dialog, delete, information, duplicate,
// parameterise, node value) from the modules that own them, set with SetButtonHooks.
struct ButtonHooks {
  std::array<std::function<void()>, BUTTON_SLOTS> actions;
};
void SetButtonHooks(const ButtonHooks& hooks);
const ButtonHooks& ButtonHooksInUse();

ButtonModState& ButtonMod();

void INIT_BUTTONMOD();
void InitButton(platform::WindowHandle button, int slot);
int ISTSELEKTBUTTONAKTIV();
int ISTGEBIETBUTTONAKTIV();
int ISTLINIENBUTTONAKTIV();
// The slot of a button window, -1 if it has none.
int ButtonSlotOf(platform::WindowHandle button);
// The slot of a button's command id, -1 if it has none.
int ButtonSlotOfCommand(int command);
bool IsModeSlot(int slot);

int OBJEKTAKTIVIEREN(int enable);
int GEBIETAKTIVIEREN(int enable);
int LINIEAKTIVIEREN(int enable);
int TEXTAKTIVIEREN(int enable);
int MUELLAKTIVIEREN(int enable);
int INFOAKTIVIEREN(int enable);
int BUTTONAKTIVIEREN(int enable, int slot);
void OBJEKTBUTTONAKTIVIEREN();
void BUTTONDESELEKTIEREN(platform::WindowHandle button);
