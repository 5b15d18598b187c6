// The scaling of a diagram: pixels per unit, the pixel position of the value 0 and the grid, from
// the presentation rectangle, the figure, the data ranges and the origin flag. Every step is
// extended arithmetic in the order the system computes it; the record is written only when the
// whole computation succeeded.
#include <cmath>
#include <limits>

#include "chartkit/chartkit.h"
#include "chartkit/graph.h"

namespace chartkit {

FigureAxes AxesOfFigure(uint32_t figure) {
  switch (figure) {
    case 2: return {AxisKind::Linear, AxisKind::Logarithmic};
    case 4:
    case 2048: return {AxisKind::Logarithmic, AxisKind::Linear};
    case 8:
    case 16:
    case 4096:
    case 8192: return {AxisKind::Logarithmic, AxisKind::Logarithmic};
    case 64: return {AxisKind::Linear, AxisKind::Probability};
    case 128: return {AxisKind::Logarithmic, AxisKind::Probability};
    case 32:
    case 512:
    case 32768: return {AxisKind::Symmetric, AxisKind::Symmetric};
    default: return {AxisKind::Linear, AxisKind::Linear};
  }
}

namespace {

using Real = long double;

// A factor the grid loops and the drawing can work with: positive and finite. Anything else
// would never end the grid loops.
bool UsableFactor(Real k) { return std::isfinite(k) && k > 0; }

// Pixel positions are 16-bit; a position far outside is held at the edge of that range.
bool PixelPosition(Real v, int16_t& out) {
  if (std::isnan(v)) return false;
  if (v >= 32767) out = 32767;
  else if (v <= -32768) out = -32768;
  else out = static_cast<int16_t>(v);
  return true;
}

Real Trunc(Real v) { return std::trunc(v); }

}  // namespace

void NormaliseGrid(long double& s, long double& l, long double k) {
  while (s * k >= 100) {
    s = 0.1L * s;
    l = 0.1L * l;
  }
  while (s * k < 10) {
    s = 10 * s;
    l = 10 * l;
  }
  if (s * k >= 50) {
    s = 0.2L * s;
    l = 0.2L * l;
  } else if (s * k >= 20) {
    s = 0.5L * s;
    l = 0.5L * l;
  }
}

namespace {

void LogarithmicGrid(Real k, Real& step, Real& label) {
  Real t = 0.1L * k;
  if (t >= 100) {
    step = 0.02L;
    label = 0.1L;
  } else if (t < 2) {
    step = 0.9L;
    label = 1;
  } else if (t < 10) {
    step = 0.3L;
    label = 1;
  } else {
    step = 0.1L;
    label = 0.5L;
  }
}

struct Axis {
  Real low = 0, high = 0, factor = 0;
  Real base = 0, step = 0, label = 0;
  Real originOffset = 0;  // trunc(low * factor) or trunc(log10(low) * factor)
};

// A linear axis over [min, max] with `pixels` to spare; false when the factor is unusable.
bool LinearAxis(Real min, Real max, bool origin, Real pixels, Axis& a) {
  if (origin) {
    if (min >= 0) min = 0;
    if (max <= 0) max = 0;
  }
  if (max == min) min = max - 1;
  Real d = max - min;
  a.low = min - 0.05L * std::fabs(d);
  a.high = max + 0.05L * std::fabs(d);
  a.factor = pixels / (a.high - a.low);
  if (!UsableFactor(a.factor)) return false;
  a.originOffset = Trunc(a.low * a.factor);
  a.base = 0;
  a.step = 1;
  a.label = 5;
  NormaliseGrid(a.step, a.label, a.factor);
  return true;
}

// A logarithmic axis; lowFactor is 0.8 for x and 0.9 for y.
bool LogarithmicAxis(Real min, Real max, bool origin, Real pixels, Real lowFactor, Axis& a) {
  if (origin) {
    if (min >= 1) min = 1;
    if (max <= 1) max = 1;
  }
  if (!(min > 0)) return false;
  a.high = 1.1L * max;
  a.low = lowFactor * min;
  a.factor = pixels / (std::log10(a.high) - std::log10(a.low));
  if (!UsableFactor(a.factor)) return false;
  a.originOffset = Trunc(std::log10(a.low) * a.factor);
  a.base = 1;
  LogarithmicGrid(a.factor, a.step, a.label);
  return true;
}

bool ProbabilityAxis(Real min, Real max, Real pixels, Axis& a) {
  if (!(min >= 0 && min <= 1 && max >= 0 && max <= 1)) return false;
  const Real kLowest = 1e-9L;
  a.low = kLowest;
  a.high = 1 - 0.5L * (1 - max);
  if (a.high > 0.9999999999L) a.high = 0.9999999999L;
  const auto& T = Graph().transform;
  a.factor = pixels / (T(a.high) - T(a.low));
  if (!UsableFactor(a.factor)) return false;
  a.originOffset = Trunc(T(kLowest) * a.factor);
  a.base = 0.5L;
  a.step = 0.1L;
  a.label = 0.5L;
  return true;
}

}  // namespace

}  // namespace chartkit

