// A write that goes on until everything is out or the system refuses, and says which.
#pragma once

#include <string_view>

namespace brelix::posix_io {

// Writes all of `bytes` to `fd` (again after a signal interrupted it); 0 when everything went
// out, else the errno of the refusal (EPIPE for a closed pipe, ENOSPC for a full disk).
int WriteAll(int fd, std::string_view bytes);

// The exit status of a writer whose reader has gone (a closed pipe), as the shells give a
// process that SIGPIPE ended: 128 + SIGPIPE.
int ClosedPipeStatus();

}  // namespace brelix::posix_io
