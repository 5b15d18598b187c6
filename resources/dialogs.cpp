/*
 * Describes the program's dialogs as plain data and hands them to the platform for registration.
 * Each builder fills a new DialogDescription with its name, size and item list and returns it by
 * value, so the builders share no state and can be called in any order. RegisterDialogs calls all
 * twelve and passes on the results. Within an item the class is followed by the id, the text, the
 * position and the size. Items with id -1 have no id of their own to be addressed by, and an empty
 * text under a real id is a place for a value this code does not supply.
 */
#include "resources/dialogs.h"

namespace resources {

using platform::DialogDescription;
using platform::DialogItem;
using platform::ItemClass;

// The version is fixed text in item 103, so a new version number must be entered here. Ids count
// only within one dialog: 103 is the version line here but the prompt in TextDialog.
DialogDescription AboutDialog() {
  DialogDescription d;
  d.name = "2";
  d.caption = "Info über ZEDRIX";
  d.cx = 200;
  d.cy = 96;
  d.centred = true;
  // The box closes only with OK; the window manager's close counts as OK, Escape does nothing.
  d.escapeCommand = 0;
  d.closeCommand = 1;
  d.items = {
      {ItemClass::Icon, -1, "Icon", 8, 8, 20, 20},
      {ItemClass::StaticCenter, 101, "ZEDRIX", 36, 8, 156, 10},
      {ItemClass::StaticCenter, 102,
       "Ein Programm zum Erstellen und zur Simulation des Verhaltens von ZEDRIX-Blockschaltbildern", 36, 22, 156, 28},
      {ItemClass::StaticCenter, 103, "Version 0.25", 36, 54, 156, 10},
      {ItemClass::DefButton, 1, "OK", 80, 74, 40, 14},
  };
  return d;
}

DialogDescription TextDialog() {
  DialogDescription d;
  d.name = "800";
  d.caption = "Text einfügen...";
  d.cx = 252;
  d.cy = 84;
  // The flag after the edit's size is given by position; the items that leave it out take the
  // default.
  d.items = {
      {ItemClass::Static, 103, "Bitte Text eingeben:", 6, 6, 120, 10},
      {ItemClass::Edit, 801, "", 6, 18, 240, 37, true},
      {ItemClass::DefButton, 1, "OK", 60, 62, 50, 14},
      {ItemClass::Button, 2, "Abbrechen", 142, 62, 50, 14},
  };
  return d;
}

// The group boxes without text serve as frames around the value fields. Each frame must enclose
// its field: the one for item 904 spans x 58 to 148, the field itself 60 to 146. Move or resize
// both together.
DialogDescription BlockInfoDialog() {
  DialogDescription d;
  d.name = "900";
  d.caption = "Information zum Block...";
  d.cx = 220;
  d.cy = 190;
  d.items = {
      {ItemClass::Static, -1, "Blockname:", 6, 8, 50, 10},
      {ItemClass::GroupBox, -1, "", 58, 4, 90, 16},
      {ItemClass::StaticCenter, 904, "", 60, 8, 86, 10},
      {ItemClass::Static, -1, "ID:", 156, 8, 14, 10},
      {ItemClass::GroupBox, -1, "", 170, 4, 44, 16},
      {ItemClass::Static, 902, "", 172, 8, 40, 10},
      {ItemClass::Static, -1, "Beschriftung der Ein-/Ausgänge:", 6, 26, 200, 10},
      {ItemClass::ListBox, 901, "", 6, 38, 208, 80},
      {ItemClass::Static, -1, "Beschreibung des Blockes:", 6, 124, 200, 10},
      {ItemClass::GroupBox, -1, "", 6, 134, 208, 24},
      {ItemClass::Static, 903, "", 10, 140, 200, 14},
      {ItemClass::DefButton, 1, "OK", 85, 168, 50, 14},
  };
  return d;
}

DialogDescription MakroInfoDialog() {
  DialogDescription d;
  d.name = "451";
  d.caption = "Info zum Makro...";
  d.cx = 220;
  d.cy = 176;
  d.centred = true;
  // The preview is built outside the list because its window class is set by name after the
  // positional values. The list takes a copy, so the item has to be complete before d.items is
  // assigned.
  DialogItem preview{ItemClass::Window, 453, "", 6, 36, 90, 60};
  preview.windowClass = "showmakro";
  d.items = {
      {ItemClass::Static, -1, "Makrodatei:", 6, 6, 50, 10},
      {ItemClass::Static, 452, "", 58, 6, 156, 16},
      {ItemClass::Static, -1, "Makro-ID...:", 6, 24, 50, 10},
      {ItemClass::Static, 454, "", 58, 24, 40, 10},
      preview,
      {ItemClass::Static, -1, "Das Makro wird in", 104, 40, 70, 10},
      {ItemClass::Static, 455, "", 176, 40, 30, 10},
      {ItemClass::Static, -1, "Layoutdateien verwendet:", 104, 52, 110, 10},
      {ItemClass::ListBox, 456, "", 6, 100, 208, 50},
      {ItemClass::DefButton, 1, "OK", 85, 156, 50, 14},
  };
  return d;
}

DialogDescription SearchIdDialog() {
  DialogDescription d;
  d.name = "950";
  d.caption = "Nach ID suchen ...";
  d.cx = 150;
  d.cy = 50;
  // The edit sets only the second of the two trailing flags, while the edit in TextDialog sets
  // only the first. The false cannot be dropped, because the true would then move to the first
  // flag.
  d.items = {
      {ItemClass::Static, 102, "ID:", 10, 10, 20, 10},
      {ItemClass::Edit, 951, "", 34, 8, 60, 12, false, true},
      {ItemClass::DefButton, 1, "OK", 14, 30, 50, 14},
      {ItemClass::Button, 2, "Abbrechen", 84, 30, 50, 14},
  };
  return d;
}

DialogDescription PrintAreaDialog() {
  DialogDescription d;
  d.name = "650";
  d.caption = "Druckbereich festlegen...";
  d.cx = 180;
  d.cy = 116;
  d.centred = true;
  // The two edits and the three radio buttons have consecutive ids, 651 to 652 and 653 to 655. The
  // description marks no radio button as chosen and gives the margins no starting value.
  d.items = {
      {ItemClass::GroupBox, -1, "Druckrand:", 6, 4, 168, 32},
      {ItemClass::Static, -1, "Links:", 12, 18, 24, 10},
      {ItemClass::Edit, 651, "", 38, 16, 28, 12, false, true},
      {ItemClass::Static, -1, "mm", 69, 18, 16, 10},
      {ItemClass::Static, -1, "Oben:", 92, 18, 24, 10},
      {ItemClass::Edit, 652, "", 118, 16, 28, 12, false, true},
      {ItemClass::Static, -1, "mm", 149, 18, 16, 10},
      {ItemClass::GroupBox, -1, "Druckbereich:", 6, 40, 168, 50},
      {ItemClass::RadioButton, 653, "selektierter Bereich", 12, 52, 150, 10},
      {ItemClass::RadioButton, 654, "gesamte Zeichnung", 12, 64, 150, 10},
      {ItemClass::RadioButton, 655, "gesamte Editierfläche", 12, 76, 150, 10},
      {ItemClass::DefButton, 1, "OK", 30, 96, 50, 14},
      {ItemClass::Button, 2, "Abbrechen", 100, 96, 50, 14},
  };
  return d;
}

DialogDescription ClipAreaDialog() {
  DialogDescription d;
  d.name = "620";
  d.caption = "Export in Zwischenablage...";
  d.cx = 150;
  d.cy = 76;
  d.centred = true;
  d.items = {
      {ItemClass::GroupBox, -1, "Bereich:", 6, 4, 138, 44},
      {ItemClass::RadioButton, 621, "selektierter Bereich", 12, 16, 126, 10},
      {ItemClass::RadioButton, 622, "gesamte Zeichnung", 12, 30, 126, 10},
      {ItemClass::DefButton, 1, "OK", 14, 56, 50, 14},
      {ItemClass::Button, 2, "Abbrechen", 86, 56, 50, 14},
  };
  return d;
}

DialogDescription PrintAbortDialog() {
  DialogDescription d;
  d.name = "630";
  d.caption = "Drucken";
  d.cx = 160;
  d.cy = 74;
  d.centred = true;
  // The only button says "Abbrechen" but has id 1, which is OK in the other dialogs that use it.
  // Code handling this dialog must therefore take command 1 as the wish to cancel, not as a
  // confirmation.
  d.items = {
      {ItemClass::StaticCenter, 100, "Drucken auf", 0, 6, 160, 10},
      {ItemClass::StaticCenter, 632, "", 0, 16, 160, 10},
      {ItemClass::StaticCenter, -1, "an", 0, 26, 160, 10},
      {ItemClass::StaticCenter, 633, "", 0, 36, 160, 10},
      {ItemClass::DefButton, 1, "Abbrechen", 55, 54, 50, 14},
  };
  return d;
}

DialogDescription SimTimeDialog() {
  DialogDescription d;
  d.name = "STARTDLG";
  d.caption = "Parameter einstellen";
  d.cx = 172;
  d.cy = 100;
  d.centred = true;
  // Labels and field ids are paired by index, so both arrays must keep the same order and length.
  // The ids do not rise with the rows: the last row, the output file, has 1040.
  const char* labels[] = {"Simulationsdauer", "Schrittweite   ", "Anhalten nach  ", "Ausgabedatei   "};
  const int fields[] = {1041, 1042, 1043, 1040};
  for (int i = 0; i < 4; ++i) {
    // Rows are 16 units apart, so the edits lie at y 8, 24, 40 and 56. Labels and colons sit 2
    // units lower to line up with the text in the 12 unit high edits.
    int y = 8 + 16 * i;
    d.items.push_back({ItemClass::Static, -1, labels[i], 8, y + 2, 64, 10});
    d.items.push_back({ItemClass::Static, -1, ":", 74, y + 2, 4, 10});
    // The file name edit is 50 wide instead of 80. It ends at x 132 and leaves room for the fixed
    // ".Dat" that follows at 134.
    d.items.push_back({ItemClass::Edit, fields[i], "", 82, y, i == 3 ? 50 : 80, 12});
  }
  // This repeats the row formula for i = 3, giving y 58; a change to the row spacing in the loop
  // has to be made here too.
  d.items.push_back({ItemClass::Static, -1, ".Dat", 134, 8 + 16 * 3 + 2, 24, 10});
  d.items.push_back({ItemClass::DefButton, 1, "OK", 24, 78, 50, 14});
  d.items.push_back({ItemClass::Button, 2, "Abbrechen", 98, 78, 50, 14});
  return d;
}

DialogDescription SimulateDialog() {
  DialogDescription d;
  d.name = "SIMULATE";
  d.caption = "Simulieren";
  d.cx = 224;
  d.cy = 126;
  d.centred = true;
  const char* labels[] = {"Ergebnisse in die Datei",      "Mit Parametersatz",        "Eingestellte Simulationsdauer",
                          "Eingestellte Simulationsweite", "Eingestellter Haltepunkt", "Abgelaufene Simulationsdauer"};
  // Paired with the labels by index: 1059 belongs to the result file, 1057 to the parameter set,
  // and 1053 to 1056 to the four times.
  const int values[] = {1059, 1057, 1053, 1054, 1055, 1056};
  for (int i = 0; i < 6; ++i) {
    // Six rows, 12 units apart, run from y 8 to 68. The last one ends at 78, just above the check
    // box at 84, so a seventh row would need the items below moved down.
    int y = 8 + 12 * i;
    d.items.push_back({ItemClass::Static, -1, labels[i], 8, y, 112, 10});
    d.items.push_back({ItemClass::Static, -1, ":", 122, y, 4, 10});
    d.items.push_back({ItemClass::Static, values[i], "", 128, y, 90, 10});
  }
  d.items.push_back({ItemClass::CheckBox, 1058, "Ein-/Ausgangswerte anzeigen", 8, 84, 150, 10});
  // The three buttons have ids of their own rather than 1 and 2, so code that waits for OK or
  // cancel commands gets neither from them.
  d.items.push_back({ItemClass::DefButton, 1050, "ein Schritt", 8, 102, 64, 14});
  d.items.push_back({ItemClass::Button, 1051, "bis Ende", 80, 102, 64, 14});
  d.items.push_back({ItemClass::Button, 1052, "Beenden", 152, 102, 64, 14});
  return d;
}

// The block run time's fault dialogs; the caption is the library's (the block and its identifier).
DialogDescription FaultValueDialog() {
  DialogDescription d;
  d.name = "ERRORMESSAGERET";
  d.cx = 210;
  d.cy = 121;
  d.centred = true;
  // Gives items 201, 202 and 203 at y 10, 25 and 40. The last line ends at 52, just above the
  // value row at 55.
  for (int i = 0; i < 3; ++i) d.items.push_back({ItemClass::StaticCenter, 201 + i, "", 5, 10 + 15 * i, 200, 12});
  d.items.push_back({ItemClass::Static, -1, "Zu verwendender Wert :", 22, 55, 88, 12});
  // The replacement value starts as "1", so confirming without typing leaves 1 in the field.
  d.items.push_back({ItemClass::Edit, 200, "1", 112, 55, 75, 12});
  d.items.push_back({ItemClass::DefButton, 1, "OK", 85, 87, 40, 14});
  return d;
}

DialogDescription FaultDialog() {
  DialogDescription d;
  d.name = "ERRORMESSAGE";
  d.cx = 210;
  d.cy = 100;
  d.centred = true;
  // The message lines have the same ids, 201 to 203, as in FaultValueDialog, but are left-aligned
  // and 8 high instead of centred and 12 high.
  for (int i = 0; i < 3; ++i) d.items.push_back({ItemClass::Static, 201 + i, "", 5, 10 + 15 * i, 200, 8});
  d.items.push_back({ItemClass::Static, -1, "aktueller Wert ", 30, 65, 66, 8});
  d.items.push_back({ItemClass::Static, -1, ":", 97, 65, 6, 8});
  d.items.push_back({ItemClass::Static, 204, "0000", 106, 65, 99, 8});
  // Here id 1 means go on and id 2 means end the run. The button with id 1 is also the default
  // one.
  d.items.push_back({ItemClass::DefButton, 1, "Simulation fortsetzen", 5, 80, 92, 14});
  d.items.push_back({ItemClass::Button, 2, "Simulation beenden", 113, 80, 92, 14});
  return d;
}

void RegisterDialogs() {
  // All descriptions are built before the first is registered, and they live until the loop ends.
  // A new builder must be added to this list, or its dialog is not registered here.
  for (const DialogDescription& d : {AboutDialog(), TextDialog(), BlockInfoDialog(), MakroInfoDialog(), SearchIdDialog(),
                                     PrintAreaDialog(), ClipAreaDialog(), PrintAbortDialog(), SimTimeDialog(),
                                     SimulateDialog(), FaultValueDialog(), FaultDialog()})
    platform::RegisterDialogResource(d);
}

}  // namespace resources
