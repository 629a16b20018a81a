// Where `brelix calc` reads its lines and writes its answers: the process's standard input and
// output through plain reads and writes (no streams to set up at start), or whatever a test
// puts in their place.
#pragma once

#include <string>
#include <string_view>

namespace brelix::commands {

class LineInput {
 public:
  virtual ~LineInput() = default;
  // The next line without its line feed; false at the end of the input. May wait for input.
  virtual bool ReadLine(std::string& line) = 0;
  // Whether ReadLine would return without waiting: a line (or the end) is already there.
  virtual bool LineWaiting() = 0;
};

class TextOutput {
 public:
  virtual ~TextOutput() = default;
  virtual void Write(std::string_view text) = 0;
  // Hands what was written on; until then it may be held back.
  virtual void Flush() = 0;
};

// A file descriptor read in large pieces; LineWaiting asks the descriptor (poll) when no whole
// line is held, and reads what has arrived.
class DescriptorInput final : public LineInput {
 public:
  explicit DescriptorInput(int fd) : fd_(fd) {}
  bool ReadLine(std::string& line) override;
  bool LineWaiting() override;

 private:
  bool Fill();  // reads more; false at the end or on an error
  // Where the line at start_ ends in held_, or npos; what was searched is not searched again.
  std::size_t LineEnd();
  int fd_;
  std::string held_;
  std::size_t start_ = 0;
  std::size_t searched_ = 0;  // held_ has no line feed from start_ up to here
  bool ended_ = false;
};

// A file descriptor written in large pieces, and at each Flush. A write that fails (a closed
// pipe) drops the rest quietly.
class DescriptorOutput final : public TextOutput {
 public:
  explicit DescriptorOutput(int fd) : fd_(fd) {}
  ~DescriptorOutput() override { Flush(); }
  DescriptorOutput(const DescriptorOutput&) = delete;
  DescriptorOutput& operator=(const DescriptorOutput&) = delete;
  void Write(std::string_view text) override;
  void Flush() override;

 private:
  void WriteAll(std::string_view text);
  int fd_;
  std::string held_;
  bool failed_ = false;
};

}  // namespace brelix::commands
