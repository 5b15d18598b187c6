// Editing commands on the selection and the view: deleting, the macro view, the search by
// identifier, the overview, the grid and identifier labels, object information and the modified
// flag.
//
//   ENTFERNEOBJEKTE      deletes the selection (delete button, command 1801)
//   SELEKTMAKROSICHERN   remembers the selected macro's rectangle before its view is opened
//   MAKROOEFFNEN         editor side of opening a macro view (command 1301)
//   MAKROSCHLIESSEN      editor side of closing it again (command 1302); selects the macro
//   SUCHEOBJEKTMITID     selects the block or macro with an identifier, scrolling to it
//   GESAMTUEBERSICHT     toggles the overview of the whole surface (command 1306)
//   RASTER_EIN_AUS       toggles the dot grid (command 1305)
//   ID_ANZEIGEN          toggles the identifier labels (command 1304)
//   OBJEKTINFO           information on the selected block or macro (information button)
//   ZEICHNUNGGEAENDERT   the modified flag; a non-zero argument clears it
//
// Menu states go out through the editor's enableCommand hook by command: CMD_UNDO, CMD_MAKRO_OPEN,
// CMD_MAKRO_CLOSE, CMD_SEARCH_ID, CMD_FILE_NEW for the file menu as a whole and
// CMD_EXPORT_CLIPBOARD for export and print; check marks through checkMenuItem (CMD_SHOW_IDS,
// CMD_GRID, CMD_OVERVIEW).
#pragma once

#include <cstdint>

#include "resources/commands.h"

void ENTFERNEOBJEKTE();
void SELEKTMAKROSICHERN();
void MAKROOEFFNEN();
void MAKROSCHLIESSEN();
// 1 when a block or macro was selected.
int SUCHEOBJEKTMITID(uint16_t id);
void GESAMTUEBERSICHT();
void RASTER_EIN_AUS();
void ID_ANZEIGEN();
int OBJEKTINFO();
int ZEICHNUNGGEAENDERT(int clear);
