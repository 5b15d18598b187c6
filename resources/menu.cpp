#include "resources/menu.h"

#include "platform/gui/window.h"
#include "resources/commands.h"

namespace resources {

const std::vector<MenuPopup>& MainMenu() {
  static const std::vector<MenuPopup> menu = {
      {"&Datei",
       {{CMD_FILE_NEW, "&Neu"},
        {CMD_FILE_OPEN, "Ö&ffnen...\tStrg+F12"},
        {CMD_FILE_SAVE, "&Speichern\tUmschalt+F12"},
        {CMD_FILE_SAVE_AS, "Speichern &unter...\tF12"},
        {CMD_FILE_DELETE, "&Löschen..."},
        {0, ""},
        {CMD_INSERT_BLOCKS, "&Blöcke einfügen...\tStrg+M"},
        {CMD_INSERT_MAKRO, "M&akros einfügen..."},
        {0, ""},
        {CMD_EXPORT_CLIPBOARD, "Export in &Zwischenablage..."},
        {CMD_PRINT, "&Drucken...\tStrg+Umschalt+F12"},
        {0, ""},
        {CMD_EXIT, "&Beenden"}}},
      {"&Bearbeiten",
       {{CMD_UNDO, "&Widerrufen\tAlt+Rück"},
        {0, ""},
        {CMD_ADD_MAKRO_INPUT, "Makro&eingang hinzufügen\tStrg+E"},
        {CMD_ADD_MAKRO_OUTPUT, "Makro&ausgang hinzufügen\tStrg+A"}}},
      {"&Parametrieren",
       {{CMD_PARSET_NEW, "Parametersatz &neu anlegen..."},
        {CMD_PARSET_OPEN, "Parametersatz &öffnen..."},
        {CMD_PARSET_DELETE, "Parametersatz &löschen..."},
        {0, ""},
        {CMD_PARSET_BLOCK, "&Block parametrieren..."}}},
      // The build variants have no items of their own in the original menu; here they follow the
      // check so the builds can be started from the program too.
      {"&Compilieren",
       {{CMD_TRANSLATE, "Layout/Makro &überprüfen"},
        {0, ""},
        {CMD_BUILD_BLMSIM, "Simulationsmodul mit &Blockbibliotheken"},
        {CMD_BUILD_SIMFUNC, "Simulationsmodul mit &eingebundenem Blockcode"},
        {CMD_BUILD_HOSTSIM, "Modul für ein &Host-Programm"},
        {0, ""},
        {CMD_BUILD_DOSEXE, "&Programm für die Kommandozeile"},
        {CMD_BUILD_TARGO, "Programm für das &Zielsystem"}}},
      {"&Simulieren",
       {{CMD_SIM_TIME, "&Parameter einstellen..."},
        {CMD_SELECT_OUTPUTS, "&Ausgänge selektieren..."},
        {0, ""},
        {CMD_SIMULATE, "&Simulieren..."},
        // The built module has no item of its own in the original menu; it follows the one that
        // simulates with the block libraries.
        {CMD_SIMULATE_MODULE, "Simulieren (&Modul)..."}}},
      {"&Anzeigen",
       {{CMD_MAKRO_OPEN, "Makro &auf"},
        {CMD_MAKRO_CLOSE, "Makro &zu"},
        {0, ""},
        {CMD_SEARCH_ID, "&Suche Block mit ID..."},
        {CMD_SHOW_IDS, "&Blöcke/Makros mit ID"},
        {0, ""},
        {CMD_GRID, "&Raster ein\tStrg+R"},
        {0, ""},
        {CMD_OVERVIEW, "Überblicksdarstellung"}}},
      {"&Hilfe", {{CMD_ABOUT, "In&fo über ZEDRIX ..."}}, true},
  };
  return menu;
}

bool MenuHasItem(int command) {
  for (const MenuPopup& p : MainMenu())
    for (const MenuItem& i : p.items)
      if (i.command == command && command != 0) return true;
  return false;
}

const std::vector<Accelerator>& AcceleratorTable() {
  using namespace platform;
  static const std::vector<Accelerator> table = {
      {true, KEY_F12, MOD_CONTROL, CMD_FILE_OPEN},
      {true, KEY_F12, MOD_SHIFT, CMD_FILE_SAVE},
      {true, KEY_F12, 0, CMD_FILE_SAVE_AS},
      {false, 13, 0, CMD_INSERT_BLOCKS},  // Ctrl+M; the Return key gives the same code
      {true, KEY_F12, MOD_CONTROL | MOD_SHIFT, CMD_PRINT},
      {true, KEY_BACK, MOD_ALT, CMD_UNDO},
      {false, 5, 0, CMD_ADD_MAKRO_INPUT},   // Ctrl+E
      {false, 1, 0, CMD_ADD_MAKRO_OUTPUT},  // Ctrl+A
      {false, 18, 0, CMD_GRID},             // Ctrl+R
      {true, KEY_DELETE, 0, CMD_DELETE_SELECTION},
  };
  return table;
}

}  // namespace resources
