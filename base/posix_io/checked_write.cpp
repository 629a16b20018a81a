// write(2) in a loop, with its error kept.
#include "base/posix_io/checked_write.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace brelix::posix_io {

// Writes out a command's bytes, closes the descriptor and turns a failure into an exit status,
// passing errno values with 0 for success. WriteAll drops what each write took, so a short write
// resumes at the next unsent byte.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;  // a write that takes nothing would never end
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int CloseOutput(int fd, bool wrote) {
  // An interrupted close is not repeated: on Linux the descriptor is already released, and its
  // number may belong to another file.
  if (::close(fd) == 0 || errno == EINTR) return 0;
  if (errno == EBADF && !wrote) return 0;
  return errno;
}

int ClosedPipeStatus() {
  return 128 + SIGPIPE;
}

int StatusAfterOutput(int error, int status, std::string_view failure, std::string& message) {
  if (error == 0) return status;
  if (error == EPIPE) return ClosedPipeStatus();
  message.append(failure);
  message.append(": ");
  message.append(std::strerror(error));
  message.push_back('\n');
  return 1;
}

}  // namespace brelix::posix_io
