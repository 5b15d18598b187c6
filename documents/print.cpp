/*
 * Prints a part of the drawing or copies it to the clipboard. Both start with a dialog that
 * chooses the area, which PrintAreaRect turns into a rectangle; the clipboard gets it as one
 * picture, while printing cuts it into pages and draws each into an offscreen picture for the
 * device. The margins, the hooks and the stop flag live in g_print, and the choice of the open
 * area dialog in g_area. During a job AbortProc keeps messages moving, so that the abort dialog
 * can set the flag that ends it.
 */
#include "documents/print.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <new>
#include <tuple>

#include "editor/editmod.h"
#include "editor/render.h"
#include "messages/errorproc.h"
#include "platform/drawcontext.h"
#include "platform/files.h"
#include "resources/message_kinds.h"

using platform::DialogEvent;
using platform::ModalDialog;

namespace {

PrintState g_print;

constexpr unsigned kInfo = platform::BOX_OK | platform::BOX_ICONINFORMATION;
constexpr const char* kJobName = "Layout Editor";
constexpr double kMaxMarginMm = 99;

// What the area dialogs work on while they are open.
struct AreaDialogState {
  bool selectionExists = false;
  int choice = AREA_DRAWN;
};
AreaDialogState g_area;

// Writes the shortest text that reads back as the same number, with a decimal comma: 12.5 becomes
// "12,5". ParseMarginMm accepts this form.
std::string FormatMargin(double mm) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, mm);
  std::string s(buf, r.ptr);
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

// The radio buttons of a dialog show the choice.
void ShowChoice(ModalDialog& dialog, int firstId, int count) {
  // Button i stands for choice i + 1, so the control ids and the AREA values must keep the same
  // order. Zero is left free to mean cancelled.
  for (int i = 0; i < count; ++i) dialog.setChecked(firstId + i, g_area.choice == i + 1);
}

// Shows an area dialog; the choice, 0 when cancelled, -1 when there was nothing to choose from or
// the dialog could not be shown (the message has been shown).
int ChooseArea(platform::WindowHandle owner, const char* dialogName, platform::DialogProc proc) {
  Rect16 r;
  // Only the answer counts here; the rectangle is worked out later by PrintAreaRect.
  g_area.selectionExists = GIBSELEKTIERTENBEREICH(r) != 0;
  if (!GIBGEZEICHNETENBEREICH(r)) {
    ERRORPROC(owner, MSG_NOTHING_TO_SAVE, kInfo, nullptr);
    return -1;
  }
  g_area.choice = g_area.selectionExists ? AREA_SELECTED : AREA_DRAWN;
  const platform::DialogDescription* desc = platform::FindDialogResource(dialogName);
  // A missing dialog resource leaves this at -1 and so ends in the same message as running out of
  // memory.
  int result = -1;
  try {
    if (desc) {
      ModalDialog dialog(*desc, std::move(proc), owner);
      result = dialog.run();
    }
  } catch (const std::bad_alloc&) {
    result = -1;
  }
  if (result < 0) {
    ERRORPROC(owner, MSG_DIALOG_NO_MEMORY, kInfo, nullptr);
    return -1;
  }
  return result;
}

void ShowFailure(platform::WindowHandle owner) { ERRORPROC(owner, MSG_PRINT_FAILED, kInfo, nullptr); }

}  // namespace

PrintState& PrintMod() { return g_print; }

void SetPrintHooks(PrintHooks hooks) { g_print.hooks = std::move(hooks); }

void INIT_PRINTMOD() {
  // The hooks are installed from outside, so they are carried across the reset; everything else
  // returns to its defaults.
  PrintHooks hooks = std::move(g_print.hooks);
  g_print = PrintState{};
  g_print.hooks = std::move(hooks);
  g_area = AreaDialogState{};
}

