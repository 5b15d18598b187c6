/*
 * Checks the file layer against real files: the mapping of errno values to system error numbers,
 * opening, creating, renaming and atomic writing, then name lookup and path splitting. Failing
 * calls answer with a false result and leave the reason in FileError(). That number is shared
 * state, so a test reads it right after the call it concerns, and several tests set it to 0 first
 * so that an old value cannot pass for a new one. Tests that write files work in a temporary
 * directory of their own, which lets them compare whole directory listings.
 */
#include "platform/files.h"
#include "platform/testsupport/file_size_limit.h"
#include "platform/testsupport/temp_dir.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

using namespace platform;

namespace {
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = tmp.path();
  }
  // The name may contain a subdirectory, as in "missing/X.LC"; nothing here creates it, which is
  // how the missing-directory cases are made.
  std::string path(const std::string& name) const { return dir + "/" + name; }
  platform::TempDir tmp{"files"};
  std::string dir;
};
}  // namespace

TEST(SystemErrorMapping, MapsErrnoToSystemNumbers) {
  // Several errno values share one number: EACCES, EPERM and EROFS all become 5, EIO and EHOSTDOWN
  // both 31.
  struct Case {
    int err;
    int expected;
  } cases[] = {
      {ENOENT, 2}, {ENOTDIR, 3}, {EACCES, 5}, {EPERM, 5}, {EROFS, 5}, {EMFILE, 4},
      {EBADF, 6},  {ENOMEM, 8},  {ENOSPC, 112}, {EEXIST, 80}, {EXDEV, 17}, {EIO, 31}, {EHOSTDOWN, 31},
  };
  for (const Case& c : cases) EXPECT_EQ(SystemErrorFromErrno(c.err), c.expected) << "errno " << c.err;
}

TEST_F(FilesTest, OpenMissingFileSetsFileNotFound) {
  File f = File::Open(path("nope.lay"));
  EXPECT_FALSE(f);
  EXPECT_EQ(FileError(), SYSERR_FILE_NOT_FOUND);
  File g = File::Open(path("nodir/nope.lay"));
  EXPECT_EQ(FileError(), SYSERR_PATH_NOT_FOUND);
  // On POSIX a read-only open() of a directory succeeds, so this refusal needs a check beyond the
  // errno of the open.
  File h = File::Open(dir);
  EXPECT_FALSE(h);
  EXPECT_EQ(FileError(), SYSERR_ACCESS_DENIED);
}

TEST_F(FilesTest, ReadExactReportsShortReadAsInvalidData) {
  {
    // The inner block ends the writing File before the same path is opened for reading.
    File f = File::Create(path("a"));
    ASSERT_TRUE(f.write("abc", 3));
  }
  File f = File::Open(path("a"));
  char buf[8];
  SetFileError(0);
  // The file holds 3 bytes, so a request for 4 must fail as a whole instead of delivering a part.
  EXPECT_FALSE(f.readExact(buf, 4));
  EXPECT_EQ(FileError(), SYSERR_INVALID_DATA);
  // The seek sets a known position after the failed read; two bytes from offset 1 of "abc" are
  // "bc".
  ASSERT_TRUE(f.seek(1));
  EXPECT_TRUE(f.readExact(buf, 2));
  EXPECT_EQ(std::string(buf, 2), "bc");
  EXPECT_EQ(f.size(), 3);
}

