// Context help: opens the manual ("manual.hlp" in the program directory) at the right topic.
// While help mode is on the pointer is the help cursor, and the next command, tool button, click
// into the drawing or click on a frame part opens its topic instead of acting.
//
//   INIT_HELPMOD       help file path, mode off
//   HILFESETZEN        sets the mode, returns the previous state
//   HILFEAKTIV         whether the mode is on
//   SETZEHILFSCURSOR   shows the help cursor while the mode is on
//   STARTEHILFE        opens a topic (124 the contents, 125 the keyword "Tastatur") in help mode
//   KOMMANDOHILFE      opens the topic of a command in help mode
//   FENSTERHILFE       opens the topic of a frame part in help mode
//   HILFESCHLIESSEN    the program no longer needs the help viewer
#pragma once

#include <functional>
#include <string>

#include "platform/msgbox.h"

constexpr int HELP_CONTENTS = 124;
constexpr int HELP_KEYBOARD = 125;

// The help viewer, set with SetHelpViewerHooks and kept across INIT_HELPMOD.
struct HelpViewerHooks {
  std::function<void(const std::string& path, int topic)> showTopic;
  std::function<void(const std::string& path, const std::string& keyword)> showKeyword;
  std::function<void()> close;
  std::function<void(bool on)> helpCursor;
};
void SetHelpViewerHooks(const HelpViewerHooks& hooks);
const HelpViewerHooks& HelpViewerHooksInUse();

struct HelpModState {
  bool active = false;
  std::string path;
  int lastTopic = -1;
};

HelpModState& HelpMod();

void INIT_HELPMOD();
int HILFESETZEN(int on);
int HILFEAKTIV();
int SETZEHILFSCURSOR();
int STARTEHILFE(platform::WindowHandle window, int topic);
int KOMMANDOHILFE(platform::WindowHandle window, int command);
int FENSTERHILFE(platform::WindowHandle window, int area);
void HILFESCHLIESSEN(platform::WindowHandle window);

// The topic of a command (0 for commands without one) and of a frame part (-1 for none).
int CommandHelpTopic(int command);
int FrameHelpTopic(int area);
