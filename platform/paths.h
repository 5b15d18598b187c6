// Paths and file names as plain strings. The last component is the file's name; its extension runs
// from the last '.' of that component. Directories are kept as they are given: no case folding,
// no resolving of links.
//
//   DirectoryOf, FileNameOf     directory part (with its last '/') and last component
//   JoinPath, WithSlash         a directory and a name with one '/'; a directory ending in '/'
//   ExtensionOf, WithoutExtension, StemOf   the extension of the last component, the path
//                               without it, the last component without it
//   UpperCase                   ASCII letters in upper case, the same in every locale
//   MatchesPattern              a name against '*' and '?' without regard to case
//   CurrentDirectory            the process's current directory (never changed by the program)
//   AbsolutePath                a path made absolute against the current directory, normalised
//   NormalDirectory             a directory made absolute against another one, normalised
#pragma once

#include <string>

namespace platform {

std::string DirectoryOf(const std::string& path);
std::string FileNameOf(const std::string& path);
// Joins a directory and a name with exactly one '/'.
std::string JoinPath(const std::string& dir, const std::string& name);
// `dir` followed by one '/'; an empty directory stays empty.
std::string WithSlash(std::string dir);

// ".ext" as written, "" when the last component has no '.'.
std::string ExtensionOf(const std::string& path);
std::string WithoutExtension(const std::string& path);
std::string StemOf(const std::string& path);

std::string UpperCase(std::string text);
// Whether a file name matches a pattern of '*' and '?' without regard to case, as file lists
// show the names.
bool MatchesPattern(const std::string& name, const std::string& pattern);
inline char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// "/" when the current directory cannot be read.
std::string CurrentDirectory();
// `path` itself when it is empty or cannot be made absolute.
std::string AbsolutePath(const std::string& path);
// The absolute, lexically normalised form of `dir` (relative to `base`), without a trailing '/'
// except for the root.
std::string NormalDirectory(const std::string& dir, const std::string& base);

}  // namespace platform
