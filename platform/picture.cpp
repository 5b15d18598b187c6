/*
 * Makes pictures from registered factories or image files and encodes them as PNG. Both loaders
 * hand the caller a new Picture and raise g_live, and DestroyPicture lowers it, so a picture
 * deleted any other way leaves the count too high. The registry and the count are process-wide and
 * have no locking.
 */
#include "platform/picture.h"

#include <strings.h>

#include <map>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImageReader>

#include "platform/files.h"
#include "platform/paths.h"

namespace platform {

namespace {
struct Caseless {
  bool operator()(const std::string& a, const std::string& b) const { return ::strcasecmp(a.c_str(), b.c_str()) < 0; }
};
std::map<std::string, PictureFactory, Caseless>& Factories() {
  // Built on first use, so registering from a static initialiser in another file works whatever
  // the initialisation order.
  static std::map<std::string, PictureFactory, Caseless> factories;
  return factories;
}
int g_live = 0;
}  // namespace

void RegisterPictureResource(const std::string& name, PictureFactory factory) { Factories()[name] = std::move(factory); }

bool PictureResourceExists(const std::string& name) { return Factories().count(name) != 0; }

void RegisterBlankPicture(const std::string& name, int width, int height) {
  RegisterPictureResource(name, [width, height] {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(Qt::white));
    return image;
  });
}

Picture* LoadPicture(const std::string& name) {
  auto it = Factories().find(name);
  if (it == Factories().end()) return nullptr;
  // The name is the key as first registered, not as asked for; registering again in another case
  // replaces the factory but keeps the old key.
  auto* p = new Picture(it->second(), it->first);
  ++g_live;
  return p;
}

Picture* LoadPictureFile(const std::string& path) {
  // The path may come from a file: the size is checked before anything is read.
  constexpr int64_t kMaxBytes = 16 << 20;
  File file = File::Open(path);
  const int64_t length = file ? file.size() : -1;
  if (length <= 0 || length > kMaxBytes) return nullptr;
  std::string bytes(static_cast<size_t>(length), '\0');
  if (!file.readExact(bytes.data(), bytes.size())) return nullptr;
  // The header's size is checked before the pixels are decoded: a file is untrusted.
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  // The byte array only points into bytes, which must therefore outlive the reader. QImageReader
  // opens the buffer itself.
  QBuffer buffer(&data);
  QImageReader reader(&buffer);
  QSize size = reader.size();
  if (!size.isValid() || size.width() > 4096 || size.height() > 4096) return nullptr;
  QImage image = reader.read();
  if (image.isNull()) return nullptr;
  // RGB32 has no alpha channel, so transparency in the file is not kept.
  auto* p = new Picture(image.convertToFormat(QImage::Format_RGB32), FileNameOf(path));
  ++g_live;
  return p;
}

void DestroyPicture(Picture* picture) {
  if (!picture) return;
  --g_live;
  delete picture;
}

int LivePictureCount() { return g_live; }

std::string EncodePicturePng(const Picture& picture, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !picture.image().save(&buffer, "PNG", quality)) return {};
  return bytes.toStdString();
}

}  // namespace platform
