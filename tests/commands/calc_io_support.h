// Input and output of `brelix calc` held in strings, for its tests, and the readers of what the
// commands write.
#pragma once

#include <cmath>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "commands/common/calc_io.h"

namespace brelix::test_support {

// The whole input there at once, as a file would be.
class StringInput final : public commands::LineInput {
 public:
  explicit StringInput(std::string text) : text_(std::move(text)) {}
  bool ReadLine(std::string& line) override {
    if (at_ >= text_.size()) return false;
    const std::size_t end = text_.find('\n', at_);
    const std::size_t stop = end == std::string::npos ? text_.size() : end;
    line.assign(text_, at_, stop - at_);
    at_ = stop + 1;
    return true;
  }
  bool LineWaiting() override { return true; }

 private:
  std::string text_;
  std::size_t at_ = 0;
};

class StringOutput final : public commands::TextOutput {
 public:
  void Write(std::string_view more) override { held_ += more; }
  void Flush() override {
    text += held_;
    held_.clear();
  }
  std::string text;  // what has been flushed

 private:
  std::string held_;
};

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A number of a JSON line by its name; NaN where the line has no such name or it is null.
inline double JsonNumber(const std::string& json, const std::string& name) {
  const std::size_t at = json.find("\"" + name + "\":");
  if (at == std::string::npos || json.compare(at + name.size() + 3, 4, "null") == 0) return NAN;
  return std::stod(json.substr(at + name.size() + 3));
}

}  // namespace brelix::test_support
