#include "platform/files.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <cstring>
#include <random>

namespace platform {

namespace {
thread_local int t_fileError = 0;
// The errno behind the last file error, for the system's own description of it; 0 when the
// error was set by the program itself.
thread_local int t_fileErrno = 0;

int Fail(int err) {
  t_fileError = SystemErrorFromErrno(err);
  t_fileErrno = err;
  return -1;
}

// A name that is missing because its directory is missing is a path that was not found, not a
// file: the user has to look for the directory.
int FailFor(int err, const std::string& path) {
  Fail(err);
  if (err == ENOENT) {
    std::string dir = DirectoryOf(path);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    struct stat st;
    if (!dir.empty() && ::stat(dir.c_str(), &st) != 0) t_fileError = SYSERR_PATH_NOT_FOUND;
  }
  return -1;
}

// Only regular files hold what the system reads and writes: a FIFO would block the program, a
// device such as /dev/zero never ends. Directories are refused as access denied, everything else
// that is not a regular file as invalid data.
bool RefuseIrregular(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    Fail(errno);
    return true;
  }
  if (S_ISREG(st.st_mode)) return false;
  t_fileError = S_ISDIR(st.st_mode) ? SYSERR_ACCESS_DENIED : SYSERR_INVALID_DATA;
  t_fileErrno = S_ISDIR(st.st_mode) ? EISDIR : 0;
  return true;
}

// Opens without blocking (a FIFO without a writer would wait forever), checks that it is a
// regular file, then makes the descriptor blocking again.
int OpenRegular(const std::string& path, int flags, mode_t mode = 0) {
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) return FailFor(errno, path);
  if (RefuseIrregular(fd)) {
    ::close(fd);
    return -1;
  }
  int fl = ::fcntl(fd, F_GETFL);
  if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}
// The modes of the files the system creates: read-only, or writable by their owner.
constexpr mode_t kReadOnlyMode = 0444;
constexpr mode_t kWritableMode = 0644;
constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;

bool ChangeMode(const std::string& path, mode_t add, mode_t remove) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || ::chmod(path.c_str(), (st.st_mode & ~remove) | add) != 0) {
    Fail(errno);
    return false;
  }
  return true;
}
}  // namespace

int SystemErrorFromErrno(int err) {
  struct Entry {
    int err;
    int system;
  };
  static const Entry table[] = {
      {0, SYSERR_NONE},
      {ENOENT, SYSERR_FILE_NOT_FOUND},
      {ENOTDIR, SYSERR_PATH_NOT_FOUND},
      {ENAMETOOLONG, SYSERR_PATH_NOT_FOUND},
      {ELOOP, SYSERR_PATH_NOT_FOUND},
      {EMFILE, SYSERR_TOO_MANY_OPEN_FILES},
      {ENFILE, SYSERR_TOO_MANY_OPEN_FILES},
      {EACCES, SYSERR_ACCESS_DENIED},
      {EPERM, SYSERR_ACCESS_DENIED},
      {EROFS, SYSERR_ACCESS_DENIED},
      {EISDIR, SYSERR_ACCESS_DENIED},
      {ETXTBSY, SYSERR_ACCESS_DENIED},
      {EBADF, SYSERR_INVALID_HANDLE},
      {ENOMEM, SYSERR_NOT_ENOUGH_MEMORY},
      {EINVAL, SYSERR_INVALID_DATA},
      {ENXIO, SYSERR_INVALID_DRIVE},
      {ENODEV, SYSERR_INVALID_DRIVE},
      {EBUSY, SYSERR_CURRENT_DIRECTORY},
      {EXDEV, SYSERR_NOT_SAME_DEVICE},
      {EEXIST, SYSERR_FILE_EXISTS},
      {ENOTEMPTY, SYSERR_ACCESS_DENIED},
      {ENOSPC, SYSERR_DISK_FULL},
      {EDQUOT, SYSERR_DISK_FULL},
      {EFBIG, SYSERR_DISK_FULL},
      {EIO, SYSERR_GENERAL_FAILURE},
  };
  for (const Entry& e : table)
    if (e.err == err) return e.system;
  return SYSERR_GENERAL_FAILURE;
}

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

