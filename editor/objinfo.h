// Information about the selected block: the contents of the block information dialog.
//
//   FUELLEINFOBOX   fills the dialog (list 901 with the labelled pins, 902 the ID, 903 the
//                   description, 904 the name) from the selected block
#pragma once

#include "platform/dialog.h"

int FUELLEINFOBOX(platform::ModalDialog& dialog);
