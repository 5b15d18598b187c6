// Dialog 300 "Blöcke einfügen...": pick a library file, show its blocks, insert one.

#include "messages/errorproc.h"
#include "documents/modelman.h"
#include "editor/bmpman.h"
#include "editor/modelbmps.h"
#include "platform/files.h"
#include "platform/drawcontext.h"
#include "platform/picture.h"
#include "platform/textcodec.h"

using platform::DialogEvent;
using platform::ItemClass;
using platform::ModalDialog;

namespace {

constexpr unsigned kInfoStyle = platform::BOX_OK | platform::BOX_ICONINFORMATION;

// The block list: columns 89 pixels wide, entries 93 pixels high, four columns shown.
constexpr int kColumnWidth = 89;
// Four columns of 89 make the list width of 356, and two rows of 93 make 186 of the 188 pixels of
// list height. Change these together, or a column or row will be cut.
constexpr int kItemHeight = 93;
constexpr int kListWidth = 356;
constexpr int kListHeight = 188;
// Where an entry shows its label, picture and pins.
constexpr int kLabelTop = 78;
constexpr int kPictureX = 24, kPictureY = 21;
// The pin offsets are counted from a corner 2 pixels left of the picture and 4 above it. That is
// half of the 4 and 8 pixels that PrepareBlockInsert adds to the picture's width and height.
constexpr int kPinX = 22, kPinY = 17;

// The length must exceed four, so a bare ".bib" is refused while "a.bib" passes. Case does not
// matter.
bool IsLibraryFileName(const std::string& name) {
  return name.size() > 4 && platform::UpperCase(name.substr(name.size() - 4)) == ".BIB";
}

// The window messages of the dialog belong to: the dialog's own window when one is shown.
platform::WindowHandle MessageOwner() {
  const ModelManState& mm = ModelMan();
  // Without the showDialog hook, hDlgModelInsert holds the address of the dialog object, which is
  // no window that could own a message.
  return ModelManHooksInUse().showDialog ? mm.hDlgModelInsert : mm.dialogOwner;
}

void WaitCursor(bool on) {
  if (ModelManHooksInUse().waitCursor) ModelManHooksInUse().waitCursor(on);
}

// Sizes the block list, resizes the dialog around it and fills it. The size is that of the
// list's inside, four whole columns and two whole rows: the list scrolls up and down once it holds
// more than eight blocks, and its frame and scroll bar come on top (the front end adds them to
// the list and the dialog), so no column is ever cut.
void FillBlockList(ModalDialog& dlg) {
  const ModelManState& mm = ModelMan();
  int count = mm.library.count;
  const int height = kListHeight;
  dlg.setListItemSize(IDC_MODELLIST, kColumnWidth, kItemHeight);
  dlg.setItemPixelSize(IDC_MODELLIST, kListWidth, height);
  // The list's corner is kept in dialog units and its new size is in pixels, so the corner is
  // converted before the two are added.
  if (const platform::DialogItem* list = dlg.description().item(IDC_MODELLIST)) {
    int left = platform::DialogUnitsToPixelsX(list->x);
    int top = platform::DialogUnitsToPixelsY(list->y);
    dlg.setPixelSize(left + kListWidth + 3, height + top + 3);
  }
  std::vector<std::string>& items = dlg.listItems(IDC_MODELLIST);
  items.clear();
  // Entry i must stay the description of table[i], because InsertSelectedBlock and DrawBlockItem
  // use the list index directly as a table index.
  for (int i = 0; i < count; ++i) items.push_back(platform::DecodeCp1252(mm.library.table[static_cast<size_t>(i)].description));
  dlg.setListSelection(IDC_MODELLIST, 0);
}

// Replaces the loaded library with the file selected in the file list. The block list, the name
// field and the insert button follow the library, so they are reset before the load and set again
// only after it succeeded.
void ShowLibrary(ModalDialog& dlg) {
  WaitCursor(true);
  // The button stays off after a successful load, since the selected file is then the loaded one.
  // SelectedFileChanged turns it on again when a different file is selected.
  dlg.enableItem(IDC_SHOWLIB, false);
  int sel = dlg.listSelection(IDC_LIBLIST);
  const std::vector<std::string>* files = dlg.listItemsIfAny(IDC_LIBLIST);
  // With no file selected the index is -1; the wait cursor has to be taken back on this way out.
  if (!files || sel < 0 || sel >= static_cast<int>(files->size())) {
    WaitCursor(false);
    return;
  }
  std::string file = (*files)[static_cast<size_t>(sel)];
  // What was shown goes first, so a failed load leaves nothing half loaded behind.
  if (!ModelMan().libraryName.empty() || ModelMan().library.count) {
    // The entries go before the table they are drawn from is freed.
    dlg.listItems(IDC_MODELLIST).clear();
    dlg.setListSelection(IDC_MODELLIST, -1);
    DiscardBlockLibrary();
    dlg.setItemText(IDC_LIBNAME, "");
    dlg.enableItem(IDC_INSERT, false);
  }
  // On failure LoadBlockLibrary has already switched the wait cursor off, ahead of its message, so
  // this exit need not do it.
  if (LoadBlockLibrary(file, MessageOwner()) != 0) return;  // the message has been shown
  dlg.setItemText(IDC_LIBNAME, ModelMan().libraryName);
  FillBlockList(dlg);
  dlg.setFocus(IDC_MODELLIST);
  dlg.enableItem(IDC_INSERT, true);
  WaitCursor(false);
}

// Builds the pending insertion from the selected template and tells the dialog's owner to fetch
// it. The block itself is not placed here; it waits in ModelMan() until GETINSERTMODEL takes it.
void InsertSelectedBlock(ModalDialog& dlg) {
  ModelManState& mm = ModelMan();
  int sel = dlg.listSelection(IDC_MODELLIST);
  // Enter and a double-click in the list get here without passing the button, so its enabled state
  // is checked again. The index check also covers an empty library, where FillBlockList still
  // selects entry 0.
  if (!dlg.enabled(IDC_INSERT) || sel < 0 || sel >= mm.library.count) return;
  if (PrepareBlockInsert(mm.library.table[static_cast<size_t>(sel)], mm.mirror) != 0) {
    ERRORPROC(MessageOwner(), MSG_BLOCK_NO_MEMORY, kInfoStyle, nullptr);
    return;
  }
  PostInsertCommand(mm.dialogOwner);
  // Mirroring holds for one insertion: the boxes and the bits are cleared together. After a failed
  // preparation they are left as set, so the user can try again.
  dlg.setChecked(IDC_MIRROR_H, false);
  dlg.setChecked(IDC_MIRROR_V, false);
  mm.mirror = 0;
}

// The mirror bits are the master and the check box is redrawn from them. Starting at 1
// (horizontal), a click on vertical gives 3, and a second click gives 1 again.
void ToggleMirror(ModalDialog& dlg, int id) {
  uint8_t bit = id == IDC_MIRROR_H ? MIRROR_HORIZONTAL : MIRROR_VERTICAL;
  ModelMan().mirror ^= bit;
  dlg.setChecked(id, (ModelMan().mirror & bit) != 0);
}

void SelectedFileChanged(ModalDialog& dlg) {
  int sel = dlg.listSelection(IDC_LIBLIST);
  const std::vector<std::string>* files = dlg.listItemsIfAny(IDC_LIBLIST);
  // libraryName is kept in upper case, so the list entry is converted before comparing: with
  // "TTL.BIB" loaded, selecting "ttl.bib" leaves the button off. No selection counts as no
  // difference.
  bool differs = files && sel >= 0 && sel < static_cast<int>(files->size()) &&
                 platform::UpperCase((*files)[static_cast<size_t>(sel)]) != ModelMan().libraryName;
  dlg.enableItem(IDC_SHOWLIB, differs);
}

// Fills the controls from ModelMan(), not from defaults. The library outlives the dialog, so a
// reopened dialog shows the blocks of the last one loaded at once.
void InitDialog(ModalDialog& dlg) {
  ModelManState& mm = ModelMan();
  dlg.setItemText(IDC_LIBNAME, mm.libraryName);
  dlg.enableItem(IDC_SHOWLIB, false);
  std::vector<std::string>& files = dlg.listItems(IDC_LIBLIST);
  files.clear();
  // The directory test keeps out a folder whose name happens to end in .bib.
  for (const std::string& name : platform::ListDirectory(mm.programDir))
    if (IsLibraryFileName(name) && !platform::DirectoryExists(platform::JoinPath(mm.programDir, name)))
      files.push_back(name);
  // No file is selected at first, which agrees with the disabled show button above.
  dlg.setListSelection(IDC_LIBLIST, -1);
  // The painter receives just an index and looks the block up in the loaded library.
  dlg.setListPainter(IDC_MODELLIST, DrawBlockItem);
  dlg.setListItemSize(IDC_MODELLIST, kColumnWidth, kItemHeight);
  dlg.setChecked(IDC_MIRROR_H, (mm.mirror & MIRROR_HORIZONTAL) != 0);
  dlg.setChecked(IDC_MIRROR_V, (mm.mirror & MIRROR_VERTICAL) != 0);
  if (mm.library.count > 0) {
    FillBlockList(dlg);
    dlg.enableItem(IDC_INSERT, true);
    dlg.setFocus(IDC_MODELLIST);
  } else {
    dlg.enableItem(IDC_INSERT, false);
    dlg.setFocus(IDC_LIBLIST);
  }
}

// ANDs a picture onto the entry, so that its white parts leave what is below.
void AndPicture(platform::DrawContext& dc, const platform::Picture* pic, int x, int y) {
  // A pin picture may be absent, and the entry is then drawn without it.
  if (pic) dc.andBlit(*pic, x, y);
}

// A description of 20 characters is wider than a column in the dialog's font: a smaller size
// keeps it whole.
void DrawLabel(platform::DrawContext& dc, int width, int height, const BlockTemplate& t, bool selected) {
  dc.fittedLabel(0, kLabelTop, width, height, platform::DecodeCp1252(t.description), selected);
}

}  // namespace

