/*
 * Keeps one process-wide set of Graph hooks complete, so callers can invoke a hook without testing
 * it first; an empty std::function would throw when called. Setting hooks fills the gaps and
 * replaces the whole set, so members given earlier do not carry over. Readers get a reference to
 * that same set and see a later replacement.
 */
#include "chartkit/graph.h"

#include <limits>
#include <utility>

#include "valfile/format.h"

namespace chartkit {

namespace {

GraphHooks WithDefaults(GraphHooks h) {
  if (!h.initCurve) h.initCurve = [](CurveRecord*) {};
  if (!h.usable) h.usable = [](CurveRecord*) { return 0; };
  if (!h.release) h.release = [](CurveRecord*) {};
  // Without Graph a curve's ranges are those its set header carries.
  if (!h.xMin) h.xMin = [](CurveRecord* c) { return c->header->xRange.min; };
  if (!h.xMax) h.xMax = [](CurveRecord* c) { return c->header->xRange.max; };
  if (!h.yMin) h.yMin = [](CurveRecord* c) { return c->header->yRange.min; };
  if (!h.yMax) h.yMax = [](CurveRecord* c) { return c->header->yRange.max; };
  if (!h.active) h.active = [](CurveRecord*) { return 0; };
  if (!h.figures) h.figures = [](CurveRecord*) { return uint32_t{0}; };
  if (!h.link) h.link = AppendCurve;
  if (!h.unlink) h.unlink = UnlinkCurve;
  if (!h.componentSize) h.componentSize = [](uint8_t type) { return valfile::ComponentSize(type); };
  if (!h.component)
    h.component = [](const void* block, uint32_t n, uint8_t type) {
      // With 8-byte components, n = 3 reads from byte 24.
      return valfile::DecodeComponent(
          type, static_cast<const unsigned char*>(block) + static_cast<size_t>(n) * valfile::ComponentSize(type));
    };
  if (!h.transform) h.transform = [](long double) { return std::numeric_limits<long double>::quiet_NaN(); };
  return h;
}

GraphHooks& Hooks() {
  // Built on first use, so a static initialiser elsewhere can install hooks.
  static GraphHooks hooks = WithDefaults({});
  return hooks;
}

}  // namespace

void SetGraphHooks(GraphHooks hooks) { Hooks() = WithDefaults(std::move(hooks)); }
const GraphHooks& Graph() { return Hooks(); }

}  // namespace chartkit
