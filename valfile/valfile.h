/* Valfile: the writer of measured-value files (".DAT").
 *
 * A measured-value file holds one or more sets of value tuples, each set with a descriptive
 * header and the ranges of its values. The library writes one file at a time:
 *
 *   BEGINSAVEMEASUREDVALUEFILE  writes the identification block, the set count and every set
 *                               header (counts and ranges still 0);
 *   SAVEMEASUREDVALUE           appends one tuple to the next set in rotation;
 *   ENDSAVEMEASUREDVALUEFILE    writes the final counts and ranges and closes the file.
 *
 * The caller owns the file descriptor and the chain of set records; the library keeps its open
 * file behind hFile. The "owner window" is a pointer to the host's services (BlmHost, blm.h): the
 * overwrite question and the write-error box go through its message_box; a null host answers
 * every question with its default button and shows nothing.
 *
 * The file is written under a temporary name beside its final name and renamed into place when
 * it is ended, so an earlier file of that name stays as it was until a new one is complete. A
 * write that fails (a full disk) shows the error box once; the tuples that reached the disk
 * completely are kept, the counts and ranges are made to describe exactly them, and the file is
 * published: it is a valid file holding the values recorded until then. Later calls on the same
 * descriptor write nothing and return 0.
 *
 * Values arrive as extended reals and are stored in the set's type. Integer types take the value
 * truncated toward zero and keep its low-order bytes; NaN becomes 0 and values beyond the 64-bit
 * range (infinities too) are first limited to that range.
 */
#ifndef TESSEL_VALFILE_H
#define TESSEL_VALFILE_H

#include <stdint.h>

#include "blm.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define VALFILE_EXPORT __attribute__((visibility("default")))
#else
#define VALFILE_EXPORT
#endif

/* Value types of a set (Type) and the bytes one component takes in the file. */
enum {
  VALTYPE_INT8 = 0,
  VALTYPE_UINT8 = 1,
  VALTYPE_INT16 = 2,
  VALTYPE_INT16_B = 3,
  VALTYPE_UINT16 = 4,
  VALTYPE_INT32 = 5,
  VALTYPE_UINT32 = 6,
  VALTYPE_FLOAT = 7,
  VALTYPE_DOUBLE = 8,
  VALTYPE_EXTENDED = 9,
  VALTYPE_COMPLEX_DOUBLE = 16,
  VALTYPE_COMPLEX_EXTENDED = 17
};

typedef struct tagCREATEDATE {
  uint8_t day;
  uint8_t month; /* 1 ... 12 */
  uint16_t year;
  uint8_t hour;
  uint8_t minute;
} CREATEDATE;

typedef struct tagMEASUREDPOINTREF {
  uint32_t Number;
  uint16_t Detailed;
} MEASUREDPOINTREF;

typedef struct tagVALUERANGE {
  long double min;
  long double max;
} VALUERANGE;

/* One set as the caller describes it. Text fields are NUL-terminated within their size; the
 * writer stores zeros after the NUL. */
typedef struct tagMEASUREDVALUESET {
  uint32_t Id;
  char strLabel[33];
  CREATEDATE CreateDate;
  char strIconPath[128];
  uint32_t Count; /* tuples saved into the set so far */
  char strFromWhere[33];
  char strDetailed[33];
  MEASUREDPOINTREF MeasuredPoint;
  MEASUREDPOINTREF Ground;
  uint8_t Type;
  uint16_t bTupel; /* non-zero: pairs (x, y); 0: triples (x, y, z) */
  char strXAxis[33];
  char strYAxis[33];
  uint32_t Figure;
  char strZAxis[33]; /* stored only for triples */
  VALUERANGE xRange;
  VALUERANGE yRange;
  VALUERANGE zRange; /* stored only for triples */
  struct tagMEASUREDVALUESET *hMemNext; /* the next set of the file, null for the last */
  void *hMemValueAnchor;                 /* readers' value block; null when writing */
} MEASUREDVALUESET;

/* The file as the caller describes it. */
typedef struct tagMEASUREDVALUEFILE {
  uint32_t CountSet;
  void *hFile;        /* the open file, set by BEGINSAVEMEASUREDVALUEFILE */
  char FileName[13];  /* the file's name (8.3), without a directory */
  char PathName[128]; /* the file's directory, without a trailing '/'; empty: the current one */
  MEASUREDVALUESET *hMemSetAnchor;
} MEASUREDVALUEFILE;

/* One tuple; z is used by sets of triples only. */
typedef struct tagMEASUREDVALUE {
  long double x;
  long double y;
  long double z;
} MEASUREDVALUE;

/* 1 begun; 0 declined (overwrite question answered Cancel), refused (no sets, a set chain shorter
 * than CountSet, an unsupported type) or failed (the file could not be created or written). */
VALFILE_EXPORT int BEGINSAVEMEASUREDVALUEFILE(BlmHost *owner, MEASUREDVALUEFILE *file);
/* 1 written into the next set; 0 after a failure or when the file is not begun. */
VALFILE_EXPORT int SAVEMEASUREDVALUE(BlmHost *owner, MEASUREDVALUEFILE *file, const MEASUREDVALUE *value);
/* 1 done; 0 when writing failed (now or earlier) or the file is not begun. Always releases the
 * open file; hFile is null afterwards. */
VALFILE_EXPORT int ENDSAVEMEASUREDVALUEFILE(BlmHost *owner, MEASUREDVALUEFILE *file);

#ifdef __cplusplus
}
#endif

#endif
