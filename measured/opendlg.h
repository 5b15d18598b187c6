// The open dialog of the measured-value window ("OPENBOX") and its state: the directory it lists
// (the process's current directory is never changed; this one stands for it), the name typed, the
// default extension and the pattern.
#pragma once

#include <string>

#include "platform/dialog.h"
#include "measured/filename.h"

struct MeasuredHooks;

namespace measured {

// The hooks the host installed (the window side keeps them).
const MeasuredHooks& Hooks();

struct OpenDialogState {
  std::string directory;           // the directory the dialog lists and opens from
  std::string defaultExtension = ".DAT";
  std::string chosen;              // the upper-cased name the dialog ended with
  std::string pattern() const { return "*" + defaultExtension; }
};
OpenDialogState& OpenDialog();

platform::DialogDescription OpenBoxDescription();

}  // namespace measured
