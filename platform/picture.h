// Pictures: images the editor blits, looked up by name without regard to case.
//
// The project draws its own pictures; each module that owns pictures registers a factory per
// name. LoadPicture makes a new picture the caller owns and frees with DestroyPicture.
#pragma once

#include <QImage>

#include <functional>
#include <memory>
#include <string>

namespace platform {

class Picture {
 public:
  explicit Picture(QImage image, std::string name = {}) : image_(std::move(image)), name_(std::move(name)) {}
  int width() const { return image_.width(); }
  int height() const { return image_.height(); }
  const QImage& image() const { return image_; }
  QImage& image() { return image_; }
  const std::string& name() const { return name_; }

 private:
  QImage image_;
  std::string name_;
};

using PictureFactory = std::function<QImage()>;

// Registers (or replaces) the factory of a named picture resource.
void RegisterPictureResource(const std::string& name, PictureFactory factory);
bool PictureResourceExists(const std::string& name);
// Registers a picture that is white all over (a stand-in for a picture nobody draws).
void RegisterBlankPicture(const std::string& name, int width, int height);
// A new picture from the named resource, or null when there is no such resource.
Picture* LoadPicture(const std::string& name);
void DestroyPicture(Picture* picture);
// A new picture from an image file (PNG, BMP, ...; at most 16 MiB and 4096 x 4096 pixels), or null
// when the file cannot be read or holds no picture. Freed with DestroyPicture.
Picture* LoadPictureFile(const std::string& path);
// Number of pictures made by LoadPicture and not yet destroyed (lets tests see sharing and leaks).
int LivePictureCount();

// A picture as the bytes of a PNG file (quality 0 ... 100 trades size for time; every level is
// lossless); empty when it cannot be encoded.
std::string EncodePicturePng(const Picture& picture, int quality = -1);

}  // namespace platform
