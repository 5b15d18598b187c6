// The main menu ("app_nameMenu") and the accelerator table ("AccelTabelle").
#pragma once

#include <string>
#include <vector>

#include "platform/gui/window.h"

namespace resources {

using MenuItem = platform::MenuItemDesc;
using MenuPopup = platform::MenuPopupDesc;

const std::vector<MenuPopup>& MainMenu();
// Whether the main menu has an item for a command.
bool MenuHasItem(int command);

// Accelerator keys: a character code (Ctrl+letter gives 1 ... 26, Return 13) or a virtual key with
// modifiers.
struct Accelerator {
  bool virtualKey;   // false: character code
  int key;           // character code, or the platform key code (KEY_F12, KEY_BACK, KEY_DELETE)
  unsigned modifiers;  // for virtual keys: platform MOD_ flags that must be held exactly
  int command;
};

const std::vector<Accelerator>& AcceleratorTable();

}  // namespace resources
