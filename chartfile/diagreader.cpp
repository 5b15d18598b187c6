/*
 * Turns the bytes of a diagram file into a DiagramFile in one forward pass: identification and
 * record at fixed offsets, then one section of attributes and set header per curve, then the
 * values of all curves interleaved. ReadDiagramFile loads the whole file first and hands it to the
 * same parser as bytes already in memory. Parsing clears its result before it starts and again
 * after an error, so a refused file leaves no half-filled curves.
 */
#include "chartfile/diagreader.h"

#include <cstring>
#include <new>
#include <optional>

#include "chartfile/chartfile.h"
#include "platform/files.h"
#include "valfile/format.h"

namespace chartfile {

namespace {
constexpr int kInvalid = 13;
// The smallest curve section: attributes and a header of pairs.
constexpr size_t kSmallestSection = kAttributesSize + valfile::HeaderSize(true);

int Parse(const std::string& bytes, DiagramFile& out) {
  // The size test comes first: the reads at fixed offsets and the subtraction in the curve-count
  // bound below rely on it.
  if (bytes.size() < kFirstCurveOffset || !HasDiagramIdentification(bytes) ||
      static_cast<unsigned char>(bytes[kIdentificationSize]) != 0x1A)
    return kInvalid;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  chartkit::DecodeDiagramRecord(data + kRecordOffset, out.record);
  size_t count = out.record.curveCount;
  if (count > (bytes.size() - kFirstCurveOffset) / kSmallestSection) return kInvalid;
  out.curves.resize(count);
  size_t pos = kFirstCurveOffset;
  for (ReadCurve& c : out.curves) {
    // The count bound assumes the shortest section, so longer ones (triples) can still run out of
    // bytes here.
    if (bytes.size() - pos < kAttributesSize) return kInvalid;
    std::memcpy(c.attributes, data + pos, kAttributesSize);
    pos += kAttributesSize;
    size_t used = valfile::ReadSetHeader(data + pos, bytes.size() - pos, c.set.header);
    if (!used) return kInvalid;
    pos += used;
  }
  // These point into out.curves, which must not be resized until the values are read.
  std::vector<valfile::ReadSet*> sets;
  for (ReadCurve& c : out.curves) sets.push_back(&c.set);
  return valfile::ReadRotatedValues(bytes, pos, sets, out.trailingBytes) ? 0 : kInvalid;
}
}  // namespace

bool HasDiagramIdentification(const std::string& head) {
  size_t n = std::strlen(kIdentification);
  // The size must exceed n: at exactly n, head[n] would be the string's own terminator, not a byte
  // of the file.
  return head.size() > n && head.compare(0, n, kIdentification) == 0 && head[n] == '\0';
}

int ParseDiagramFile(const std::string& bytes, DiagramFile& out) {
  out = DiagramFile{};
  int rc;
  try {
    rc = Parse(bytes, out);
  } catch (const std::bad_alloc&) {
    rc = platform::SYSERR_NOT_ENOUGH_MEMORY;
  }
  if (rc) out = DiagramFile{};
  return rc;
}

int ReadDiagramFile(const std::string& path, DiagramFile& out) {
  std::optional<std::string> bytes = platform::ReadWholeFile(path);
  if (!bytes) {
    // A failed read that left no error number is still reported as a failure.
    int err = platform::FileError();
    return err ? err : kInvalid;
  }
  return ParseDiagramFile(*bytes, out);
}

}  // namespace chartfile
