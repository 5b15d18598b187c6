// Editing operations with the mouse that the drawing window calls: dragging and dropping a
// selection and spanning the selection frame; and the seams of the line tool.
//
//   BEWEGERAHMEN      arm a drag, or drag the selection image to follow the point
//   BEWEGEOBJEKTE     drop the dragged selection (snapped to the grid; refused on overlap)
//   RAHMENAUFZIEHEN   update the inverted selection frame between the frame anchor and a point
//   CancelDrag   end a drag as a refused drop (image back, frame erased, mouse released)
//   LineTool          the two calls of the line tool the drawing window makes
//
// The selection image is moved over the window without redrawing the drawing: the background
// image always holds what the window shows under the selection image.
#pragma once

#include <functional>

#include "editor/records.h"

int BEWEGERAHMEN(int x, int y, int arm);
void BEWEGEOBJEKTE(int x, int y);
void RAHMENAUFZIEHEN(int x, int y, int eraseOld, int drawNew);
void CancelDrag();
// Moves the selection image on the window from `from` to `to` (both of the image's size);
// false when a working picture cannot be made.
bool MoveSelectionImage(const Rect16& from, const Rect16& to);
// The position the drop snaps a coordinate to: the nearer of the two positions grid line +
// offset around it, a tie to the lower one.
int SnapWithOffset(int v, int offset);

// The line tool's entries, installed by the module that draws flow lines. A press with the line
// tool calls `click` (result: a line was started and waits for its end point); a mouse move
// while a line is started calls `move`. Unset entries do nothing.
struct LineToolHooks {
  std::function<int(int x, int y)> click;
  std::function<void(int x, int y, int arm)> move;
};
void SetLineToolHooks(const LineToolHooks& hooks);
const LineToolHooks& LineTool();
