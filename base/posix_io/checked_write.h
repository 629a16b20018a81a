// A write that goes on until everything is out or the system refuses, and says which.
#pragma once

#include <string>
#include <string_view>

namespace brelix::posix_io {

// Writes all of `bytes` to `fd` (again after a signal interrupted it); 0 when everything went
// out, else the errno of the refusal (EPIPE for a closed pipe, ENOSPC for a full disk).
int WriteAll(int fd, std::string_view bytes);

// Closes `fd`, a command's output, once everything is written to it, as coreutils' close_stdout
// closes standard output: 0, or the errno of a failed close that counts. A file system that
// writes late (NFS, a full disk) may tell of a failed write only here; a descriptor that was
// never open (EBADF) counts only when something was written to it (`wrote`), and an interrupted
// close never.
int CloseOutput(int fd, bool wrote);

// The exit status of a writer whose reader has gone (a closed pipe), as the shells give a
// process that SIGPIPE ended: 128 + SIGPIPE.
int ClosedPipeStatus();

// How a command ends once its output is out, as coreutils' close_stdout ends every tool: with
// `error` the errno of its first failed write or of the close (0 when none failed), the
// command's own `status` when nothing failed; ClosedPipeStatus, quietly, when the reader has
// gone (EPIPE: SIGPIPE was ignored, or it would have ended the process already); else 1, with
// the line "FAILURE: REASON" for standard error added to `message`.
int StatusAfterOutput(int error, int status, std::string_view failure, std::string& message);

}  // namespace brelix::posix_io
