// Every message kind of the program, by name. ERRORPROC takes these; the kind is also the number
// in the caption ("ZEDRIX  - 317"), so the values are fixed. A new message gets its name here and
// nowhere else.
#pragma once

#include <cstdint>

enum MessageKind : uint16_t {
  // File-system errors, numbered as the file layer reports them.
  MSG_FILE_NOT_FOUND = 2,
  MSG_PATH_NOT_FOUND = 3,
  MSG_ACCESS_DENIED = 5,
  MSG_BAD_FILE_NAME = 12,  // forbidden characters or a name the file-name rules refuse
  MSG_INVALID_FILE = 13,
  MSG_INVALID_DRIVE = 15,
  MSG_RESERVED_NAME = 16,        // TMPFILE1 / TMPFILE0
  MSG_RESERVED_MAKRO_NAME = 17,  // names of the make files

  // Floating-point exceptions caught during a simulation, numbered as their exception codes.
  MSG_FP_INVALID = 129,
  MSG_FP_DENORMAL = 130,
  MSG_FP_ZERODIVIDE = 131,
  MSG_FP_OVERFLOW = 132,
  MSG_FP_UNDERFLOW = 133,
  MSG_FP_INEXACT = 134,
  MSG_FP_UNEMULATED = 135,
  MSG_FP_SQRTNEG = 136,
  MSG_FP_STACKOVERFLOW = 138,
  MSG_FP_STACKUNDERFLOW = 139,

  // Documents, block libraries, macros, printing and dialogs.
  MSG_LIBRARY_NOT_OPENED = 201,
  MSG_NOT_A_LIBRARY = 202,
  MSG_LIBRARY_NO_MEMORY = 203,
  MSG_MAKROS_IN_MAKRO = 204,
  MSG_BAD_EXTENSION = 205,
  MSG_FILE_EXISTS = 206,
  MSG_MAKRO_IN_USE = 207,
  MSG_NO_MEMORY_FOR_FILE = 208,
  MSG_NOT_A_MAKRO = 209,
  MSG_MAKRO_USED_NO_DELETE = 211,
  MSG_NOTHING_TO_SAVE = 212,
  MSG_PRINT_FAILED = 213,
  MSG_BLOCK_NO_MEMORY = 247,
  MSG_MAKRO_NO_MEMORY = 248,
  MSG_DIALOG_NO_MEMORY = 249,
  MSG_SAVE_CHANGES = 251,
  MSG_DELETE_FILE = 252,
  MSG_CREATE_NEW_FILE = 253,
  MSG_MAKRO_SIM_RENAME = 254,

  // Parameters, forms, translation, simulation and the editor.
  MSG_NO_PARFILE = 300,
  MSG_NO_FORMFILE = 301,
  MSG_DIALOG_NOT_CREATED = 302,
  MSG_NO_FORM_FOR_BLOCK = 307,
  MSG_PARAMETER_308 = 308,     // no text of its own
  MSG_INVALID_NUMBER = 310,    // no text of its own: the argument says what is wrong
  MSG_STEP_CHANGE_RESTART = 311,
  MSG_NOTHING_TO_TRANSLATE = 312,
  MSG_BAD_SIM_TIMES = 313,
  MSG_MAKRO_NEEDS_NAME = 316,
  MSG_OUT_OF_MEMORY = 317,
  MSG_NO_NODE_SEARCH = 318,
  MSG_NO_OBJECT_WITH_ID = 319,
  MSG_NO_MAKRO_OBJECT = 320,
  MSG_SIGNAL_FILE_ERROR = 321,
  MSG_SIMULATION_ERROR = 322,
  MSG_MAKRO_USED = 323,
  MSG_REAL_MODE = 324,
  MSG_NO_PARTAB_SELECTED = 325,
  MSG_NOT_A_PARFILE = 326,
  MSG_NOT_A_FORMFILE = 327,
  MSG_PARTAB_FAILED = 328,
  MSG_NOT_A_FLOAT = 329,
  MSG_PARSETS_FULL = 330,
  MSG_DEFAULT_SET_READONLY = 331,
  MSG_PARSET_INVALID = 332,
  MSG_SIMULATION_BREAK = 333,
  MSG_BLOCK_NOT_IN_LIBRARY = 334,
  MSG_INIT_FUNCTION_MISSING = 335,
  MSG_LIBRARY_NOT_FOUND = 336,
  MSG_PARSET_OUTDATED = 337,

  // Messages of our own, with texts of their own.
  MSG_TOO_MANY_SIGNALS = 340,      // the drawing has more signals than the tables can number
  MSG_WORK_FILES_IN_USE = 341,     // another instance holds the work names of the directory
  MSG_BUILD_FAILED = 345,          // a make run ended without its product (the error file's last line)
  MSG_BUILD_RUNNING = 346,         // the product is still being made by an earlier run
  MSG_MAKE_NOT_STARTED = 347,      // the make tool could not be started
  MSG_MAKRO_PINS_CHANGED = 348,    // a macro's inputs or outputs are no longer those of its objects
  MSG_MODULE_OUT_OF_DATE = 349,    // a built module is older than a translation it was made from
};
