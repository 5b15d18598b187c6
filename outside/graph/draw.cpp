// Graph's drawing of a diagram: the presentation rectangle white, the grid, the frame of the
// plot area with the axes through the value 0, ticks and labels, the curves and the legend, all
// placed with the scaling the diagram procedures computed (pixels per unit and the pixel
// positions of the value 0).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "outside/graph/figures.h"
#include "outside/graph/graph.h"
#include "platform/drawcontext.h"

namespace graph {

namespace {

using Real = long double;
using platform::DrawContext;
using platform::Rgb;

constexpr Rgb kGridColor = 0xDCDCDC;
constexpr Rgb kLabelGridColor = 0xA8A8A8;
constexpr int kTick = 4, kLabelTick = 7;
constexpr int kMaxTicks = 2000;  // no axis has more; a scaling that would give more is not drawn
const Rgb kPalette[8] = {0x0000C0, 0xC00000, 0x008000, 0x800080, 0x008080, 0xA06000, 0x000000, 0xFF6000};

// One axis as the scaling places it: value -> pixel.
struct AxisMap {
  Axis kind;
  Real factor;  // pixels per unit (per decade on a logarithmic axis)
  int origin;   // pixel of the value 0 (of 1 on a logarithmic axis, of T = 0 on a probability axis)
  bool vertical;
  Real low, high;
  // The unit position of a value on this axis; NaN where the axis has no place for it.
  Real unit(Real v) const {
    switch (kind) {
      case Axis::Logarithmic: return v > 0 ? std::log10(v) : std::numeric_limits<Real>::quiet_NaN();
      case Axis::Probability: return GraphProbability(v);
      default: return v;
    }
  }
  // Pixel of a value (rounded, held inside the 16-bit range); false where it has none.
  bool pixel(Real v, int& out) const {
    Real u = unit(v);
    if (!std::isfinite(u)) return false;
    Real p = vertical ? origin - u * factor : origin + u * factor;
    if (!std::isfinite(p)) return false;
    out = static_cast<int>(std::lround(std::clamp(p, Real(-30000), Real(30000))));
    return true;
  }
};

std::string Number(Real v, Real step) {
  // A tick value computed as base + i * step carries rounding noise; values within a millionth
  // of a step of 0 are 0.
  if (std::fabs(v) < std::fabs(step) * 1e-6L) v = 0;
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::general, 6);
  return std::string(buf, r.ptr);
}

std::string FieldText(const char* field, size_t size) {
  size_t n = 0;
  while (n < size && field[n]) ++n;
  return std::string(field, n);
}

struct Tick {
  Real value;
  bool labelled;
  std::string text;
};

// Ticks of a linear axis: base + i * step inside low ... high, every label step labelled.
std::vector<Tick> LinearTicks(Real base, Real step, Real label, Real low, Real high) {
  std::vector<Tick> ticks;
  if (!(step > 0) || !std::isfinite(step) || !(high > low)) return ticks;
  Real first = std::ceil((low - base) / step - 1e-9L), last = std::floor((high - base) / step + 1e-9L);
  // Tick numbers beyond 1e15 steps from the base cannot be counted exactly (nor labelled usefully).
  if (!std::isfinite(first) || !std::isfinite(last) || last - first > kMaxTicks || std::fabs(first) > 1e15L ||
      std::fabs(last) > 1e15L)
    return ticks;
  const Real ratio = label / step;
  const long long every = std::isfinite(ratio) && ratio >= 1 && ratio < 1e6L ? std::llround(ratio) : 1;
  for (long long i = static_cast<long long>(first); i <= static_cast<long long>(last); ++i) {
    Real v = base + i * step;
    bool labelled = i % every == 0;
    ticks.push_back({v, labelled, labelled ? Number(v, step) : std::string()});
  }
  return ticks;
}

// Ticks of a logarithmic axis: in every decade at 1 + n * (10 * step) times the decade, labelled
// at the decades and at the multiples of 10 * label step.
std::vector<Tick> LogarithmicTicks(Real step, Real label, Real low, Real high) {
  std::vector<Tick> ticks;
  if (!(low > 0) || !(high > low)) return ticks;
  Real m = 10 * step, lm = 10 * label;
  if (!(m > 0) || !std::isfinite(m)) m = 9;
  int d0 = static_cast<int>(std::floor(std::log10(low))), d1 = static_cast<int>(std::ceil(std::log10(high)));
  if (d1 - d0 > 300) return ticks;
  for (int d = d0; d <= d1; ++d) {
    Real decade = std::pow(10.0L, d);
    for (Real mant = 1; mant < 10 - 1e-9L; mant += m) {
      Real v = mant * decade;
      if (v < low * (1 - 1e-12L) || v > high * (1 + 1e-12L)) continue;
      Real q = lm > 0 ? mant / lm : 0;
      bool labelled = std::fabs(mant - 1) < 1e-9L || (lm > 0 && lm < 9 && std::fabs(q - std::round(q)) < 1e-9L);
      ticks.push_back({v, labelled, labelled ? Number(v, v * 1e-3L) : std::string()});
      if (ticks.size() > static_cast<size_t>(kMaxTicks)) return ticks;
    }
  }
  return ticks;
}

// Ticks of a probability axis: base +- n * step (0.1 ... 0.9 as the scaling sets them) and the
// tails a probability grid shows, the tails and 0.1 and 0.9 labelled; labels that would overlap
// are left out by the drawing.
std::vector<Tick> ProbabilityTicks(Real base, Real step, Real label, Real low, Real high) {
  std::vector<Tick> ticks;
  std::vector<Real> values = {1e-8L, 1e-7L, 1e-6L, 1e-5L, 0.0001L, 0.001L, 0.01L, 0.05L,
                             0.95L, 0.99L, 0.999L, 0.9999L, 0.99999L, 0.999999L, 0.9999999L};
  if (step > 0 && step < 1)
    for (Real v = base - std::floor(base / step) * step; v < 1 - 1e-9L; v += step)
      if (v > 1e-9L) values.push_back(v);
  std::sort(values.begin(), values.end());
  for (Real v : values) {
    if (v < low || v > high) continue;
    Real q = label > 0 ? (v - base) / label : 0.5L;
    bool labelled = std::fabs(q - std::round(q)) < 1e-6L || std::fabs(v - 0.1L) < 1e-9L || std::fabs(v - 0.9L) < 1e-9L ||
                    v < 0.05L - 1e-9L || v > 0.95L + 1e-9L;
    ticks.push_back({v, labelled, labelled ? Number(v, 1e-6L) : std::string()});
  }
  return ticks;
}

std::vector<Tick> TicksOf(const AxisMap& a, Real base, Real step, Real label) {
  switch (a.kind) {
    case Axis::Logarithmic: return LogarithmicTicks(step, label, a.low, a.high);
    case Axis::Probability: return ProbabilityTicks(base, step, label, a.low, a.high);
    default: return LinearTicks(base, step, label, a.low, a.high);
  }
}

struct Plot {
  int left, top, right, bottom;  // the plot area, right and bottom inclusive
};

void DrawGrid(DrawContext& dc, const Plot& p, const AxisMap& a, const std::vector<Tick>& ticks) {
  for (const Tick& t : ticks) {
    int at;
    if (!a.pixel(t.value, at)) continue;
    Rgb c = t.labelled ? kLabelGridColor : kGridColor;
    if (a.vertical) {
      if (at > p.top && at < p.bottom) dc.fillRect(p.left + 1, at, p.right, at + 1, c);
    } else if (at > p.left && at < p.right) {
      dc.fillRect(at, p.top + 1, at + 1, p.bottom, c);
    }
  }
}

// Labels of a horizontal axis go below the plot area, or, with `labelRow` >= 0, into that row
// (the symmetric figures label the x axis along the line of y = 0, leaving out its 0).
void DrawTicks(DrawContext& dc, const Plot& p, const AxisMap& a, const std::vector<Tick>& ticks, int labelRow = -1) {
  dc.selectFont(platform::FONT_VARIABLE);
  const int h = dc.charHeight();
  // The extent of the last label drawn: a label that would overlap it is left out.
  int lastLow = 0, lastHigh = 0;
  bool any = false;
  auto fits = [&](int low, int high) {
    if (any && low < lastHigh + 2 && high > lastLow - 2) return false;
    lastLow = low;
    lastHigh = high;
    any = true;
    return true;
  };
  for (const Tick& t : ticks) {
    int at;
    if (!a.pixel(t.value, at)) continue;
    int len = t.labelled ? kLabelTick : kTick;
    if (a.vertical) {
      if (at < p.top || at > p.bottom) continue;
      dc.fillRect(p.left - len, at, p.left, at + 1, platform::RGB_BLACK);
      if (t.labelled && fits(at - h / 2, at - h / 2 + h))
        dc.textOut(p.left - kLabelTick - 3 - dc.textWidth(t.text), at - h / 2, t.text);
    } else {
      if (at < p.left || at > p.right) continue;
      dc.fillRect(at, p.bottom + 1, at + 1, p.bottom + 1 + len, platform::RGB_BLACK);
      const int w = dc.textWidth(t.text);
      if (labelRow >= 0 && t.text == "0") continue;
      const int row = labelRow >= 0 ? labelRow : p.bottom + kLabelTick + 2;
      if (t.labelled && fits(at - w / 2, at - w / 2 + w)) dc.textOut(at - w / 2, row, t.text);
    }
  }
}

Rgb CurveColor(const CurveRecord& c, int place) {
  int chosen = c.attributes[GRAPH_ATTR_COLOR];
  if (chosen >= 1 && chosen <= 8) return kPalette[chosen - 1];
  return kPalette[place % 8];
}

void DrawMark(DrawContext& dc, int x, int y, Rgb color) { dc.fillRect(x - 1, y - 1, x + 2, y + 2, color); }

void DrawCurve(DrawContext& dc, const CurveRecord& c, Rgb color, Style style, const AxisMap& ax,
               const AxisMap& ay, const Plot& p) {
  CurveValuesView v;
  if (!CurveValues(&c, v)) return;
  const int width = std::max(1, static_cast<int>(c.attributes[GRAPH_ATTR_WIDTH]));
  dc.selectPen({platform::PEN_SOLID, width, color});
  // Bars stand on the value 0 where the axis has it, otherwise on the lower edge.
  int base = p.bottom;
  if (ay.kind != Axis::Logarithmic && ay.kind != Axis::Probability) {
    int zero;
    if (ay.pixel(0, zero)) base = std::clamp(zero, p.top, p.bottom);
  }
  bool have = false;
  int px = 0, py = 0;
  // A value no line reaches (a set of one value, or one between values the axes cannot place)
  // would be a single pixel, often hidden by an axis: it gets a mark.
  bool lone = false;
  int lx = 0, ly = 0;
  const bool joined = style == Style::Lines || style == Style::Steps;
  auto endRun = [&] {
    if (lone) DrawMark(dc, lx, ly, color);
    lone = false;
  };
  for (uint32_t k = 0; k < v.count; ++k) {
    int x, y;
    if (!ax.pixel(v.at(k, 0), x) || !ay.pixel(v.at(k, 1), y)) {
      have = false;  // a value the axes cannot place breaks the line
      endRun();
      continue;
    }
    if (joined) {
      if (!have) {
        lone = true;
        lx = x;
        ly = y;
      } else if (x != px || y != py) {
        lone = false;
      }
    }
    switch (style) {
      case Style::Lines:
      case Style::LinesPoints:
        if (have && (x != px || y != py)) dc.line(px, py, x, y);
        dc.line(x, y, x + 1, y);  // the end point, which a line leaves out
        if (style == Style::LinesPoints) DrawMark(dc, x, y, color);
        break;
      case Style::Points: DrawMark(dc, x, y, color); break;
      case Style::Steps:
        if (have) {
          dc.line(px, py, x, py);
          dc.line(x, py, x, y);
        }
        dc.line(x, y, x + 1, y);
        break;
      case Style::Bars:
        dc.line(x, base, x, y);
        dc.line(x, y, x + 1, y);
        break;
    }
    have = true;
    px = x;
    py = y;
  }
  endRun();
}

void DrawLegend(DrawContext& dc, const DiagramRecord& d, const Plot& p) {
  dc.selectFont(platform::FONT_VARIABLE);
  const int h = dc.charHeight() + 2;
  struct Entry {
    std::string text;
    Rgb color;
    bool line;  // with the curve's line beside it
  };
  std::vector<Entry> entries;
  int place = 0;
  for (const CurveRecord* c = d.firstCurve; c && place < 256; c = c->next, ++place) {
    if (!GraphCurveActive(c) || !c->header) continue;
    std::string text = FieldText(c->header->strLabel, sizeof c->header->strLabel);
    std::string detail = FieldText(c->header->strDetailed, sizeof c->header->strDetailed);
    if (!detail.empty()) text += (text.empty() ? "" : " ") + detail;
    entries.push_back({text, CurveColor(*c, place), true});
  }
  if (entries.empty()) return;
  // The legend stays inside the plot area: what does not fit is counted in its last row.
  const int top = p.top + 6;
  const size_t rows = static_cast<size_t>(std::max(0, (p.bottom - 6 - top - 6) / h));
  if (rows == 0) return;
  if (entries.size() > rows) {
    size_t more = entries.size() - (rows - 1);
    entries.resize(rows - 1);
    entries.push_back({"+ " + std::to_string(more) + " weitere", platform::RGB_BLACK, false});
  }
  int widest = 0;
  for (const Entry& e : entries) widest = std::max(widest, dc.textWidth(e.text));
  const int w = widest + 34, boxH = static_cast<int>(entries.size()) * h + 6;
  const int right = p.right - 6, left = right - w;
  dc.fillRect(left, top, right, top + boxH, platform::RGB_WHITE);
  dc.frameRect(left, top, right, top + boxH, platform::RGB_BLACK);
  for (size_t i = 0; i < entries.size(); ++i) {
    int y = top + 3 + static_cast<int>(i) * h;
    if (entries[i].line) dc.fillRect(left + 5, y + h / 2 - 1, left + 25, y + h / 2 + 1, entries[i].color);
    dc.textOut(left + 29, y, entries[i].text);
  }
}

}  // namespace

}  // namespace graph

