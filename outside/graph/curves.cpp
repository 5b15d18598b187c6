// Graph's side of a curve: its attributes, its values and ranges, the figures it can be drawn in,
// the curve list and the probability-axis transform.
#include <cmath>
#include <cstring>
#include <limits>

#include "outside/graph/figures.h"
#include "outside/graph/graph.h"
#include "valfile/format.h"

namespace graph {

namespace {

using Real = long double;
constexpr Real kNaN = std::numeric_limits<Real>::quiet_NaN();

// The stored component encodings of measured-value files are Graph's value forms.
size_t ComponentBytes(uint8_t type) { return valfile::ComponentSize(type); }

// Every call scans all values of the curve again, so asking for the four limits one by one costs
// four scans; CurveRanges gives them together.
Real RangeOf(const CurveRecord* c, Real Ranges::*end) {
  Ranges r;
  return CurveRanges(c, r) ? r.*end : kNaN;
}

// The normal distribution function; erfc keeps the digits of the lower tail, where 1 + erf would
// cancel. Standard(0) is 0.5.
Real Standard(Real t) { return 0.5L * std::erfc(-t / std::sqrt(2.0L)); }

}  // namespace

// The view only points into the curve's own value block, so it must not outlive it. After false, v
// may be partly filled; true still allows a count of 0.
bool CurveValues(const CurveRecord* c, CurveValuesView& v) {
  if (!c || !c->header || !c->header->hMemValueAnchor) return false;
  v.size = ComponentBytes(c->header->Type);
  if (v.size == 0) return false;
  v.block = static_cast<const unsigned char*>(c->header->hMemValueAnchor);
  v.type = c->header->Type;
  v.count = c->header->Count;
  v.components = c->header->bTupel != 0 ? 2u : 3u;
  return true;
}

// Values lie interleaved: with 3 components of 4 bytes, k = 2 and component 1 give n = 7, byte 28.
// Nothing checks k or component against the view.
Real CurveValuesView::at(uint32_t k, unsigned component) const {
  size_t n = static_cast<size_t>(k) * components + component;
  return valfile::DecodeComponent(type, block + n * size);
}

// A value counts only when both x and y are finite; with none, the result is false and r stays
// untouched.
bool CurveRanges(const CurveRecord* c, Ranges& r) {
  CurveValuesView v;
  if (!CurveValues(c, v)) return false;
  bool any = false;
  for (uint32_t k = 0; k < v.count; ++k) {
    Real x = v.at(k, 0), y = v.at(k, 1);
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    if (!any) {
      r = {x, x, y, y};
      any = true;
      continue;
    }
    r.xMin = std::fmin(r.xMin, x);
    r.xMax = std::fmax(r.xMax, x);
    r.yMin = std::fmin(r.yMin, y);
    r.yMax = std::fmax(r.yMax, y);
  }
  return any;
}

uint32_t FiguresForRanges(const Ranges& r) {
  uint32_t set = 0;
  for (const Figure& f : kFigures) {
    bool fits = true;
    if (f.x == Axis::Logarithmic && !(r.xMin > 0)) fits = false;
    if (f.y == Axis::Logarithmic && !(r.yMin > 0)) fits = false;
    if (f.y == Axis::Probability && !(r.yMin >= 0 && r.yMax <= 1)) fits = false;
    // The largest y sets the half-width m of the square: yMax = 5 admits x and yMin from -5 to 5,
    // while yMax = 2 with yMin = -3 is refused.
    if (f.x == Axis::Symmetric) {
      Real m = std::fabs(r.yMax);
      fits = m > 0 && std::fabs(r.xMin) <= m && std::fabs(r.xMax) <= m && std::fabs(r.yMin) <= m;
    }
    if (fits) set |= f.bit;
  }
  return set;
}

const Figure* FindFigure(uint32_t bit) {
  for (const Figure& f : kFigures)
    if (f.bit == bit) return &f;
  return nullptr;
}

}  // namespace graph

using namespace graph;

extern "C" {

// Zeroed attributes leave the curve active, its colour chosen by its place in the list and its
// line one pixel wide.
void GraphInitCurve(CurveRecord* c) {
  if (!c) return;
  std::memset(c->attributes, 0, sizeof c->attributes);
  c->graph = nullptr;
}

int GraphCurveUsable(const CurveRecord* c) {
  Ranges r;
  return CurveRanges(c, r) ? 1 : 0;
}

void GraphReleaseCurve(CurveRecord* c) {
  // Graph keeps nothing of its own per curve: the attributes live in the curve record.
  if (c) c->graph = nullptr;
}

long double GraphCurveXMin(const CurveRecord* c) { return RangeOf(c, &Ranges::xMin); }
long double GraphCurveXMax(const CurveRecord* c) { return RangeOf(c, &Ranges::xMax); }
long double GraphCurveYMin(const CurveRecord* c) { return RangeOf(c, &Ranges::yMin); }
long double GraphCurveYMax(const CurveRecord* c) { return RangeOf(c, &Ranges::yMax); }

int GraphCurveActive(const CurveRecord* c) { return c && !(c->attributes[GRAPH_ATTR_FLAGS] & GRAPH_HIDDEN) ? 1 : 0; }

uint32_t GraphCurveFigures(const CurveRecord* c) {
  Ranges r;
  return CurveRanges(c, r) ? FiguresForRanges(r) : 0;
}

CurveRecord* GraphLinkCurve(CurveRecord* curve, CurveRecord* first) {
  return curve ? chartkit::AppendCurve(curve, first) : first;
}

CurveRecord* GraphUnlinkCurve(CurveRecord* curve, CurveRecord* first) { return chartkit::UnlinkCurve(curve, first); }

// n counts single components, not whole values. Without a block or a known size the result is NaN,
// which is also what work receives.
long double GraphComponent(const void* block, uint32_t n, uint8_t type, unsigned char work[10]) {
  size_t size = ComponentBytes(type);
  Real v = size && block ? valfile::DecodeComponent(type, static_cast<const unsigned char*>(block) + n * size) : kNaN;
  if (work) valfile::EncodeExtended(v, work);
  return v;
}

// 0 and 1 have no finite quantile and give NaN, so a probability axis cannot place them, although
// FiguresForRanges admits both.
long double GraphProbability(long double v) {
  if (!(v > 0 && v < 1)) return kNaN;
  // The quantile t with Phi(t) = v: Newton's steps inside a bracket that bisection keeps when a
  // step would leave it. Phi is strictly increasing, so the quantile is too.
  Real lo = -40, hi = 40, t = 0;
  for (int i = 0; i < 200; ++i) {
    Real f = Standard(t) - v;
    if (f == 0) break;
    // Each round first makes t an edge of the bracket. For v = 0.975, t = 0 gives f = -0.475, so
    // lo = 0 and Newton's step leads to about 1.19.
    if (f < 0) lo = t;
    else hi = t;
    Real density = std::exp(-0.5L * t * t) / std::sqrt(2 * 3.14159265358979323846264338327950288L);
    Real next = density > 0 ? t - f / density : (lo + hi) / 2;
    // The negated test also sends a NaN step to bisection.
    if (!(next > lo && next < hi)) next = (lo + hi) / 2;
    if (std::fabs(next - t) <= 1e-18L * std::fmax(1.0L, std::fabs(t))) {
      t = next;
      break;
    }
    t = next;
  }
  return t;
}

uint16_t GraphComponentSize(uint8_t type) { return static_cast<uint16_t>(ComponentBytes(type)); }

const char* GraphFigureName(uint32_t figure) {
  const Figure* f = FindFigure(figure);
  return f ? f->name : "";
}

}  // extern "C"
