// Standard input and output of `brelix calc` through read(2), write(2) and poll(2).
#include "commands/common/calc_io.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/posix_io/checked_write.h"

namespace brelix::commands {
namespace {

constexpr std::size_t kPiece = 1 << 16;

// A CR before the line feed is part of the line end, as the line's reader drops it.
bool IsTooLong(std::string_view line) {
  return line.size() > kLongestLine && !(line.size() == kLongestLine + 1 && line.back() == '\r');
}

}  // namespace

bool DescriptorInput::Fill() {
  if (ended_) return false;
  if (start_ > 0) {
    held_.erase(0, start_);
    searched_ = searched_ > start_ ? searched_ - start_ : 0;
    start_ = 0;
  }
  const std::size_t old_size = held_.size();
  held_.resize(old_size + kPiece);
  ssize_t got = 0;
  do {
    got = ::read(fd_, held_.data() + old_size, kPiece);
  } while (got < 0 && errno == EINTR);
  if (got < 0) error_ = errno;
  held_.resize(old_size + static_cast<std::size_t>(got > 0 ? got : 0));
  if (got <= 0) ended_ = true;
  return got > 0;
}

std::size_t DescriptorInput::LineEnd() {
  const std::size_t end = held_.find('\n', std::max(start_, searched_));
  searched_ = end == std::string::npos ? held_.size() : end;
  return end;
}

bool DescriptorInput::PastLongest() const {
  return held_.size() - start_ > kLongestLine + 1;
}

bool DescriptorInput::PassOverLongLine() {
  const std::size_t end = held_.find('\n', start_);
  if (end == std::string::npos) {
    held_.clear();
    start_ = searched_ = 0;
    return false;
  }
  start_ = searched_ = end + 1;
  passing_over_ = false;
  return true;
}

bool DescriptorInput::ReadLine(std::string& line) {
  too_long_ = false;
  for (;;) {
    if (!passing_over_ || PassOverLongLine()) {
      const std::size_t end = LineEnd();
      if (end != std::string::npos) {
        const std::string_view found = std::string_view(held_).substr(start_, end - start_);
        too_long_ = IsTooLong(found);
        line.assign(too_long_ ? std::string_view() : found);
        start_ = end + 1;
        return true;
      }
      if (PastLongest()) {  // told now, not when (if ever) its end comes
        too_long_ = true;
        line.clear();
        passing_over_ = true;
        PassOverLongLine();
        return true;
      }
    }
    if (!Fill()) {
      // A last line without its line feed; after a read error nothing more is taken.
      if (passing_over_ || start_ >= held_.size() || error_ != 0) return false;
      const std::string_view last = std::string_view(held_).substr(start_);
      too_long_ = IsTooLong(last);
      line.assign(too_long_ ? std::string_view() : last);
      start_ = held_.size();
      return true;
    }
  }
}

bool DescriptorInput::LineWaiting() {
  // What has arrived is read at once (the read does not wait), so that a part of a line does
  // not count as a line: reading it would wait for the rest. Of a long line being passed over
  // one piece is dropped here at most: the rest may never end.
  bool dropped_piece = false;
  for (;;) {
    if (!passing_over_ || PassOverLongLine()) {
      if (LineEnd() != std::string::npos || ended_ || PastLongest()) return true;
    } else if (ended_) {
      return true;
    } else if (dropped_piece) {
      return false;
    }
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return false;
    Fill();
    dropped_piece = passing_over_;
  }
}

void DescriptorOutput::Write(std::string_view text) {
  if (error_ != 0) return;
  if (text.size() >= kPiece) {  // a large piece goes out as it is, without a copy
    Flush();
    WriteAll(text);
    return;
  }
  held_.append(text);
  if (held_.size() >= kPiece) Flush();
}

void DescriptorOutput::Flush() {
  WriteAll(held_);
  held_.clear();
}

void DescriptorOutput::Close() {
  Flush();
  if (fd_ < 0) return;
  const int error = posix_io::CloseOutput(fd_, wrote_);
  if (error_ == 0) error_ = error;
  fd_ = -1;
}

void DescriptorOutput::WriteAll(std::string_view text) {
  if (error_ != 0 || text.empty()) return;
  if (fd_ < 0) {
    error_ = EBADF;
    return;
  }
  wrote_ = true;
  error_ = posix_io::WriteAll(fd_, text);
}

int EndOutput(TextOutput& out, TextOutput& err, std::string_view program, int status) {
  out.Close();
  std::string message;
  const int end = posix_io::StatusAfterOutput(out.Error(), status,
                                              std::string(program) + "write error", message);
  if (!message.empty()) {
    err.Write(message);
    err.Flush();
  }
  return end;
}

}  // namespace brelix::commands
