/*
 * Moves the selection image and the area frame with the mouse and settles the drag on release.
 * BEWEGERAHMEN shifts selRect and the image, while the records keep their places until
 * BEWEGEOBJEKTE accepts the drop. In the shared edit state selRect is the place of the image and
 * lastRect the place of the records, so a refused or cancelled drag just takes the image back to
 * lastRect. The area frame is drawn by inversion and erased by inverting it again.
 */
#include <algorithm>

#include "editor/bmpman.h"
#include "editor/datamod.h"
#include "editor/editmod.h"
#include "editor/editops.h"
#include "editor/render.h"

namespace {
LineToolHooks g_lineTool;

platform::DrawContext* Screen() { return EditMod().view.screen ? EditMod().view.screen() : nullptr; }
void Shown(const Rect16& r) {
  if (EditMod().view.shown) EditMod().view.shown(r);
}

Rect16 Moved(const Rect16& r, int dx, int dy) { return MakeRect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy); }

bool OffSurface(const Rect16& r) {
  return r.left < 0 || r.top < 0 || r.right > SURFACE_WIDTH || r.bottom > SURFACE_HEIGHT;
}
}  // namespace

void SetLineToolHooks(const LineToolHooks& hooks) { g_lineTool = hooks; }
const LineToolHooks& LineTool() { return g_lineTool; }

// Picks the nearest position that keeps the object's own distance to the grid. The negative branch
// makes n round down as well, where plain division would round towards zero. With a pitch of 10,
// GRID_OFFSET 0 and offset 2, v = 27 gives n = 2, lower 22 and upper 32; the tie goes to lower.
int SnapWithOffset(int v, int offset) {
  int d = v - offset - GRID_OFFSET;
  int n = d >= 0 ? d / GRID_PITCH : -((-d + GRID_PITCH - 1) / GRID_PITCH);
  int lower = GRID_OFFSET + GRID_PITCH * n + offset;
  int upper = lower + GRID_PITCH;
  return (v - lower <= upper - v) ? lower : upper;
}

// False means that the work picture for overlapping places could not be made; screen and saved
// background are then unchanged. Without a screen or images there is nothing to move, which counts
// as success.
bool MoveSelectionImage(const Rect16& from, const Rect16& to) {
  RenderState& rs = Render();
  platform::DrawContext* dc = Screen();
  if (!dc || !rs.background || !rs.selection) return true;
  const int w = rs.background->width(), h = rs.background->height();
  if (RectsIntersect(from, to)) {
    Rect16 u = MakeRect(std::min(from.left, to.left), std::min(from.top, to.top), std::max(from.right, to.right),
                        std::max(from.bottom, to.bottom));
    auto work = platform::CreateOffscreenPicture(u.right - u.left, u.bottom - u.top);
    if (!work) return false;
    dc->copyOut(*work, 0, 0, u.left, u.top, u.right - u.left, u.bottom - u.top);
    platform::DrawContext wdc(*work);
    wdc.setOrigin(u.left, u.top);
    // The old place is restored before the background of the new one is saved. The other way
    // round, pixels of the selection image would get into the saved background.
    wdc.copyBlit(*rs.background, from.left, from.top);
    wdc.copyOut(*rs.background, 0, 0, to.left, to.top, w, h);
    wdc.copyBlit(*rs.selection, to.left, to.top);
    dc->copyBlit(*work, u.left, u.top);
    Shown(u);
    return true;
  }
  dc->copyBlit(*rs.background, from.left, from.top);
  Shown(from);
  dc->copyOut(*rs.background, 0, 0, to.left, to.top, w, h);
  dc->copyBlit(*rs.selection, to.left, to.top);
  Shown(to);
  return true;
}

