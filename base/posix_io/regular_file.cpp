// Opens with O_NONBLOCK and looks at what the descriptor is before reading a byte of it.
#include "base/posix_io/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace brelix::posix_io {

OpenedFile OpenRegularFile(const std::string& path, std::uint64_t max_bytes) {
  OpenedFile opened;
  const auto fail = [&](int error_number, std::string error) {
    opened.error_number = error_number;
    opened.error = std::move(error);
    return opened;
  };
  if (path.empty()) return fail(ENOENT, std::strerror(ENOENT));
  // Without O_NONBLOCK a FIFO's open waits for a writer, and a terminal's or a device's read for
  // input; with it the open returns at once and the descriptor can be looked at.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return fail(errno, std::strerror(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error_number = errno;
    ::close(fd);
    return fail(error_number, std::strerror(error_number));
  }
  if (S_ISDIR(info.st_mode)) {
    ::close(fd);
    return fail(EISDIR, std::strerror(EISDIR));
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return fail(0, "not a regular file");
  }
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (size > max_bytes) {
    ::close(fd);
    return fail(0, "larger than " + std::to_string(max_bytes) + " bytes");
  }
  // A regular file never blocks; the flag goes so that reads behave as they always do.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  opened.fd = fd;
  opened.size_bytes = size;
  return opened;
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

WholeFile ReadWholeFile(const std::string& path, std::uint64_t max_bytes) {
  WholeFile whole;
  const OpenedFile opened = OpenRegularFile(path, max_bytes);
  if (opened.fd < 0) {
    whole.error = opened.error;
    return whole;
  }
  std::vector<unsigned char> bytes(static_cast<std::size_t>(opened.size_bytes));
  std::size_t got = 0;
  unsigned char probe[4096];  // past the size the file had: its end, or that it grew
  for (;;) {
    const bool full = got == bytes.size();
    if (full && got > max_bytes) break;
    const ssize_t n = full ? ::read(opened.fd, probe, sizeof probe)
                           : ::read(opened.fd, bytes.data() + got, bytes.size() - got);
    if (full && n > 0) {
      // It grew: room for more, half as much again, at most one byte past the bound.
      const std::uint64_t grown = got + std::max<std::uint64_t>(sizeof probe, got / 2);
      bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(grown, max_bytes + 1)));
      const std::size_t kept = std::min(static_cast<std::size_t>(n), bytes.size() - got);
      std::copy_n(probe, kept, bytes.begin() + static_cast<std::ptrdiff_t>(got));
      got += kept;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      whole.error = std::strerror(errno);
      ::close(opened.fd);
      return whole;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(opened.fd);
  if (got > max_bytes) {
    whole.error = "larger than " + std::to_string(max_bytes) + " bytes";
    return whole;
  }
  bytes.resize(got);
  whole.bytes = std::move(bytes);
  return whole;
}

}  // namespace brelix::posix_io
