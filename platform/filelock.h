// Advisory locks on small lock files, the way program instances agree on who writes which files.
//
//   FileLock::TryExclusive   take the lock at once or not at all (another holder: not held)
//   FileLock::Exclusive      take the lock, waiting while another holder has it
//
// The lock belongs to the open lock file: it ends when the FileLock is released or destroyed, and
// the system ends it when the process exits or dies, so a crashed instance never keeps it.
// Programs started meanwhile do not inherit it. The lock file itself stays; removing it could
// let two instances lock two different files of one name.
#pragma once

#include <string>

namespace platform {

class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Creates the lock file when it is missing. Not held: another holder (file error 5 "access
  // denied") or the file could not be made (its file error).
  static FileLock TryExclusive(const std::string& path);
  static FileLock Exclusive(const std::string& path);

  bool held() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  void release();

 private:
  static FileLock Take(const std::string& path, bool wait);
  int fd_ = -1;
  std::string path_;
};

}  // namespace platform
