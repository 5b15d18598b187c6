// Drawing flow lines with the line tool: two clicks, a rubber line between them.
//
//   LINIEZIEHEN              a click with the line tool: starts a line, or ends the started one
//   BEWEGELINIE              arms the rubber line, or draws it towards the mouse
//   ERSTERPUNKTANGEKLICKT    the data side of the first click: the start pin (a pin or node that
//                            is taken over, a node splitting a line, or a new node)
//   ZWEITERPUNKTANGEKLICKT   the data side of the second click: the end and the new line
//   InstallLineTool          makes the drawing window's line tool call the two above
//
// A pin that a line is attached to is replaced by an added copy with the same identifier that
// takes over its links; the old pin stays removed with its links, so the pending operation can
// be undone and redone like any other. Flow direction: a line leaves a pin that can emit (an
// output pin, a node with a free leaving slot) and enters one that can take (an input pin or a
// node without an entering line).
#pragma once

#include "editor/records.h"

// 1 when a line was started and waits for its end point, else 0. Surface coordinates.
int LINIEZIEHEN(int x, int y);
void BEWEGELINIE(int x, int y, int arm);
// `rect` is the start object's rectangle (to repaint); `ok` the result.
void ERSTERPUNKTANGEKLICKT(int x, int y, Rect16& rect, int& ok);
// `rect` covers the end object, `lineRect` the new line.
void ZWEITERPUNKTANGEKLICKT(int x, int y, Rect16& rect, Rect16& lineRect, int& ok);
void InstallLineTool();
