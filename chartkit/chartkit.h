/* Chartkit: the procedures of a diagram window, on the host's DiagramRecord.
 *
 *   DIAGRAM_INIT                    every field to its default; 1
 *   DIAGRAM_HEADERCOPY              every field of one record into another, texts as strings;
 *                                   the curve list is shared, not copied: only one of the two
 *                                   records may be destroyed
 *   DIAGRAM_KNOTWITHCURVE           attaches a measured-value set as a new curve (0 failure,
 *                                   1 identical curve present, 2 no figure fits, 3 attached)
 *   DIAGRAM_COPYMEASUREDVALUESET    duplicates a set header and its value block
 *   DIAGRAM_SETRANGES               data ranges := the curve's
 *   DIAGRAM_COMPARERANGES           data ranges widened to include the curve's
 *   DIAGRAM_DESTROY                 releases and frees every curve
 *   DIAGRAM_GETACTIVECURVES         iterates over the active curves
 *   DIAGRAM_EXISTCURVE              the number of curves
 *   DIAGRAM_GETPOSSIBLEFIGURES      enumerates the figures every curve supports
 *   DIAGRAM_SETPRESENTATIONRANGE    stores the presentation rectangle and its percentages
 *   DIAGRAM_GETPRESENTATIONRANGE    the presentation rectangle as left, top, right, bottom
 *   DIAGRAM_COMPUTATETHESCALE       scaling, origins and grid from ranges, rectangle and figure
 *   DIAGRAM_GET... / DIAGRAM_SET... the flags; a setter returns the previous value
 *   DIAGRAM_...FLAGCHANGED          whether a flag differs from the one last applied
 *   DIAGRAM_PUTDIAGRAMFLAGS         last applied flags := current flags
 *   DIAGRAM_UPDATEWND               marks a diagram window for repainting, erased when the whole
 *                                   diagram is to be drawn anew
 *   DIAGRAM_MOVEAXISWND             moves the diagram's axis window and repaints it
 *
 * The two window procedures work on windows of the platform's window layer (WindowHandle); they
 * are in CHARTKIT.DLL and chartkit_window, not in the build without windows.
 *
 * The enumerations (possible figures, active curves) keep one static state for the whole process:
 * one enumeration at a time. Curve records and set copies are the library's own memory; a
 * shortage of it fails the operation and leaves the diagram as it was.
 */
#ifndef TESSEL_CHARTKIT_H
#define TESSEL_CHARTKIT_H

#include <stdint.h>

#include "chartkit/diagram.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define CHARTKIT_EXPORT __attribute__((visibility("default")))
#else
#define CHARTKIT_EXPORT
#endif

typedef struct DiagramRect {
  int16_t left, top, right, bottom;
} DiagramRect;

/* Result codes of DIAGRAM_KNOTWITHCURVE. */
enum { KNOT_FAILED = 0, KNOT_IDENTICAL = 1, KNOT_NO_FIGURE = 2, KNOT_ATTACHED = 3 };

CHARTKIT_EXPORT int DIAGRAM_INIT(DiagramRecord* diagram);
CHARTKIT_EXPORT int DIAGRAM_HEADERCOPY(DiagramRecord* target, const DiagramRecord* source);
CHARTKIT_EXPORT int DIAGRAM_KNOTWITHCURVE(DiagramRecord* diagram, const MEASUREDVALUESET* set);
CHARTKIT_EXPORT int DIAGRAM_COPYMEASUREDVALUESET(MEASUREDVALUESET* target, const MEASUREDVALUESET* source);
CHARTKIT_EXPORT int DIAGRAM_SETRANGES(DiagramRecord* diagram, CurveRecord* curve);
CHARTKIT_EXPORT int DIAGRAM_COMPARERANGES(DiagramRecord* diagram, CurveRecord* curve);
CHARTKIT_EXPORT int DIAGRAM_DESTROY(DiagramRecord* diagram);
CHARTKIT_EXPORT CurveRecord* DIAGRAM_GETACTIVECURVES(DiagramRecord* diagram, int restart);
CHARTKIT_EXPORT int DIAGRAM_EXISTCURVE(const DiagramRecord* diagram);
CHARTKIT_EXPORT uint32_t DIAGRAM_GETPOSSIBLEFIGURES(const DiagramRecord* diagram, int restart);
CHARTKIT_EXPORT int DIAGRAM_SETPRESENTATIONRANGE(DiagramRecord* diagram, DiagramRect rect);
CHARTKIT_EXPORT DiagramRect DIAGRAM_GETPRESENTATIONRANGE(const DiagramRecord* diagram);
CHARTKIT_EXPORT int DIAGRAM_COMPUTATETHESCALE(DiagramRecord* diagram);

