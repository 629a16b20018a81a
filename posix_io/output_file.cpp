// The replace and the in-place write of a command's output file.
#include "posix_io/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "posix_io/checked_write.h"
#include "posix_io/output_target.h"
#include "posix_io/temporary_removal.h"

namespace brelix::posix_io {

OutputFile::OutputFile(const std::string& path) {
  int error_number = 0;
  const std::optional<OutputTarget> target =
      FindOutputTarget(path, DanglingLink::kCreateItsTarget, error_number);
  if (!target) {
    error_ = error_number;
    return;
  }
  target_ = target->path;
  in_place_ = target->in_place;
  if (in_place_) {
    fd_ = OpenInPlace(target_, false);
    if (fd_ < 0) error_ = errno;
    return;
  }
  // A signal that came between the making of the file and its registration would leave it.
  const EndSignalsHeld held;
  fd_ = CreateFileBeside(target_, target->mode, temp_path_);
  if (fd_ < 0) {
    error_ = errno;
    return;
  }
  if (!RemoveOnEndSignals(temp_path_.c_str())) {
    // Too long a path to register: the file is not made rather than left behind by a signal.
    ::close(fd_);
    fd_ = -1;
    ::unlink(temp_path_.c_str());
    temp_path_.clear();
    error_ = ENAMETOOLONG;
  }
}

OutputFile::~OutputFile() {
  Abandon();
}

void OutputFile::Fail(int error_number) {
  if (error_ == 0) error_ = error_number;
  Abandon();
}

void OutputFile::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_path_.empty()) {
    ::unlink(temp_path_.c_str());
    ForgetTemporary(temp_path_.c_str());
    temp_path_.clear();
  }
}

bool OutputFile::Write(std::string_view bytes) {
  if (fd_ < 0 || error_ != 0) return false;
  const int error_number = WriteAll(fd_, bytes);
  if (error_number != 0) Fail(error_number);
  return error_number == 0;
}

bool OutputFile::Finish() {
  if (fd_ < 0 || error_ != 0) return false;
  // A device or a FIFO has nothing to sync (fsync refuses most of them); a new file must be on
  // the disk before its name is.
  if (!in_place_ && ::fsync(fd_) != 0) {
    Fail(errno);
    return false;
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    Fail(errno);
    return false;
  }
  if (!in_place_) {
    if (std::rename(temp_path_.c_str(), target_.c_str()) != 0) {
      Fail(errno);
      return false;
    }
    ForgetTemporary(temp_path_.c_str());
    temp_path_.clear();
    SyncDirectoryOf(target_);
  }
  finished_ = true;
  return true;
}

}  // namespace brelix::posix_io
