/*
 * Registers the drawn pictures, passing the fallback block picture's name.
 */
#include "editor/pictures.h"

#include "editor/modelbmps.h"

void RegisterEditorPictures() { platform::RegisterDrawnPictures(kDefaultModelPicture); }
