// Measured: the measured-value window an MDI host program gets from this library.
//
//   DOMEASUREDVALUEWNDCOMMAND        the host's three commands: open a measured-value file (the
//                                    open dialog, then one index card per set), close the window,
//                                    information on the selected card
//   MeasuredOpenFile                 opens a named file without the dialog (a host's command line)
//   CLOSEMEASUREDVALUEWND            destroys the measured-value window through the MDI client
//   MPMEASUREDVALUEWNDPROC           procedure of the measured-value window ("MPMeasuredValueWClass")
//   MEASUREDVALUEINDEXCARDWNDPROC    procedure of an index card ("MeasuredValueIndexCardWClass")
//   OPENDLGPROC                      procedure of the open dialog "OPENBOX"
//   MEASURED_LIBMAIN / MEASURED_WEP  what loading and unloading the library do: register and
//                                    unregister the two window classes
//   SetMeasuredHooks                 the outside libraries Button, Bitmap, Info and Help, as the
//                                    host provides them
//
// A card dragged onto one of the host's diagram windows (first window word kDiagramWindowMark) is
// sent to it as kTakeMeasuredValueSet with the card's set header; the card keeps the header, the
// receiver copies what it keeps.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/dialog.h"
#include "platform/gui/window.h"
#include "resources/commands.h"
#include "valfile/valfile.h"

#if defined(__GNUC__)
#define MEASURED_EXPORT __attribute__((visibility("default")))
#else
#define MEASURED_EXPORT
#endif

namespace platform {
class Picture;
}

// The first window word tells the windows of an MDI client apart.
constexpr int kWindowKindWord = 0;
constexpr intptr_t kDiagramWindowMark = 6001;
constexpr intptr_t kMeasuredValueWindowMark = 6002;
// To a diagram window: wParam 0, lParam the MEASUREDVALUESET* of the dropped card.
constexpr platform::Msg kTakeMeasuredValueSet = platform::UserMessage(1);

constexpr char kMeasuredValueWindowClass[] = "MPMeasuredValueWClass";
constexpr char kIndexCardWindowClass[] = "MeasuredValueIndexCardWClass";
// The remembered directory is a property of the host's MDI client under this name.
constexpr char kRememberedDirectoryProp[] = "PREVMEASUREDVALUEWNDPATHNAME";

// Button 7's states of a button.
constexpr int kButtonEnabled = 256;
constexpr int kButtonDisabled = 512;

// The outside libraries, by ordinal, as far as this library calls them.
struct MeasuredHooks {
  // Button 7: sets the state of a button of the host's button bar.
  std::function<void(platform::WindowHandle buttonBar, int command, int state)> setButtonState;
  // Bitmap 2: a picture for a set's icon path, or null; the card frees it with DestroyPicture.
  std::function<platform::Picture*(const char* iconPath)> loadBitmap;
  // Info 2: shows information about a set; its result is the command's.
  std::function<long(platform::WindowHandle owner, const MEASUREDVALUESET* set)> showInfo;
  // Help 2: help for a dialog (owner, 0, the dialog's help context).
  std::function<void(platform::WindowHandle owner, int command, uint32_t context)> showHelp;
};
MEASURED_EXPORT void SetMeasuredHooks(MeasuredHooks hooks);

MEASURED_EXPORT intptr_t DOMEASUREDVALUEWNDCOMMAND(platform::WindowHandle owner, platform::WindowHandle mdiClient,
                                                   platform::WindowHandle buttonBar, int command, int32_t parameter);
// Opens a named measured-value file as the open command would after its dialog (a host opening a
// file from its command line): the name check's messages, then the same window and cards. The
// measured-value window, or 0 when the file was refused.
MEASURED_EXPORT intptr_t MeasuredOpenFile(platform::WindowHandle mdiClient, platform::WindowHandle buttonBar,
                                          const std::string& path);
MEASURED_EXPORT int CLOSEMEASUREDVALUEWND(platform::WindowHandle mdiClient);
MEASURED_EXPORT long MPMEASUREDVALUEWNDPROC(platform::WindowHandle window, platform::Msg msg, uintptr_t w, intptr_t l);
MEASURED_EXPORT long MEASUREDVALUEINDEXCARDWNDPROC(platform::WindowHandle window, platform::Msg msg, uintptr_t w,
                                                   intptr_t l);
MEASURED_EXPORT bool OPENDLGPROC(platform::ModalDialog& dialog, platform::DialogEvent event, int id);

// Registers the two window classes (0 when a registration fails) / unregisters them. Loading the
// library registers them; a host that forgets its classes (tests) registers them again.
MEASURED_EXPORT int MEASURED_LIBMAIN();
MEASURED_EXPORT void MEASURED_WEP();
// The library's statics as after loading: scroll state, drag state, the open dialog's buffers.
MEASURED_EXPORT void INIT_MEASURED();
