/*
 * Runs the information box as a modal dialog whose procedure claims each command as handled but
 * calls end() for OK alone, with code 1.
 */
#include "app/about.h"

#include "resources/dialogs.h"

bool DlgProcAbout(platform::ModalDialog& dialog, platform::DialogEvent event, int id) {
  if (event == platform::DialogEvent::Init) return true;
  if (event == platform::DialogEvent::Command) {
    if (id == platform::BUTTON_OK) dialog.end(1);
    return true;  // Cancel and Escape leave the box open
  }
  return false;
}

int ShowAboutBox(platform::WindowHandle owner) {
  platform::ModalDialog dialog(resources::AboutDialog(), DlgProcAbout, owner);
  return dialog.run();
}