// Reads a margin in millimetres from 0 to 99, with comma or point. On failure mm is left
// untouched.
bool ParseMarginMm(const std::string& text, double& mm) {
  std::string t;
  // Spaces are dropped wherever they stand, so "1 2,5" is read as 12.5.
  for (char c : text)
    if (c != ' ') t += c == ',' ? '.' : c;
  if (t.empty()) return false;
  double v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole text must be used up, which refuses "5mm". Writing the test as !(v >= 0) also
  // refuses "nan", for which each comparison is false.
  if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !(v >= 0) || v > kMaxMarginMm) return false;
  mm = v;
  return true;
}

// Fails when nothing is drawn, even if the whole surface was chosen. A chosen selection that no
// longer exists falls back to the drawn area.
bool PrintAreaRect(int choice, Rect16& rect) {
  Rect16 drawn;
  if (!GIBGEZEICHNETENBEREICH(drawn)) {
    ERRORPROC(nullptr, MSG_NOTHING_TO_SAVE, kInfo, nullptr);
    return false;
  }
  rect = drawn;
  if (choice == AREA_SELECTED) {
    Rect16 selected;
    if (GIBSELEKTIERTENBEREICH(selected)) rect = selected;
  } else if (choice == AREA_ALL) {
    rect = MakeRect(0, 0, SURFACE_WIDTH, SURFACE_HEIGHT);
  }
  return true;
}

// Cuts the area into tiles of the size that fits between the margins, at screen resolution. Each
// margin is taken off twice, so the right and bottom edges stay as free as the left and top ones.
std::vector<PrintPage> PlanPages(const Rect16& area, double pageWidthMm, double pageHeightMm, double marginLeftMm,
                                 double marginTopMm) {
  std::vector<PrintPage> pages;
  const double pxPerMm = platform::kScreenDotsPerInch / 25.4;
  // Rounding down keeps a tile from reaching into the margin.
  int usableW = static_cast<int>(std::floor((pageWidthMm - 2 * marginLeftMm) * pxPerMm));
  int usableH = static_cast<int>(std::floor((pageHeightMm - 2 * marginTopMm) * pxPerMm));
  int width = area.right - area.left, height = area.bottom - area.top;
  // Margins that use up the page, or an empty area, give no pages. This check also keeps the loops
  // below from stepping by zero.
  if (usableW <= 0 || usableH <= 0 || width <= 0 || height <= 0) return pages;
  // Pages run left to right, then down. With 700 usable pixels, an area from 0 to 1500 starts
  // columns at 0, 700 and 1400, and the last is cut to 100 pixels.
  for (int top = area.top; top < area.bottom; top += usableH)
    for (int left = area.left; left < area.right; left += usableW) {
      int right = std::min<int>(left + usableW, area.right), bottom = std::min<int>(top + usableH, area.bottom);
      pages.push_back({MakeRect(left, top, right, bottom), marginLeftMm, marginTopMm});
    }
  return pages;
}

// Returns 1 when the job was completed, 0 when keepGoing stopped it and -1 when it failed. Once
// the document has been started, each early exit aborts it.
int PrintAreaOnDevice(platform::PrinterDevice& device, const Rect16& area, double marginLeftMm, double marginTopMm,
                      const std::function<bool()>& keepGoing) {
  std::vector<PrintPage> pages =
      PlanPages(area, device.pageWidthMm(), device.pageHeightMm(), marginLeftMm, marginTopMm);
  // Checked before startDoc, so an impossible layout opens no job.
  if (pages.empty()) return -1;
  if (!device.startDoc(kJobName)) return -1;
  for (size_t i = 0; i < pages.size(); ++i) {
    if (!keepGoing()) {
      device.abortDoc();
      return 0;
    }
    const PrintPage& page = pages[i];
    std::unique_ptr<platform::Picture> picture =
        platform::CreateOffscreenPicture(page.area.right - page.area.left, page.area.bottom - page.area.top);
    // newPage is called only between pages: three pages need two calls.
    if (!picture || (i > 0 && !device.newPage())) {
      device.abortDoc();
      return -1;
    }
    platform::DrawContext dc(*picture);
    ZEICHNEINRECHTECK(dc, page.area);
    if (!device.drawPicture(*picture, page.xMm, page.yMm)) {
      device.abortDoc();
      return -1;
    }
  }
  // Asked once more, so that a stop requested during the last page still counts.
  if (!keepGoing()) {
    device.abortDoc();
    return 0;
  }
  return device.endDoc() ? 1 : -1;
}

