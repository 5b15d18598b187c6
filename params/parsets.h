// The numbered parameter sets of the open document (0 ... 9 beside the default set): creating,
// choosing, opening with the comparison against the drawing, editing block by block, saving and
// deleting.
//
//   NEWPARAMETERFILE     command "Parametersatz neu anlegen...": set n from the default set
//   GETPARAMETERFILE     command "Parametersatz öffnen...": choose a set, compare, open it
//   DELETEPARAMETERFILE  command "Parametersatz löschen..."
//   SETPARAMSET          command "Block parametrieren...": the form dialogs, "Weiter" walks on
//   SeekParamSet         one step of that walk
//   COMPARE_PARAMTAB     brings a set up to date with the drawing (one question 337)
//   SELECTLAYPARFILENR   the list of the document's sets; SELECTMAKPARFILENR of a macro's sets
//   SAVEPARFILE, QUERYSAVEPARFILE   write the open set (asking first)
//   QUERYFREEPARTAB, PARTABFREE     release the open set / a table
//   ReleaseParTabForChange          the drawing changed structurally: save, then release
//   GETDEFPARTAB         read the default set of a base
//   DELETEWORKPARFILE    delete every numbered set of a base
//   CreateNumberedParSet set n = the default set with a comment (NEWPARAMETERFILE's last step)
//   NumberedParSetPath   base + ".L0n" / ".M0n"
//
// The state of the open set (path, extension, comment, the marks and the slot table) is the
// work-file state's; the open table itself is a ParTable owned here and handed out by
// CurrentParTable(). Every set file is written complete under its final name or not at all, and
// a slot is marked only after its file was written.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "editor/records.h"
#include "params/parfile.h"
#include "platform/msgbox.h"

// What the parameter sets need of the modules around them. Every hook may be empty.
struct ParSetHooks {
  platform::WindowHandle owner = nullptr;
  // GETFILEOPENDIR, ending with '/'. Empty: the program directory.
  std::function<std::string()> openDirectory;
  // ISUSEDMAKRO(path without extension). Empty: not used.
  std::function<bool(const std::string&)> isUsedMakro;
  // IsMakroDown: a macro of the layout is being viewed. Empty: no.
  std::function<bool()> isMakroDown;
  // SUCHEOBJEKTMITID: select and show an object. Empty: nothing.
  std::function<void(uint16_t)> selectObject;
  // EDITFUNKTIONRUECKSETZEN(1). Empty: nothing.
  std::function<void()> endEditFunction;
  // The drawing. Empty: the editor's (GETONLYLAYOUTDAT).
  std::function<Layout()> layout;
  // The selected block or macro: 1 with its identifier, 0 when none. Empty: the editor's.
  std::function<int(uint16_t&)> selectedObject;
};

void SetParSetHooks(const ParSetHooks& hooks);
ParSetHooks& ParSetHooksInUse();

// The open table, or null.
ParTable* CurrentParTable();

// 0 done, -1 not done.
int NEWPARAMETERFILE();
// The chosen row (>= 10 for the default set), -1 not done.
int GETPARAMETERFILE();
// 1 done or declined, -1 not done.
int DELETEPARAMETERFILE();
// 0 refused (no set, the default set), -1 ended or failed, 1 done.
int SETPARAMSET();
// 1 handled (id is now the next entry's), 0 cancelled or failed, -1 the set is invalid.
int SeekParamSet(uint16_t& id, int& dialogResult);

// 1 brought up to date, 0 failed or declined (the table is then empty). `ask` is the question
// flag: the first change asks message 337 and clears it.
int COMPARE_PARAMTAB(ParTable& table, bool& ask);

// The row, row + 10 for the default set (ext ".LPR"/".MPR"), -1 nothing chosen.
int SELECTLAYPARFILENR(const std::string& base, std::string& ext, bool isLayout, bool deletion);
// 1 chosen (ext .M0n or ".MPR"), 0 cancelled.
int SELECTMAKPARFILENR(const std::string& base, std::string& ext);

// 1 saved or nothing to save, -1 the write failed (the set stays changed).
int SAVEPARFILE();
// 0 saved, 1 discarded, -1 cancelled or failed.
int QUERYSAVEPARFILE(const std::string& path, const std::string& comment);
void QUERYFREEPARTAB();
// 1 freed, 0 after message 308 for a table that is not there.
int PARTABFREE(ParTable* table);
// A changed set is written before it is released: a structural change of the drawing never
// drops an edit.
void ReleaseParTabForChange();

// Reads base + ".LPR" (kind layout) or ".MPR"; 0 and the table, -1 after the message.
int GETDEFPARTAB(const std::string& base, bool isLayout, char (&comment)[PARCOMMENT_LEN], ParTable& table);
void DELETEWORKPARFILE(const std::string& base, bool isLayout);
// 1 written and slot n marked; 0 after the message.
int CreateNumberedParSet(const std::string& base, bool isLayout, int number, const std::string& comment);
std::string NumberedParSetPath(const std::string& base, bool isLayout, int number);
