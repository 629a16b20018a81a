// The replace and the in-place write of a file written by name.
#include "base/posix_io/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/posix_io/checked_write.h"
#include "base/posix_io/end_signal_cleanup.h"

namespace brelix::posix_io {

OutputFile::OutputFile(const std::string& path, OutputFileRules rules) {
  const std::optional<OutputTarget> target = FindOutputTarget(path, rules.dangling, refusal_);
  if (!target) {
    if (refusal_.error_number == 0) refusal_.error_number = ENOENT;
    return;
  }
  target_ = target->path;
  in_place_ = target->in_place;
  if (in_place_) {
    fd_ = OpenInPlace(target_, !rules.wait_for_reader);
    if (fd_ < 0) refusal_.error_number = errno;
    return;
  }
  // A signal that came between the making of the file and its registration would leave it.
  const EndSignalsHeld held;
  fd_ = CreateFileBeside(target_, target->mode, temp_path_);
  if (fd_ < 0) {
    refusal_.error_number = errno;
    return;
  }
  struct stat made {};
  if (::fstat(fd_, &made) == 0) {
    temp_device_ = made.st_dev;
    temp_inode_ = made.st_ino;
  }
  if (!RemoveOnEndSignals(temp_path_.c_str())) {
    // Too long a path to register: the file is not made rather than left behind by a signal.
    ::close(fd_);
    fd_ = -1;
    ::unlink(temp_path_.c_str());
    temp_path_.clear();
    refusal_.error_number = ENAMETOOLONG;
  }
}

OutputFile::~OutputFile() {
  Abandon();
}

void OutputFile::Fail(int error_number) {
  if (refusal_.error_number == 0) refusal_.error_number = error_number;
  Abandon();
}

void OutputFile::Abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_path_.empty()) {
    // Ours only: in a folder that others may write to, someone may have put a file of theirs
    // under its name.
    struct stat there {};
    if (::lstat(temp_path_.c_str(), &there) == 0 && there.st_dev == temp_device_ &&
        there.st_ino == temp_inode_) {
      ::unlink(temp_path_.c_str());
    }
    ForgetTemporary(temp_path_.c_str());
    temp_path_.clear();
  }
}

bool OutputFile::Write(std::string_view bytes) {
  if (fd_ < 0 || refusal_.error_number != 0) return false;
  const int error_number = WriteAll(fd_, bytes);
  if (error_number != 0) Fail(error_number);
  return error_number == 0;
}

bool OutputFile::Finish() {
  if (fd_ < 0 || refusal_.error_number != 0) return false;
  // A device or a FIFO has nothing to sync (fsync refuses most of them); a new file must be on
  // the disk before its name is.
  if (!in_place_ && ::fsync(fd_) != 0) {
    Fail(errno);
    return false;
  }
  const int fd = fd_;
  fd_ = -1;
  // Linux lets go of the descriptor even when close is interrupted.
  if (::close(fd) != 0 && errno != EINTR) {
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