CHARTKIT_EXPORT uint16_t DIAGRAM_ISVISIBLE(const DiagramRecord* diagram);
CHARTKIT_EXPORT uint16_t DIAGRAM_SETVISIBLEFLAG(DiagramRecord* diagram, uint16_t value);
CHARTKIT_EXPORT uint16_t DIAGRAM_GETSCALEFLAG(const DiagramRecord* diagram);
CHARTKIT_EXPORT uint16_t DIAGRAM_SETSCALEFLAG(DiagramRecord* diagram, uint16_t value);
CHARTKIT_EXPORT uint32_t DIAGRAM_GETFIGUREFLAG(const DiagramRecord* diagram);
CHARTKIT_EXPORT uint32_t DIAGRAM_SETFIGUREFLAG(DiagramRecord* diagram, uint32_t value);
CHARTKIT_EXPORT uint8_t DIAGRAM_GETGRIDFLAG(const DiagramRecord* diagram);
CHARTKIT_EXPORT uint8_t DIAGRAM_SETGRIDFLAG(DiagramRecord* diagram, uint8_t value);
CHARTKIT_EXPORT uint16_t DIAGRAM_GETORIGINFLAG(const DiagramRecord* diagram);
CHARTKIT_EXPORT uint16_t DIAGRAM_SETORIGINFLAG(DiagramRecord* diagram, uint16_t value);
CHARTKIT_EXPORT uint16_t DIAGRAM_GETGENERALVIEWFLAG(const DiagramRecord* diagram);
CHARTKIT_EXPORT uint16_t DIAGRAM_SETGENERALVIEWFLAG(DiagramRecord* diagram, uint16_t value);
CHARTKIT_EXPORT uint16_t DIAGRAM_GETMOVEAXISFLAG(const DiagramRecord* diagram);
CHARTKIT_EXPORT uint16_t DIAGRAM_SETMOVEAXISFLAG(DiagramRecord* diagram, uint16_t value);
CHARTKIT_EXPORT uint16_t DIAGRAM_GETLEGENDFLAG(const DiagramRecord* diagram);
CHARTKIT_EXPORT uint16_t DIAGRAM_SETLEGENDFLAG(DiagramRecord* diagram, uint16_t value);
CHARTKIT_EXPORT uint16_t DIAGRAM_GETPAILFLAG(const DiagramRecord* diagram);
CHARTKIT_EXPORT uint16_t DIAGRAM_SETPAILFLAG(DiagramRecord* diagram, uint16_t value);
CHARTKIT_EXPORT uint16_t DIAGRAM_GETSCROLLBARFLAG(const DiagramRecord* diagram);
CHARTKIT_EXPORT uint16_t DIAGRAM_SETSCROLLBARFLAG(DiagramRecord* diagram, uint16_t value);

CHARTKIT_EXPORT int DIAGRAM_FIGUREFLAGCHANGED(const DiagramRecord* diagram);
CHARTKIT_EXPORT int DIAGRAM_ORIGINFLAGCHANGED(const DiagramRecord* diagram);
CHARTKIT_EXPORT int DIAGRAM_GRIDFLAGCHANGED(const DiagramRecord* diagram);
CHARTKIT_EXPORT int DIAGRAM_MOVEAXISFLAGCHANGED(const DiagramRecord* diagram);
CHARTKIT_EXPORT int DIAGRAM_PUTDIAGRAMFLAGS(DiagramRecord* diagram);

/* 1; 0 without a window or a diagram. */
CHARTKIT_EXPORT int DIAGRAM_UPDATEWND(void* window, const DiagramRecord* diagram);
/* 1; 0 without a diagram or an axis window. */
CHARTKIT_EXPORT int DIAGRAM_MOVEAXISWND(DiagramRecord* diagram, int16_t x, int16_t y, int16_t width, int16_t height);

#ifdef __cplusplus
}

namespace chartkit {

enum class AxisKind { Linear, Logarithmic, Probability, Symmetric };
struct FigureAxes {
  AxisKind x, y;
};
// How a figure scales its axes; unknown figures (0, several bits, high bits) are linear.
FigureAxes AxesOfFigure(uint32_t figure);
// Grid normalisation: the step is shrunk or grown by tens until it spans 10 to 100 pixels at
// `factor` pixels per unit, then cut to between 10 and 25 pixels; the label step follows it.
void NormaliseGrid(long double& step, long double& label, long double factor);
// The figures in the order they are offered.
extern const uint32_t kFigureOrder[16];
// Whether a repaint of the diagram window must erase it (the scaling is to be recomputed, the
// figure, origin, grid or move-axis flag changed, or the general view is on).
bool RepaintErases(const DiagramRecord& diagram);
// Clears the static state of the enumerations (tests start from it).
void ResetEnumerations();

}  // namespace chartkit
#endif

#endif
