// Macros: placing a macro file in the drawing. A macro object carries no copy of the macro, only
// its file's directory and name and one pin per macro input and output symbol of the file.
//
//   ReadMacroInterface      the numbers of input and output symbols of a macro file
//   MakroInterfaceMessage   the message for a macro file whose interface could not be read
//   BuildMacroObject        a new macro object with its pins laid out, not yet in any drawing
//   FreeMacroObject         frees such an object with its pin list
//   MakroPinSlot            the side and the position on it of one macro pin
//   MakroFilePath           a macro object's file: directory, name, ".MAK" (references checked)
//   MAKROINSERT             command 1006: the file dialog, the checks, the pending insertion
//   COPYMAKRO               the pending insertion of a macro known by path and pin counts
//   CopySelectedMakro       duplicating the selected macro object (the duplicate button)
//   GETINSERTMAKRO          hands the pending insertion to the editor and clears it
//   FreePendingMakroInsert  frees a pending insertion nobody took
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "editor/records.h"
#include "platform/msgbox.h"

// What macro insertion needs of the window system. Without it nothing is posted.
struct MakroInsertHooks {
  // Posts a command to a window (it is handled after the current message).
  std::function<void(platform::WindowHandle window, int command)> postCommand;
};
void SetMakroInsertHooks(const MakroInsertHooks& hooks);
const MakroInsertHooks& MakroInsertHooksInUse();

// Results of ReadMacroInterface and BuildMacroObject.
enum : int {
  MAKRO_READ_OK = 0,
  MAKRO_READ_FAILED = -1,   // the file error holds the system's number (13 for a short file)
  MAKRO_NO_MEMORY = -2,
  MAKRO_NOT_A_MAKRO = -3,   // not a macro file a macro object can stand for
};

// Opens the file and counts its macro symbols: kind 0 inputs, kind 1 outputs. Refused as no
// macro (-3): no symbol or more than 18, more than 9 of a kind, a kind other than 0 and 1, a
// number outside 1..9 or used twice within a kind, or macro objects in the file.
int ReadMacroInterface(const std::string& path, int& inputs, int& outputs);
// The message for a failed ReadMacroInterface: 208 memory, 209 no macro, else the file error.
void MakroInterfaceMessage(platform::WindowHandle owner, int rc, const std::string& path);

// A macro object for the file at `path` with `inputs` + `outputs` pins at the nominal corner
// (17, 17), and the list of its new pins. -2 when memory ran out, -3 for pin counts no macro can
// have or a name or directory the object cannot hold; nothing is allocated then.
int BuildMacroObject(const std::string& path, int inputs, int outputs, MakroStruct*& makro, PinStruct*& pinFirst,
                     PinStruct*& pinLast);
void FreeMacroObject(MakroStruct* makro, PinStruct* pinFirst);

// Pin `number` (from 1) of `count` pins of one direction: side and position on that side. Up to
// three sit on the left (inputs) or right (outputs) side, the others below or above.
void MakroPinSlot(int direction, int number, int count, int& side, int& position);

// The macro file of an object: its directory, a '/' when needed, its name and ".MAK". nullopt
// when the name or the directory is unsafe to use (see MakroRegistryPath).
std::optional<std::string> MakroFilePath(const MakroStruct& makro);

// 0 when an insertion is pending (command 2001 posted to the main window), -1 otherwise.
int MAKROINSERT(platform::WindowHandle mainWindow);
// 0 when the insertion is pending; -1 after a message (3 unsafe path, 209 impossible pin counts,
// 248 no memory).
int COPYMAKRO(const std::string& path, int inputs, int outputs);
// Duplicates the selected macro object; -1 when none is selected or the copy failed.
int CopySelectedMakro(const MakroStruct& makro);

void GETINSERTMAKRO(MakroStruct*& makro, PinStruct*& pinFirst, PinStruct*& pinLast);
void FreePendingMakroInsert();
