// Reading a file that someone else may have put anything in place of: opened without blocking
// (a FIFO or a device never hangs the reader), and taken only when it is a regular file no larger
// than the caller's bound for its format.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brelix::posix_io {

// An open descriptor of a regular file (blocking reads again, close-on-exec) and its size, or
// the reason it cannot be read: the system's text for a failed open ("No such file or
// directory", "Is a directory"), or "not a regular file", or "larger than N bytes".
struct OpenedFile {
  int fd = -1;
  std::uint64_t size_bytes = 0;
  std::string error;
  int error_number = 0;  // errno of a failed open or stat; 0 for a refusal of ours
};

OpenedFile OpenRegularFile(const std::string& path, std::uint64_t max_bytes);

// True when `path` names a regular file (through its links), without opening it: for choosing
// between candidate files before one is read.
bool IsRegularFile(const std::string& path);

// The whole file, read by OpenRegularFile's rules; never more than `max_bytes`, even when the
// file grows while it is read.
struct WholeFile {
  std::optional<std::vector<unsigned char>> bytes;
  std::string error;  // why it cannot be read, when bytes is empty
};

WholeFile ReadWholeFile(const std::string& path, std::uint64_t max_bytes);

}  // namespace brelix::posix_io
