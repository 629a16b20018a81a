// A character device of a test's own, in the test's own folder: one that refuses every write as
// a full disk does, or one that takes every byte. Made with mknod, which needs root; the tests
// never write through the machine's /dev/full or /dev/null, which a fault of ours could replace.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace brelix::test_support {

enum class OwnDevice { kFull, kNull };

// Makes the device at `path`; empty when it is there and works, else why not, for a skip.
inline std::string MakeOwnDevice(const std::string& path, OwnDevice kind) {
  if (::geteuid() != 0) return "a device of the test's own needs root (mknod)";
  // The kernel's memory devices: 1,7 refuses every write (ENOSPC), 1,3 takes every byte.
  const dev_t number = kind == OwnDevice::kFull ? makedev(1, 7) : makedev(1, 3);
  if (::mknod(path.c_str(), S_IFCHR | 0666, number) != 0) {
    return "mknod " + path + " failed: " + std::strerror(errno);
  }
  // A folder on a file system mounted nodev opens no device.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    const std::string why = "the device made in the test's folder cannot be opened: " +
                            std::string(std::strerror(errno));
    ::unlink(path.c_str());
    return why;
  }
  const bool refuses = ::write(fd, "x", 1) < 0 && errno == ENOSPC;
  ::close(fd);
  if (refuses != (kind == OwnDevice::kFull)) {
    ::unlink(path.c_str());
    return "the device made in the test's folder does not behave as the kernel's 1," +
           std::string(kind == OwnDevice::kFull ? "7" : "3");
  }
  return {};
}

}  // namespace brelix::test_support
