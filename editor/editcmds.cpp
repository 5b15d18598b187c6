/*
 * Carries out commands on the selection and the view: deletion, macro view, identifier search,
 * overview, grid and labels. The work on the records is left to the commit and undo functions of
 * the edit module; here the order of those calls, the buttons and the menu states are settled.
 * Opening or closing a view and searching first end the pending edit operation. A macro's
 * rectangle is remembered over the time its view is open, so that closing can select it by a
 * simulated click.
 */
#include "editor/editcmds.h"

#include "editor/buttonmod.h"
#include "editor/datamod.h"
#include "editor/editmod.h"
#include "editor/paintwnd.h"
#include "editor/render.h"
#include "platform/drawcontext.h"

namespace {

// The selection rectangle of the macro whose view is open; closing selects it again there.
Rect16 g_makroRect;

uint16_t InSim() { return EditorHooksInUse().getInSim ? EditorHooksInUse().getInSim() : 0; }

void CheckItem(int command, bool check) {
  if (EditorHooksInUse().checkMenuItem) EditorHooksInUse().checkMenuItem(command, check);
}

void OriginChanged() {
  if (EditMod().view.originChanged) EditMod().view.originChanged();
}

void ShowScrollBars(bool show) {
  if (EditMod().view.scrollBars) EditMod().view.scrollBars(show);
}

bool SelectionExists() { return EditMod().objectSelected || EditMod().areaSelected; }

// The selection images show the grid and the labels too: a switch rebuilds them.
void RebuildSelectionImages() {
  // If the images cannot be rebuilt, the edit operation is ended, since dragging without them
  // would show nothing on the screen.
  if (!SelectionExists()) return;
  if (!CreateSelectionImages()) {
    EDITFUNKTIONRUECKSETZEN(1);
    return;
  }
  ShowSelectionImage();
}

// The work picture is made before any state changes, so a failure leaves the normal view fully
// usable. GESAMTUEBERSICHT has already ended the edit operation, so no selection is open here.
void OverviewOn() {
  std::unique_ptr<platform::Picture> work = platform::CreateOffscreenPicture(SURFACE_WIDTH, OVERVIEW_STRIP_HEIGHT);
  if (!work) {
    ShowEditorMessage(MSG_OUT_OF_MEMORY);
    return;
  }
  Render().overviewWork = std::move(work);
  CheckItem(CMD_OVERVIEW, true);
  Render().overview = true;
  EnableCommand(CMD_UNDO, false);
  EnableCommand(CMD_FILE_NEW, false);
  EnableCommand(CMD_EXPORT_CLIPBOARD, false);
  EnableCommand(CMD_SEARCH_ID, false);
  EnableCommand(CMD_MAKRO_OPEN, false);
  EnableCommand(CMD_MAKRO_CLOSE, false);
  for (int slot : {BUTTON_OBJECTS, BUTTON_AREA, BUTTON_LINES, BUTTON_TEXT, BUTTON_INFO, BUTTON_DELETE,
                   BUTTON_DUPLICATE, BUTTON_PARAMETER, BUTTON_NODEVALUE})
    BUTTONAKTIVIEREN(0, slot);
  SETZEBILDVERSCHIEBUNG(0, 0);
  OriginChanged();
  ShowScrollBars(false);
  RepaintSurface(nullptr, true);
}

// Undo, opening a macro and the buttons that need a selection stay disabled: the reset before the
// switch left nothing selected and nothing to undo.
void OverviewOff() {
  const bool makroOpen = EditMod().makroOpen;
  EnableCommand(CMD_SEARCH_ID, true);
  // A macro view keeps the file menu closed until it is closed itself.
  if (!makroOpen) EnableCommand(CMD_FILE_NEW, true);
  EnableCommand(CMD_EXPORT_CLIPBOARD, true);
  EnableCommand(CMD_MAKRO_CLOSE, makroOpen);
  OBJEKTAKTIVIEREN(1);
  GEBIETAKTIVIEREN(1);
  if (!makroOpen) {
    LINIEAKTIVIEREN(1);
    TEXTAKTIVIEREN(1);
  }
  CheckItem(CMD_OVERVIEW, false);
  Render().overview = false;
  ShowScrollBars(true);
  RepaintSurface(nullptr, true);
  Render().overviewWork.reset();
}

}  // namespace

