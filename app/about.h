// The program's information box (dialog 2), shown at start-up and by "In&fo über ZEDRIX ...".
#pragma once

#include "platform/dialog.h"

// The dialog procedure: OK (1) ends the box with 1; nothing else does.
bool DlgProcAbout(platform::ModalDialog& dialog, platform::DialogEvent event, int id);
// Shows the box modally, owned by `owner`; returns when it was closed.
int ShowAboutBox(platform::WindowHandle owner);
