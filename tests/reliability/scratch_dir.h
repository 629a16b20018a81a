// The reliability tests' view of the shared temporary directory, and small helpers to read and
// write files by path.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_dir.h"

namespace brelix::testing {

// The shared temporary directory, with the spellings these tests use: dir / "NAME" for a path,
// and the names of its entries as a set.
class ScratchDir : public test_support::TempDir {
 public:
  std::string operator/(std::string_view name) const { return File(std::string(name)); }
  std::set<std::string> Names() const {
    const std::vector<std::string> names = TempDir::Names();
    return {names.begin(), names.end()};
  }
};

inline void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace brelix::testing
