// Block pictures: every block shows the picture resource named like the block, looked up without
// regard to case; blocks of the same name share one picture, which is released once.
//
//   READMODELBMPS                      give every block of a list its picture
//   FREEMODELBMPS                      release the pictures of a block list, shared ones once
//   LoadModelPicture                   a new picture for a block name, "DEFMODEL" if it has none
//   RegisterBlankModelPictures   blank stand-ins for block pictures nobody has registered (for
//                                programs that read drawings but never draw them)
#pragma once

#include <cstddef>
#include <string_view>

#include "editor/records.h"
#include "platform/drawnpictures.h"

// The built-in block pictures; "DEFMODEL" stands in for every name without a picture.
constexpr size_t MODEL_PICTURE_COUNT = 21;
extern const char* const kModelPictureNames[MODEL_PICTURE_COUNT];
extern const char* const kDefaultModelPicture;  // "DEFMODEL"

// Walks the block list in order: a block that has no picture yet shares the picture of an earlier
// block of the same name (without regard to case) or gets a newly loaded one.
void READMODELBMPS(ModelStruct* first);
// Takes every block's picture away and destroys each picture once, when the last block that
// holds it has given it up.
void FREEMODELBMPS(ModelStruct* first);

// A new picture of the resource `name`, or of "DEFMODEL" when there is no such resource; null only
// when "DEFMODEL" is missing too. The caller owns it (platform::DestroyPicture).
platform::Picture* LoadModelPicture(std::string_view name);

// Registers a white 41 x 37 picture for every built-in name that has no picture resource yet.
// Registers a blank 41 x 37 picture under every built-in block picture name nobody has
// registered yet. The editor registers its drawn pictures first; programs that only read
// drawings (the batch commands) get these blanks, which need no font or painter. READMODELBMPS
// calls it once before its first load so that blocks always find their resources.
void RegisterBlankModelPictures();
