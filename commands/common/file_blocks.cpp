// A file's bytes by read, block by block, from a descriptor that posix_io/ opened only for a
// regular file within the bound.
#include "commands/common/file_blocks.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/posix_io/regular_file.h"

namespace brelix::commands {

bool ReadFileBlocks(const std::string& path, std::uint64_t max_bytes,
                    const std::function<bool(std::string_view)>& take, std::string* error) {
  const posix_io::OpenedFile opened = posix_io::OpenRegularFile(path, max_bytes);
  if (opened.fd < 0) {
    if (error != nullptr) *error = opened.error;
    return false;
  }
  char block[64 * 1024];
  std::uint64_t left = max_bytes;
  bool read_all = true;
  while (left > 0) {
    const ssize_t n = ::read(opened.fd, block,
                             static_cast<std::size_t>(std::min<std::uint64_t>(sizeof block, left)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      read_all = false;
      if (error != nullptr) *error = std::strerror(errno);
    }
    if (n <= 0) break;
    left -= static_cast<std::uint64_t>(n);
    if (!take(std::string_view(block, static_cast<std::size_t>(n)))) break;
  }
  ::close(opened.fd);
  return read_all;
}

}  // namespace brelix::commands
