#include "app/startup.h"

uint32_t ReadProcessorModeFlags() { return MODE_ENHANCED; }

bool ProcessorModeAllowsRun(uint32_t flags) { return (flags & (MODE_STANDARD | MODE_ENHANCED)) != 0; }

WindowRect ToolColumnRect(int screenHeight) { return {1, screenHeight / 2 - 212, 38, 383}; }

WindowRect DrawingWindowRect(int clientWidth, int clientHeight) {
  return {40, 3, clientWidth - 39, clientHeight - 2};
}

const ToolButtonPlace kToolButtons[9] = {
    {700, 10, 0}, {710, 47, 1}, {720, 84, 2}, {760, 136, 6}, {730, 173, 3},
    {740, 210, 4}, {750, 262, 5}, {780, 299, 7}, {770, 336, 8},
};
