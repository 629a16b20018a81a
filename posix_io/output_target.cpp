// Follows links with lstat and readlink for a replace, and lets the kernel follow them (even the
// magic links of /proc/self/fd) to find a device or a FIFO.
#include "posix_io/output_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace brelix::posix_io {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit on a chain of links

// The file a path finally names, following symbolic links; the path itself when it is no link.
std::optional<std::string> FollowLinks(std::string path, DanglingLink dangling, int& error_number) {
  for (int followed = 0; followed <= kMaxLinks; ++followed) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
      error_number = errno;
      if (errno == ENOENT && (followed == 0 || dangling == DanglingLink::kCreateItsTarget)) {
        return path;
      }
      return std::nullopt;
    }
    if (!S_ISLNK(info.st_mode)) return path;
    std::vector<char> buffer(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) {
      error_number = n < 0 ? errno : ENOENT;
      return std::nullopt;
    }
    std::string next(buffer.data(), static_cast<std::size_t>(n));
    if (next.front() != '/') {
      const auto slash = path.find_last_of('/');
      if (slash != std::string::npos) next = path.substr(0, slash + 1) + next;
    }
    path = std::move(next);
  }
  error_number = ELOOP;
  return std::nullopt;
}

mode_t UsualMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::optional<OutputTarget> FindOutputTarget(const std::string& path, DanglingLink dangling,
                                             int& error_number) {
  if (path.empty() || path.back() == '/') {
    error_number = path.empty() ? ENOENT : EISDIR;
    return std::nullopt;
  }
  OutputTarget target;
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      error_number = EISDIR;
      return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
      target.in_place = true;
      target.path = path;
      return target;
    }
  }
  const std::optional<std::string> followed = FollowLinks(path, dangling, error_number);
  if (!followed) return std::nullopt;
  target.path = *followed;
  target.mode = ::stat(target.path.c_str(), &info) == 0 ? (info.st_mode & 07777) : UsualMode();
  return target;
}

int CreateFileBeside(const std::string& target, mode_t mode, std::string& temp_path) {
  const auto slash = target.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temp = dir + "." + name + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  // mkostemp makes the file private to its owner; it gets the permissions the target has.
  ::fchmod(fd, mode);
  temp_path = std::move(temp);
  return fd;
}

int OpenInPlace(const std::string& path, bool never_wait) {
  const int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | (never_wait ? O_NONBLOCK : 0);
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) return -1;
  if (never_wait) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

void SyncDirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
}

}  // namespace brelix::posix_io
