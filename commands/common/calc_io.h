// Where `brelix calc` reads its lines and writes its answers: the process's standard input and
// output through plain reads and writes (no streams to set up at start), or whatever a test
// puts in their place. A read or a write that fails is kept, so that the command can stop and
// say why instead of ending as if all went well.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brelix::commands {

// The longest line the filter reads, its line end not counted; a longer one is refused.
inline constexpr std::size_t kLongestLine = 64 * 1024;

class LineInput {
 public:
  virtual ~LineInput() = default;
  // The next line without its line feed; false at the end of the input or on a read error. May
  // wait for input. A line longer than kLongestLine is given empty, with LineTooLong true, as
  // soon as that is known; the rest of it is passed over as it arrives.
  virtual bool ReadLine(std::string& line) = 0;
  // Whether the line ReadLine gave last was too long to read.
  virtual bool LineTooLong() const { return false; }
  // Whether ReadLine would return without waiting: a line (or the end) is already there.
  virtual bool LineWaiting() = 0;
  // The errno of a read that failed (a directory, a closed descriptor); 0 while none has.
  virtual int Error() const { return 0; }
};

class TextOutput {
 public:
  virtual ~TextOutput() = default;
  virtual void Write(std::string_view text) = 0;
  // Hands what was written on; until then it may be held back.
  virtual void Flush() = 0;
  // Flushes and lets go of the output for good (closes the descriptor), as the last step.
  virtual void Close() { Flush(); }
  // The errno of the first write or close that failed (EPIPE for a closed pipe, ENOSPC for a
  // full disk); 0 while none has. After a failure nothing more is written.
  virtual int Error() const { return 0; }
};

// A file descriptor read in large pieces; LineWaiting asks the descriptor (poll) when no whole
// line is held, and reads what has arrived. It holds at most a line and a piece, whatever the
// input: a line without an end (a device of zeros) is refused once it passes kLongestLine.
class DescriptorInput final : public LineInput {
 public:
  explicit DescriptorInput(int fd) : fd_(fd) {}
  bool ReadLine(std::string& line) override;
  bool LineWaiting() override;
  bool LineTooLong() const override { return too_long_; }
  int Error() const override { return error_; }

 private:
  bool Fill();  // reads more; false at the end or on an error
  // Where the line at start_ ends in held_, or npos; what was searched is not searched again.
  std::size_t LineEnd();
  // Whether the line at start_, held without its end, is already too long.
  bool PastLongest() const;
  // Drops what is held of the long line being passed over; true once its end is passed.
  bool PassOverLongLine();
  int fd_;
  std::string held_;
  std::size_t start_ = 0;
  std::size_t searched_ = 0;  // held_ has no line feed from start_ up to here
  bool ended_ = false;
  bool passing_over_ = false;  // the rest of a line too long to read is dropped as it comes
  bool too_long_ = false;
  int error_ = 0;
};

// A file descriptor written in large pieces, and at each Flush. After a write fails, the rest
// is dropped and Error says why.
class DescriptorOutput final : public TextOutput {
 public:
  explicit DescriptorOutput(int fd) : fd_(fd) {}
  ~DescriptorOutput() override { Flush(); }
  DescriptorOutput(const DescriptorOutput&) = delete;
  DescriptorOutput& operator=(const DescriptorOutput&) = delete;
  void Write(std::string_view text) override;
  void Flush() override;
  void Close() override;
  int Error() const override { return error_; }

 private:
  void WriteAll(std::string_view text);
  int fd_;
  std::string held_;
  bool wrote_ = false;  // something was handed to the descriptor
  int error_ = 0;
};

// Closes `out` once the command is done and gives its exit status by posix_io's
// StatusAfterOutput: `status` when every write went out, 141 quietly for a closed pipe, else 1
// with "PROGRAMwrite error: REASON" on `err` (`program` as "brelix calc: ").
int EndOutput(TextOutput& out, TextOutput& err, std::string_view program, int status);

}  // namespace brelix::commands
