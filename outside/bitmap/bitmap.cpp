#include "outside/bitmap/bitmap.h"

#include <cstring>

platform::Picture* BitmapLoad(const char* iconPath) {
  // The field is 128 bytes; a path without its NUL there is no path.
  if (!iconPath || !iconPath[0] || strnlen(iconPath, 128) == 128) return nullptr;
  return platform::LoadPictureFile(iconPath);
}
