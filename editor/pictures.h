// The editor's own pictures: drawn by the platform layer, registered under the names the editor
// looks them up by.
//
//   RegisterEditorPictures   registers every picture under its resource name
#pragma once

#include "platform/drawnpictures.h"

using platform::ButtonPictureName;

// Registers every picture; registering again replaces the factories with the same ones.
// Block pictures are registered under the block names, replacing any blank stand-ins.
void RegisterEditorPictures();
