/*
 * Reads a drawing file into a linked layout and, for commands that paint, makes it the editor's
 * open drawing. LoadDrawing reads the file, links its records and then loads the block pictures,
 * reporting a failure itself. PaintedDrawing::open builds on it and sets up the editor's shared
 * drawing state, which the destructor takes down again. As that state is global, only one such
 * object should be open at a time.
 */
#include "cli/drawing.h"

#include "messages/errorproc.h"
#include "cli/cli.h"
#include "editor/bmpman.h"
#include "editor/datamod.h"
#include "editor/editmod.h"
#include "editor/layfile.h"
#include "editor/modelbmps.h"
#include "editor/pictures.h"
#include "editor/render.h"
#include "platform/drawcontext.h"
#include "platform/files.h"

namespace cli {

int LoadFailureExit(int rc) {
  if (rc == -2) return EXIT_REFUSED;
  int err = platform::FileError();
  return err == platform::SYSERR_INVALID_DATA || err == 0 ? EXIT_REFUSED : EXIT_USAGE;
}

int LoadDrawing(const std::string& path, Layout& layout) {
  int rc = ReadLayoutFile(path, layout);
  if (rc == 0) rc = CREATECHAINLAYOUT(layout);
  if (rc != 0) {
    // Worked out before the message is shown, since showing it could change the file error that
    // the exit code depends on.
    int exit = LoadFailureExit(rc);
    ERRORPROC(nullptr, LoadFailureMessage(rc), platform::BOX_OK | platform::BOX_ICONINFORMATION, path.c_str());
    return exit;
  }
  READMODELBMPS(layout.hModelFirst);
  return EXIT_DONE;
}

int PaintedDrawing::open(const std::string& path) {
  platform::EnsureDrawingApplication();
  RegisterEditorPictures();
  Layout layout;
  if (int rc = LoadDrawing(path, layout)) return rc;
  INIT_DATAMOD();
  SETLAYOUT(layout);
  RecomputeLayoutFacts();
  INIT_BMPMAN();
  LADEBITMAPS();
  ERZEUGEPENBRUSHFONT();
  // Set last, so that the destructor releases nothing after a failed load.
  open_ = true;
  return EXIT_DONE;
}

PaintedDrawing::~PaintedDrawing() {
  if (!open_) return;
  Layout open;
  GETONLYLAYOUTDAT(open);
  FREEMODELBMPS(open.hModelFirst);
  FREELAYOUT(open);
  SETLAYOUTSTRUCTEMPTY(open);
  SETLAYOUT(open);
  ENTFERNEPENBRUSHFONT();
  ENTFERNEBITMAPS();
  EXIT_BMPMAN();
}

}  // namespace cli
