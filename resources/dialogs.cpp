#include "resources/dialogs.h"

namespace resources {

using platform::DialogDescription;
using platform::DialogItem;
using platform::ItemClass;

DialogDescription AboutDialog() {
  DialogDescription d;
  d.name = "2";
  d.caption = "Info über ZEDRIX";
  d.cx = 200;
  d.cy = 96;
  d.centred = true;
  // The box closes only with OK; the window manager's close counts as OK, Escape does nothing.
  d.escapeCommand = 0;
  d.closeCommand = 1;
  d.items = {
      {ItemClass::Icon, -1, "Icon", 8, 8, 20, 20},
      {ItemClass::StaticCenter, 101, "ZEDRIX", 36, 8, 156, 10},
      {ItemClass::StaticCenter, 102,
       "Ein Programm zum Erstellen und zur Simulation des Verhaltens von ZEDRIX-Blockschaltbildern", 36, 22, 156, 28},
      {ItemClass::StaticCenter, 103, "Version 0.25", 36, 54, 156, 10},
      {ItemClass::DefButton, 1, "OK", 80, 74, 40, 14},
  };
  return d;
}

void RegisterDialogs() { platform::RegisterDialogResource(AboutDialog()); }

}  // namespace resources