// Positions and sizes are in dialog units. The size of the block list is only a starting value,
// since FillBlockList sets it in pixels once there are blocks to show.
platform::DialogDescription ModelInsertDialogDescription() {
  platform::DialogDescription d;
  d.name = std::to_string(IDD_MODELINSERT);
  d.caption = "Blöcke einfügen...";
  d.cx = 243;
  d.cy = 190;
  // Escape and the close box both arrive as the cancel command, so CLOSEMODELINSERTBOX is the
  // single way out.
  d.escapeCommand = platform::BUTTON_CANCEL;
  d.closeCommand = platform::BUTTON_CANCEL;
  // The returned pointer leads into d.items and is valid only until the next add, which may move
  // the items. The block list is therefore added last and adjusted right away.
  auto add = [&d](ItemClass cls, int id, const char* text, int x, int y, int cx, int cy) {
    platform::DialogItem it;
    it.cls = cls;
    it.id = id;
    it.text = text;
    it.x = x;
    it.y = y;
    it.cx = cx;
    it.cy = cy;
    d.items.push_back(it);
    return &d.items.back();
  };
  add(ItemClass::Static, -1, "Bibliothek:", 4, 4, 40, 8);
  add(ItemClass::Static, IDC_LIBNAME, "", 46, 4, 100, 8);
  add(ItemClass::Static, -1, "&Bibliotheken:", 4, 16, 60, 8);
  add(ItemClass::ListBox, IDC_LIBLIST, "", 4, 26, 100, 42);
  add(ItemClass::Button, IDC_SHOWLIB, "Anzeigen", 108, 26, 44, 14);
  add(ItemClass::GroupBox, -1, "Block &spiegeln:", 158, 14, 81, 36);
  add(ItemClass::CheckBox, IDC_MIRROR_H, "horizontal", 164, 24, 70, 10);
  add(ItemClass::CheckBox, IDC_MIRROR_V, "vertikal", 164, 36, 70, 10);
  add(ItemClass::Button, IDC_INSERT, "Einfügen", 142, 54, 48, 14);
  add(ItemClass::Button, platform::BUTTON_CANCEL, "Abbrechen", 193, 54, 48, 14);
  platform::DialogItem* list = add(ItemClass::ListBox, IDC_MODELLIST, "", 4, 72, 237, 116);
  list->ownerDrawn = true;
  list->columns = 4;
  return d;
}

