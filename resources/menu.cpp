#include "resources/menu.h"

#include "platform/gui/window.h"

namespace resources {

const std::vector<MenuPopup>& MainMenu() {
  static const std::vector<MenuPopup> menu = {
      {"&Datei",
       {{1000, "&Neu"},
        {1001, "Ö&ffnen...\tStrg+F12"},
        {1002, "&Speichern\tUmschalt+F12"},
        {1003, "Speichern &unter...\tF12"},
        {1004, "&Löschen..."},
        {0, ""},
        {1005, "&Blöcke einfügen...\tStrg+M"},
        {1006, "M&akros einfügen..."},
        {0, ""},
        {1008, "Export in &Zwischenablage..."},
        {1009, "&Drucken...\tStrg+Umschalt+F12"},
        {0, ""},
        {1010, "&Beenden"}}},
      {"&Bearbeiten",
       {{1101, "&Widerrufen\tAlt+Rück"},
        {0, ""},
        {1104, "Makro&eingang hinzufügen\tStrg+E"},
        {1105, "Makro&ausgang hinzufügen\tStrg+A"}}},
      {"&Parametrieren",
       {{1203, "Parametersatz &neu anlegen..."},
        {1201, "Parametersatz &öffnen..."},
        {1204, "Parametersatz &löschen..."},
        {0, ""},
        {1202, "&Block parametrieren..."}}},
      // The build variants have no items of their own in the original menu; here they follow the
      // check so the builds can be started from the program too.
      {"&Compilieren",
       {{1501, "Layout/Makro &überprüfen"},
        {0, ""},
        {1502, "Simulationsmodul mit &Blockbibliotheken"},
        {1504, "Simulationsmodul mit &eingebundenem Blockcode"},
        {1505, "Modul für ein &Host-Programm"},
        {0, ""},
        {1503, "&Programm für die Kommandozeile"},
        {1506, "Programm für das &Zielsystem"}}},
      {"&Simulieren",
       {{1601, "&Parameter einstellen..."}, {1602, "&Ausgänge selektieren..."}, {0, ""}, {1603, "&Simulieren..."}}},
      {"&Anzeigen",
       {{1301, "Makro &auf"},
        {1302, "Makro &zu"},
        {0, ""},
        {1303, "&Suche Block mit ID..."},
        {1304, "&Blöcke/Makros mit ID"},
        {0, ""},
        {1305, "&Raster ein\tStrg+R"},
        {0, ""},
        {1306, "Überblicksdarstellung"}}},
      {"&Hilfe", {{1403, "In&fo über ZEDRIX ..."}}, true},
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
      {true, KEY_F12, MOD_CONTROL, 1001},
      {true, KEY_F12, MOD_SHIFT, 1002},
      {true, KEY_F12, 0, 1003},
      {false, 13, 0, 1005},  // Ctrl+M; the Return key gives the same code
      {true, KEY_F12, MOD_CONTROL | MOD_SHIFT, 1009},
      {true, KEY_BACK, MOD_ALT, 1101},
      {false, 5, 0, 1104},   // Ctrl+E
      {false, 1, 0, 1105},   // Ctrl+A
      {false, 18, 0, 1305},  // Ctrl+R
      {true, KEY_DELETE, 0, 1801},
  };
  return table;
}

}  // namespace resources
