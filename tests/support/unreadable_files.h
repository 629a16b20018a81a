// What may stand where a data file is expected and is no file to read within a bound: a
// directory, a FIFO that nobody writes, a device behind a link, a file one byte beyond the bound.
// Each case makes its thing at a path and names the reason a bounded reader gives for it.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace brelix::test_support {

struct UnreadableFile {
  const char* what;
  std::function<void(const std::string& path)> make;
  std::string reason;
};

inline std::vector<UnreadableFile> UnreadableFiles(std::uintmax_t bound_bytes) {
  return {
      {"a directory",
       [](const std::string& path) { ASSERT_TRUE(std::filesystem::create_directory(path)); },
       "Is a directory"},
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
       "not a regular file"},
      {"a link to /dev/zero",
       [](const std::string& path) { ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); },
       "not a regular file"},
      {"a file one byte beyond the bound",
       [bound_bytes](const std::string& path) {
         ASSERT_EQ(close(open(path.c_str(), O_CREAT | O_WRONLY, 0644)), 0);
         ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(bound_bytes + 1)), 0);
       },
       "larger than " + std::to_string(bound_bytes) + " bytes"},
  };
}

}  // namespace brelix::test_support
