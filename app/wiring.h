// Connects the modules to each other at start-up: the menu rules read the work-file state, the
// commands reach the operations of the modules that exist. Everything runs once from WINMAIN.
#pragma once

void WireModules();
