// The document named on the command line, opened at start-up as the open command opens an
// existing document: signature, READLAYOUT, CREATECHAINLAYOUT, READMODELBMPS, SETLAYOUT, then
// the work-file state learns the new document. On failure the message is shown and the drawing
// stays empty.
#pragma once

#include <string>

#include "platform/msgbox.h"

struct StartDocumentState {
  std::string path;       // the open document, empty while untitled
  std::string directory;  // its directory, ending with '/'
};
StartDocumentState& StartDocument();

// 0 when the document was opened, -1 when it was refused (a message was shown).
int OpenStartDocument(platform::WindowHandle mainWindow, const std::string& path);
// "ZEDRIX - " followed by the document's path, or by "(OHNE NAMEN)".
std::string DocumentTitle(const std::string& path);
