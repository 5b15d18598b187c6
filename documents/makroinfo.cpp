/*
 * Shows a macro in a modal dialog together with the layouts that use it. All ways in end at
 * SHOWMAKROINFO: the selected object is passed on as it is, while a file is first checked, read
 * and turned into a temporary object. SHOWMAKROINFO reads the usage registry before it opens
 * anything, then publishes the object through MakroMan().preview for the run of the dialog. The
 * preview's window procedure takes the object from there and paints it with DRAWMAKRO.
 */
#include "documents/makroinfo.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>
#include <set>

#include "documents/makroinsert.h"
#include "documents/makroman.h"
#include "editor/bmpman.h"
#include "editor/datamod.h"
#include "editor/render.h"
#include "messages/errorproc.h"
#include "platform/drawnpictures.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "resources/dialogs.h"
#include "resources/message_kinds.h"

using platform::DialogEvent;
using platform::ModalDialog;

namespace {

constexpr unsigned kInfo = platform::BOX_OK | platform::BOX_ICONINFORMATION;

void Message(platform::WindowHandle owner, uint16_t kind, const std::string& argument) {
  ERRORPROC(owner, kind, kInfo, argument.c_str());
}

std::string MakroReference(const MakroStruct& makro) {
  return std::string(FieldText(makro.info.MakroFileDir)) + std::string(FieldText(makro.info.MakroName));
}

// The preview shows an object for as long as the dialog is open, also when it ends by an error.
struct PreviewScope {
  // The pointer is borrowed, so the object must outlive the scope. The end of a scope sets null
  // and does not restore an earlier object, so scopes must not overlap.
  explicit PreviewScope(const MakroStruct* makro) { MakroMan().preview = makro; }
  ~PreviewScope() { MakroMan().preview = nullptr; }
};

// The information for a file that is in no drawing: checked, read, shown through a macro object
// made for it and freed again.
int ShowInfoAboutFile(platform::WindowHandle owner, const std::string& path) {
  if (!platform::FileExists(path)) {
    Message(owner, MSG_FILE_NOT_FOUND, path);
    return -1;
  }
  if (platform::UpperCase(platform::ExtensionOf(path)) != ".MAK") {
    Message(owner, MSG_BAD_EXTENSION, path);
    return -1;
  }
  if (!MakroReferenceIsSafe(platform::StemOf(path), platform::DirectoryOf(path))) {
    Message(owner, MSG_PATH_NOT_FOUND, path);
    return -1;
  }
  int inputs = 0, outputs = 0;
  int rc = ReadMacroInterface(path, inputs, outputs);
  if (rc != MAKRO_READ_OK) {
    MakroInterfaceMessage(owner, rc, path);
    return -1;
  }
  MakroStruct* makro = nullptr;
  PinStruct* first = nullptr;
  PinStruct* last = nullptr;
  // A failed build leaves makro and first null, so there is nothing to free on this return.
  if (BuildMacroObject(path, inputs, outputs, makro, first, last) != MAKRO_READ_OK) {
    Message(owner, MSG_NO_MEMORY_FOR_FILE, "");
    return -1;
  }
  // The dialog is modal: once this returns, nothing paints the temporary object any more and it
  // can be freed, whatever the result was.
  rc = SHOWMAKROINFO(owner, makro);
  FreeMacroObject(makro, first);
  return rc;
}

}  // namespace

bool ReadMakroUsage(platform::WindowHandle owner, const MakroStruct& makro, std::vector<std::string>& layouts) {
  layouts.clear();
  std::optional<std::string> path = MakroRegistryPath(makro);
  if (!path) {
    Message(owner, MSG_PATH_NOT_FOUND, MakroReference(makro));
    return false;
  }
  std::optional<platform::Profile> registry = platform::Profile::Load(*path);
  if (!registry) {
    int err = platform::FileError();
    if (err == platform::SYSERR_FILE_NOT_FOUND) return true;  // no layout uses the macro
    // A positive system error number serves directly as the message kind; any other value means
    // the file was reached but its content was refused, shown as MSG_INVALID_FILE.
    Message(owner, static_cast<uint16_t>(err > 0 ? err : MSG_INVALID_FILE), *path);
    return false;
  }
  // The list is what the registry counts, so the number shown beside it is its length.
  std::set<std::string> seen;
  for (const std::string& key : registry->keys(MAKRO_REGISTRY_SECTION)) {
    std::string upper = platform::UpperCase(key);
    // Keys are compared in upper case but listed as spelled: of "a.lay" and "A.LAY" only the first
    // one met is kept.
    if (upper == MAKRO_REGISTRY_COUNTER || !seen.insert(upper).second) continue;
    // A value that gives no count is taken as 0, which leaves its layout out of the list.
    if (RegistryCount(registry->value(MAKRO_REGISTRY_SECTION, key)).value_or(0) >= 1) layouts.push_back(key);
  }
  std::sort(layouts.begin(), layouts.end());
  return true;
}

