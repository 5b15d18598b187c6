// Bitmap: pictures for measured-value sets.
//
//   BitmapLoad    ordinal 2: the picture in the image file at a set's icon path, or null when
//                 there is none (the caller frees it with platform::DestroyPicture)
#pragma once

#include "platform/picture.h"

platform::Picture* BitmapLoad(const char* iconPath);
