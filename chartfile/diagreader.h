// Reading diagram files, for the command line and for hosts that open saved diagrams. A file is
// untrusted input: the curve count and every set's count and type are checked against the file
// before anything is allocated for them, and a file that does not start with the identification
// block or promises more than it holds is refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chartkit/diagram.h"
#include "valfile/valreader.h"

namespace chartfile {

struct ReadCurve {
  unsigned char attributes[48]{};
  valfile::ReadSet set;  // header as stored (no links), values as the file holds them
};

struct DiagramFile {
  DiagramRecord record{};  // the 452 stored bytes; the fields after them are zero
  std::vector<ReadCurve> curves;
  uint64_t trailingBytes = 0;  // bytes after the last value (none in a file this system wrote)
};

// 0 on success; the system error number of a failure to read, 13 for bytes that are not a valid
// diagram file (out is then empty).
int ParseDiagramFile(const std::string& bytes, DiagramFile& out);
// CHARTFILE.DLL exports this one for hosts that open saved diagrams.
[[gnu::visibility("default")]] int ReadDiagramFile(const std::string& path, DiagramFile& out);

// Whether bytes start with the identification block of diagram files.
bool HasDiagramIdentification(const std::string& head);

}  // namespace chartfile
