/* The diagram record a host keeps per diagram window, its flags and its curves.
 *
 * The first 452 bytes of a DiagramRecord are also the diagram part of a diagram file; they are
 * turned into bytes and back field by field (EncodeDiagramRecord / DecodeDiagramRecord), never by
 * copying the struct. Offsets of the stored form:
 *
 *     0  title (33 bytes)            33  curve count (8-bit)
 *    34  header group 1              71  header group 2  (16-bit, 16-bit, 33-byte text each)
 *   108  further host data (126)    234  current flags   255  flags as last applied (21 each)
 *   276  x min, x max, y min, y max (extended)
 *   316  presentation left, top, width, height   324  width %   326  height %  (16-bit signed)
 *   328  x low, x high, x factor, y factor, y low, y high (extended)
 *   388  x origin, y origin (16-bit signed)
 *   392  x base, y base, x step, y step, x label step, y label step (extended)
 *
 * Text fields keep all their bytes, also those after the NUL, so a record read from a file is
 * written back unchanged; users of a text never read past its field.
 */
#ifndef TESSEL_CHARTKIT_DIAGRAM_H
#define TESSEL_CHARTKIT_DIAGRAM_H

#include <stddef.h>
#include <stdint.h>

#include "valfile/valfile.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct DiagramFlags {
  uint16_t visible;
  uint16_t scale;  /* the scaling must be recomputed */
  uint32_t figure; /* the chosen diagram type, one bit; 0 none */
  uint8_t grid;
  uint16_t origin; /* the axes include the value 0 (1 on logarithmic axes) */
  uint16_t generalView;
  uint16_t moveAxis;
  uint16_t legend;
  uint16_t pail;
  uint16_t scrollBar;
} DiagramFlags;

/* Host data the library stores and copies without looking at it. */
typedef struct DiagramHeaderGroup {
  uint16_t value1;
  uint16_t value2;
  char text[33];
} DiagramHeaderGroup;

/* A curve: the library's own copy of a measured-value set and Graph's display attributes. The
 * rest of the record belongs to Graph (graph). */
typedef struct CurveRecord {
  MEASUREDVALUESET* header; /* own copy, with its own value block */
  unsigned char attributes[48];
  struct CurveRecord* next;
  void* graph;
} CurveRecord;

typedef struct DiagramRecord {
  char title[33];
  uint8_t curveCount;
  DiagramHeaderGroup group1;
  DiagramHeaderGroup group2;
  unsigned char hostData[126];
  DiagramFlags flags;
  DiagramFlags appliedFlags;
  long double xMin, xMax, yMin, yMax;
  int16_t left, top, width, height; /* presentation rectangle, pixels */
  int16_t widthPercent;             /* of 1000 pixels */
  int16_t heightPercent;            /* of 600 pixels */
  long double xLow, xHigh, xFactor, yFactor, yLow, yHigh;
  int16_t xOrigin, yOrigin; /* pixel position of the value 0 */
  long double xBase, yBase, xStep, yStep, xLabelStep, yLabelStep;
  /* Not part of the stored record. */
  void* axisWindow;
  CurveRecord* firstCurve;
  void* openFile;      /* set while a save writes the file */
  char fileName[13];   /* the diagram file's name, without a directory */
  char directory[256]; /* its directory, without a trailing '/'; empty: the current one */
} DiagramRecord;

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
#include <string>

namespace chartkit {

constexpr size_t kStoredRecordSize = 452;
constexpr size_t kFlagsSize = 21;
constexpr size_t kCurveCountOffset = 33;

// The 452 stored bytes of a record.
std::string EncodeDiagramRecord(const DiagramRecord& d);
// The stored fields from 452 bytes at p; the fields after them are left as they are.
void DecodeDiagramRecord(const unsigned char* p, DiagramRecord& d);

// A curve list is linked through `next` from its first curve. Both return the list's first curve.
inline CurveRecord* AppendCurve(CurveRecord* curve, CurveRecord* first) {
  curve->next = nullptr;
  if (!first) return curve;
  CurveRecord* last = first;
  while (last->next) last = last->next;
  last->next = curve;
  return first;
}
// A curve not in the list changes nothing.
inline CurveRecord* UnlinkCurve(CurveRecord* curve, CurveRecord* first) {
  for (CurveRecord** at = &first; *at; at = &(*at)->next) {
    if (*at == curve) {
      *at = curve->next;
      curve->next = nullptr;
      break;
    }
  }
  return first;
}

}  // namespace chartkit
#endif

#endif
