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

// Whether bytes start with the identification block of measured-value files.
bool HasIdentification(const std::string& head);

}  // namespace valfile
