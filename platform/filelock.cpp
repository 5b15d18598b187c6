/*
 * Wraps flock on a freshly opened descriptor in a movable owner; both takers go through Take, and
 * fd_ is -1 whenever nothing is held.
 */
#include "platform/filelock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/files.h"

namespace platform {

FileLock::~FileLock() { release(); }

FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) { other.fd_ = -1; }

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

FileLock FileLock::TryExclusive(const std::string& path) { return Take(path, false); }
FileLock FileLock::Exclusive(const std::string& path) { return Take(path, true); }

FileLock FileLock::Take(const std::string& path, bool wait) {
  FileLock lock;
  // Each call opens the file anew, so a second take conflicts even within one process. A symbolic
  // link as last component fails with ELOOP, reported as 3.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    SetFileError(SystemErrorFromErrno(errno));
    return lock;
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // Saved first because close may change errno.
    int err = errno;
    ::close(fd);
    // The errno table lacks EWOULDBLOCK and would give 31 instead of 5.
    SetFileError(err == EWOULDBLOCK ? SYSERR_ACCESS_DENIED : SystemErrorFromErrno(err));
    return lock;
  }
  lock.fd_ = fd;
  lock.path_ = path;
  return lock;
}

void FileLock::release() {
  if (fd_ >= 0) {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
  // Makes a repeated release, or the destructor afterwards, do nothing.
  fd_ = -1;
  path_.clear();
}

}  // namespace platform
