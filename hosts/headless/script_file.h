// The file a headless run takes its key script from: standard input or a named file, read as
// the run goes on.
#pragma once

#include <cstddef>
#include <string>

#include "hosts/headless/key_script.h"

namespace brelix::platform::headless {

class ScriptFile final : public ScriptBytes {
 public:
  // Opens `path`, or takes standard input for "" and "-". A FIFO's open waits for its writer.
  explicit ScriptFile(const std::string& path);
  ~ScriptFile() override;
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;

  bool Opened() const { return fd_ >= 0; }
  // A regular file, which can be read once to check it and again to run it.
  bool IsRegular() const { return regular_; }
  // Back to where the script began; false when that fails.
  bool Rewind();

  std::ptrdiff_t Read(char* to, std::size_t most) override;

 private:
  int fd_ = -1;
  bool own_ = false;  // standard input is not closed
  bool regular_ = false;
  long long start_ = 0;  // the offset the script begins at, in a regular file
};

}  // namespace brelix::platform::headless