// Events are sorted first; only commands go on to the second switch, where a command id is either
// a button, a check box or a double-clicked list.
bool DlgProcModelInsert(ModalDialog& dlg, DialogEvent event, int id) {
  switch (event) {
    case DialogEvent::Init: InitDialog(dlg); return true;
    case DialogEvent::SelectionChanged:
      if (id == IDC_LIBLIST) SelectedFileChanged(dlg);
      return true;
    case DialogEvent::FocusLost:
    case DialogEvent::FocusGained:
    case DialogEvent::Scroll:
    case DialogEvent::EditChanged: return false;
    case DialogEvent::Command: break;
  }
  switch (id) {
    case platform::BUTTON_OK:
      // Enter acts on what has the focus.
      switch (dlg.focus()) {
        case IDC_LIBLIST:
          if (dlg.enabled(IDC_SHOWLIB)) ShowLibrary(dlg);
          break;
        case IDC_MODELLIST: InsertSelectedBlock(dlg); break;
        case IDC_MIRROR_H:
        case IDC_MIRROR_V: ToggleMirror(dlg, dlg.focus()); break;
        default: break;
      }
      return true;
    case IDC_LIBLIST:  // a double-click on a file
      // A double-click is not held back by the disabled button, so the state is asked here;
      // otherwise the loaded library would be read again.
      if (dlg.enabled(IDC_SHOWLIB)) ShowLibrary(dlg);
      return true;
    case IDC_SHOWLIB: ShowLibrary(dlg); return true;
    case IDC_MODELLIST:  // a double-click on a block
    case IDC_INSERT: InsertSelectedBlock(dlg); return true;
    case IDC_MIRROR_H:
    case IDC_MIRROR_V: ToggleMirror(dlg, id); return true;
    case platform::BUTTON_CANCEL: CLOSEMODELINSERTBOX(); return true;
    default: return true;
  }
}

