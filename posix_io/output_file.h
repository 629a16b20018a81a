// A file that a command writes by name (brelix map -o FILE): by the rules of output_target.h, a
// regular file is replaced only once the new one is whole, a device or a FIFO is written in
// place. Every write, the sync, the close and the rename are checked; the first failure is kept.
// The temporary file goes when the command is ended by SIGINT, SIGTERM or SIGHUP.
#pragma once

#include <string>
#include <string_view>

namespace brelix::posix_io {

class OutputFile {
 public:
  // Opens the file to write; see Opened. A FIFO is waited for as the shell's `>` waits.
  explicit OutputFile(const std::string& path);
  // Unfinished, a replace leaves the old file as it was and removes the new one.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool Opened() const { return fd_ >= 0 || finished_; }
  // The errno of the first failure (of the open, a write, the sync, the close or the rename).
  int Error() const { return error_; }

  // False once anything failed; nothing more is written then.
  bool Write(std::string_view bytes);
  // Puts the file in place (sync, close, rename) or closes the device; false on a failure.
  bool Finish();

 private:
  void Fail(int error_number);
  void Abandon();
  int fd_ = -1;
  bool in_place_ = false;
  bool finished_ = false;
  int error_ = 0;
  std::string target_;
  std::string temp_path_;
};

}  // namespace brelix::posix_io
