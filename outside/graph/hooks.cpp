/*
 * Fills chartkit's hook table with Graph's exported functions and installs it, so that chartkit
 * calls Graph through function pointers.
 */
#include "outside/graph/hooks.h"

#include "outside/graph/graph.h"

namespace graph {

chartkit::GraphHooks ChartkitHooks() {
  chartkit::GraphHooks h;
  h.initCurve = GraphInitCurve;
  h.usable = GraphCurveUsable;
  h.release = GraphReleaseCurve;
  h.xMin = GraphCurveXMin;
  h.xMax = GraphCurveXMax;
  h.yMin = GraphCurveYMin;
  h.yMax = GraphCurveYMax;
  h.active = GraphCurveActive;
  h.figures = GraphCurveFigures;
  h.link = GraphLinkCurve;
  h.unlink = GraphUnlinkCurve;
  // The hook's signature has no work buffer, so each call lends GraphComponent one on its own
  // stack and passes on just the returned value.
  h.component = [](const void* block, uint32_t n, uint8_t type) {
    unsigned char work[10];
    return GraphComponent(block, n, type, work);
  };
  h.transform = GraphProbability;
  h.componentSize = [](uint8_t type) { return static_cast<size_t>(GraphComponentSize(type)); };
  return h;
}

void InstallGraph() { chartkit::SetGraphHooks(ChartkitHooks()); }

}  // namespace graph
