// A file that BRELIX writes by name (brelix map -o FILE, the headless host's screen files, the
// Menu's BRELIX.CFG and BRELIX.DOC): by the rules of output_target.h, a regular file is replaced
// only once the new one is whole, a device or a FIFO is written in place, a file that may not be
// written is refused. Every write, the sync, the close and the rename are checked; the first
// failure is kept. Only the file's own temporary file is ever removed: when the writing fails,
// when it is given up, and when a signal ends the process (end_signal_cleanup.h).
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "base/posix_io/output_target.h"

namespace brelix::posix_io {

struct OutputFileRules {
  DanglingLink dangling = DanglingLink::kCreateItsTarget;
  // A FIFO without a reader: waited for as the shell's `>` waits, or refused at once (ENXIO).
  bool wait_for_reader = true;
};

class OutputFile {
 public:
  // Opens the file to write; see Opened.
  explicit OutputFile(const std::string& path, OutputFileRules rules = {});
  // Unfinished, a replace leaves the old file as it was and removes the new one.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool Opened() const { return fd_ >= 0 || finished_; }
  // The errno of the first failure (of the open, a write, the sync, the close or the rename).
  int Error() const { return refusal_.error_number; }
  // Its text for the user ("No space left on device", "Permission denied (a read-only file)").
  std::string ErrorText() const { return refusal_.Text(); }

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
  OutputRefusal refusal_;
  std::string target_;
  std::string temp_path_;
  dev_t temp_device_ = 0;  // the temporary file as made, which alone may be removed
  ino_t temp_inode_ = 0;
};

}  // namespace brelix::posix_io
