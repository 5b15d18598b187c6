// Macros: the usage registries. Beside every macro file "NAME.MAK" that layouts use lies
// "NAME.MID", a profile file counting, per layout file, the objects of that macro in it:
//
//   [ZEDRIX - Makrobenutzung]
//   LAYCOUNTER=<number of layout keys>
//   <path of a layout file>=<objects of the macro in it, at least 1>
//
// A macro is used exactly while its registry exists; a used macro may neither be saved under its
// own name again nor be deleted.
//
//   INIT_MAKROMAN         start-up: the macro directory is the program directory
//   ISUSEDMAKRO           whether layouts use a macro (its registry exists)
//   AREMAKROSINLAYOUT     whether a drawing holds macro objects that are saved or inserted
//   RegisterMacroUse      one use more per macro object of a usage state, for a layout
//   WithdrawMacroUse      one use less per macro object of a usage state, for a layout
//   SetMacroUsageState    gives every macro object of a drawing one usage state
//   MakroRegistryPath     the registry of a macro object, after checking its reference
//   MakroReferenceIsSafe  whether a macro name and directory may be used to reach files
//   RegistryCount         a count of a registry line, as the registry writes it
//
// (REMOVEMAKROS, which drops the objects of one usage state, lives with document management.)
//
// Layout paths are the keys exactly as the documents hold them (the file system tells case
// apart); they are looked up without regard to case, so registries with upper-case keys are
// understood. A registry that cannot be read or written is reported once per operation with the
// system's error number; the document operation that asked goes on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/records.h"
#include "platform/msgbox.h"

// The registry's section and its counter key.
inline constexpr const char* MAKRO_REGISTRY_SECTION = "ZEDRIX - Makrobenutzung";
inline constexpr const char* MAKRO_REGISTRY_COUNTER = "LAYCOUNTER";

struct MakroManState {
  std::string makroDir;                     // where the macro insert dialog starts
  platform::WindowHandle owner = nullptr;   // the main window: owner of the messages
  // The pending insertion: a macro object and the list of its new pins, owned here until the
  // editor takes them; an insert command is on its way while insertPosted holds.
  MakroStruct* pendingMakro = nullptr;
  PinStruct* pendingPinFirst = nullptr;
  PinStruct* pendingPinLast = nullptr;
  bool insertPosted = false;
  // The object the preview of the information dialog shows while the dialog is open.
  const MakroStruct* preview = nullptr;
};

MakroManState& MakroMan();

// The macro directory becomes the program directory; `mainWindow` owns the messages.
void INIT_MAKROMAN(platform::WindowHandle mainWindow = nullptr);

// 1 when the registry of the macro file at `path` (with or without its extension) exists, else 0.
int ISUSEDMAKRO(const std::string& path);
// 1 when an object of the list has the usage state saved (0) or inserted (1), else 0.
int AREMAKROSINLAYOUT(const MakroStruct* first);

void RegisterMacroUse(MakroStruct* first, uint8_t state, const std::string& layoutPath);
void WithdrawMacroUse(MakroStruct* first, uint8_t state, const std::string& layoutPath);
void SetMacroUsageState(MakroStruct* first, uint8_t state);

// The registry path of a macro object's file: its directory, its name and ".MID" (an existing
// registry spelled in another case is found). nullopt when the object's reference is unsafe to
// use: the name not 1-8 characters, holding a '/', or "." / ".."; the directory not absolute,
// longer than 65 characters or holding a ".." component.
std::optional<std::string> MakroRegistryPath(const MakroStruct& makro);
// Whether a macro's name and directory are safe to use as that says.
bool MakroReferenceIsSafe(std::string_view name, std::string_view dir);

// The number a registry value holds: decimal digits, not negative; nullopt for anything else.
std::optional<int> RegistryCount(const std::optional<std::string>& text);
