// A fresh directory for one test under $TMPDIR (or /tmp), removed with everything in it when the
// object goes away, also when a test left read-only files or directories behind. Tests that
// touch files keep one as a member of their fixture:
//   class MyTest : public ::testing::Test { protected: platform::TempDir tmp{"mytest"}; };
//   ... tmp.dir() + "A.LAY" ...
#pragma once

#include <string>

namespace platform {

class TempDir {
 public:
  // Creates "$TMPDIR/tessel-<prefix>-XXXXXX"; throws std::runtime_error when it cannot.
  explicit TempDir(const std::string& prefix = "test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory without and with a trailing '/'.
  const std::string& path() const { return path_; }
  std::string dir() const { return path_ + "/"; }

 private:
  std::string path_;
};

// Removes a directory tree with std::filesystem, first giving the owner access to every
// directory in it. Errors are ignored: what cannot be removed stays.
void RemoveTree(const std::string& path);

}  // namespace platform
