// Graph's own knowledge of figures and curves, shared by its curve and drawing code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "chartkit/diagram.h"

namespace graph {

enum class Axis { Linear, Logarithmic, Probability, Symmetric };
enum class Style { Lines, Points, Steps, Bars, LinesPoints };

struct Figure {
  uint32_t bit;
  Axis x, y;
  Style style;
  const char* name;
};

// Every known figure, in the order the diagram procedures offer them.
inline constexpr Figure kFigures[16] = {
    {1, Axis::Linear, Axis::Linear, Style::Lines, "Linien"},
    {1024, Axis::Linear, Axis::Linear, Style::Points, "Punkte"},
    {2, Axis::Linear, Axis::Logarithmic, Style::Lines, "Linien, y logarithmisch"},
    {4, Axis::Logarithmic, Axis::Linear, Style::Lines, "Linien, x logarithmisch"},
    {2048, Axis::Logarithmic, Axis::Linear, Style::Points, "Punkte, x logarithmisch"},
    {8, Axis::Logarithmic, Axis::Logarithmic, Style::Lines, "Linien, doppelt logarithmisch"},
    {4096, Axis::Logarithmic, Axis::Logarithmic, Style::Points, "Punkte, doppelt logarithmisch"},
    {16, Axis::Logarithmic, Axis::Logarithmic, Style::Steps, "Stufen, doppelt logarithmisch"},
    {8192, Axis::Logarithmic, Axis::Logarithmic, Style::Bars, "Balken, doppelt logarithmisch"},
    {32, Axis::Symmetric, Axis::Symmetric, Style::Lines, "Ortskurve"},
    {64, Axis::Linear, Axis::Probability, Style::Lines, "Wahrscheinlichkeitsnetz"},
    {128, Axis::Logarithmic, Axis::Probability, Style::Lines, "Wahrscheinlichkeitsnetz, x logarithmisch"},
    {256, Axis::Linear, Axis::Linear, Style::Steps, "Stufen"},
    {16384, Axis::Linear, Axis::Linear, Style::Bars, "Balken"},
    {512, Axis::Symmetric, Axis::Symmetric, Style::Points, "Ortskurve, Punkte"},
    {32768, Axis::Symmetric, Axis::Symmetric, Style::LinesPoints, "Ortskurve, Linien und Punkte"},
};

// The figure of a bit value; null for anything else.
const Figure* FindFigure(uint32_t bit);

struct Ranges {
  long double xMin, xMax, yMin, yMax;
};

// A curve's value block as Graph reads it.
struct CurveValuesView {
  const unsigned char* block = nullptr;
  size_t size = 0;  // bytes of one component
  uint8_t type = 0;
  uint32_t count = 0;
  unsigned components = 2;
  long double at(uint32_t k, unsigned component) const;
};
// False without a set, a value block or a stored form of its type.
bool CurveValues(const CurveRecord* curve, CurveValuesView& values);
// The ranges of the finite values (x and y both finite); false when there is none.
bool CurveRanges(const CurveRecord* curve, Ranges& ranges);
// The figures a curve with these ranges can be drawn in.
uint32_t FiguresForRanges(const Ranges& ranges);

}  // namespace graph
