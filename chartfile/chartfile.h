/* Chartfile: writes a diagram into a diagram file.
 *
 *   SAVEDIAGRAM   the identification block, the diagram record's 452 stored bytes, one section
 *                 per curve (display attributes, set header, ranges) and the values of all
 *                 curves, interleaved: each pass over the curve list writes the next value of
 *                 every curve that still has values.
 *
 * The file is the record's file name in the record's directory (the current directory of the
 * process is never changed). It is written under a temporary name beside it and renamed into
 * place when complete, so a failed save leaves an earlier file of that name as it was.
 * A file name that does not fit its field, a curve list that does not match the curve count, or a
 * set whose type has no stored form is refused before anything is written.
 *
 * The owner window is a pointer to the host's services (BlmHost, blm.h): the memory and write
 * error boxes go through its message_box; a null host shows nothing.
 */
#ifndef TESSEL_CHARTFILE_H
#define TESSEL_CHARTFILE_H

#include "blm.h"
#include "chartkit/diagram.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define CHARTFILE_EXPORT __attribute__((visibility("default")))
#else
#define CHARTFILE_EXPORT
#endif

/* 1 when the whole file was written; 0 otherwise. */
CHARTFILE_EXPORT int SAVEDIAGRAM(BlmHost* window, DiagramRecord* diagram);

#ifdef __cplusplus
}

namespace chartfile {
// Identification text of diagram files, NUL-terminated in a block of 100 bytes padded with
// blanks, followed by 0x1A and one byte of no meaning.
extern const char kIdentification[];
constexpr size_t kIdentificationSize = 100;
constexpr size_t kRecordOffset = 102;
constexpr size_t kFirstCurveOffset = kRecordOffset + 452;
constexpr size_t kAttributesSize = 48;
// Chartfile's own texts.
extern const char kNoMemory[];    // 100
extern const char kWriteError[];  // 101
}  // namespace chartfile
#endif

#endif