TEST_F(FilesTest, CreateReadOnlyGivesMode0444AndCanBeRecreated) {
  {
    File f = File::Create(path("T.LAY"), true);
    ASSERT_TRUE(f);
    // Permissions are checked when a file is opened, so the handle that created a read-only file
    // can still write to it.
    EXPECT_TRUE(f.write("x", 1));
  }
  struct stat st;
  ASSERT_EQ(::stat(path("T.LAY").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  // An ordinary user may not open a 0444 file for writing, so Create has to get past the mode of
  // the file already there.
  File again = File::Create(path("T.LAY"), true);
  EXPECT_TRUE(again);
}

TEST_F(FilesTest, RenameNeverReplacesAnExistingTarget) {
  ASSERT_TRUE(WriteFileAtomically(path("a"), "A"));
  ASSERT_TRUE(WriteFileAtomically(path("b"), "B"));
  // Plain POSIX rename() would silently replace b, so the refusal has to come from RenameFile
  // itself.
  EXPECT_FALSE(RenameFile(path("a"), path("b")));
  EXPECT_EQ(FileError(), SYSERR_FILE_EXISTS);
  EXPECT_EQ(*ReadWholeFile(path("b")), "B");
  EXPECT_TRUE(RenameFile(path("a"), path("c")));
  EXPECT_FALSE(FileExists(path("a")));
  EXPECT_EQ(*ReadWholeFile(path("c")), "A");
}

TEST_F(FilesTest, AtomicWriteLeavesNoTemporaryFiles) {
  ASSERT_TRUE(WriteFileAtomically(path("X.LC"), "first"));
  ASSERT_TRUE(WriteFileAtomically(path("X.LC"), "second"));
  EXPECT_EQ(*ReadWholeFile(path("X.LC")), "second");
  // The exact listing is the real check: a temporary file left by either write would be a second
  // entry.
  EXPECT_EQ(ListDirectory(dir), std::vector<std::string>{"X.LC"});
  EXPECT_FALSE(WriteFileAtomically(path("missing/X.LC"), "x"));
  EXPECT_EQ(FileError(), SYSERR_PATH_NOT_FOUND);
}

// A name in a directory that does not exist is a path that was not found (3), in every operation;
// a missing file in a directory that exists stays "file not found" (2).
TEST_F(FilesTest, MissingDirectoryIsPathNotFound) {
  // A must exist, so that the rename and replace rows can fail only because of the target
  // directory.
  ASSERT_TRUE(WriteFileAtomically(path("A"), "a"));
  struct Case {
    const char* what;
    // Stored as a function so that the operation runs in the loop, after the error has been reset,
    // and not while the table is built.
    std::function<bool()> op;
    int expected;
  } cases[] = {
      {"open", [&] { return bool(File::Open(path("gone/A"))); }, SYSERR_PATH_NOT_FOUND},
      {"create", [&] { return bool(File::Create(path("gone/A"))); }, SYSERR_PATH_NOT_FOUND},
      {"temporary", [&] { return bool(File::CreateTemporaryFor(path("gone/A"), nullptr)); }, SYSERR_PATH_NOT_FOUND},
      {"delete", [&] { return DeleteFile(path("gone/A")); }, SYSERR_PATH_NOT_FOUND},
      {"rename into", [&] { return RenameFile(path("A"), path("gone/B")); }, SYSERR_PATH_NOT_FOUND},
      {"replace into", [&] { return ReplaceFile(path("A"), path("gone/B")); }, SYSERR_PATH_NOT_FOUND},
      {"open missing file", [&] { return bool(File::Open(path("B"))); }, SYSERR_FILE_NOT_FOUND},
      {"delete missing file", [&] { return DeleteFile(path("B")); }, SYSERR_FILE_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetFileError(0);
    EXPECT_FALSE(c.op());
    EXPECT_EQ(FileError(), c.expected);
  }
  EXPECT_EQ(*ReadWholeFile(path("A")), "a");
}

// What is not a regular file is refused at once: a FIFO without a writer would block the reader
// for ever, /dev/zero would fill the memory.
TEST_F(FilesTest, ReadersRefuseWhatIsNotARegularFile) {
  ASSERT_EQ(::mkfifo(path("fifo.LAY").c_str(), 0644), 0);
  struct Case {
    std::string path;
    int expected;
  } cases[] = {
      {path("fifo.LAY"), SYSERR_INVALID_DATA},
      {"/dev/zero", SYSERR_INVALID_DATA},
      {dir, SYSERR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    SetFileError(0);
    EXPECT_FALSE(File::Open(c.path));
    EXPECT_EQ(FileError(), c.expected);
    SetFileError(0);
    // POSIX itself refuses a directory here with EISDIR, yet the number must be the same as for
    // the read-only open above.
    EXPECT_FALSE(File::Open(c.path, OpenMode::ReadWrite));
    EXPECT_EQ(FileError(), c.expected);
    SetFileError(0);
    EXPECT_FALSE(ReadWholeFile(c.path));
    EXPECT_EQ(FileError(), c.expected);
  }
  // Nor is a FIFO in the way of a file being created truncated or written through.
  EXPECT_FALSE(File::Create(path("fifo.LAY")));
  EXPECT_EQ(FileError(), SYSERR_INVALID_DATA);
  struct stat st;
  // lstat looks at the name itself: it must still be the FIFO, not a regular file put in its
  // place.
  ASSERT_EQ(::lstat(path("fifo.LAY").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A write beyond the file-size limit is a write error like a full disk (112): the process goes
// on, the caller learns of it and the temporary file is gone.
TEST_F(FilesTest, AWriteBeyondTheFileSizeLimitIsAFullDisk) {
  ASSERT_TRUE(WriteFileAtomically(path("X.LST"), "old"));
  // The lambda reports by number: 1 for a write that succeeded, 2 for a wrong error, 3 for a
  // missing description. By default POSIX ends a process that writes past its limit with SIGXFSZ,
  // so a status of 0 also shows that this did not happen.
  int status = InChildWithFileSizeLimit(100, [&] {
    if (WriteFileAtomically(path("X.LST"), std::string(1000, 'x'))) return 1;
    if (FileError() != SYSERR_DISK_FULL) return 2;
    if (SystemErrorDescription(FileError()).empty()) return 3;
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ListDirectory(dir), std::vector<std::string>{"X.LST"});
  EXPECT_EQ(*ReadWholeFile(path("X.LST")), "old");
}

TEST(SystemErrorDescriptions, DescribeTheLastFailureOrTheNumber) {
  File f = File::Open("/nonexistent-dir-of-tessel/x");
  EXPECT_EQ(FileError(), SYSERR_PATH_NOT_FOUND);
  EXPECT_FALSE(SystemErrorDescription(SYSERR_DISK_FULL).empty());
  EXPECT_NE(SystemErrorDescription(SYSERR_DISK_FULL), SystemErrorDescription(SYSERR_PATH_NOT_FOUND));
  // An unknown number gives an empty text, so a caller can test for a description with empty().
  EXPECT_EQ(SystemErrorDescription(12345), "");
}

TEST_F(FilesTest, CaseInsensitiveResolutionNeedsExactlyOneMatch) {
  ASSERT_TRUE(WriteFileAtomically(path("Test.lay"), ""));
  EXPECT_EQ(ResolveCaseInsensitive(path("TEST.LAY")), path("Test.lay"));
  EXPECT_EQ(ResolveCaseInsensitive(path("Test.lay")), path("Test.lay"));
  // This needs a file system that tells case apart; elsewhere it would overwrite Test.lay instead
  // of adding a second match.
  ASSERT_TRUE(WriteFileAtomically(path("test.LAY"), ""));
  // Two names now match and neither is spelled this way, so the path comes back as it was asked
  // for.
  EXPECT_EQ(ResolveCaseInsensitive(path("TEST.LAY")), path("TEST.LAY"));
}

TEST(PathParts, SplitAndJoin) {
  // The directory keeps its final slash, so directory and name put together give the original path
  // again.
  EXPECT_EQ(DirectoryOf("/a/b/C.LAY"), "/a/b/");
  EXPECT_EQ(FileNameOf("/a/b/C.LAY"), "C.LAY");
  EXPECT_EQ(DirectoryOf("C.LAY"), "");
  EXPECT_EQ(JoinPath("/a/", "x"), "/a/x");
  EXPECT_EQ(JoinPath("/a", "x"), "/a/x");
  EXPECT_EQ(JoinPath("", "x"), "x");
}
