// The work-file and translation state: what ties the open document to the files generated from
// it. One instance for the whole run; every operation is a plain call on it.
//
// Work files lie in the open directory of document management and are named base name +
// extension. A layout that is new or was changed since it was loaded or saved writes its
// generated files under "TMPFILE1", so the files of the saved document stay as they are until
// it is saved again.
//
//   INIT_FILENEW            reset everything, then the state of a new, untranslated document
//   SETCHANGEC / ISCHANGEC  code out of date (setting it also drops the work name to TMPFILE1)
//   SETLAYCFILE, SETMAKROCFILE, GETCFILE     which generated source is current
//   SETCHANGEPAR / ISCHANGEPAR               default parameter set out of date
//   GETKINDOFFILE / SETKINDOFFILE            document kind: 16 undetermined, 1 layout, 2 macro
//   SETLOADFILENAME, SETACTUALFILENAME       names after opening/saving, and the work names
//   GETLAYFILENAME, GETLOADFILENAME, GETMAKROFILENAME, GETPARFILENAME   the names
//   FIND_SIMFILES           after opening: which generated files and parameter sets exist
//   SAVENEWFILE             at saving: carry the work files to the document's new name
//   DELWORKFILES            changes discarded: delete the work files of the unsaved state
//   DELSIMFILES             a document file was deleted: delete its work files
//   PrepareParamMakroDown/Up, StoreParTabVars/ReStoreParTabVars   macro viewed from a layout
//   SearchParTabFiles       which parameter sets of a base exist
//   GetFirstFreeParFile, ExistParFile, SetParFile, DelParFile, EmptyParFileTab, ISDELPARFILE
//   CHANGEWORKDIR, copyfile, DeleteExt                               file helpers
//   the plain accessors (SETTRANSLATED/ISTRANSLATED, ...) below
//
// Paths are native paths with '/'; the open directory ends with '/'. Names the system forms are
// upper case; when such a name does not exist but exactly one directory entry matches it without
// regard to case, that entry is used. The process's current directory is never changed: the
// files are addressed by full paths.
//
// Document management, the macro registry, the parameter-set files and the simulator are other
// modules; what this one needs of them comes in through WorkFileHooks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "editor/records.h"
#include "platform/msgbox.h"

// The work name of a new or changed document.
inline constexpr const char* TMPFILE_NAME = "TMPFILE1";

// Values of the document kind.
enum : uint8_t { FILEKIND_UNDETERMINED = 16, FILEKIND_LAYOUT = 1, FILEKIND_MAKRO = 2 };

// Number of numbered parameter sets per document (0 ... 9).
inline constexpr int PARFILE_SLOTS = 10;

// The parameter base name and which numbered sets exist.
struct ParFileTab {
  std::string name;         // parameter base name
  uint8_t count = 0;        // number of marked slots
  uint16_t slots[PARFILE_SLOTS] = {};
};

// The parameter-set state; a second copy keeps the layout's while a macro is viewed.
struct ParTabVars {
  std::string parameterFilePath; // path of the open set's file
  std::string parTabExt;         // extension of the open set (".LPR", ".MPR", ".L00", ...)
  std::string parTabComment;     // comment of the open set
  void* hActualParTab = nullptr; // the open parameter table (owned by the parameter-set module)
  uint16_t defParTabSelected = 0;
  uint16_t changePar = 0;
  uint16_t parTabChanged = 0;
  uint16_t parTabSelected = 0;
  uint16_t parTabExist = 0;
  ParFileTab parFileTab;
};

struct WorkFileState {
  uint8_t kindOfFile = 0;
  std::string layFileName;    // work name
  std::string loadFileName;   // load name; empty for a new document
  std::string makroFileName;  // macro name; empty for a layout and a new document
  std::string saveWerteName;  // base name of the measured-value file
  std::string defParName;     // base name under which the current default set lies
  // Generation flags.
  uint16_t changeC = 0;       // code out of date
  uint16_t layCFile = 0;      // a current ".LC" exists
  uint16_t makroCFile = 0;    // a current ".MC" exists
  uint16_t translated = 0;
  uint16_t simCode = 0;       // current ".LST" and ".LSG"
  uint16_t dllSimCode = 0;    // layout: ".DLL" and ".LSG"; macro: ".OBJ" and ".MSG"
  uint16_t dosSimCode = 0;    // the ".EXE" is taken as current
  uint16_t loadFile = 0;      // loaded from or saved to a file
  uint16_t loadedAsMakro = 0; // the last SETLOADFILENAME named a macro
  // Parameter sets.
  ParTabVars par;
  ParTabVars savedPar;
  uint16_t tempParChange = 0;
  uint16_t simParTabSelected = 0;
  std::string makroDownPath;
  // Switches of the editor and the simulator.
  uint16_t parObjSelect = 0;
  uint16_t showNode = 0;
  uint16_t inSim = 0;
};