int FileError() { return t_fileError; }
void SetFileError(int systemError) {
  t_fileError = systemError;
  t_fileErrno = 0;
}

std::string SystemErrorDescription(int systemError) {
  int err = t_fileErrno;
  if (err == 0 || SystemErrorFromErrno(err) != systemError) {
    // Not the error of the last failure: the description of the first errno that maps to it.
    static const int candidates[] = {ENOSPC, EIO, EXDEV, EEXIST, ENOENT, ENOTDIR, EACCES, EMFILE, EBADF,
                                     ENOMEM, EINVAL, ENXIO, EBUSY, EFBIG, EDQUOT, EROFS, ELOOP};
    err = 0;
    for (int c : candidates)
      if (SystemErrorFromErrno(c) == systemError) {
        err = c;
        break;
      }
  }
  if (err == 0) return std::string();
  char buf[256];
  // The GNU strerror_r returns its text, which need not be in buf.
  return std::string(::strerror_r(err, buf, sizeof buf));
}

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}
File::File(File&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

File File::Open(const std::string& path, OpenMode mode) {
  int fd = OpenRegular(path, mode == OpenMode::Read ? O_RDONLY : O_RDWR);
  return fd < 0 ? File() : File(fd);
}

File File::Create(const std::string& path, bool readOnly) {
  mode_t mode = readOnly ? kReadOnlyMode : kWritableMode;
  // An existing read-only file of the system is replaced, as the system's own create does.
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
    ::unlink(path.c_str());
  // A FIFO or a device in the way is refused before anything is truncated.
  int fd = OpenRegular(path, O_RDWR | O_CREAT, mode);
  if (fd < 0) return File();
  if (::ftruncate(fd, 0) != 0) {
    Fail(errno);
    ::close(fd);
    return File();
  }
  ::fchmod(fd, mode);
  return File(fd);
}

long File::read(void* buf, size_t n) {
  size_t done = 0;
  auto* p = static_cast<char*>(buf);
  while (done < n) {
    ssize_t r = ::read(fd_, p + done, n - done);
    if (r < 0) {
      if (errno == EINTR) continue;
      return Fail(errno);
    }
    if (r == 0) break;
    done += static_cast<size_t>(r);
  }
  return static_cast<long>(done);
}

bool File::readExact(void* buf, size_t n) {
  long r = read(buf, n);
  if (r < 0) return false;
  if (static_cast<size_t>(r) != n) {
    t_fileError = SYSERR_INVALID_DATA;
    return false;
  }
  return true;
}

bool File::write(const void* buf, size_t n) { return WriteAll(buf, n, -1); }

bool File::writeAt(uint64_t offset, const void* buf, size_t n) {
  return WriteAll(buf, n, static_cast<int64_t>(offset));
}

bool File::WriteAll(const void* buf, size_t n, int64_t offset) {
  size_t done = 0;
  auto* p = static_cast<const char*>(buf);
  while (done < n) {
    ssize_t r = offset < 0 ? ::write(fd_, p + done, n - done)
                           : ::pwrite(fd_, p + done, n - done, static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (r < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
      return false;
    }
    if (r == 0) {
      Fail(ENOSPC);
      return false;
    }
    done += static_cast<size_t>(r);
  }
  return true;
}

bool File::seek(uint64_t offset) {
  if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
    Fail(errno);
    return false;
  }
  return true;
}

int64_t File::tell() const {
  off_t r = ::lseek(fd_, 0, SEEK_CUR);
  if (r < 0) return Fail(errno);
  return r;
}

int64_t File::size() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return Fail(errno);
  return st.st_size;
}

bool File::close() {
  if (fd_ < 0) return true;
  int r = ::close(fd_);
  fd_ = -1;
  if (r != 0) {
    Fail(errno);
    return false;
  }
  return true;
}

bool File::truncate(uint64_t length) {
  if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) {
    Fail(errno);
    return false;
  }
  return true;
}

bool File::sync() {
  if (::fsync(fd_) != 0) {
    Fail(errno);
    return false;
  }
  return true;
}

