// A file's bytes by open and read, block by block.
#include "commands/file_blocks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace brelix::commands {

bool ReadFileBlocks(const std::string& path, const std::function<bool(std::string_view)>& take) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  // A directory opens read-only without an error, so it is turned away here.
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return false;
  }
  char block[64 * 1024];
  bool read_all = true;
  for (;;) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) read_all = false;
    // The test of n comes first, so a failed read's -1 is never cast to a huge length. The view
    // points into block, which the next read overwrites.
    if (n <= 0 || !take(std::string_view(block, static_cast<std::size_t>(n)))) break;
  }
  ::close(fd);
  return read_all;
}

}  // namespace brelix::commands