WorkFileState& WorkFiles();

// What this module asks of the modules around it. Every hook may be empty; an empty hook does
// nothing, and answers as noted.
struct WorkFileHooks {
  // Owner of the message boxes (the main window).
  platform::WindowHandle owner = nullptr;
  // GETFILEOPENDIR: the open directory. Empty hook: platform::WritableStartDirectory().
  std::function<std::string()> openDirectory;
  // FILESAVE(main window, 1): the save dialog; 0 saved, -1 cancelled or failed. Empty: -1.
  std::function<int()> fileSave;
  // REMOVEMAKROS(anchor, 2): drops the macro objects deleted since the last save from a drawing.
  std::function<void(Layout&)> removeDeletedMakros;
  // ISUSEDMAKRO(path without extension): whether layouts use the macro. Empty: not used.
  std::function<bool(const std::string&)> isUsedMakro;
  // QUERYFREEPARTAB: releases the open parameter set.
  std::function<void()> queryFreeParTab;
  // QUERYSAVEPARFILE(path, comment): asks whether to save the open set.
  std::function<int(const std::string&, const std::string&)> querySaveParFile;
  // FreeSelectedNode: clears the simulator's signal selection.
  std::function<void()> freeSelectedNode;
  // Wait cursor (true) and arrow cursor (false) around the file work.
  std::function<void(bool)> waitCursor;
};

// Installs the hooks (kept across INIT_FILENEW).
void SetWorkFileHooks(const WorkFileHooks& hooks);
WorkFileHooks& WorkFileHooksInUse();

// ---- New document, code and parameter flags ----------------------------------------------------

void INIT_FILENEW();
void SETCHANGEC(uint16_t flag);
uint16_t ISCHANGEC();
void SETLAYCFILE(uint16_t flag);
void SETMAKROCFILE(uint16_t flag);
// -1 no current source; 0 source exists but code out of date; 1 macro source; 2 layout source.
int GETCFILE();
void SETCHANGEPAR(uint16_t flag);
uint16_t ISCHANGEPAR(uint16_t commit);

// ---- Kind and names ----------------------------------------------------------------------------

uint8_t GETKINDOFFILE();
// reset: kind 16, result 0. Otherwise the kind from the drawing: 0 nothing to decide, 1 layout,
// 2 macro, 3 macro containing macros, -1 no name given or a used macro lost its symbols.
int SETKINDOFFILE(int reset);
void SETLOADFILENAME(const std::string& name, int isMakro);
void SETACTUALFILENAME(const std::string& name);
std::string GETLAYFILENAME();
std::string GETLOADFILENAME();
// Where the current default set lies: the parameter base name of a loaded or saved document,
// the work name after a translation (a changed drawing's default set is a work file like its
// tables). Saving carries it from there.
void SetDefParName(const std::string& name);
std::string GetDefParName();
// 1 and the macro name; 0 when the macro has no name and none was given in the save dialog.
int GETMAKROFILENAME(std::string& buffer);
// is-layout: the parameter base name, result 0; otherwise the macro name, result parameter change.
uint16_t GETPARFILENAME(std::string& buffer, int isLayout);
uint16_t ISLOADFILE();

// ---- Document events ---------------------------------------------------------------------------

// After opening, with the result of SETKINDOFFILE(0).
void FIND_SIMFILES(int kind);
// At saving, after the drawing was written and before SETLOADFILENAME: directory (ending with
// '/') and base name of the target. The save-as flag does not change what is done.
void SAVENEWFILE(const std::string& directory, const std::string& name, int saveAs);
void DELWORKFILES();
// After a document file was deleted: its path (with or without extension) and its kind
// (FILEKIND_MAKRO for a macro file, anything else for a layout). Also its numbered sets go.
void DELSIMFILES(const std::string& path, int kind);

