// tessel-view: the MDI host of the measured-value window and of diagram windows.
//
//   StartView          the frame window with its menu, button bar and MDI client; a file given
//                      on the command line (.DAT or .DIA) is opened in it
//   NewDiagramWindow   a diagram window (first window word 6001) with an empty diagram
//   OpenDiagramFile    a saved diagram in a new diagram window
//   DiagramOf          the diagram record a diagram window keeps
//   ViewMain           the program: StartView, then the message loop
#pragma once

#include <string>

#include "chartkit/diagram.h"
#include "platform/gui/window.h"

namespace view {

struct ViewWindows {
  platform::WindowHandle frame = nullptr;
  platform::WindowHandle mdiClient = nullptr;
  platform::WindowHandle buttonBar = nullptr;
};

// Null frame when the windows cannot be made. Registers the program's classes (once).
ViewWindows StartView(const std::string& file);
const ViewWindows& Windows();
platform::WindowHandle NewDiagramWindow();
platform::WindowHandle OpenDiagramFile(const std::string& path);
DiagramRecord* DiagramOf(platform::WindowHandle window);

int ViewMain(int argc, char** argv);

}  // namespace view
