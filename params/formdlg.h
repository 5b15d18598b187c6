// Dialogs described in memory from data known only at run time: the block parameter dialog
// (the form dialog), the lists of parameter sets, the output selection and the node values of
// a simulation, and the new-set dialog.
//
//   CREATEDLGHEADER, CREATEDLGITEM, SETDLGITEMSTYLE   the description builder
//   CENTERPOPUP        the dialog opens centred on the screen
//   SHOWFORMULAR       the form dialog of the form record; MdfShowFormular runs it
//   SHOWPARFILE        the list of parameter sets (choice or deletion mode)
//   SHOWSELNODE        check boxes "Ausgang 1" ... for the outputs of a block
//   FORMSHOWNODEWERT   the input and output values of an element
//   NewParTabDialog    dialog "NEWPARTAB"
//   CommitSamplingText, CommitValueText   the checks of typed values, shared with tessel-cli
//
// Coordinates are dialog units; the platform's dialog builder turns them into pixels with the
// dialog font, as for every other dialog. Texts of files (names, values, comments) are
// Windows-1252 bytes; the descriptions hold UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "params/formfile.h"
#include "platform/dialog.h"

// Control kinds of the description builder.
enum DlgItemKind : int {
  DLGKIND_SCROLLBAR = 3,
  DLGKIND_STATIC = 6,
  DLGKIND_GROUPBOX = 9,
  DLGKIND_CHECKBOX = 11,   // automatic, text left of the box, tab stop
  DLGKIND_BUTTON = 12,
  DLGKIND_DEFBUTTON = 13,
  DLGKIND_EDIT = 17,        // border, tab stop
  DLGKIND_EDITSCROLL = 18,  // border, tab stop, horizontal auto-scroll
};

// Control ids of the form dialog.
enum FormDlgId : int {
  FORMDLG_ABTAST = 800,
  FORMDLG_PARSCROLL = 801,
  FORMDLG_PARNAME = 802,   // ... 806
  FORMDLG_PARWERT = 807,   // ... 811
  FORMDLG_INSCROLL = 812,
  FORMDLG_INWERT = 813,    // ... 815
  FORMDLG_INLABEL = 816,   // ... 818
  FORMDLG_WEITER = 824,
};
inline constexpr int FORMDLG_PARROWS = 5;
inline constexpr int FORMDLG_INROWS = 3;
// Results of the form dialog.
enum FormDlgResult : int { FORMDLG_CANCEL = 0, FORMDLG_OK = 1, FORMDLG_NEXT = 2 };

// Ids of the set lists, the output selection and the node values.
enum : int {
  PARFILEDLG_BUTTON = 1000,  // + row
  PARFILEDLG_COMMENT = 1015, // + row
  SELNODE_CHECK = 1031,      // + output
  NEWPARTAB_NUMBER = 1032,
  NEWPARTAB_COMMENT = 1033,
  NODEWERT_INPUT = 1060,     // + input
  NODEWERT_OUTPUT = 1072,    // + output
  NODEWERT_CLOSE = 1084,
};

// Longest texts the edits take: a value, the sampling multiple, a comment.
inline constexpr int FORM_VALUE_CHARS = 15;
inline constexpr int FORM_ABTAST_CHARS = 2;
inline constexpr int PARCOMMENT_CHARS = 29;

struct DlgItemStyle {
  platform::ItemClass cls = platform::ItemClass::Static;
  bool textLeft = false;
  bool autoScroll = false;
};
DlgItemStyle SETDLGITEMSTYLE(int kind);

// 1 built, 0 without memory. The style, menu and class name are those of every generated dialog
// (a modal frame with caption and system menu, no menu, no class of its own) and are not kept.
int CREATEDLGHEADER(unsigned long style, int x, int y, int cx, int cy, const char* menuName, const char* className,
                    platform::DialogDescription& description, const std::string& caption);
int CREATEDLGITEM(int id, int kind, int x, int y, int cx, int cy, platform::DialogDescription& description,
                  const std::string& text);

// The dialog opens centred on the screen, a negative left or top edge replaced by 0.
void CENTERPOPUP(platform::DialogDescription& description);

// 1 built (form.visible set), 0 after the out-of-memory box.
int SHOWFORMULAR(platform::DialogDescription& description, FormularRecord& form);
// The dialog procedure of the form dialog on `form`. On "OK" and "Weiter" the edited sampling
// text, values and start values go into `form`, and the open parameter set is marked changed
// when any of them differs; on "Abbrechen" nothing is copied.
platform::DialogProc MdfShowFormular(FormularRecord& form);
// SHOWFORMULAR and MdfShowFormular run through the current responder: 0 "Abbrechen" or not
// built, 1 "OK", 2 "Weiter".
int RunFormDialog(platform::WindowHandle owner, FormularRecord& form);

// The rows of a set list: per set its extension (".L03") and its comment (file bytes).
struct ParFileRow {
  std::string ext;
  std::string comment;
};
// 1 built, 0 after the out-of-memory box.
int SHOWPARFILE(const std::vector<ParFileRow>& rows, bool deletion, platform::DialogDescription& description);
int SHOWSELNODE(int outputs, platform::DialogDescription& description);

// What the node value dialog shows of an element.
struct NodeWertElement {
  std::string name;  // file bytes
  uint16_t id = 0;
  int inputs = 0;
  int outputs = 0;
};
int FORMSHOWNODEWERT(platform::DialogDescription& description, const NodeWertElement& element);

// Dialog "NEWPARTAB" for set number `number`.
platform::DialogDescription NewParTabDialog(int number);

// The check of the sampling multiple as typed: a whole number from 1 to 99 (the field takes two
// characters). 1 and the accepted text, or -1.
int CommitSamplingText(const std::string& typed, std::string& accepted);
// The check of a value as typed: at most 15 characters, blanks removed, a decimal number
// (STRINGTODOUBLE). 1 and the accepted text, or -1 (also for a longer text).
int CommitValueText(const std::string& typed, std::string& accepted);
