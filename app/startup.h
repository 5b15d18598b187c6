// Start-up rules that need no window: the processor-mode check and the window layout.
#pragma once

#include <cstdint>

// Processor-mode flags: standard (protected) mode and enhanced mode.
constexpr uint32_t MODE_STANDARD = 0x10;
constexpr uint32_t MODE_ENHANCED = 0x20;

// The flags of the running system. Linux always runs in protected mode with paging, which is
// what the enhanced mode stood for.
uint32_t ReadProcessorModeFlags();
// Whether the program may run with these flags (standard or enhanced mode set).
bool ProcessorModeAllowsRun(uint32_t flags);

struct WindowRect {
  int x, y, width, height;
  bool operator==(const WindowRect&) const = default;
};

// The tool column: x 1, y screen height / 2 - 212, 38 x 383.
WindowRect ToolColumnRect(int screenHeight);
// The drawing window beside it, for a main window client area of cx x cy.
WindowRect DrawingWindowRect(int clientWidth, int clientHeight);

struct ToolButtonPlace {
  int command;
  int y;
  int slot;
};
// The nine tool buttons in the order they are created: command id, y in the column, slot.
extern const ToolButtonPlace kToolButtons[9];
constexpr int TOOL_BUTTON_X = 2;
constexpr int TOOL_BUTTON_SIZE = 32;
