// Reading measured-value files. A file is untrusted input: every count and size is checked against
// the file before anything is allocated for it, and a file that does not start with the
// identification text or promises more than it holds is refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "valfile/valfile.h"

namespace valfile {

struct ReadSet {
  MEASUREDVALUESET header{};  // as stored; hMemNext and hMemValueAnchor are null
  std::string raw;            // the set's components exactly as the file holds them, tuple after tuple
  unsigned components() const { return header.bTupel != 0 ? 2u : 3u; }
  // Component c (0 x, 1 y, 2 z) of tuple k, k below header.Count.
  long double value(uint32_t k, unsigned c) const;
};

struct MeasuredValueFile {
  std::vector<ReadSet> sets;
  uint64_t trailingBytes = 0;  // bytes after the last value (none in a file this system wrote)
};

// Reads a whole file. 0 on success; otherwise the system error number of the failure (2, 3, 5, ...)
// or 13 for a file that is not a valid measured-value file.
int ReadMeasuredValueFile(const std::string& path, MeasuredValueFile& out);
// The same for bytes already in memory (13 when they are not a valid file).
int ParseMeasuredValueFile(const std::string& bytes, MeasuredValueFile& out);

// The value section that starts at `pos`: tuples rotating over `sets` in order, a set whose count
// is exhausted passed over, appended to each set's raw. The whole section is checked against the
// bytes before anything is reserved for it; false when it does not fit. The bytes after it go to
// `trailing`. Diagram files hold their values the same way.
bool ReadRotatedValues(const std::string& bytes, size_t pos, const std::vector<ReadSet*>& sets, uint64_t& trailing);

// Whether bytes start with the identification block of measured-value files.
bool HasIdentification(const std::string& head);

}  // namespace valfile
