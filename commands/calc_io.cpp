// Standard input and output of `brelix calc` through read(2), write(2) and poll(2).
#include "commands/calc_io.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "posix_io/checked_write.h"

namespace brelix::commands {
namespace {

constexpr std::size_t kPiece = 1 << 16;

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

bool DescriptorInput::ReadLine(std::string& line) {
  for (;;) {
    const std::size_t end = LineEnd();
    if (end != std::string::npos) {
      line.assign(held_, start_, end - start_);
      start_ = end + 1;
      return true;
    }
    if (!Fill()) {
      // A last line without its line feed; after a read error nothing more is taken.
      if (start_ >= held_.size() || error_ != 0) return false;
      line.assign(held_, start_);
      start_ = held_.size();
      return true;
    }
  }
}

bool DescriptorInput::LineWaiting() {
  // What has arrived is read at once (the read does not wait), so that a part of a line does
  // not count as a line: reading it would wait for the rest.
  for (;;) {
    if (LineEnd() != std::string::npos || ended_) return true;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return false;
    Fill();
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
  // A file system that writes late (NFS, a full disk) may tell of a failed write only here.
  if (::close(fd_) != 0 && error_ == 0 && errno != EINTR) error_ = errno;
  fd_ = -1;
}

void DescriptorOutput::WriteAll(std::string_view text) {
  if (error_ != 0 || text.empty()) return;
  if (fd_ < 0) {
    error_ = EBADF;
    return;
  }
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
