/*
 * Splits, joins, normalises and matches paths, mostly by plain string work. Only CurrentDirectory
 * and AbsolutePath depend on the process's current directory; the others work on their arguments
 * alone, and none checks that a path exists. ExtensionDot decides where an extension begins for
 * ExtensionOf, WithoutExtension and StemOf, which keeps the three in agreement.
 */
#include "platform/paths.h"

#include <unistd.h>

#include <filesystem>
#include <vector>

namespace platform {

namespace {
// Position of the extension's dot in the last component, npos when the name has none.
size_t ExtensionDot(const std::string& path) {
  size_t slash = path.rfind('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  // A dot before start belongs to a directory: a.d/file has dot 1 and start 4, so no extension. A
  // leading dot counts, so .profile is all extension and has an empty stem.
  size_t dot = path.rfind('.');
  return dot == std::string::npos || dot < start ? std::string::npos : dot;
}
}  // namespace

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileNameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

std::string WithSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

std::string ExtensionOf(const std::string& path) {
  size_t dot = ExtensionDot(path);
  return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string WithoutExtension(const std::string& path) {
  size_t dot = ExtensionDot(path);
  return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string StemOf(const std::string& path) { return WithoutExtension(FileNameOf(path)); }

std::string UpperCase(std::string text) {
  for (char& c : text) c = UpperCase(c);
  return text;
}

std::string CurrentDirectory() {
  std::vector<char> buf(4096);
  while (!::getcwd(buf.data(), buf.size())) {
    // Only a buffer that is too short is worth another try; the last one has 2 MiB.
    if (errno != ERANGE || buf.size() > (1u << 20)) return "/";
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

std::string AbsolutePath(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  return ec ? path : full.lexically_normal().string();
}

std::string NormalDirectory(const std::string& dir, const std::string& base) {
  std::filesystem::path p(dir);
  // With base /home/x, sub/.. becomes /home/x/sub/.. and normalises to /home/x/, whose last slash
  // the loop below drops.
  if (p.is_relative()) p = std::filesystem::path(base.empty() ? "/" : base) / p;
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s.empty() ? "/" : s;
}

bool MatchesPattern(const std::string& name, const std::string& pattern) {
  size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || UpperCase(pattern[p]) == UpperCase(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string::npos) {
      // The last star takes one more character and the rest of the pattern starts again. For abab
      // against *ab the first try stops at n = 2 with the pattern used up; starN then goes to 1
      // and 2, and from 2 the match succeeds.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace platform
