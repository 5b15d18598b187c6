// Printing the drawing and exporting it to the clipboard.
//
//   PRINT                  command 1009: area dialog 650, the default printer, the abort dialog
//   SAVEINCLIPBOARD        command 1008: area dialog 620, the area as a picture on the clipboard
//   AbortProc              keeps the windows going while a job runs; false once it was aborted
//   DlgProcGetPrintArea    dialog 650 "Druckbereich festlegen..."
//   DlgProcPrint           dialog 630 "Drucken", the modeless abort dialog
//   DlgProcGetClipArea     dialog 620 "Export in Zwischenablage..."
//   PlanPages              the pages an area takes at screen size within the margins
//   PrintAreaOnDevice      draws an area onto a printer, page after page (also tessel-cli print)
//
// One drawing unit is printed as one screen pixel at 96 dots per inch, so a drawing has on paper
// the size it has on the screen. The margins of dialog 650 are kept on the left and top of every
// page and, the same again, on the right and bottom; an area larger than one page goes on over as
// many pages as it needs, row after row, at the same scale.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "editor/records.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/printer.h"

// The area choices of the dialogs.
enum PrintAreaChoice : int {
  AREA_SELECTED = 1,  // "selektierter Bereich" (the drawn area when nothing is selected)
  AREA_DRAWN = 2,     // "gesamte Zeichnung"
  AREA_ALL = 3,       // "gesamte Editierfläche" (printing only)
};

// Controls of dialogs 650, 620 and 630.
enum : int {
  IDC_PRINT_MARGIN_LEFT = 651,
  IDC_PRINT_MARGIN_TOP = 652,
  IDC_PRINT_SELECTED = 653,
  IDC_PRINT_DRAWN = 654,
  IDC_PRINT_ALL = 655,
  IDC_CLIP_SELECTED = 621,
  IDC_CLIP_DRAWN = 622,
  IDC_PRINT_ON = 100,
  IDC_PRINT_DEVICE = 632,
  IDC_PRINT_PORT = 633,
};

// What the window system does for printing. The GUI installs these; without them the abort
// dialog lives on as a dialog object (tests drive it) and nothing is pumped.
struct PrintHooks {
  std::function<platform::WindowHandle(platform::ModalDialog& dialog, platform::WindowHandle owner)> showModeless;
  std::function<void(platform::WindowHandle window)> closeModeless;
  std::function<void(platform::WindowHandle window, bool enable)> enableWindow;
  // Handles every message that is waiting, without waiting for more.
  std::function<void()> processPendingMessages;
};
void SetPrintHooks(PrintHooks hooks);

struct PrintState {
  PrintHooks hooks;
  bool abort = false;
  std::string device, port;
  platform::ModalDialog* abortDialog = nullptr;
  platform::WindowHandle abortWindow = nullptr;
  // The margins of dialog 650, kept from job to job.
  double marginLeftMm = 10;
  double marginTopMm = 10;
};
PrintState& PrintMod();
// The start state; the hooks stay.
void INIT_PRINTMOD();

// The rectangle of a choice; false (message 212 shown) when the drawing has no objects.
bool PrintAreaRect(int choice, Rect16& rect);

struct PrintPage {
  Rect16 area;  // the part of the drawing on this page
  double xMm, yMm;  // where it goes on the page
};
// The pages of `area`; empty when the margins leave no room on the page.
std::vector<PrintPage> PlanPages(const Rect16& area, double pageWidthMm, double pageHeightMm, double marginLeftMm,
                                 double marginTopMm);

// Starts a job, draws the pages and ends it. keepGoing is asked before every page and after the
// last; when it says no the job is aborted. 1 printed; 0 aborted; -1 the device failed (or the
// margins leave no room).
int PrintAreaOnDevice(platform::PrinterDevice& device, const Rect16& area, double marginLeftMm, double marginTopMm,
                      const std::function<bool()>& keepGoing);

// 1 printed; -1 not printed (no objects, cancelled, no printer, failed or aborted).
int PRINT(platform::WindowHandle owner);
// 0 done; -1 not done.
int SAVEINCLIPBOARD(platform::WindowHandle drawingWindow);
bool AbortProc();

bool DlgProcGetPrintArea(platform::ModalDialog& dialog, platform::DialogEvent event, int id);
bool DlgProcPrint(platform::ModalDialog& dialog, platform::DialogEvent event, int id);
bool DlgProcGetClipArea(platform::ModalDialog& dialog, platform::DialogEvent event, int id);

// Margins as the dialog takes them: a number of millimetres from 0 to 99, with "." or "," before
// the decimals.
bool ParseMarginMm(const std::string& text, double& mm);
