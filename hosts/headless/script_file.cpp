// A key script's bytes by read(2), from a descriptor the run opened or was given.
#include "hosts/headless/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace brelix::platform::headless {

ScriptFile::ScriptFile(const std::string& path) {
  if (path.empty() || path == "-") {
    fd_ = STDIN_FILENO;
  } else {
    // A signal caught while the open waits for a FIFO's writer ends it with EINTR, so it is tried
    // again.
    do {
      fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    } while (fd_ < 0 && errno == EINTR);
    own_ = fd_ >= 0;
  }
  struct stat info {};
  if (fd_ >= 0 && ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) {
    // Standard input redirected from a file may already stand past its beginning, so Rewind
    // returns to this offset, not to 0.
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    regular_ = at >= 0;
    start_ = at;
  }
}

ScriptFile::~ScriptFile() {
  if (own_) ::close(fd_);
}

bool ScriptFile::Rewind() {
  return regular_ && ::lseek(fd_, static_cast<off_t>(start_), SEEK_SET) == start_;
}

std::ptrdiff_t ScriptFile::Read(char* to, std::size_t most) {
  if (fd_ < 0) return -1;
  for (;;) {
    const ssize_t got = ::read(fd_, to, most);
    // Only an interrupted read is repeated; 0 at the end and -1 on failure pass through as
    // ScriptBytes defines them.
    if (got >= 0 || errno != EINTR) return got;
  }
}

}  // namespace brelix::platform::headless
