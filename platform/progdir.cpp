/*
 * Settles the program directory by precedence: the one given to SetProgramDirectory, then a
 * non-empty TESSEL_PROGRAM_DIR, then the folder of the executable that /proc/self/exe links to.
 * WritableStartDirectory takes that directory if the process may write and search it, and
 * otherwise the current one.
 */
#include "platform/progdir.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/paths.h"

namespace platform {

namespace {
std::string g_override;

std::string DirectoryOfExecutable() {
  std::vector<char> buf(4096);
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return "./";
  // readlink adds no terminating null, so the length comes from n.
  std::string path(buf.data(), static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  // "/opt/t/tessel" gives "/opt/t/".
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}
}  // namespace

std::string ProgramDirectory() {
  if (!g_override.empty()) return g_override;
  if (const char* env = std::getenv("TESSEL_PROGRAM_DIR"); env && *env) return WithSlash(env);
  return DirectoryOfExecutable();
}

void SetProgramDirectory(const std::string& dir) { g_override = WithSlash(dir); }

std::string WritableStartDirectory(const std::string& programDir, const std::string& startedIn) {
  // An installed program's directory belongs to the system: its users cannot write there.
  if (!programDir.empty() && ::access(programDir.c_str(), W_OK | X_OK) == 0) return WithSlash(programDir);
  return WithSlash(startedIn);
}

std::string WritableStartDirectory() { return WritableStartDirectory(ProgramDirectory(), CurrentDirectory()); }

}  // namespace platform
