// Every command number of the program, by name: menu items, accelerators, tool buttons and the
// internal requests the main window receives. The numbers are the system's; a new command gets its
// name here and nowhere else.
#pragma once

enum Command : int {
  // The nine buttons of the tool column: the three modes (they act through the column itself)
  // and the six actions.
  CMD_TOOL_OBJECTS = 700,
  CMD_TOOL_AREA = 710,
  CMD_TOOL_LINES = 720,
  CMD_TOOL_TEXT = 730,
  CMD_TOOL_DELETE = 740,
  CMD_TOOL_INFO = 750,
  CMD_TOOL_DUPLICATE = 760,
  CMD_TOOL_NODEVALUE = 770,
  CMD_TOOL_PARAMETER = 780,

  // Datei. The editor switches the document, translation and simulation items as a group through
  // CMD_FILE_NEW, export and printing through CMD_EXPORT_CLIPBOARD.
  CMD_FILE_NEW = 1000,
  CMD_FILE_OPEN = 1001,
  CMD_FILE_SAVE = 1002,
  CMD_FILE_SAVE_AS = 1003,
  CMD_FILE_DELETE = 1004,
  CMD_INSERT_BLOCKS = 1005,
  CMD_INSERT_MAKRO = 1006,
  CMD_SPARE_1007 = 1007,
  CMD_EXPORT_CLIPBOARD = 1008,
  CMD_PRINT = 1009,
  CMD_EXIT = 1010,

  // Bearbeiten
  CMD_UNDO = 1101,
  CMD_SPARE_1102 = 1102,
  CMD_SPARE_1103 = 1103,
  CMD_ADD_MAKRO_INPUT = 1104,
  CMD_ADD_MAKRO_OUTPUT = 1105,

  // Parametrieren
  CMD_PARSET_OPEN = 1201,
  CMD_PARSET_BLOCK = 1202,
  CMD_PARSET_NEW = 1203,
  CMD_PARSET_DELETE = 1204,

  // Anzeigen
  CMD_MAKRO_OPEN = 1301,
  CMD_MAKRO_CLOSE = 1302,
  CMD_SEARCH_ID = 1303,
  CMD_SHOW_IDS = 1304,
  CMD_GRID = 1305,
  CMD_OVERVIEW = 1306,

  // Hilfe
  CMD_HELP_INDEX = 1401,
  CMD_HELP_KEYBOARD = 1402,
  CMD_ABOUT = 1403,

  // Compilieren
  CMD_TRANSLATE = 1501,
  CMD_BUILD_BLMSIM = 1502,
  CMD_BUILD_DOSEXE = 1503,
  CMD_BUILD_SIMFUNC = 1504,
  CMD_BUILD_HOSTSIM = 1505,
  CMD_BUILD_TARGO = 1506,

  // Simulieren
  CMD_SIM_TIME = 1601,
  CMD_SELECT_OUTPUTS = 1602,
  CMD_SIMULATE = 1603,
  CMD_SIMULATE_MODULE = 1604,

  CMD_SPARE_1701 = 1701,
  CMD_DELETE_SELECTION = 1801,

  // Internal requests posted to the main window.
  CMD_INSERT_PREPARED_BLOCK = 2000,
  CMD_INSERT_PREPARED_MAKRO = 2001,
  CMD_SHOW_NODE_VALUE = 2002,

  // tessel-view, the host of the measured-value window and the diagram windows. The first three
  // are the measured-value window's own.
  CMD_VIEW_OPEN_MEASURED = 3040,
  CMD_VIEW_CLOSE_MEASURED = 3041,
  CMD_VIEW_SET_INFO = 3230,
  CMD_VIEW_NEW_DIAGRAM = 3100,
  CMD_VIEW_OPEN_DIAGRAM = 3101,
  CMD_VIEW_SAVE_DIAGRAM = 3102,
  CMD_VIEW_CLOSE_WINDOW = 3103,
  CMD_VIEW_EXIT = 3104,
  CMD_VIEW_GRID = 3110,
  CMD_VIEW_LEGEND = 3111,
  CMD_VIEW_ORIGIN = 3112,
  CMD_VIEW_NEXT_WINDOW = 3120,
  // The figures a diagram offers: CMD_VIEW_FIGURE + the figure's place in the offered order.
  CMD_VIEW_FIGURE = 3200,
};
