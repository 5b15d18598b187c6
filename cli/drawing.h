// Loading a drawing for a command exactly as opening a document does (signature, READLAYOUT,
// CREATECHAINLAYOUT, READMODELBMPS), with the system's message and the exit code on failure.
#pragma once

#include <string>

#include "editor/records.h"

namespace cli {

// Exit code of a failed load (result of the layout file layer): 2 when the file could not be
// read at all (missing, no access), 1 when the system refused what it read.
int LoadFailureExit(int rc);

// Loads `path` into `layout`; on failure shows the message and returns the exit code, else 0.
// The caller frees the drawing (FREEMODELBMPS, FREELAYOUT) unless it hands it to SETLAYOUT.
int LoadDrawing(const std::string& path, Layout& layout);

// A drawing loaded into the editor as the drawing window shows it: the open drawing with its
// pictures, pens and fonts. Everything is released again when the object goes.
class PaintedDrawing {
 public:
  PaintedDrawing() = default;
  PaintedDrawing(const PaintedDrawing&) = delete;
  PaintedDrawing& operator=(const PaintedDrawing&) = delete;
  ~PaintedDrawing();
  // 0 when the drawing is open; otherwise the exit code (the message has been shown).
  int open(const std::string& path);

 private:
  bool open_ = false;
};

}  // namespace cli
