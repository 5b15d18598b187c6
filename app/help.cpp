/*
 * Holds the help mode and opens manual topics through the viewer hooks. INIT_HELPMOD must run
 * first, as it sets the manual's path. HILFESETZEN turns the mode on, and a request that opens a
 * topic turns it off first, so each activation serves one topic. The request functions return 1
 * when they used the click or command for help, and 0 when the caller should act normally. An
 * unset hook is skipped, but the state still changes.
 */
#include "app/help.h"

#include "platform/gui/window.h"
#include "platform/progdir.h"
#include "resources/commands.h"

namespace {
HelpModState g_help;
HelpViewerHooks g_viewer;  // kept across INIT_HELPMOD

void SwitchOff() {
  g_help.active = false;
  if (g_viewer.helpCursor) g_viewer.helpCursor(false);
}

// lastTopic keeps the number asked for, even where the viewer gets something else: 124 is passed
// on as topic 0, and 125 as a keyword.
void Open(int topic) {
  g_help.lastTopic = topic;
  if (topic == HELP_KEYBOARD) {
    if (g_viewer.showKeyword) g_viewer.showKeyword(g_help.path, "Tastatur");
    return;
  }
  if (g_viewer.showTopic) g_viewer.showTopic(g_help.path, topic == HELP_CONTENTS ? 0 : topic);
}
}  // namespace

HelpModState& HelpMod() { return g_help; }

void SetHelpViewerHooks(const HelpViewerHooks& hooks) { g_viewer = hooks; }
const HelpViewerHooks& HelpViewerHooksInUse() { return g_viewer; }

void INIT_HELPMOD() {
  g_help = HelpModState{};
  g_help.path = platform::ProgramDirectory() + "manual.hlp";
}

// Switching off calls the cursor hook even if the mode was already off; switching on leaves the
// pointer to SETZEHILFSCURSOR.
int HILFESETZEN(int on) {
  int previous = g_help.active ? 1 : 0;
  if (on) g_help.active = true;
  else SwitchOff();
  return previous;
}

int HILFEAKTIV() { return g_help.active ? 1 : 0; }

int SETZEHILFSCURSOR() {
  if (!g_help.active) return 0;
  if (g_viewer.helpCursor) g_viewer.helpCursor(true);
  return 1;
}

int STARTEHILFE(platform::WindowHandle, int topic) {
  if (!g_help.active) return 0;
  SwitchOff();
  Open(topic);
  return 1;
}

int CommandHelpTopic(int command) {
  // The offset within the command range is kept: CMD_FILE_NEW gives 100, the number after it 101.
  // Renumbering commands therefore shifts their topics.
  if (command >= CMD_FILE_NEW && command <= CMD_EXIT) return 100 + (command - CMD_FILE_NEW);
  if (command >= CMD_UNDO && command <= CMD_ADD_MAKRO_OUTPUT) return 111 + (command - CMD_UNDO);
  switch (command) {
    case CMD_MAKRO_OPEN: return 119;
    case CMD_MAKRO_CLOSE: return 120;
    case CMD_SHOW_IDS: return 121;
    case CMD_GRID: return 122;
    case CMD_OVERVIEW: return 123;
    default: return 0;
  }
}

int FrameHelpTopic(int area) {
  using namespace platform;
  switch (area) {
    case HIT_MAXBUTTON: return 301;
    case HIT_MINBUTTON: return 302;
    case HIT_SYSMENU: return 305;
    case HIT_CAPTION: return 306;
    case HIT_VSCROLL: return 308;
    case HIT_HSCROLL: return 309;
    default: return area >= HIT_LEFT && area <= HIT_BOTTOMRIGHT ? 307 : -1;
  }
}

int KOMMANDOHILFE(platform::WindowHandle, int command) {
  if (!g_help.active) return 0;
  SwitchOff();
  // A command without a topic yields 0, which opens the same viewer topic as the contents and
  // still ends the mode.
  Open(CommandHelpTopic(command));
  return 1;
}

int FENSTERHILFE(platform::WindowHandle, int area) {
  if (!g_help.active) return 0;
  int topic = FrameHelpTopic(area);
  if (topic < 0) return 0;  // no topic: the click acts and the mode stays on
  SwitchOff();
  Open(topic);
  return 1;
}

void HILFESCHLIESSEN(platform::WindowHandle) {
  if (g_viewer.close) g_viewer.close();
}
