// What the diagram procedures and the diagram file writer ask of the curve library Graph. Graph
// is reached through these hooks, installed by whoever provides it; a hook left empty gets a
// default that refuses (a curve is not usable, not active, supports no figure, the transform is
// not a number so a probability axis is not scaled), except for the parts that are fixed by the
// stored form of values: the component size and reading a component of a value block are those
// of measured-value files, and linking appends to the end of the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "chartkit/diagram.h"

namespace chartkit {

struct GraphHooks {
  std::function<void(CurveRecord*)> initCurve;  // a new curve record
  std::function<int(CurveRecord*)> usable;      // nonzero: the curve can be used
  std::function<void(CurveRecord*)> release;    // releases what Graph holds for the curve
  std::function<long double(CurveRecord*)> xMin, xMax, yMin, yMax;
  std::function<int(CurveRecord*)> active;        // nonzero: the curve is active
  std::function<uint32_t(CurveRecord*)> figures;  // the figures the curve can be drawn in
  // Links `curve` into the list starting at `first` / unlinks it; the new first curve.
  std::function<CurveRecord*(CurveRecord*curve, CurveRecord*first)> link, unlink;
  // Component n (x, y, z of one value after the other) of a value block of `type`.
  std::function<long double(const void* block, uint32_t n, uint8_t type)> component;
  std::function<long double(long double v)> transform;  // probability axis, v in (0, 1)
  std::function<size_t(uint8_t type)> componentSize;    // 0: the type has no encoding
};

// Installs the hooks (empty members get their defaults).
void SetGraphHooks(GraphHooks hooks);
const GraphHooks& Graph();

}  // namespace chartkit
