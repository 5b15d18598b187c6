// The open dialog's name check.
#pragma once

#include <string>

namespace measured {

// The name check: 0 when `name` (leading blanks removed, the default extension added when it has
// no dot) names a measured-value file in `directory`, otherwise the message (100, 101, 103, 106).
// The checked name goes to `checked`.
int CheckFileName(const std::string& directory, const std::string& name, const std::string& defaultExtension,
                  std::string& checked);

}  // namespace measured