// Handling the waiting messages is what lets a click in the abort dialog reach DlgProcPrint while
// the job runs in this same call chain. Once the flag is set no more messages are handled.
bool AbortProc() {
  if (!g_print.abort && g_print.hooks.processPendingMessages) g_print.hooks.processPendingMessages();
  return !g_print.abort;
}

int PRINT(platform::WindowHandle owner) {
  int choice = ChooseArea(owner, "650", DlgProcGetPrintArea);
  if (choice <= 0) return -1;
  Rect16 rect;
  if (!PrintAreaRect(choice, rect)) return -1;

  std::unique_ptr<platform::PrinterDevice> device = platform::OpenDefaultPrinter();
  if (!device) {
    ShowFailure(owner);
    return -1;
  }
  PrintState& p = g_print;
  // A stopped job leaves the flag set, so it must be cleared before the next one.
  p.abort = false;
  // The abort dialog reads both names when it is initialized, so they are stored before it is
  // created.
  p.device = device->deviceName();
  p.port = device->port();
  // AbortProc handles messages during the job; with the owner disabled, the user cannot give it
  // commands meanwhile.
  if (p.hooks.enableWindow) p.hooks.enableWindow(owner, false);

  int rc = -1;
  int fileError = 0;
  try {
    const platform::DialogDescription* desc = platform::FindDialogResource("630");
    std::unique_ptr<ModalDialog> abortDialog;
    if (desc) {
      abortDialog = std::make_unique<ModalDialog>(*desc, DlgProcPrint, owner);
      p.abortDialog = abortDialog.get();
      if (p.hooks.showModeless) p.abortWindow = p.hooks.showModeless(*abortDialog, owner);
      else abortDialog->initialize();
    }
    // Clears an older error, so that what is read after a failure belongs to this job.
    platform::SetFileError(0);
    rc = PrintAreaOnDevice(*device, rect, p.marginLeftMm, p.marginTopMm, AbortProc);
    // Read at once, before closing the dialog can change it.
    if (rc < 0) fileError = platform::FileError();
    if (p.abortWindow && p.hooks.closeModeless) p.hooks.closeModeless(p.abortWindow);
  } catch (const std::bad_alloc&) {
    device->abortDoc();
    rc = -1;
  }
  // Whatever happened, the owner takes commands again and the next job starts afresh.
  if (p.hooks.enableWindow) p.hooks.enableWindow(owner, true);
  p.abortWindow = nullptr;
  p.abortDialog = nullptr;
  // The port name is needed for the message below, after the device has been released.
  std::string where = device->port();
  device.reset();
  if (rc == 1) return 1;
  // A file the job could not be written to is named with the system's reason first.
  if (fileError && fileError != platform::SYSERR_GENERAL_FAILURE)
    ERRORPROC(owner, static_cast<uint16_t>(fileError), kInfo, where.c_str());
  ShowFailure(owner);
  return -1;
}

