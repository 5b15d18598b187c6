/*
 * Forks, runs the body in the child under a hard file-size limit, and turns the wait status into
 * one number for the test.
 */
#include "platform/testsupport/file_size_limit.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "platform/files.h"

namespace platform {

int InChildWithFileSizeLimit(unsigned long limit, const std::function<int()>& body) {
  std::fflush(nullptr);  // nothing buffered is written twice
  pid_t pid = ::fork();
  if (pid == 0) {
    IgnoreFileSizeSignal();
    struct rlimit rl = {static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) ::_exit(99);
    int rc = body();
    std::fflush(nullptr);
    ::_exit(rc);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1000;
  // Negative signal numbers cannot collide with exit statuses 0 to 255; -1000 stands for a failed
  // fork or wait.
  if (WIFSIGNALED(status)) return -WTERMSIG(status);
  return WEXITSTATUS(status);
}

}  // namespace platform