File File::CreateTemporaryFor(const std::string& target, std::string* tmpPath) {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".tmp%08llx", static_cast<unsigned long long>(rng() & 0xffffffffu));
    std::string tmp = target + suffix;
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      if (tmpPath) *tmpPath = tmp;
      return File(fd);
    }
    if (errno != EEXIST) break;
  }
  FailFor(errno, target);
  return File();
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool WrittenAfter(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  if (sa.st_mtim.tv_sec != sb.st_mtim.tv_sec) return sa.st_mtim.tv_sec > sb.st_mtim.tv_sec;
  return sa.st_mtim.tv_nsec > sb.st_mtim.tv_nsec;
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0) {
    FailFor(errno, path);
    return false;
  }
  return true;
}

bool RenameFile(const std::string& from, const std::string& to) {
  // renameat2(RENAME_NOREPLACE) is not on every file system; link + unlink never replaces either.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  int err = errno;
  if (err == EEXIST) {
    t_fileError = SYSERR_FILE_EXISTS;
    return false;
  }
  if (err == EPERM || err == ENOTSUP || err == EOPNOTSUPP || err == EXDEV) {
    // No hard links here: check, then rename.
    if (::access(to.c_str(), F_OK) == 0) {
      t_fileError = SYSERR_FILE_EXISTS;
      return false;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    err = errno;
  }
  FailFor(err, platform::FileExists(from) ? to : from);
  return false;
}

bool ReplaceFile(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    FailFor(errno, platform::FileExists(from) ? to : from);
    return false;
  }
  return true;
}

std::vector<std::string> ListDirectory(const std::string& dir) {
  std::vector<std::string> names;
  // Closed however the listing ends, also when memory runs out while the names are gathered.
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.empty() ? "." : dir.c_str()), ::closedir);
  if (!d) {
    Fail(errno);
    return names;
  }
  while (dirent* e = ::readdir(d.get())) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    names.push_back(std::move(n));
  }
  d.reset();
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  File f = File::Open(path);
  if (!f) return std::nullopt;
  // What the file holds when it is opened, no more: a file that grows meanwhile cannot make the
  // program read without end.
  int64_t size = f.size();
  if (size < 0) return std::nullopt;
  std::string bytes(static_cast<size_t>(size), '\0');
  long r = f.read(bytes.data(), bytes.size());
  if (r < 0) return std::nullopt;
  bytes.resize(static_cast<size_t>(r));
  return bytes;
}

bool File::finish(bool readOnly) {
  if (fd_ < 0) return false;
  if (::fsync(fd_) != 0 || ::fchmod(fd_, readOnly ? kReadOnlyMode : kWritableMode) != 0) {
    Fail(errno);
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  return close();
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, bool readOnly) {
  std::string tmp;
  File f = File::CreateTemporaryFor(path, &tmp);
  if (!f) return false;
  bool ok = f.write(bytes.data(), bytes.size()) && f.finish(readOnly) && ReplaceFile(tmp, path);
  if (!ok) DiscardTemporary(tmp);
  return ok;
}

void DiscardTemporary(const std::string& tmpPath) {
  int keep = t_fileError, keepErrno = t_fileErrno;
  if (!tmpPath.empty()) ::unlink(tmpPath.c_str());
  t_fileError = keep;
  t_fileErrno = keepErrno;
}

bool MakeWritable(const std::string& path) { return ChangeMode(path, S_IWUSR, 0); }
bool MakeReadOnly(const std::string& path) { return ChangeMode(path, 0, kAnyWrite); }

bool CopyFileMode(const std::string& source, const std::string& target) {
  struct stat st;
  if (::stat(source.c_str(), &st) != 0 || ::chmod(target.c_str(), st.st_mode & 07777) != 0) {
    Fail(errno);
    return false;
  }
  return true;
}

std::string ResolveCaseInsensitive(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) return path;
  std::string dir = DirectoryOf(path);
  std::string name = FileNameOf(path);
  std::string found;
  int matches = 0;
  for (const std::string& entry : ListDirectory(dir.empty() ? "." : dir)) {
    if (::strcasecmp(entry.c_str(), name.c_str()) == 0) {
      found = entry;
      ++matches;
    }
  }
  return matches == 1 ? dir + found : path;
}

}  // namespace platform