// Returns 0 when the picture is on the clipboard, otherwise -1. The area goes over whole, without
// pages or margins.
int SAVEINCLIPBOARD(platform::WindowHandle drawingWindow) {
  int choice = ChooseArea(drawingWindow, "620", DlgProcGetClipArea);
  if (choice <= 0) return -1;
  Rect16 rect;
  if (!PrintAreaRect(choice, rect)) return -1;
  try {
    std::unique_ptr<platform::Picture> picture =
        platform::CreateOffscreenPicture(rect.right - rect.left, rect.bottom - rect.top);
    if (!picture) return -1;
    platform::DrawContext dc(*picture);
    ZEICHNEINRECHTECK(dc, rect);
    return platform::SetClipboardPicture(*picture) ? 0 : -1;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

// Returning to PRINT happens through dialog.end: the choice on OK, 0 on cancel. The margins travel
// separately, in g_print.
bool DlgProcGetPrintArea(ModalDialog& dialog, DialogEvent event, int id) {
  if (event == DialogEvent::Init) {
    dialog.setItemText(IDC_PRINT_MARGIN_LEFT, FormatMargin(g_print.marginLeftMm));
    dialog.setItemText(IDC_PRINT_MARGIN_TOP, FormatMargin(g_print.marginTopMm));
    dialog.setTextLimit(IDC_PRINT_MARGIN_LEFT, 5);
    dialog.setTextLimit(IDC_PRINT_MARGIN_TOP, 5);
    dialog.enableItem(IDC_PRINT_SELECTED, g_area.selectionExists);
    ShowChoice(dialog, IDC_PRINT_SELECTED, 3);
    return true;
  }
  if (event != DialogEvent::Command) return false;
  // The radio buttons have consecutive ids, so the distance from the first gives the choice.
  if (id >= IDC_PRINT_SELECTED && id <= IDC_PRINT_ALL) {
    g_area.choice = id - IDC_PRINT_SELECTED + 1;
    ShowChoice(dialog, IDC_PRINT_SELECTED, 3);
    return true;
  }
  if (id == platform::BUTTON_OK) {
    double left = 0, top = 0;
    // A margin that is no number stays in the dialog, shown as it was.
    for (auto [field, value, kept] : {std::tuple{IDC_PRINT_MARGIN_LEFT, &left, g_print.marginLeftMm},
                                      std::tuple{IDC_PRINT_MARGIN_TOP, &top, g_print.marginTopMm}}) {
      if (!ParseMarginMm(dialog.itemText(field), *value)) {
        dialog.setItemText(field, FormatMargin(kept));
        dialog.setFocus(field);
        return true;
      }
    }
    // The stored margins serve the job about to start and fill the fields at the next opening.
    g_print.marginLeftMm = left;
    g_print.marginTopMm = top;
    dialog.end(g_area.choice);
    return true;
  }
  if (id == platform::BUTTON_CANCEL) {
    dialog.end(0);
    return true;
  }
  return false;
}

// Works like the print area dialog, but offers only the selected and the drawn area and has no
// margins.
bool DlgProcGetClipArea(ModalDialog& dialog, DialogEvent event, int id) {
  if (event == DialogEvent::Init) {
    dialog.enableItem(IDC_CLIP_SELECTED, g_area.selectionExists);
    ShowChoice(dialog, IDC_CLIP_SELECTED, 2);
    return true;
  }
  if (event != DialogEvent::Command) return false;
  if (id == IDC_CLIP_SELECTED || id == IDC_CLIP_DRAWN) {
    g_area.choice = id - IDC_CLIP_SELECTED + 1;
    ShowChoice(dialog, IDC_CLIP_SELECTED, 2);
    return true;
  }
  if (id == platform::BUTTON_OK) {
    dialog.end(g_area.choice);
    return true;
  }
  if (id == platform::BUTTON_CANCEL) {
    dialog.end(0);
    return true;
  }
  return false;
}

// Only sets the flag and does not end the dialog, because PRINT still holds it until
// PrintAreaOnDevice has returned.
bool DlgProcPrint(ModalDialog& dialog, DialogEvent event, int) {
  if (event == DialogEvent::Init) {
    dialog.setItemText(IDC_PRINT_DEVICE, g_print.device);
    dialog.setItemText(IDC_PRINT_PORT, g_print.port);
    return true;
  }
  // Any command, the button or Escape, stops the job; the dialog goes when the job has ended.
  if (event == DialogEvent::Command) {
    g_print.abort = true;
    return true;
  }
  return false;
}