void ENTFERNEOBJEKTE() {
  EditModState& e = EditMod();
  // Only a selection can be deleted, and nothing while a macro is only viewed.
  if (!SelectionExists() || e.makroOpen) return;
  e.modified = true;
  e.areaSelected = false;
  e.keep = true;
  uint8_t kind = KIND_NONE;
  void* ref = nullptr;
  // The kind is fetched now because OBJEKTEDESELEKTIEREN clears the references, and the flags at
  // the end depend on it.
  GETSELECTEDOBJECT(kind, ref);
  if (e.insertPending) {
    // The new object goes as if it had never been inserted.
    e.startRect = e.selRect;
    WIDERRUFEN();
  } else {
    EnableCommand(CMD_UNDO, true);
    if (!(e.startRect == e.selRect)) {
      // For a moved selection the states are swapped first, so the discard below frees the
      // originals and keeps the moved copies as removed; undo then brings them back at the new
      // place. Unmoved, the discard frees the copies and undo restores the originals.
      STATUSWIDERRUFEN(0, e.keep);
      e.startRect = e.selRect;
    }
    STATUSAKTUALISIEREN(1, e.keep);
    RepaintSurface(&e.selRect, true);
  }
  FreeSelectionImages();
  OBJEKTEDESELEKTIEREN();
  // selRect becomes empty while startRect keeps the place. Because they differ, the next reset
  // commits the deletion instead of reverting it.
  e.selRect = Rect16{};
  e.insertPending = false;
  UpdateSurface();
  MUELLAKTIVIEREN(0);
  BUTTONAKTIVIEREN(0, BUTTON_DUPLICATE);
  INFOAKTIVIEREN(0);
  e.objectSelected = false;

  const EditorHooks& h = EditorHooksInUse();
  auto setTemp = [&h](uint16_t flag) {
    if (h.setTempParChange) h.setTempParChange(flag);
  };
  if (kind == KIND_MODEL || kind == KIND_MAKRO || kind == KIND_MAKROIOSYM) {
    // The flag is cleared if it was already set and undo is available, otherwise it is set.
    const bool pending = h.getTempParChange && h.getTempParChange();
    setTemp(pending && e.undoEnabled ? 0 : 1);
  } else if (kind != KIND_TEXT && kind != KIND_LINE) {
    setTemp(1);
  }
  if (kind != KIND_TEXT && h.setChangeC) h.setChangeC(1);
}

void SELEKTMAKROSICHERN() { g_makroRect = EditMod().selRect; }

void MAKROOEFFNEN() {
  // SELEKTMAKROSICHERN has to run before this function, because the reset below empties selRect.
  RepaintSurface(nullptr, true);
  EDITFUNKTIONRUECKSETZEN(0);
  EditMod().makroOpen = true;
  if (ISTLINIENBUTTONAKTIV()) OBJEKTBUTTONAKTIVIEREN();
  LINIEAKTIVIEREN(0);
  TEXTAKTIVIEREN(0);
  MUELLAKTIVIEREN(0);
  BUTTONAKTIVIEREN(0, BUTTON_DUPLICATE);
  EnableCommand(CMD_MAKRO_OPEN, false);
  EnableCommand(CMD_MAKRO_CLOSE, true);
}

