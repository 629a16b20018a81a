// Follows links with lstat and readlink for a replace, and lets the kernel follow them (even the
// magic links of /proc/self/fd) to find a device or a FIFO.
#include "base/posix_io/output_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace brelix::posix_io {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit on a chain of links

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A folder that everyone may write to, and with the sticky bit when `sticky`.
bool OpenToEveryone(const struct stat& folder, bool sticky) {
  return (folder.st_mode & S_IWOTH) != 0 && (!sticky || (folder.st_mode & S_ISVTX) != 0);
}

// Whether the process may follow the link `path` (lstat gave `link`), as protected_symlinks
// decides: not a link of someone else's in a world-writable sticky folder.
bool MayFollow(const std::string& path, const struct stat& link) {
  struct stat folder {};
  if (::stat(DirectoryOf(path).c_str(), &folder) != 0) return true;  // the readlink tells
  return !OpenToEveryone(folder, true) || link.st_uid == ::geteuid() ||
         link.st_uid == folder.st_uid;
}

// The file a path finally names, following symbolic links; the path itself when it is no link.
std::optional<std::string> FollowLinks(std::string path, DanglingLink dangling,
                                       OutputRefusal& refusal) {
  for (int followed = 0; followed <= kMaxLinks; ++followed) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
      if (errno == ENOENT && (followed == 0 || dangling == DanglingLink::kCreateItsTarget)) {
        return path;
      }
      refusal.error_number = errno;
      return std::nullopt;
    }
    if (!S_ISLNK(info.st_mode)) return path;
    if (!MayFollow(path, info)) {
      refusal = {EACCES, "another user's link in a world-writable sticky folder"};
      return std::nullopt;
    }
    std::vector<char> buffer(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) {
      refusal.error_number = n < 0 ? errno : ENOENT;
      return std::nullopt;
    }
    std::string next(buffer.data(), static_cast<std::size_t>(n));
    if (next.front() != '/') {
      const auto slash = path.find_last_of('/');
      if (slash != std::string::npos) next = path.substr(0, slash + 1) + next;
    }
    path = std::move(next);
  }
  refusal.error_number = ELOOP;
  return std::nullopt;
}

// Why the regular file `path` (stat gave `file`) may not be replaced; nothing when it may.
std::optional<OutputRefusal> RefusalToReplace(const std::string& path, const struct stat& file) {
  if ((file.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    return OutputRefusal{EACCES, "a read-only file"};
  }
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    return OutputRefusal{errno, ""};
  }
  // protected_regular's rule, for a folder with the sticky bit or without and whoever owns the
  // folder: the rename would put a file of the process's own in place of another user's (who
  // may also have put it there for the process to write into).
  struct stat folder {};
  if (::stat(DirectoryOf(path).c_str(), &folder) == 0 && OpenToEveryone(folder, false) &&
      file.st_uid != ::geteuid()) {
    return OutputRefusal{EACCES, "another user's file in a world-writable folder"};
  }
  return std::nullopt;
}

mode_t UsualMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string OutputRefusal::Text() const {
  std::string text = std::strerror(error_number);
  if (!kind.empty()) text += " (" + kind + ")";
  return text;
}

std::optional<OutputTarget> FindOutputTarget(const std::string& path, DanglingLink dangling,
                                             OutputRefusal& refusal) {
  if (path.empty() || path.back() == '/') {
    refusal.error_number = path.empty() ? ENOENT : EISDIR;
    return std::nullopt;
  }
  OutputTarget target;
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      refusal.error_number = EISDIR;
      return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
      target.in_place = true;
      target.path = path;
      return target;
    }
  }
  const std::optional<std::string> followed = FollowLinks(path, dangling, refusal);
  if (!followed) return std::nullopt;
  target.path = *followed;
  if (::stat(target.path.c_str(), &info) != 0) {
    target.mode = UsualMode();
    return target;
  }
  if (const std::optional<OutputRefusal> refused = RefusalToReplace(target.path, info)) {
    refusal = *refused;
    return std::nullopt;
  }
  target.mode = info.st_mode & 07777;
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
