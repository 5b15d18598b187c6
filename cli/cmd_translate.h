// Shared by tessel-cli translate and build: a layout or macro file opened as the open document.
#pragma once

#include <string>

#include "cli/cli.h"

namespace cli {

// Loads `path` as opening a document does, makes its directory the open directory and its name
// the document's name, and sets up translating (the default parameter set is always rewritten,
// so it fits the drawing). 0, or the exit code after the message.
int OpenForTranslating(const std::string& path);
// Releases what OpenForTranslating set up.
void CloseTranslated();

}  // namespace cli
