// Where a file written by name goes. A regular file (or a path with nothing there yet) is
// replaced whole: a new file is written beside it and renamed over it, through symbolic links to
// the file they lead to, with the old file's permission bits. A device or a FIFO, or a link to
// one (/dev/stdout, /dev/null), is written in place and never replaced.
//
// A file that may not be written is not replaced, although a rename would get past what stops a
// write: a read-only file (no write permission bit at all, as DOS's read-only attribute, for root
// too), a file the process may not write to, another user's file in a folder that everyone may
// write to (with the sticky bit or without). The links are followed here rather than by the
// system, so they are held to the rule the kernel's protected_symlinks sets: a link in a
// world-writable sticky folder is followed only when it is the process's own or the folder
// owner's.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace brelix::posix_io {

struct OutputTarget {
  bool in_place = false;
  // For a replace: the file to replace, its links followed (each relative to its own directory).
  // In place: the path as given, which the system follows as it opens it.
  std::string path;
  mode_t mode = 0666;  // for a replace: the old file's permission bits, or 0666 less the umask
};

// What happens to a link that leads to nothing yet.
enum class DanglingLink { kRefuse, kCreateItsTarget };

// Why a path cannot be written: the errno, and for a refusal of the rules above what kind of
// file it is ("a read-only file").
struct OutputRefusal {
  int error_number = 0;
  std::string kind;
  // The system's text for the errno, and the kind in brackets when there is one.
  std::string Text() const;
};

// The target for `path`; nothing, with the reason in `refusal`, for a directory, a chain of
// links that does not end, (kRefuse) a link to nothing, or a file that may not be replaced.
std::optional<OutputTarget> FindOutputTarget(const std::string& path, DanglingLink dangling,
                                             OutputRefusal& refusal);

// A new, empty file ".NAME.XXXXXX" beside `target` in its directory, with `mode`; its path in
// `temp_path`. -1 with errno set when it cannot be made.
int CreateFileBeside(const std::string& target, mode_t mode, std::string& temp_path);

// Opens a device or a FIFO to write into. With `never_wait`, a FIFO that has no reader fails
// (ENXIO) instead of waiting for one. -1 with errno set when it cannot be opened.
int OpenInPlace(const std::string& path, bool never_wait);

// Makes a rename in the directory of `path` reach the disk.
void SyncDirectoryOf(const std::string& path);

}  // namespace brelix::posix_io
