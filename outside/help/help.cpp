/*
 * Looks up a German help text by command number and shows it in a message box for the owner
 * window.
 */
#include "outside/help/help.h"

#include "resources/commands.h"

std::string HelpText(uint32_t context) {
  switch (context) {
    case CMD_VIEW_OPEN_MEASURED:
      return "Meßwertdatei öffnen\n\n"
             "Geben Sie den Namen einer Meßwertdatei ein (ohne Erweiterung wird .DAT angehängt) oder "
             "wählen Sie sie in der Liste \"Dateien\". Ein Muster mit * oder ? zeigt die passenden "
             "Dateien; ein Verzeichnis wechseln Sie mit einem Doppelklick in der Liste "
             "\"Verzeichnisse\" oder mit Verzeichnis/Name.";
    default: return {};
  }
}

int HelpShow(platform::WindowHandle owner, int, uint32_t context) {
  std::string text = HelpText(context);
  // The empty string doubles as the mark for an unknown context, so a case returning an empty text
  // would open no box either.
  if (text.empty()) return 0;
  platform::MessageBox(owner, text, "Hilfe", platform::BOX_OK | platform::BOX_ICONINFORMATION);
  return 1;
}