using namespace chartkit;

extern "C" int DIAGRAM_COMPUTATETHESCALE(DiagramRecord* d) {
  if (!d) return 0;
  const Real px = d->left, py = d->top, pw = d->width, ph = d->height;
  const bool origin = d->flags.origin != 0;
  const FigureAxes kinds = AxesOfFigure(d->flags.figure);
  Axis x, y;
  // The x grid keeps the record's values when the figure does not compute them (symmetric).
  x.base = d->xBase;
  x.step = d->xStep;
  x.label = d->xLabelStep;
  Real xOrigin = 0, yOrigin = 0;

  switch (kinds.x) {
    case AxisKind::Linear:
      if (!LinearAxis(d->xMin, d->xMax, origin, pw - 70, x)) return 0;
      xOrigin = px + 70 - x.originOffset;
      break;
    case AxisKind::Logarithmic:
      if (!LogarithmicAxis(d->xMin, d->xMax, origin, pw - 70, 0.8L, x)) return 0;
      xOrigin = px + 70 - x.originOffset;
      break;
    default: break;
  }

  switch (kinds.y) {
    case AxisKind::Linear:
      if (!LinearAxis(d->yMin, d->yMax, origin, ph - 35, y)) return 0;
      yOrigin = y.originOffset + py + ph - 35;
      break;
    case AxisKind::Logarithmic:
      if (!LogarithmicAxis(d->yMin, d->yMax, origin, ph - 35, 0.9L, y)) return 0;
      yOrigin = y.originOffset + py + ph - 35;
      break;
    case AxisKind::Probability:
      if (!ProbabilityAxis(d->yMin, d->yMax, ph - 35, y)) return 0;
      yOrigin = y.originOffset + py + ph - 35;
      break;
    case AxisKind::Symmetric: {
      // Only ymax sets the extent; ymax 0 would give an empty range.
      Real m = 1.05L * std::fabs(d->yMax);
      x.low = y.low = -m;
      x.high = y.high = m;
      y.factor = (ph - 35) / (2 * m);
      x.factor = (pw - 70) / (2 * m);
      if (ph > pw) y.factor = x.factor;
      else x.factor = y.factor;
      if (!UsableFactor(x.factor)) return 0;
      xOrigin = px + Trunc(pw / 2);
      yOrigin = py + Trunc(ph / 2);
      y.base = 0;
      y.step = 0.2L;
      y.label = 1;
      NormaliseGrid(y.step, y.label, y.factor);
      break;
    }
  }

  int16_t xo = 0, yo = 0;
  if (!PixelPosition(xOrigin, xo) || !PixelPosition(yOrigin, yo)) return 0;
  d->xLow = x.low;
  d->xHigh = x.high;
  d->xFactor = x.factor;
  d->yFactor = y.factor;
  d->yLow = y.low;
  d->yHigh = y.high;
  d->xOrigin = xo;
  d->yOrigin = yo;
  d->xBase = x.base;
  d->yBase = y.base;
  d->xStep = x.step;
  d->yStep = y.step;
  d->xLabelStep = x.label;
  d->yLabelStep = y.label;
  return 1;
}
