/* Graph: the curve library of the diagram windows (GRAPH.DLL), the project's own stand-in.
 *
 * The diagram procedures (Chartkit) and the diagram file writer (Chartfile) reach Graph by
 * ordinal; each ordinal is one exported name here:
 *
 *    2  GraphInitCurve        a new curve record: display attributes to their defaults
 *    4  GraphCurveUsable      nonzero when the curve has values that can be drawn
 *    5  GraphReleaseCurve     releases what Graph holds for the curve (nothing beyond its record)
 *    6  GraphCurveXMin        the smallest finite x of the curve's values
 *    7  GraphCurveXMax        the largest finite x
 *    8  GraphCurveYMin        the smallest finite y
 *    9  GraphCurveYMax        the largest finite y
 *   12  GraphCurveActive      nonzero unless the curve's attributes hide it
 *   15  GraphCurveFigures     the figures the curve can be drawn in (by its ranges)
 *   32  GraphLinkCurve        appends a curve to a list; the list's first curve
 *   33  GraphUnlinkCurve      takes a curve out of a list; the list's first curve
 *   34  GraphComponent        component n of a value block of a type, as an extended real
 *   37  GraphProbability      the probability-axis transform: the standard normal quantile
 *   38  GraphComponentSize    bytes of one component of a value type (0: no stored form)
 *
 * and what a host needs to draw a diagram:
 *
 *   GraphDrawDiagram          axes, grid, labels, legend and curves of a scaled diagram
 *   GraphFigureName           the name of a figure for menus and listings
 *
 * A curve's 48 display attributes (stored in diagram files as they stand):
 *   byte 0  bit 0: hidden (not active, not drawn)
 *   byte 1  colour: 0 = by the curve's place in the list, 1 ... 8 = a colour of the palette
 *   byte 2  pen width in pixels (0 = 1)
 *   the rest 0.
 *
 * Figures: each figure bit fixes the kind of both axes (as the diagram procedures scale them)
 * and how the values are drawn:
 *   linear / linear        1 lines, 1024 points, 256 steps, 16384 bars
 *   linear / logarithmic   2 lines
 *   logarithmic / linear   4 lines, 2048 points
 *   logarithmic both       8 lines, 4096 points, 16 steps, 8192 bars
 *   linear / probability   64 lines          logarithmic / probability  128 lines
 *   symmetric both         32 lines, 512 points, 32768 lines with points
 * A curve can be drawn in a logarithmic x (y) figure when its smallest x (y) is positive, in a
 * probability figure when its y lie in [0, 1], in a symmetric figure when every x and y lies in
 * -|y max| ... |y max| (the symmetric scaling takes only y max) and y max is not 0.
 */
#ifndef TESSEL_GRAPH_H
#define TESSEL_GRAPH_H

#include <stddef.h>
#include <stdint.h>

#include "chartkit/diagram.h"

#ifdef __cplusplus
#include "platform/drawcontext.h"
extern "C" {
typedef platform::Image GraphImage; /* the image a platform drawing context draws into */
#else
typedef struct GraphImage GraphImage;
#endif

#if defined(__GNUC__)
#define GRAPH_EXPORT __attribute__((visibility("default")))
#else
#define GRAPH_EXPORT
#endif

enum { GRAPH_ATTR_FLAGS = 0, GRAPH_ATTR_COLOR = 1, GRAPH_ATTR_WIDTH = 2 };
enum { GRAPH_HIDDEN = 0x01 };

GRAPH_EXPORT void GraphInitCurve(CurveRecord* curve);
GRAPH_EXPORT int GraphCurveUsable(const CurveRecord* curve);
GRAPH_EXPORT void GraphReleaseCurve(CurveRecord* curve);
GRAPH_EXPORT long double GraphCurveXMin(const CurveRecord* curve);
GRAPH_EXPORT long double GraphCurveXMax(const CurveRecord* curve);
GRAPH_EXPORT long double GraphCurveYMin(const CurveRecord* curve);
GRAPH_EXPORT long double GraphCurveYMax(const CurveRecord* curve);
GRAPH_EXPORT int GraphCurveActive(const CurveRecord* curve);
GRAPH_EXPORT uint32_t GraphCurveFigures(const CurveRecord* curve);
GRAPH_EXPORT CurveRecord* GraphLinkCurve(CurveRecord* curve, CurveRecord* first);
GRAPH_EXPORT CurveRecord* GraphUnlinkCurve(CurveRecord* curve, CurveRecord* first);
/* `work` receives the component's 10 bytes as an extended real. */
GRAPH_EXPORT long double GraphComponent(const void* block, uint32_t n, uint8_t type, unsigned char work[10]);
/* NaN outside (0, 1). */
GRAPH_EXPORT long double GraphProbability(long double v);
GRAPH_EXPORT uint16_t GraphComponentSize(uint8_t type);

/* Draws the diagram into its presentation rectangle of the image, with the scaling the diagram
 * procedures computed for it: the rectangle white, the grid when the grid flag is set, the axes
 * with their ticks and labels, the active curves in the figure's way, the legend when the
 * legend flag is set. 1 drawn; 0 (nothing drawn) without a target or a scaling. */
GRAPH_EXPORT int GraphDrawDiagram(GraphImage* target, const DiagramRecord* diagram);
/* "Linien", "Punkte", ... with the kinds of the axes; "" for a value that is no figure. */
GRAPH_EXPORT const char* GraphFigureName(uint32_t figure);

#ifdef __cplusplus
}
#endif

#endif