// Opens the dialog unless it is open already. The mirror bits and the owner are set before the
// dialog is created, because InitDialog and MessageOwner read them.
void SHOWMODELINSERTBOX(platform::WindowHandle owner) {
  ModelManState& mm = ModelMan();
  if (mm.dialog) return;
  // The previous dialog object can go now: its procedure, which may have been running when it was
  // closed, has returned.
  mm.closedDialog.reset();
  mm.mirror = 0;
  mm.dialogOwner = owner;
  try {
    mm.dialog = std::make_unique<ModalDialog>(ModelInsertDialogDescription(), DlgProcModelInsert, owner);
  } catch (const std::bad_alloc&) {
    ERRORPROC(owner, MSG_DIALOG_NO_MEMORY, kInfoStyle, nullptr);
    return;
  }
  if (ModelManHooksInUse().showDialog) {
    mm.hDlgModelInsert = ModelManHooksInUse().showDialog(*mm.dialog, owner);
    if (!mm.hDlgModelInsert) {
      // Dropping the object makes mm.dialog null again, so the next call can try to open the
      // dialog afresh.
      mm.dialog.reset();
      ERRORPROC(owner, MSG_DIALOG_NO_MEMORY, kInfoStyle, nullptr);
      return;
    }
  } else {
    // No window system: the dialog object stands for its window.
    mm.hDlgModelInsert = mm.dialog.get();
    mm.dialog->initialize();
  }
  if (ModelManHooksInUse().setMenuModelleEin) ModelManHooksInUse().setMenuModelleEin(0);
}

