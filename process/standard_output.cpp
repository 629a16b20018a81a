// Standard output written and closed with its failures told.
#include "process/standard_output.h"

#include <unistd.h>

#include <cerrno>

#include "base/posix_io/checked_write.h"

namespace brelix::process {

// Writes text to a stream unchecked, or to standard output by descriptor, with the errors of the
// write and the close folded into one exit status.
void Say(std::FILE* to, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), to);
}

int PutOnStandardOutput(const std::string& text, const std::string& failure, int status) {
  int error = posix_io::WriteAll(STDOUT_FILENO, text);
  const int closed = posix_io::CloseOutput(STDOUT_FILENO, !text.empty());
  // The write came first, so its error outranks the close's.
  if (error == 0) error = closed;
  std::string message;
  status = posix_io::StatusAfterOutput(error, status, failure, message);
  Say(stderr, message);
  return status;
}

}  // namespace brelix::process
