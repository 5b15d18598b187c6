// The diagram procedures except the scaling (scale.cpp).
#include <cstring>
#include <limits>
#include <new>

#include "chartkit/chartkit.h"
#include "chartkit/cursor.h"
#include "chartkit/graph.h"

namespace chartkit {

// Figures are single bits, and this table ranks them: the position decides which one is offered or
// chosen first, not the bit's value. It holds the low 16 bits once each, so a higher bit such as
// 0x10000 is not selected by FirstInOrder.
const uint32_t kFigureOrder[16] = {1, 1024, 2, 4, 2048, 8, 4096, 16, 8192, 32, 64, 128, 256, 16384, 512, 32768};

namespace {

// The enumerations' static state, shared by all diagrams of the process.
struct Enumerations {
  // True makes the next DIAGRAM_GETPOSSIBLEFIGURES call compute the set again from its diagram.
  bool recompute = true;
  uint32_t remaining = 0;
  // Last active curve returned, borrowed from a diagram's list, or null to begin at the first
  // curve.
  CurveRecord* cursor = nullptr;
};
Enumerations& State() {
  static Enumerations s;
  return s;
}

// Filled by position, so the values must follow the field order of DiagramFlags. Scale, origin,
// general view and move axis start at 1.
constexpr DiagramFlags kDefaultFlags{0, 1, 0, 0, 1, 1, 1, 0, 0, 0};
constexpr unsigned kMaxCurves = std::numeric_limits<uint8_t>::max();

unsigned Components(const MEASUREDVALUESET& s) { return s.bTupel != 0 ? 2u : 3u; }

// Bytes of a set's value block; false when the type has no size or the block could not exist.
bool ValueBlockSize(const MEASUREDVALUESET& s, size_t& size) {
  // Three pairs of 8-byte components give 3 * 2 * 8 = 48 bytes.
  uint64_t component = Graph().componentSize(s.Type);
  if (component == 0) return false;
  uint64_t n = static_cast<uint64_t>(s.Count) * Components(s) * component;  // below 2^37
  if (n > std::numeric_limits<size_t>::max() / 2) return false;
  size = static_cast<size_t>(n);
  return true;
}

// The block must come from DIAGRAM_COPYMEASUREDVALUESET, which allocates it as unsigned char[];
// the delete[] here has to match.
void FreeSetCopy(MEASUREDVALUESET* s) {
  if (!s) return;
  delete[] static_cast<unsigned char*>(s->hMemValueAnchor);
  delete s;
}

// Frees a curve made here; the enumeration cursor never outlives it.
void FreeCurve(CurveRecord* c) {
  // Callers hand the curve to Graph's release first, since nothing here does that.
  if (State().cursor == c) State().cursor = nullptr;
  FreeSetCopy(c->header);
  delete c;
}

// Identity means the same count, type, tuple form and bytes. Id, Figure and the ranges are not
// compared, so a set with another Id but equal values counts as the same.
bool SameValues(const MEASUREDVALUESET& a, const MEASUREDVALUESET& b) {
  if (a.Count != b.Count || a.Type != b.Type || a.bTupel != b.bTupel) return false;
  size_t size = 0;
  if (!ValueBlockSize(a, size)) return false;
  return size == 0 || std::memcmp(a.hMemValueAnchor, b.hMemValueAnchor, size) == 0;
}

// The figures every curve supports; none without curves.
uint32_t CommonFigures(const DiagramRecord* d) {
  if (!d || !d->firstCurve) return 0;
  // Starting from all bits lets the first curve's figures through the AND unchanged; figures 1|2|4
  // and then 2|4 leave 2|4.
  uint32_t set = ~uint32_t{0};
  for (CurveRecord* c = d->firstCurve; c; c = c->next) set &= Graph().figures(c);
  return set;
}

uint32_t FirstInOrder(uint32_t set) {
  for (uint32_t f : kFigureOrder)
    if (set & f) return f;
  return 0;
}

// A bounded string copy: the text up to its NUL, then a NUL; bytes after it stay as they were.
void CopyText(char* dst, const char* src, size_t size) {
  size_t n = strnlen(src, size - 1);
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

template <class T>
T Saturate16(long v) {
  // Clamps instead of wrapping: 60000 as int16_t becomes 32767.
  if (v > std::numeric_limits<T>::max()) return std::numeric_limits<T>::max();
  if (v < std::numeric_limits<T>::min()) return std::numeric_limits<T>::min();
  return static_cast<T>(v);
}

template <class T>
T Swap(T& field, T value) {
  T previous = field;
  field = value;
  return previous;
}

}  // namespace

// Scale and general view count by their present value, the other four by their difference from the
// applied flags. Legend, pail and scroll bar have no say.
bool RepaintErases(const DiagramRecord& d) {
  return d.flags.scale || DIAGRAM_FIGUREFLAGCHANGED(&d) || DIAGRAM_ORIGINFLAGCHANGED(&d) ||
         DIAGRAM_GRIDFLAGCHANGED(&d) || DIAGRAM_MOVEAXISFLAGCHANGED(&d) || d.flags.generalView;
}

void ResetEnumerations() { State() = Enumerations{}; }

}  // namespace chartkit

using namespace chartkit;

extern "C" {

int DIAGRAM_INIT(DiagramRecord* d) {
  if (!d) return 0;
  // Clears the curve list without freeing it, so a record in use must go through DIAGRAM_DESTROY
  // first.
  std::memset(d, 0, sizeof *d);
  d->widthPercent = 100;
  d->heightPercent = 100;
  d->flags = kDefaultFlags;
  // Equal copies make the four change queries answer 0 until a flag is set.
  d->appliedFlags = kDefaultFlags;
  return 1;
}

int DIAGRAM_HEADERCOPY(DiagramRecord* target, const DiagramRecord* source) {
  // CopyText and memcpy need separate memory, so copying a record onto itself is refused.
  if (!target || !source || target == source) return 0;
  CopyText(target->title, source->title, sizeof target->title);
  target->curveCount = source->curveCount;
  for (auto [t, s] : {std::pair{&target->group1, &source->group1}, std::pair{&target->group2, &source->group2}}) {
    t->value1 = s->value1;
    t->value2 = s->value2;
    CopyText(t->text, s->text, sizeof t->text);
  }
  std::memcpy(target->hostData, source->hostData, sizeof target->hostData);
  target->flags = source->flags;
  target->appliedFlags = source->appliedFlags;
  target->xMin = source->xMin;
  target->xMax = source->xMax;
  target->yMin = source->yMin;
  target->yMax = source->yMax;
  target->left = source->left;
  target->top = source->top;
  target->width = source->width;
  target->height = source->height;
  target->widthPercent = source->widthPercent;
  target->heightPercent = source->heightPercent;
  target->xLow = source->xLow;
  target->xHigh = source->xHigh;
  target->xFactor = source->xFactor;
  target->yFactor = source->yFactor;
  target->yLow = source->yLow;
  target->yHigh = source->yHigh;
  target->xOrigin = source->xOrigin;
  target->yOrigin = source->yOrigin;
  target->xBase = source->xBase;
  target->yBase = source->yBase;
  target->xStep = source->xStep;
  target->yStep = source->yStep;
  target->xLabelStep = source->xLabelStep;
  target->yLabelStep = source->yLabelStep;
  target->axisWindow = source->axisWindow;
  // The curves themselves are not copied: both records now lead to one list, which must be
  // destroyed through one of them only.
  target->firstCurve = source->firstCurve;
  target->openFile = source->openFile;
  CopyText(target->fileName, source->fileName, sizeof target->fileName);
  CopyText(target->directory, source->directory, sizeof target->directory);
  return 1;
}

int DIAGRAM_COPYMEASUREDVALUESET(MEASUREDVALUESET* target, const MEASUREDVALUESET* source) {
  if (!target || !source || !source->hMemValueAnchor) return 0;
  size_t size = 0;
  if (!ValueBlockSize(*source, size)) return 0;
  unsigned char* block = nullptr;
  try {
    // An empty set still gets one byte, so its anchor points to a block like any other's.
    block = new unsigned char[size ? size : 1];
  } catch (const std::bad_alloc&) {
    return 0;
  }
  std::memcpy(block, source->hMemValueAnchor, size);
  // The header is written after the allocation succeeded, so a failure leaves the target as it
  // was. The target's old block, if any, is not freed.
  std::memcpy(target, source, sizeof *target);
  target->hMemNext = nullptr;
  target->hMemValueAnchor = block;
  return 1;
}

int DIAGRAM_SETRANGES(DiagramRecord* d, CurveRecord* c) {
  if (!d || !c) return 0;
  d->xMin = Graph().xMin(c);
  d->xMax = Graph().xMax(c);
  d->yMin = Graph().yMin(c);
  d->yMax = Graph().yMax(c);
  return 1;
}

int DIAGRAM_COMPARERANGES(DiagramRecord* d, CurveRecord* c) {
  if (!d || !c) return 0;
  long double v = Graph().xMin(c);
  // A range that is NaN fails the comparison and leaves the old bound.
  if (v <= d->xMin) d->xMin = v;
  v = Graph().xMax(c);
  if (v >= d->xMax) d->xMax = v;
  v = Graph().yMin(c);
  if (v <= d->yMin) d->yMin = v;
  v = Graph().yMax(c);
  if (v >= d->yMax) d->yMax = v;
  return 1;
}

// Builds a private copy of the set, tests it against the curves already there, then links it and
// picks a figure that all curves share. A refusal after linking undoes the link and the count.
int DIAGRAM_KNOTWITHCURVE(DiagramRecord* d, const MEASUREDVALUESET* set) {
  // The count is 8-bit: a curve beyond 255 is refused before anything is made.
  if (!d || !set || d->curveCount >= kMaxCurves) return KNOT_FAILED;
  WaitCursor busy;
  CurveRecord* curve = nullptr;
  try {
    curve = new CurveRecord{};
  } catch (const std::bad_alloc&) {
    return KNOT_FAILED;
  }
  // Runs before the header is allocated, so the hook cannot read the set here.
  Graph().initCurve(curve);
  try {
    curve->header = new MEASUREDVALUESET{};
  } catch (const std::bad_alloc&) {}
  // Release is called even when the header is missing or has no values, so a Graph must cope with
  // such a curve.
  if (!curve->header || !DIAGRAM_COPYMEASUREDVALUESET(curve->header, set)) {
    Graph().release(curve);
    FreeCurve(curve);
    return KNOT_FAILED;
  }
  for (CurveRecord* c = d->firstCurve; c; c = c->next) {
    if (c->header && SameValues(*c->header, *curve->header)) {
      Graph().release(curve);
      FreeCurve(curve);
      return KNOT_IDENTICAL;
    }
  }
  if (!Graph().usable(curve)) {
    Graph().release(curve);
    FreeCurve(curve);
    return KNOT_FAILED;
  }
  ++d->curveCount;
  d->firstCurve = Graph().link(curve, d->firstCurve);
  // The remaining figures of an enumeration no longer describe these curves.
  State().recompute = true;
  uint32_t possible = CommonFigures(d);
  uint32_t figure = d->flags.figure;
  // The figure in use is kept if it is one bit from the table and still possible. Two bits such as
  // 2|4 fail, because FirstInOrder gives 2.
  bool stays = figure != 0 && FirstInOrder(figure) == figure && (possible & figure);
  if (!stays) figure = FirstInOrder(possible);
  // With no figure chosen before, a curve without a known figure is still attached but stays
  // invisible; with one chosen, it is refused so the others can still be drawn.
  if (figure == 0 && d->flags.figure != 0) {
    Graph().release(curve);
    d->firstCurve = Graph().unlink(curve, d->firstCurve);
    FreeCurve(curve);
    --d->curveCount;
    return KNOT_NO_FIGURE;
  }
  DIAGRAM_SETFIGUREFLAG(d, figure);
  DIAGRAM_SETVISIBLEFLAG(d, figure != 0 ? 1 : 0);
  if (d->curveCount == 1) DIAGRAM_SETRANGES(d, curve);
  else DIAGRAM_COMPARERANGES(d, curve);
  // Asks for a new scaling, since the ranges may have grown; a nonzero value already there is
  // kept.
  if (!d->flags.scale) d->flags.scale = 1;
  return KNOT_ATTACHED;
}

int DIAGRAM_DESTROY(DiagramRecord* d) {
  if (!d || !d->firstCurve) return 0;
  // Every curve goes, not only the first: a diagram closed with several curves leaks nothing.
  while (CurveRecord* c = d->firstCurve) {
    // Graph lets go while the curve and its header still exist.
    Graph().release(c);
    CurveRecord* first = Graph().unlink(c, d->firstCurve);
    // A Graph that did not unlink it must not make this loop endless.
    d->firstCurve = first == c ? c->next : first;
    FreeCurve(c);
  }
  d->curveCount = 0;
  State().recompute = true;
  return 1;
}

CurveRecord* DIAGRAM_GETACTIVECURVES(DiagramRecord* d, int restart) {
  Enumerations& s = State();
  if (!d || !d->firstCurve) return nullptr;
  // The cursor does not remember its diagram, so pass restart when changing to another one. After
  // the last active curve it is null and the next call begins again.
  CurveRecord* c = (!s.cursor || restart) ? d->firstCurve : s.cursor->next;
  for (; c; c = c->next) {
    if (Graph().active(c)) {
      s.cursor = c;
      return c;
    }
  }
  s.cursor = nullptr;
  return nullptr;
}

int DIAGRAM_EXISTCURVE(const DiagramRecord* d) { return d ? d->curveCount : 0; }

uint32_t DIAGRAM_GETPOSSIBLEFIGURES(const DiagramRecord* d, int restart) {
  Enumerations& s = State();
  if (s.recompute) {
    s.remaining = CommonFigures(d);
    s.recompute = false;
  }
  // Restart takes effect on the next call: this one still hands out what remains.
  s.recompute = restart != 0;
  uint32_t f = FirstInOrder(s.remaining);
  s.remaining &= ~f;
  return f;
}

int DIAGRAM_SETPRESENTATIONRANGE(DiagramRecord* d, DiagramRect r) {
  if (!d) return 0;
  d->left = r.left;
  d->top = r.top;
  d->width = Saturate16<int16_t>(long{r.right} - r.left);
  d->height = Saturate16<int16_t>(long{r.bottom} - r.top);
  // The system's own arithmetic: its double constants, evaluated in extended precision.
  constexpr double kPerHeightPixel = 1.0 / 600;
  constexpr double kPerWidthPixel = 0.001;
  // 300 pixels give 300 / 600 * 100 = 50 percent. The cast below cuts toward zero, so 599 gives 99
  // and -200 gives -33.
  long double h = static_cast<long double>(d->height) * kPerHeightPixel * 100.0;
  long double w = static_cast<long double>(d->width) * kPerWidthPixel * 100.0;
  d->heightPercent = static_cast<int16_t>(h);
  d->widthPercent = static_cast<int16_t>(w);
  return 1;
}

DiagramRect DIAGRAM_GETPRESENTATIONRANGE(const DiagramRecord* d) {
  if (!d) return DiagramRect{0, 0, 0, 0};
  return DiagramRect{d->left, d->top, Saturate16<int16_t>(long{d->left} + d->width),
                     Saturate16<int16_t>(long{d->top} + d->height)};
}

uint16_t DIAGRAM_ISVISIBLE(const DiagramRecord* d) { return d ? d->flags.visible : 0; }
// Setters return the value they replace, and 0 for a null record, which looks the same as a
// previous 0.
uint16_t DIAGRAM_SETVISIBLEFLAG(DiagramRecord* d, uint16_t v) { return d ? Swap(d->flags.visible, v) : 0; }
uint16_t DIAGRAM_GETSCALEFLAG(const DiagramRecord* d) { return d ? d->flags.scale : 0; }
uint16_t DIAGRAM_SETSCALEFLAG(DiagramRecord* d, uint16_t v) { return d ? Swap(d->flags.scale, v) : 0; }
uint32_t DIAGRAM_GETFIGUREFLAG(const DiagramRecord* d) { return d ? d->flags.figure : 0; }
uint32_t DIAGRAM_SETFIGUREFLAG(DiagramRecord* d, uint32_t v) { return d ? Swap(d->flags.figure, v) : 0; }
uint8_t DIAGRAM_GETGRIDFLAG(const DiagramRecord* d) { return d ? d->flags.grid : 0; }
uint8_t DIAGRAM_SETGRIDFLAG(DiagramRecord* d, uint8_t v) { return d ? Swap(d->flags.grid, v) : 0; }
uint16_t DIAGRAM_GETORIGINFLAG(const DiagramRecord* d) { return d ? d->flags.origin : 0; }
uint16_t DIAGRAM_SETORIGINFLAG(DiagramRecord* d, uint16_t v) { return d ? Swap(d->flags.origin, v) : 0; }
uint16_t DIAGRAM_GETGENERALVIEWFLAG(const DiagramRecord* d) { return d ? d->flags.generalView : 0; }
uint16_t DIAGRAM_SETGENERALVIEWFLAG(DiagramRecord* d, uint16_t v) { return d ? Swap(d->flags.generalView, v) : 0; }
uint16_t DIAGRAM_GETMOVEAXISFLAG(const DiagramRecord* d) { return d ? d->flags.moveAxis : 0; }
uint16_t DIAGRAM_SETMOVEAXISFLAG(DiagramRecord* d, uint16_t v) { return d ? Swap(d->flags.moveAxis, v) : 0; }
uint16_t DIAGRAM_GETLEGENDFLAG(const DiagramRecord* d) { return d ? d->flags.legend : 0; }
uint16_t DIAGRAM_SETLEGENDFLAG(DiagramRecord* d, uint16_t v) { return d ? Swap(d->flags.legend, v) : 0; }
uint16_t DIAGRAM_GETPAILFLAG(const DiagramRecord* d) { return d ? d->flags.pail : 0; }
uint16_t DIAGRAM_SETPAILFLAG(DiagramRecord* d, uint16_t v) { return d ? Swap(d->flags.pail, v) : 0; }
uint16_t DIAGRAM_GETSCROLLBARFLAG(const DiagramRecord* d) { return d ? d->flags.scrollBar : 0; }
uint16_t DIAGRAM_SETSCROLLBARFLAG(DiagramRecord* d, uint16_t v) { return d ? Swap(d->flags.scrollBar, v) : 0; }

int DIAGRAM_FIGUREFLAGCHANGED(const DiagramRecord* d) { return d && d->flags.figure != d->appliedFlags.figure; }
int DIAGRAM_ORIGINFLAGCHANGED(const DiagramRecord* d) { return d && d->flags.origin != d->appliedFlags.origin; }
int DIAGRAM_GRIDFLAGCHANGED(const DiagramRecord* d) { return d && d->flags.grid != d->appliedFlags.grid; }
int DIAGRAM_MOVEAXISFLAGCHANGED(const DiagramRecord* d) { return d && d->flags.moveAxis != d->appliedFlags.moveAxis; }

int DIAGRAM_PUTDIAGRAMFLAGS(DiagramRecord* d) {
  if (!d) return 0;
  d->appliedFlags = d->flags;
  return 1;
}

}  // extern "C"