void MAKROSCHLIESSEN() {
  EditMod().makroOpen = false;
  EnableCommand(CMD_MAKRO_CLOSE, false);
  LINIEAKTIVIEREN(1);
  TEXTAKTIVIEREN(1);
  OBJEKTBUTTONAKTIVIEREN();
  EDITFUNKTIONRUECKSETZEN(0);
  RepaintSurface(nullptr, true);
  UpdateSurface();
  if (RectEmpty(g_makroRect)) return;
  const Rect16 r = g_makroRect;
  g_makroRect = Rect16{};
  // The saved rectangle is the macro's place grown by the same margin on both sides, so its centre
  // lies in the macro: 100 to 160 is saved as 85 to 175, centre 130. The hit test searches the
  // open drawing, so the outer drawing must be back in the data module by now.
  OSELEKTIEREN((r.left + r.right) / 2, (r.top + r.bottom) / 2, 1);
}

int SUCHEOBJEKTMITID(uint16_t id) {
  EDITFUNKTIONRUECKSETZEN(1);
  if (Render().overview) return 0;
  OBJEKTBUTTONAKTIVIEREN();
  uint8_t kind = KIND_NONE;
  Rect16 r;
  if (!SUCHENACHID(id, kind, r)) {
    ShowEditorMessage(MSG_NO_OBJECT_WITH_ID);
    return 0;
  }
  if (kind == KIND_PIN) {
    ShowEditorMessage(MSG_NO_NODE_SEARCH);
    return 0;
  }
  // Lines and symbols are found but not selected.
  if (kind != KIND_MODEL && kind != KIND_MAKRO) return 0;
  if (!InSim() && !EditMod().makroOpen) MUELLAKTIVIEREN(1);
  int ox = 0, oy = 0, cw = 0, ch = 0;
  GIBBILDVERSCHIEBUNG(ox, oy);
  GIBBILDGROESSE(cw, ch);
  const bool visible = r.left >= ox && r.top >= oy && r.right <= ox + cw && r.bottom <= oy + ch;
  if (visible) {
    OSELEKTIEREN(r.left, r.top, 1);
  } else {
    // The selection rectangle reaches 15 beyond the object, so this offset puts its corner at the
    // view's origin. With a view from 0 to 400, an object from 380 to 440 counts as not visible
    // and asks for a left edge of 365.
    SETZEBILDVERSCHIEBUNG(r.left - 15, r.top - 15);
    OriginChanged();
    OSELEKTIEREN(r.left, r.top, 0);
    RepaintSurface(nullptr, true);
    UpdateSurface();
  }
  // The selection can still fail for lack of memory, so the result is read from the edit state and
  // not assumed.
  return ISTOBJEKTSELEKTIERT();
}

void GESAMTUEBERSICHT() {
  EDITFUNKTIONRUECKSETZEN(1);
  if (Render().overview) OverviewOff();
  else OverviewOn();
}

void RASTER_EIN_AUS() {
  Render().grid = !Render().grid;
  CheckItem(CMD_GRID, Render().grid);
  RepaintSurface(nullptr, true);
  RebuildSelectionImages();
}

void ID_ANZEIGEN() {
  Render().labels = !Render().labels;
  CheckItem(CMD_SHOW_IDS, Render().labels);
  RebuildSelectionImages();
  RepaintSurface(nullptr, false);
  UpdateSurface();
}

int OBJEKTINFO() {
  uint8_t kind = KIND_NONE;
  void* ref = nullptr;
  if (!GETSELECTEDOBJECT(kind, ref)) return 0;
  const EditorHooks& h = EditorHooksInUse();
  if (kind == KIND_MODEL) return h.showBlockInfo ? h.showBlockInfo() : 0;
  if (kind == KIND_MAKRO) return h.showMakroInfo ? h.showMakroInfo() : 0;
  return 0;
}

// Returns the state before clearing, so one call can both ask and reset.
int ZEICHNUNGGEAENDERT(int clear) {
  const int was = EditMod().modified ? 1 : 0;
  if (clear) EditMod().modified = false;
  return was;
}
