// A full disk for tests: a child process whose files may not grow beyond a limit. Root cannot
// get past it either, so the tests of write failures run (and can fail) in CI.
#pragma once

#include <functional>

namespace platform {

// Runs `body` in a forked child with the file-size limit `limit` (bytes) and the file-size signal
// ignored, as the programs run; returns the child's exit status (body's result), or -signal when
// a signal ended it. The child ends with _exit: nothing of the test's state is torn down twice.
int InChildWithFileSizeLimit(unsigned long limit, const std::function<int()>& body);

}  // namespace platform
