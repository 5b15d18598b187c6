#include "app/startup.h"

#include "resources/commands.h"

// A constant on purpose: every processor Linux runs on works in protected mode with paging, the
// mode the enhanced flag stood for; there is no real mode to detect. The decision below is tested
// with injected flags (AppHooks::readModeFlags) instead.
uint32_t ReadProcessorModeFlags() { return MODE_ENHANCED; }

bool ProcessorModeAllowsRun(uint32_t flags) { return (flags & (MODE_STANDARD | MODE_ENHANCED)) != 0; }

WindowRect ToolColumnRect(int screenHeight) { return {1, screenHeight / 2 - 212, 38, 383}; }

WindowRect DrawingWindowRect(int clientWidth, int clientHeight) {
  return {40, 3, clientWidth - 39, clientHeight - 2};
}

const ToolButtonPlace kToolButtons[9] = {
    {CMD_TOOL_OBJECTS, 10, 0},    {CMD_TOOL_AREA, 47, 1},       {CMD_TOOL_LINES, 84, 2},
    {CMD_TOOL_DUPLICATE, 136, 6}, {CMD_TOOL_TEXT, 173, 3},      {CMD_TOOL_DELETE, 210, 4},
    {CMD_TOOL_INFO, 262, 5},      {CMD_TOOL_PARAMETER, 299, 7}, {CMD_TOOL_NODEVALUE, 336, 8},
};
