#include "measured/filename.h"

#include <cstring>

#include "measured/cards.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "valfile/format.h"
#include "valfile/valreader.h"

namespace measured {

namespace {
constexpr size_t kNamePartMax = 8;
constexpr size_t kFileNameField = 13;  // FileName of the file record, NUL included
constexpr size_t kPathNameField = 128;
}  // namespace

int CheckFileName(const std::string& directory, const std::string& typed, const std::string& defaultExtension,
                  std::string& checked) {
  std::string name = typed.substr(std::min(typed.size(), typed.find_first_not_of(' ')));
  size_t dot = name.find('.');
  std::string part = name.substr(0, dot);
  if (part.empty() || part.size() > kNamePartMax) return MSG_BAD_NAME;
  for (unsigned char c : part)
    if (c <= ' ' || c >= 128 || std::strchr("\\/[]:<>+=;,\"", c)) return MSG_BAD_NAME;
  if (dot == std::string::npos) name += defaultExtension;
  // The file record holds the name in 13 bytes and the full path in 128: a longer one is refused,
  // never cut.
  if (name.size() >= kFileNameField) return MSG_BAD_NAME;
  std::string path = platform::ResolveCaseInsensitive(platform::JoinPath(directory, name));
  if (path.size() >= kPathNameField) return MSG_BAD_NAME;
  if (!platform::FileExists(path)) return MSG_NOT_FOUND;
  platform::File f = platform::File::Open(path);
  std::string head(valfile::kIdentificationSize, '\0');
  if (!f || f.read(head.data(), head.size()) != static_cast<long>(head.size())) return MSG_SHORT_READ;
  if (!valfile::HasIdentification(head)) return MSG_NOT_MEASURED;
  checked = name;
  return 0;
}

}  // namespace measured