// The caller sets dragX and dragY to the clicked point before arming. Later calls work with the
// difference from the last pointer position: from 100 to 107 the image moves by 7. The mouse is
// captured at the first call after arming, so a plain click does not take it.
int BEWEGERAHMEN(int x, int y, int arm) {
  EditModState& e = EditMod();
  if (arm) {
    e.firstMove = true;
    return 1;
  }
  int dx = x - e.dragX, dy = y - e.dragY;
  e.dragX = x;
  e.dragY = y;
  if (e.firstMove) {
    SetConfine(true);
    SetCapture(true);
    e.firstMove = false;
  }
  if (dx == 0 && dy == 0) return 1;
  Rect16 from = e.selRect;
  e.selRect = Moved(from, dx, dy);
  if (!MoveSelectionImage(from, e.selRect)) {
    ShowEditorMessage(MSG_OUT_OF_MEMORY);
    FreeSelectionImages();
    RepaintSurface(nullptr, true);
    SetCapture(false);
    SetConfine(false);
    EDITFUNKTIONRUECKSETZEN(1);
  }
  return 1;
}

void BEWEGEOBJEKTE(int /*x*/, int /*y*/) {
  EditModState& e = EditMod();
  if (!(e.selRect == e.lastRect)) {
    int left = SnapWithOffset(e.selRect.left, e.gridOffX);
    int top = SnapWithOffset(e.selRect.top, e.gridOffY);
    Rect16 snapped = Moved(e.selRect, left - e.selRect.left, top - e.selRect.top);
    // A drop that snaps back to where the drag started is no move: nothing changed, nothing
    // to undo.
    if (snapped == e.lastRect || SCHNITTMENGE(1, snapped) || OffSurface(snapped)) {
      MoveSelectionImage(e.selRect, e.lastRect);
      e.selRect = e.lastRect;
    } else {
      e.modified = true;
      if (EditorHooksInUse().setChangeC) EditorHooksInUse().setChangeC(1);
      EnableCommand(CMD_UNDO, true);
      e.dragX += snapped.left - e.selRect.left;
      e.dragY += snapped.top - e.selRect.top;
      // The records still lie at lastRect but the image at selRect, hence two distances: started
      // at 100, dropped at 127 and snapped to 130, the records move by 30 and the image by 3.
      // startRect is left alone, and its difference from selRect later tells that the selection
      // was moved.
      OBJEKTGEBIETAENDERN(snapped.left - e.lastRect.left, snapped.top - e.lastRect.top);
      MoveSelectionImage(e.selRect, snapped);
      e.selRect = e.lastRect = snapped;
    }
  }
  SetConfine(false);
  SetCapture(false);
}

void RAHMENAUFZIEHEN(int x, int y, int eraseOld, int drawNew) {
  EditModState& e = EditMod();
  // The frame includes the pixel under the pointer.
  Rect16 frame = MakeRect(std::min(e.anchorX, x), std::min(e.anchorY, y), std::max(e.anchorX, x) + 1,
                          std::max(e.anchorY, y) + 1);
  platform::DrawContext* dc = Screen();
  if (dc) {
    platform::Pen old = dc->selectPen(BmpMan().rubberPen);
    if (eraseOld && e.frameShown) {
      dc->invertFrame(e.lastFrame.left, e.lastFrame.top, e.lastFrame.right, e.lastFrame.bottom);
      Shown(e.lastFrame);
    }
    if (drawNew) {
      dc->invertFrame(frame.left, frame.top, frame.right, frame.bottom);
      Shown(frame);
    }
    dc->selectPen(old);
  }
  // lastFrame is stored even when nothing is drawn, because ERZEUGEGEBIET erases the frame and
  // then reads its final size from here. With the anchor at 50,80 and the pointer at 30,90 it is
  // 30,80 to 51,91.
  if (eraseOld) e.frameShown = false;
  if (drawNew) e.frameShown = true;
  e.lastFrame = frame;
}

void CancelDrag() {
  EditModState& e = EditMod();
  if ((e.objectSelected || e.areaSelected) && !(e.selRect == e.lastRect)) {
    MoveSelectionImage(e.selRect, e.lastRect);
    e.selRect = e.lastRect;
  }
  if (e.frameShown) {
    platform::DrawContext* dc = Screen();
    if (dc) {
      platform::Pen old = dc->selectPen(BmpMan().rubberPen);
      dc->invertFrame(e.lastFrame.left, e.lastFrame.top, e.lastFrame.right, e.lastFrame.bottom);
      dc->selectPen(old);
      Shown(e.lastFrame);
    }
    e.frameShown = false;
  }
  e.firstMove = false;
  SetCapture(false);
  SetConfine(false);
}
