// The help viewer: a window that shows one topic of a help file at a time, with its links.
#pragma once

#include <string>

namespace platform {

// Shows topic `number` of the help file at `path` (the contents, topic 0, when it has none).
// False when the file cannot be read; the viewer then says so in its window.
bool ShowHelpTopic(const std::string& path, int number);
// Shows the topic with a keyword (the contents when no topic has it).
bool ShowHelpKeyword(const std::string& path, const std::string& keyword);
// The program no longer needs the viewer: its window closes.
void CloseHelpViewer();
// The topic the viewer shows, -1 when it is closed (for tests).
int HelpViewerTopic();

}  // namespace platform
