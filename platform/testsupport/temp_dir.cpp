/*
 * Creates a uniquely named directory on construction and deletes its tree on destruction,
 * restoring owner permissions first so that deletion can get into each subdirectory.
 */
#include "platform/testsupport/temp_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

TempDir::TempDir(const std::string& prefix) {
  const char* base = std::getenv("TMPDIR");
  std::string root = base && *base ? base : "/tmp";
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  std::string pattern = root + "/tessel-" + prefix + "-XXXXXX";
  // mkdtemp overwrites the X's in place, so it needs a writable, NUL-terminated copy.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data()))
    throw std::runtime_error("cannot create a directory " + pattern + ": " + std::strerror(errno));
  path_ = buf.data();
}

TempDir::~TempDir() { RemoveTree(path_); }

void RemoveTree(const std::string& path) {
  if (path.empty()) return;
  std::error_code ec;
  // A directory without owner write (or search) permission would keep its entries.
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
  // The iterator enters a directory on increment, after the loop body has opened it up; a locked
  // one is therefore still walked.
  for (auto it = fs::recursive_directory_iterator(path, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code e;
    // is_directory follows links, so without the symlink test the permissions of a directory
    // outside the tree could change.
    if (it->is_directory(e) && !it->is_symlink(e)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, e);
  }
  fs::remove_all(path, ec);
}

}  // namespace platform
