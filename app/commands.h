// Command dispatch: every menu command, accelerator, tool-button request and internal request
// reaches COMMANDHANDLER by number, which calls the operation of the module that owns it.
//
// Modules register their operations with SetCommandOperation when the program starts; a command
// whose operation does not exist yet is greyed in the menu and does nothing.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/msgbox.h"

using CommandOperation = std::function<long(platform::WindowHandle mainWindow, intptr_t l)>;

void SetCommandOperation(int command, CommandOperation operation);
void ClearCommandOperations();
bool HasCommandOperation(int command);
// Whether the number is one the program knows (a command of its table).
bool IsKnownCommand(int command);

// Dispatches a command; unknown numbers show "Unbekannter Menüpunkt". Returns the operation's
// result or 0.
long COMMANDHANDLER(platform::WindowHandle window, int command, intptr_t l);

// The command of an accelerator key, 0 if the key has none. `key` is a platform key code,
// `modifiers` the MOD_ flags held.
int AcceleratorCommand(int key, unsigned modifiers);