// ---- Parameter sets ----------------------------------------------------------------------------

void PrepareParamMakroDown();
void PrepareParamMakroUp();
void StoreParTabVars();
void ReStoreParTabVars();
// base: path without extension; extension: of the default set; letter 'L' or 'M'.
void SearchParTabFiles(const std::string& base, const std::string& extension, char letter);
int GetFirstFreeParFile();
uint16_t ExistParFile(int number);
void SetParFile(int number);
void DelParFile(int number);
void EmptyParFileTab();
int ISDELPARFILE();
// ".L03" for ('L', 3).
std::string NumberedParExtension(char letter, int number);

// ---- Who owns the work names of a directory --------------------------------------------------
//
// Every program instance writes the files of its new or changed drawing under the same work name,
// so an instance holds an advisory lock on the lock file TMPFILE1.LCK of a directory while it
// has work files there; the system drops it when the instance ends. The files of a document's
// own name are locked (document base + ".LCK") only while a translation writes them.

// The lock file of a base path (directory + base name).
std::string WorkLockPath(const std::string& base);
// Takes the work names of `directory` (ending with '/') for this instance, or finds them taken
// already. false after message 341 with the directory when another instance holds them.
bool TakeWorkNames(const std::string& directory);
// Whether this instance holds the work names of `directory`.
bool OwnsWorkNames(const std::string& directory);
// Gives the work names of `directory` back (after its work files were carried away or deleted).
void ReleaseWorkNames(const std::string& directory);

// ---- File helpers ------------------------------------------------------------------------------

// 0 when the directory of path is there, -1 otherwise. The current directory is not changed.
int CHANGEWORKDIR(const std::string& path);
// 0, the system error number, or 12 when no buffer can be had. Refuses (5) to copy a file onto
// itself; the target gets the source's file mode; a failed copy leaves no partial target.
[[nodiscard]] int copyfile(const std::string& source, const std::string& target);
// Cuts the extension of the last path component, in place.
void DeleteExt(std::string& path);

// ---- Plain accessors ---------------------------------------------------------------------------

void SETTRANSLATED(uint16_t flag);
uint16_t ISTRANSLATED();
void SETSIMCODE(uint16_t flag);
uint16_t ISSIMCODE();
void SETDLLSIMCODE(uint16_t flag);
uint16_t ISDLLSIMCODE();
void SETDOSSIMCODE(uint16_t flag);
uint16_t ISDOSSIMCODE();
void SETPARTABSELECTED(uint16_t flag);
uint16_t ISPARTABSELECTED();
uint16_t SETPARTABCHANGED(uint16_t flag);
uint16_t ISPARTABCHANGED();
void SETPARTABEXIST(uint16_t flag);
uint16_t ISPARTABEXIST();
void SETDEFPARTABSELECTED(uint16_t flag);
uint16_t GETDEFPARTABSELECTED();
void SETSIMPARTABSELECTED(uint16_t flag);
uint16_t ISSIMPARTABSELECTED();
void SETHACTUALPARTAB(void* table);
void* GETHACTUALPARTAB();
uint16_t SETTEMPPARCHANGE(uint16_t flag);
uint16_t GETTEMPPARCHANGE();
void WIDERRUFETEMPPARCHANGE();
void SETZEPAROBJSELECT(uint16_t flag);
uint16_t GETPAROBJSELECT();
void SETSHOWNODE(uint16_t flag);
uint16_t GETSHOWNODE();
void SETINSIM(uint16_t flag);
uint16_t GETINSIM();

// Text items. The GET operations hand out the item itself, which callers also fill in place.
// Whoever stores one in a fixed-width field of a file checks that it fits.
void SETPARAMETERFILEPATH(const std::string& path);
std::string& GETPARAMETERFILEPATH();
void SETPARTABEXT(const std::string& ext);
std::string& GETPARTABEXT();
void SETPARTABCOMMENT(const std::string& comment);
std::string& GETPARTABCOMMENT();
void SETMAKRODOWNPATH(const std::string& path);
std::string& GETMAKRODOWNPATH();
void SETSAVEWERTENAME(const std::string& name);
std::string& GETSAVEWERTENAME();
