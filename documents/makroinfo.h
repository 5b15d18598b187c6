// Macros: what a macro is and where it is used. Dialog 451 "Info zum Makro..." shows a macro
// object (or a macro file) with its preview, and the layout files its usage registry counts.
//
//   ReadMakroUsage           the layout files a macro object's registry counts
//   SHOWMAKROINFO            dialog 451 for a macro object
//   SHOWINFOABOUTMAKROFILE   dialog 451 for a macro file that is in no drawing (file dialog)
//   ShowSelectedMakroInfo    dialog 451 for the selected macro object (the info button)
//   DlgProcMakroInfo         the dialog's procedure, showing a prepared MakroInfoContent
//   DRAWMAKRO                draws a macro object as the preview shows it
#pragma once

#include <string>
#include <vector>

#include "editor/records.h"
#include "platform/dialog.h"
#include "platform/drawcontext.h"

// Controls of dialog 451.
enum : int {
  IDD_MAKROINFO = 451,
  IDC_MAKROINFO_FILE = 452,
  IDC_MAKROINFO_PREVIEW = 453,
  IDC_MAKROINFO_ID = 454,
  IDC_MAKROINFO_COUNT = 455,
  IDC_MAKROINFO_LAYOUTS = 456,
};

// The margin around a macro object that the preview shows.
constexpr int MAKRO_PREVIEW_MARGIN = 17;

// What dialog 451 shows.
struct MakroInfoContent {
  std::string file;                  // directory, name, ".MAK"
  uint16_t id = 0;                   // 0 for a file that is in no drawing
  std::vector<std::string> layouts;  // the layout files, sorted
};

// The layout files counted in the registry of `makro`: every key of the usage section but the
// counter whose count is at least 1 (a key spelled twice counts once). A missing registry counts
// nothing. false after a message: 3 for an unsafe reference, the system's error number for a
// registry that cannot be read.
bool ReadMakroUsage(platform::WindowHandle owner, const MakroStruct& makro, std::vector<std::string>& layouts);

// 0, or -1 (no object, registry unreadable, dialog not shown: message 249).
int SHOWMAKROINFO(platform::WindowHandle owner, const MakroStruct* makro);
// 0, or -1 after a message (2 missing, 205 not ".MAK", 3 unsafe path, 13, 208, 209 as insertion).
int SHOWINFOABOUTMAKROFILE(platform::WindowHandle owner, const std::string& path);
// 1 when the dialog was shown for the selected macro object, else 0.
int ShowSelectedMakroInfo(platform::WindowHandle owner);

bool DlgProcMakroInfo(platform::ModalDialog& dialog, platform::DialogEvent event, int id, const MakroInfoContent& content);

// Draws `makro` with the frame of the preview around it, in surface coordinates.
void DRAWMAKRO(platform::DrawContext& dc, const MakroStruct& makro);
