// Files, the way the system expects them of its platform: open, create (optionally read-only),
// read, write, seek, close, delete, rename, existence, directory listing.
//
// Failures set the calling thread's "file error", a system error number (2 file not found,
// 3 path not found, 5 access denied, 13 invalid data, ...) mapped from errno by one table; raw
// errno values never leave this module.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/paths.h"

namespace platform {

// System error numbers.
enum SystemError : int {
  SYSERR_NONE = 0,
  SYSERR_INVALID_FUNCTION = 1,
  SYSERR_FILE_NOT_FOUND = 2,
  SYSERR_PATH_NOT_FOUND = 3,
  SYSERR_TOO_MANY_OPEN_FILES = 4,
  SYSERR_ACCESS_DENIED = 5,
  SYSERR_INVALID_HANDLE = 6,
  SYSERR_NOT_ENOUGH_MEMORY = 8,
  SYSERR_INVALID_DATA = 13,
  SYSERR_INVALID_DRIVE = 15,
  SYSERR_CURRENT_DIRECTORY = 16,
  SYSERR_NOT_SAME_DEVICE = 17,
  SYSERR_WRITE_FAULT = 29,
  SYSERR_READ_FAULT = 30,
  SYSERR_GENERAL_FAILURE = 31,
  SYSERR_FILE_EXISTS = 80,
  SYSERR_DISK_FULL = 112,
};

// A write beyond the process's file-size limit ends the process by default; the programs call
// this at start so such a write fails (disk full, 112) and is reported like any other.
void IgnoreFileSizeSignal();

// Maps an errno value to the system error number.
int SystemErrorFromErrno(int err);

// The last file error of this thread and its setter (readers set 13 for short or invalid files).
// A name whose directory does not exist gives 3 (path not found), not 2.
int FileError();
void SetFileError(int systemError);
// The operating system's own description of a system error number: that of the last failure
// when it has this number, else the usual one for it; empty for numbers the program sets itself
// (13 for a file that is not what it must be).
std::string SystemErrorDescription(int systemError);

enum class OpenMode { Read, ReadWrite };

// An open file. Move-only; closes on destruction.
class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens an existing regular file; an invalid File (and the file error set) on failure. A FIFO,
  // a device or a socket is refused with 13 without blocking, a directory with 5.
  [[nodiscard]] static File Open(const std::string& path, OpenMode mode = OpenMode::Read);
  // Creates or truncates a file. With readOnly the file gets mode 0444 (the write handle
  // returned here still works); otherwise owner write is added. Only a regular file (or none)
  // may be in the way.
  [[nodiscard]] static File Create(const std::string& path, bool readOnly = false);

  bool isOpen() const { return fd_ >= 0; }
  explicit operator bool() const { return isOpen(); }

  // Number of bytes read (less than n at the end of the file), -1 on error.
  [[nodiscard]] long read(void* buf, size_t n);
  // Reads exactly n bytes; false and file error 13 on a short read (a read error keeps its own).
  [[nodiscard]] bool readExact(void* buf, size_t n);
  // Writes all n bytes; false on error or short write (file error set).
  [[nodiscard]] bool write(const void* buf, size_t n);
  [[nodiscard]] bool seek(uint64_t offset);
  // Current position, -1 on error.
  int64_t tell() const;
  // Size of the file, -1 on error.
  int64_t size() const;
  // Closes; false if closing reported an error (file error set).
  [[nodiscard]] bool close();
  // Flushes the contents to the disk, gives the file its mode (0444 with readOnly, else 0644)
  // and closes it; false and the file error set when any of it failed (the file is closed).
  [[nodiscard]] bool finish(bool readOnly);
  // Writes all n bytes at `offset` without moving the file position.
  [[nodiscard]] bool writeAt(uint64_t offset, const void* buf, size_t n);
  // Cuts the file to `length` bytes.
  [[nodiscard]] bool truncate(uint64_t length);
  // Flushes the file's data to the disk.
  [[nodiscard]] bool sync();

  // Creates a new file beside `target` under a fresh temporary name (never an existing file or
  // link) for writing; the name goes to *tmpPath. Renaming it over `target` publishes it.
  [[nodiscard]] static File CreateTemporaryFor(const std::string& target, std::string* tmpPath);

 private:
  explicit File(int fd) : fd_(fd) {}
  // Writes all n bytes at the position (offset -1) or at `offset`.
  bool WriteAll(const void* buf, size_t n, int64_t offset);
  int fd_ = -1;
};

bool FileExists(const std::string& path);
// Whether two paths name the same existing file (also through a link or another spelling).
bool SameFile(const std::string& a, const std::string& b);
bool DirectoryExists(const std::string& path);
// Whether both files exist and `a` was last written after `b` (to the nanosecond the file system
// keeps).
bool WrittenAfter(const std::string& a, const std::string& b);
// Deletes a file (also a read-only one, as the system does for its own files).
bool DeleteFile(const std::string& path);
// Renames; refuses (file error 80) when the target exists.
[[nodiscard]] bool RenameFile(const std::string& from, const std::string& to);
// Renames over an existing target (used to publish a completely written file).
[[nodiscard]] bool ReplaceFile(const std::string& from, const std::string& to);
// Names of the entries of a directory (no "." and ".."), sorted; empty on error.
std::vector<std::string> ListDirectory(const std::string& dir);
// Reads a whole file, no more than its size when it was opened; nullopt on error (file error set;
// 13 for what is not a regular file).
[[nodiscard]] std::optional<std::string> ReadWholeFile(const std::string& path);
// Writes `bytes` under a temporary name in the target's directory and renames it into place when
// complete, so a failed write leaves no partial file. readOnly as for File::Create.
[[nodiscard]] bool WriteFileAtomically(const std::string& path, const std::string& bytes, bool readOnly = false);
// Removes a temporary file that is not to be published; the file error stays what it was.
void DiscardTemporary(const std::string& tmpPath);

// When `path` does not exist but exactly one entry of its directory matches its last component
// without regard to case, that entry's path; otherwise `path` unchanged.
std::string ResolveCaseInsensitive(const std::string& path);

// Owner write permission added (the document may be written again), or every write permission
// removed (the file is read-only); false and the file error set when that fails.
bool MakeWritable(const std::string& path);
bool MakeReadOnly(const std::string& path);
// Gives `target` the permission bits of `source`; false and the file error set when that fails.
bool CopyFileMode(const std::string& source, const std::string& target);

}  // namespace platform
