// Macros: looking inside a macro of the layout. The selected macro object's file is read and its
// drawing shown in place of the layout's, which waits parked until the view is closed; whatever
// happened to the macro's drawing meanwhile is dropped then, nothing of it is saved.
//
//   VIEWDOWNMAKRO     the document side of "Makro &auf": the macro's drawing replaces the layout's
//   VIEWUPMAKRO       the document side of "Makro &zu": the layout's drawing comes back
//   IsMakroDown       1 while a macro is viewed
//   ShownTitle        the main window's title: the viewed macro's, else the document's
//   OpenMakroView     command "Makro &auf" whole: then the editor, the menu and the parameter sets
//   CloseMakroView    command "Makro &zu" whole
//
// Only one level is viewed: while a macro is viewed no other is opened from it. The document's
// own state (path, untitled, the editor's changed flag of the layout) is the layout's throughout:
// the changed flag is parked with the layout and comes back with it.
#pragma once

#include <cstdint>
#include <string>

#include "editor/records.h"
#include "platform/msgbox.h"

struct MakroViewState {
  bool down = false;
  Layout parked;                 // the layout's drawing while its macro is viewed
  uint16_t parkedIdCounter = 0;  // and its identifier counter
  bool parkedModified = false;   // and the editor's changed flag of it
  std::string makroPath;         // the viewed macro's file
};

MakroViewState& MakroView();

// The selected object must be a macro (else -1, no message). Its file is read as a document is
// opened; a reference that is unsafe to use (message 3), a missing file (2), a file that is no
// drawing (13 or the system's error) or memory running out (208, 317) leave the layout as it was
// and give -1. 0: the macro's drawing is shown, the title names the macro's file, the work-file
// state knows the macro's path.
int VIEWDOWNMAKRO(platform::WindowHandle mainWindow);
// Nothing when no macro is viewed. Otherwise the macro's drawing and its block pictures are
// freed unsaved, the layout's drawing, counter and changed flag put back, the title the
// document's again.
void VIEWUPMAKRO(platform::WindowHandle mainWindow);
int IsMakroDown();
// "ZEDRIX - " and the viewed macro's path while one is viewed, else DocumentTitle(): what the
// window shows is named, also by status texts added to the title meanwhile.
std::string ShownTitle();

// Command 1301: remembers the macro's rectangle, views it down and, when that worked, closes the
// block insert dialog, switches the editor to viewing, closes the file menu and gives the
// parameter sets the macro's. 0 or -1.
long OpenMakroView(platform::WindowHandle mainWindow);
// Command 1302: when a macro is viewed, views up, switches the editor back (the macro object
// selected again), opens the file menu and gives the parameter sets the layout's back.
long CloseMakroView(platform::WindowHandle mainWindow);
