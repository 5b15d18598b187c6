/*
 * Keeps a table from command number to registered operation and dispatches through it. A
 * registered operation wins even if its number is missing from the built-in list. That list only
 * decides whether a number without an operation is ignored silently or reported in a message box;
 * both cases return 0. AcceleratorCommand works apart from the table: it only turns a key into a
 * command number.
 */
#include "app/commands.h"

#include <map>

#include "platform/gui/window.h"
#include "resources/commands.h"
#include "resources/menu.h"

namespace {
// A function-local static is built on first use, so registration works even during another file's
// static initialisation.
std::map<int, CommandOperation>& Operations() {
  static std::map<int, CommandOperation> ops;
  return ops;
}

// Every command number of the program's table. Those without an operation of their own
// (the tool modes act through the tool column; the spare numbers) do nothing.
bool InKnownTable(int c) {
  static const int known[] = {
      CMD_TOOL_OBJECTS, CMD_TOOL_AREA, CMD_TOOL_LINES,
      CMD_FILE_NEW, CMD_FILE_OPEN, CMD_FILE_SAVE, CMD_FILE_SAVE_AS, CMD_FILE_DELETE, CMD_INSERT_BLOCKS,
      CMD_INSERT_MAKRO, CMD_SPARE_1007, CMD_EXPORT_CLIPBOARD, CMD_PRINT, CMD_EXIT,
      CMD_UNDO, CMD_SPARE_1102, CMD_SPARE_1103, CMD_ADD_MAKRO_INPUT, CMD_ADD_MAKRO_OUTPUT,
      CMD_PARSET_OPEN, CMD_PARSET_BLOCK, CMD_PARSET_NEW, CMD_PARSET_DELETE,
      CMD_MAKRO_OPEN, CMD_MAKRO_CLOSE, CMD_SEARCH_ID, CMD_SHOW_IDS, CMD_GRID, CMD_OVERVIEW,
      CMD_HELP_INDEX, CMD_HELP_KEYBOARD, CMD_ABOUT,
      CMD_TRANSLATE, CMD_BUILD_BLMSIM, CMD_BUILD_DOSEXE, CMD_BUILD_SIMFUNC, CMD_BUILD_HOSTSIM, CMD_BUILD_TARGO,
      CMD_SIM_TIME, CMD_SELECT_OUTPUTS, CMD_SIMULATE, CMD_SIMULATE_MODULE,
      CMD_SPARE_1701, CMD_DELETE_SELECTION,
      CMD_INSERT_PREPARED_BLOCK, CMD_INSERT_PREPARED_MAKRO, CMD_SHOW_NODE_VALUE};
  for (int k : known)
    if (k == c) return true;
  return false;
}
}  // namespace

// Registering a number again replaces its operation. An empty function would still count as
// registered and throw when dispatched, so pass a callable one.
void SetCommandOperation(int command, CommandOperation operation) { Operations()[command] = std::move(operation); }
void ClearCommandOperations() { Operations().clear(); }
bool HasCommandOperation(int command) { return Operations().count(command) != 0; }
bool IsKnownCommand(int command) { return InKnownTable(command); }

long COMMANDHANDLER(platform::WindowHandle window, int command, intptr_t l) {
  auto it = Operations().find(command);
  // The function is called in place in the map, so an operation must not replace or clear its own
  // entry while it runs.
  if (it != Operations().end()) return it->second(window, l);
  if (!InKnownTable(command))
    platform::MessageBox(window, "Unbekannter Menüpunkt", "CommandHandler()", platform::BOX_OK | platform::BOX_ICONINFORMATION);
  return 0;
}

int AcceleratorCommand(int key, unsigned modifiers) {
  using namespace platform;
  // The character code a key gives: Ctrl+letter is 1 ... 26, Return is 13.
  int charCode = 0;
  // Ctrl+C gives 'C' - 'A' + 1 = 3. Alt rules out both forms, while Shift is not looked at.
  if (key == KEY_RETURN && !(modifiers & (MOD_CONTROL | MOD_ALT))) charCode = 13;
  else if ((modifiers & MOD_CONTROL) && !(modifiers & MOD_ALT) && key >= 'A' && key <= 'Z') charCode = key - 'A' + 1;
  for (const resources::Accelerator& a : resources::AcceleratorTable()) {
    if (a.virtualKey) {
      // Virtual-key entries need exactly the same modifiers; the first match in table order wins.
      if (a.key == key && a.modifiers == modifiers) return a.command;
    } else if (charCode != 0 && a.key == charCode) {
      return a.command;
    }
  }
  return 0;
}
