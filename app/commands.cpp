#include "app/commands.h"

#include <map>

#include "platform/gui/window.h"
#include "resources/menu.h"

namespace {
std::map<int, CommandOperation>& Operations() {
  static std::map<int, CommandOperation> ops;
  return ops;
}

// Every command number of the program's table. Those without an operation of their own
// (700-720 act through the tool column; 1007, 1102, 1103, 1701 are spare) do nothing.
bool InKnownTable(int c) {
  static const int known[] = {700,  710,  720,  1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009,
                              1010, 1101, 1102, 1103, 1104, 1105, 1201, 1202, 1203, 1204, 1301, 1302, 1303,
                              1304, 1305, 1306, 1401, 1402, 1403, 1501, 1502, 1503, 1504, 1505, 1506, 1601,
                              1602, 1603, 1604, 1701, 1801, 2000, 2001, 2002};
  for (int k : known)
    if (k == c) return true;
  return false;
}
}  // namespace

void SetCommandOperation(int command, CommandOperation operation) { Operations()[command] = std::move(operation); }
void ClearCommandOperations() { Operations().clear(); }
bool HasCommandOperation(int command) { return Operations().count(command) != 0; }
bool IsKnownCommand(int command) { return InKnownTable(command); }

long COMMANDHANDLER(platform::WindowHandle window, int command, intptr_t l) {
  auto it = Operations().find(command);
  if (it != Operations().end()) return it->second(window, l);
  if (!InKnownTable(command))
    platform::MessageBox(window, "Unbekannter Menüpunkt", "CommandHandler()", platform::BOX_OK | platform::BOX_ICONINFORMATION);
  return 0;
}

int AcceleratorCommand(int key, unsigned modifiers) {
  using namespace platform;
  // The character code a key gives: Ctrl+letter is 1 ... 26, Return is 13.
  int charCode = 0;
  if (key == KEY_RETURN && !(modifiers & (MOD_CONTROL | MOD_ALT))) charCode = 13;
  else if ((modifiers & MOD_CONTROL) && !(modifiers & MOD_ALT) && key >= 'A' && key <= 'Z') charCode = key - 'A' + 1;
  for (const resources::Accelerator& a : resources::AcceleratorTable()) {
    if (a.virtualKey) {
      if (a.key == key && a.modifiers == modifiers) return a.command;
    } else if (charCode != 0 && a.key == charCode) {
      return a.command;
    }
  }
  return 0;
}
