// Connects the modules to each other at start-up: the menu rules read the work-file state, the
// commands reach the operations of the modules that exist. Everything runs once from WINMAIN.
#pragma once

#include "platform/msgbox.h"

// Before the windows exist.
void WireModules();
// Once the main window exists: the owner of the modules' message boxes.
void WireMainWindow(platform::WindowHandle mainWindow);