using namespace graph;

extern "C" int GraphDrawDiagram(GraphImage* target, const DiagramRecord* d) {
  if (!target || !d) return 0;
  const bool scaled = std::isfinite(d->xFactor) && d->xFactor > 0 && std::isfinite(d->yFactor) && d->yFactor > 0;
  if (!scaled || d->width <= 0 || d->height <= 0) return 0;
  platform::EnsureDrawingApplication();
  const Figure* fig = FindFigure(d->flags.figure);
  static const Figure kPlain{0, Axis::Linear, Axis::Linear, Style::Lines, ""};
  if (!fig) fig = &kPlain;

  AxisMap ax{fig->x, d->xFactor, d->xOrigin, false, d->xLow, d->xHigh};
  AxisMap ay{fig->y, d->yFactor, d->yOrigin, true, d->yLow, d->yHigh};
  // The plot area: 70 pixels for the labels of the y axis on the left, 35 for those of the x
  // axis at the bottom, as the scaling reserves them; the symmetric scaling centres a square.
  Plot p{d->left + 70, d->top, d->left + d->width - 1, d->top + d->height - 35};
  if (fig->x == Axis::Symmetric) {
    int a, b;
    if (!ax.pixel(d->xLow, a) || !ax.pixel(d->xHigh, b) || !ay.pixel(d->yHigh, p.top) || !ay.pixel(d->yLow, p.bottom))
      return 0;
    p.left = std::min(a, b);
    p.right = std::max(a, b);
    if (p.top > p.bottom) std::swap(p.top, p.bottom);
  }
  if (p.right <= p.left || p.bottom <= p.top) return 0;

  DrawContext dc(target);
  // Graph draws inside the presentation rectangle only, labels too.
  const int right = d->left + d->width, bottom = d->top + d->height;
  dc.setClip(d->left, d->top, right, bottom);
  dc.fillRect(d->left, d->top, right, bottom, platform::RGB_WHITE);

  // A symmetric figure has one scale for both axes; its grid is the y axis's.
  const bool symmetric = fig->x == Axis::Symmetric;
  std::vector<Tick> xt = symmetric ? TicksOf(ax, d->yBase, d->yStep, d->yLabelStep)
                                   : TicksOf(ax, d->xBase, d->xStep, d->xLabelStep);
  std::vector<Tick> yt = TicksOf(ay, d->yBase, d->yStep, d->yLabelStep);
  if (d->flags.grid) {
    DrawGrid(dc, p, ax, xt);
    DrawGrid(dc, p, ay, yt);
  }
  // The axes through the value 0 where the axis has it inside the plot area.
  int zero;
  if (fig->x == Axis::Linear || fig->x == Axis::Symmetric)
    if (ax.pixel(0, zero) && zero > p.left && zero < p.right) dc.fillRect(zero, p.top, zero + 1, p.bottom + 1, platform::RGB_BLACK);
  if (fig->y == Axis::Linear || fig->y == Axis::Symmetric)
    if (ay.pixel(0, zero) && zero > p.top && zero < p.bottom) dc.fillRect(p.left, zero, p.right + 1, zero + 1, platform::RGB_BLACK);
  dc.frameRect(p.left, p.top, p.right + 1, p.bottom + 1, platform::RGB_BLACK);
  int xLabelRow = -1;
  if (symmetric && ay.pixel(0, zero)) xLabelRow = zero + 3;
  DrawTicks(dc, p, ax, xt, xLabelRow);
  DrawTicks(dc, p, ay, yt);

  dc.setClip(std::max<int>(p.left, d->left), std::max<int>(p.top, d->top), std::min(p.right + 1, right),
             std::min(p.bottom + 1, bottom));
  int place = 0;
  for (const CurveRecord* c = d->firstCurve; c && place < 256; c = c->next, ++place)
    if (GraphCurveActive(c)) DrawCurve(dc, *c, CurveColor(*c, place), fig->style, ax, ay, p);
  dc.setClip(d->left, d->top, right, bottom);

  // Names of the axes (of the first curve); the title in the line of the x axis's name, on the
  // left, so that it covers no value.
  dc.selectFont(platform::FONT_VARIABLE);
  const int nameRow = p.bottom + kLabelTick + 3 + dc.charHeight();
  if (const CurveRecord* c = d->firstCurve; c && c->header) {
    std::string xName = FieldText(c->header->strXAxis, sizeof c->header->strXAxis);
    std::string yName = FieldText(c->header->strYAxis, sizeof c->header->strYAxis);
    dc.textOut(p.right - dc.textWidth(xName), nameRow, xName);
    if (!yName.empty()) dc.textOut(p.left + 4, p.top + 3, yName, true);
  }
  std::string title = FieldText(d->title, sizeof d->title);
  if (!title.empty()) {
    dc.selectFont(platform::FONT_VARIABLE_BOLD);
    dc.textOut(p.left, nameRow, title);
  }
  if (d->flags.legend) DrawLegend(dc, *d, p);
  return 1;
}