bool DlgProcMakroInfo(ModalDialog& dlg, DialogEvent event, int id, const MakroInfoContent& content) {
  switch (event) {
    case DialogEvent::Init: {
      dlg.setItemText(IDC_MAKROINFO_FILE, content.file);
      dlg.setItemText(IDC_MAKROINFO_ID, std::to_string(content.id));
      dlg.setItemText(IDC_MAKROINFO_COUNT, std::to_string(content.layouts.size()));
      dlg.listItems(IDC_MAKROINFO_LAYOUTS) = content.layouts;
      dlg.setFocus(platform::BUTTON_OK);
      return true;
    }
    case DialogEvent::Command:
      if (id == platform::BUTTON_OK || id == platform::BUTTON_CANCEL) dlg.end(id);
      return true;
    default: return false;
  }
}

int SHOWMAKROINFO(platform::WindowHandle owner, const MakroStruct* makro) {
  if (!makro) return -1;
  try {
    MakroInfoContent content;
    // ReadMakroUsage has already shown its message when it fails, so none is added here.
    if (!ReadMakroUsage(owner, *makro, content.layouts)) return -1;
    content.file = platform::WithSlash(std::string(FieldText(makro->info.MakroFileDir))) +
                   std::string(FieldText(makro->info.MakroName)) + ".MAK";
    content.id = makro->info.ID;
    PreviewScope preview(makro);
    // The procedure holds content by reference; content is declared in the same block and lives
    // until run() has returned.
    ModalDialog dialog(
        resources::MakroInfoDialog(),
        [&content](ModalDialog& d, DialogEvent e, int id) { return DlgProcMakroInfo(d, e, id, content); }, owner);
    dialog.run();
    return 0;
  } catch (const std::bad_alloc&) {
    Message(owner, MSG_DIALOG_NO_MEMORY, "");
    return -1;
  }
}

int SHOWINFOABOUTMAKROFILE(platform::WindowHandle owner, const std::string& path) {
  try {
    return ShowInfoAboutFile(owner, path);
  } catch (const std::bad_alloc&) {
    // No text is passed here, so reporting the lack of memory does not need to build another
    // string.
    ERRORPROC(owner, MSG_OUT_OF_MEMORY, kInfo, nullptr);
    return -1;
  }
}


int ShowSelectedMakroInfo(platform::WindowHandle owner) {
  uint8_t kind = KIND_NONE;
  void* ref = nullptr;
  if (!GETSELECTEDOBJECT(kind, ref) || kind != KIND_MAKRO || !ref) return 0;
  return SHOWMAKROINFO(owner, static_cast<const MakroStruct*>(ref)) == 0 ? 1 : 0;
}

void DRAWMAKRO(platform::DrawContext& dc, const MakroStruct& m) {
  const Rect16& r = m.info.place;
  const int margin = MAKRO_PREVIEW_MARGIN;
  dc.fillRect(r.left - margin, r.top - margin, r.right + margin, r.bottom + margin, platform::RGB_WHITE);
  dc.frameRect(r.left - margin, r.top - margin, r.right + margin, r.bottom + margin, platform::RGB_BLACK);
  const platform::Picture* pic = GETMAKROBMP();
  // Without the picture the standard height takes its place, so the name keeps a sensible
  // position.
  const int picHeight = pic ? pic->height() : MAKRO_PICTURE_HEIGHT;
  if (pic) dc.copyBlit(*pic, r.left + 2, r.top + 4);
  platform::StockFont oldFont = dc.selectFont(platform::FONT_FIXED);
  // Centres the name on the picture, which starts 4 below the top: with a picture height of 40 and
  // a character height of 16 this is r.top + 20 - 8 + 4 = r.top + 16.
  const int top = r.top + picHeight / 2 - dc.charHeight() / 2 + 4;
  dc.setTextBackground(RGB_LIGHTGREY);
  dc.textCentred(r.left, top, r.right, FieldText(m.info.MakroName));
  // Grey is meant for the name on the picture only; the pins and their numbers are drawn after the
  // switch back to white.
  dc.setTextBackground(platform::RGB_WHITE);
  dc.selectFont(oldFont);
  for (const PinInfo& info : m.hMakroPins) {
    const PinStruct* pin = info.hPin;
    // An entry of the pin table may have no pin record; it is passed over.
    if (!pin) continue;
    ZEICHNEKNOTEN(dc, pin->info.place, pin->info.PinSide, pin->info.PinType);
    int dx, dy;
    GETRELPINNRPOS(pin->info.PinSide, dx, dy);
    ZEICHNEKNOTENNUMMER(dc, dx, dy, pin->info.place, info.PinNr, pin->info.PinSide);
  }
}