// A pending insertion is left alone, so an insert command already posted still finds its block
// after the dialog has closed.
void CLOSEMODELINSERTBOX() {
  ModelManState& mm = ModelMan();
  if (!mm.dialog) return;
  // When the handle is the dialog object itself there is no window to close.
  if (ModelManHooksInUse().closeDialog && mm.hDlgModelInsert != mm.dialog.get()) ModelManHooksInUse().closeDialog(mm.hDlgModelInsert);
  mm.dialog->end(platform::BUTTON_CANCEL);
  // This may run inside the dialog's own procedure; the object lives until the next opening.
  mm.closedDialog = std::move(mm.dialog);
  mm.hDlgModelInsert = nullptr;
  mm.dialogOwner = nullptr;
  mm.mirror = 0;
  if (ModelManHooksInUse().setMenuModelleEin) ModelManHooksInUse().setMenuModelleEin(1);
}

void ENABLEMODELINSERTBOX(bool enable) {
  ModelManState& mm = ModelMan();
  if (!mm.dialog || !mm.hDlgModelInsert) return;
  if (ModelManHooksInUse().enableDialog && mm.hDlgModelInsert != mm.dialog.get()) ModelManHooksInUse().enableDialog(mm.hDlgModelInsert, enable);
}

// Paints one entry in layers: white ground and frame, label, block picture, then each pin and its
// number. The pins are shown as the library holds them; mirroring is applied only in
// PrepareBlockInsert.
void DrawBlockItem(const platform::ListItemPaint& request) {
  const ModelManState& mm = ModelMan();
  // An empty list may still ask for entry 0, so the index is checked against the library.
  if (!request.target || request.index < 0 || request.index >= mm.library.count) return;
  const BlockTemplate& t = mm.library.table[static_cast<size_t>(request.index)];
  platform::DrawContext dc(request.target);
  const int width = dc.targetWidth(), height = dc.targetHeight();
  switch (request.action) {
    case platform::ListPaintAction::Entire: {
      dc.fillRect(0, 0, width, height, platform::RGB_WHITE);
      dc.frameRect(0, 0, width, height, platform::RGB_BLACK);
      DrawLabel(dc, width, height, t, request.selected);
      // Without a picture the standard size is used, so the pins still find their places around
      // the empty middle.
      int w = MODEL_PICTURE_WIDTH, h = MODEL_PICTURE_HEIGHT;
      if (t.bitmap) {
        w = t.bitmap->width();
        h = t.bitmap->height();
        dc.copyBlit(*t.bitmap, kPictureX, kPictureY);
      }
      for (int i = 0; i < t.pinCount && i < BLOCK_PINS_MAX; ++i) {
        const PinTemplate& pin = t.pins[i];
        int dx, dy, nx, ny;
        GETRELPINPOS(pin.side, pin.position, w, h, dx, dy);
        // A pin offset of 0, 10 lands at 22, 27 in the entry. The number is then offset from this
        // point, not from the block.
        int x = kPinX + dx, y = kPinY + dy;
        AndPicture(dc, GETPINBMP(pin.direction, pin.side), x, y);
        GETRELPINNRPOS(pin.side, nx, ny);
        AndPicture(dc, GETPINNRBMP(pin.number), x + nx, y + ny);
      }
      break;
    }
    // A change of selection shows only in the label, so the pictures need not be drawn again.
    case platform::ListPaintAction::Selection: DrawLabel(dc, width, height, t, request.selected); break;
    case platform::ListPaintAction::Focus: dc.focusRect(1, 1, width - 1, height - 1); break;
  }
}
