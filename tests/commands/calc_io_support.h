// Input and output of `brelix calc` held in strings, for its tests.
#pragma once

#include <string>
#include <string_view>

#include "commands/calc_io.h"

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

}  // namespace brelix::test_support
