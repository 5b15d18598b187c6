// The small modal dialogs: entering a text (800), information about a block (900) and searching
// an object by its identifier (950). What they create or find is done by the editor.
//
//   DIALOGTEXT      text entry; OK hands the text and its visible lines to the text creation
//   DIALOGINFO      block information, filled from the selected block
//   DIALOGSUCHEID   search by identifier; OK with a non-zero number searches for it
#pragma once

#include <functional>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialog.h"

// The dialog procedures.
bool DIALOGTEXT(platform::ModalDialog& dialog, platform::DialogEvent event, int id);
bool DIALOGINFO(platform::ModalDialog& dialog, platform::DialogEvent event, int id);
bool DIALOGSUCHEID(platform::ModalDialog& dialog, platform::DialogEvent event, int id);

// What the dialogs hand on, set with SetSmallDialogHooks: the text (8-bit, line breaks CR LF),
// its length, the line-length array and the line count; the identifier searched for.
struct SmallDialogHooks {
  std::function<int(const std::string& text, int length, const std::vector<int>& lineLengths, int lineCount)>
      createTextEntry;
  std::function<void(uint16_t id)> searchObjectById;
};
void SetSmallDialogHooks(const SmallDialogHooks& hooks);
const SmallDialogHooks& SmallDialogHooksInUse();

// Opens the dialogs modally; the result is the dialog's end code.
int ShowTextDialog(platform::WindowHandle owner);
int ShowBlockInfoDialog(platform::WindowHandle owner);
int ShowSearchIdDialog(platform::WindowHandle owner);

// The line-length array of the text dialog: element 0 is 0, element i the distance from the
// start of line i - 1 to the start of line i.
std::vector<int> LineLengthsFromStarts(const std::vector<int>& starts);
