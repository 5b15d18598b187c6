/*
 * Runs the command through a shell, collecting standard output from a pipe and standard error from
 * a temporary file.
 */
#include "platform/testsupport/run_cli.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/files.h"

namespace platform {

CliRun RunTesselCli(const std::string& args) {
  CliRun r;
  const char* programDir = std::getenv("TESSEL_PROGRAM_DIR");
  if (!programDir) {
    r.err = "TESSEL_PROGRAM_DIR is not set (run the test through ctest)";
    return r;
  }
  char errTemplate[] = "/tmp/tessel-cli-stderr-XXXXXX";
  int fd = ::mkstemp(errTemplate);
  if (fd < 0) return r;
  ::close(fd);
  // popen with "r" carries standard output alone, hence the redirection of the other stream.
  std::string cmd = std::string(programDir) + "/tessel-cli " + args + " 2>" + errTemplate;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (p) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  // Read after pclose has waited for the command, so that its messages are complete.
  r.err = ReadWholeFile(errTemplate).value_or("");
  ::unlink(errTemplate);
  return r;
}

}  // namespace platform
