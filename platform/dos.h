// The MS-DOS side of the emulated PC: version, free space, the executable's path, memory, and the
// text files of the program. All file access of the program goes through here, which makes this
// the one seam where tests inject file faults.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brelix::platform {

// A text file opened for reading. Lines end at CR LF, LF or CR alone; a Ctrl-Z ends the file.
class TextReader {
 public:
  virtual ~TextReader() = default;
  virtual bool AtEnd() = 0;
  // The next line, at most max_chars of it; the rest of a longer line is skipped. False on a
  // read error (a run-time error for the program).
  virtual bool ReadLine(std::string& line, std::size_t max_chars) = 0;
  // Closes the file; false on a close error. The destructor closes an unclosed file silently.
  virtual bool Close() = 0;
};

// A text file being written. The target is replaced only by Commit, which writes the lines to a
// new file beside it, flushes it to disk and renames it over the target; until then, and after
// any failure, the old file stays as it was and the new one is removed. A target that is a
// symbolic link stays one: the file it leads to is the one replaced, in its own directory. A
// device or a FIFO (or a link to one) is written in place and never replaced.
class TextWriter {
 public:
  virtual ~TextWriter() = default;
  virtual bool WriteLine(std::string_view line) = 0;  // adds CR LF
  virtual bool Commit() = 0;
};

class Dos {
 public:
  Dos();
  ~Dos();

  // --- INT 21h and the program's environment ---
  std::uint8_t MajorVersion() const { return major_version_; }  // AH=30h
  // AH=36h, DL=0: free allocation units of the file system of the current directory.
  std::uint32_t FreeClusters() const;
  // The full path of the running executable as the program sees it: in the folder of its data,
  // beside its CITYDATA.TXT (share/brelix of an installed tree, which has not the executable).
  std::string ExecutablePath() const;
  std::uint64_t FreeMemory() const;  // bytes the process may still allocate

  // --- Text files; a relative path is taken from the current directory. Nothing here throws. ---
  // Null when it cannot be opened, or is not a regular file of at most `max_bytes` (a
  // directory, a FIFO, a device): the open never waits. At most `max_bytes` are read.
  std::unique_ptr<TextReader> OpenRead(const std::string& path, std::uint64_t max_bytes);
  std::unique_ptr<TextWriter> Create(const std::string& path);  // null when it cannot be created
  // True when nothing at all stands at the path: an open that fails there is no fault to report.
  bool IsMissing(const std::string& path) const;

  // --- For hosts and tests ---
  void SetMajorVersion(std::uint8_t major) { major_version_ = major; }
  void SetFreeClustersOverride(std::optional<std::uint32_t> clusters) { free_clusters_ = clusters; }
  void SetExecutablePath(std::string path) { executable_path_ = std::move(path); }
  void SetFreeMemoryOverride(std::optional<std::uint64_t> bytes) { free_memory_ = bytes; }
  // The directory the program sees as current; empty means the process's own.
  void SetCurrentDirectory(std::string dir) { current_directory_ = std::move(dir); }
  const std::string& CurrentDirectory() const { return current_directory_; }
  std::string ResolvePath(const std::string& path) const;
  // Fault injection: the n-th file operation from now (1 = the next) fails. An operation is an
  // open, a create, a line read or written, a flush, a close or a rename.
  void FailFileOperation(int n) { fail_countdown_ = n; }
  int FileOperations() const { return file_operations_; }
  // A host whose files live in memory until it stores them (the browser) stores them here,
  // each time a save has put its file in place; false fails that save as a failed write does.
  void SetStoreStep(std::function<bool()> store) { store_ = std::move(store); }
  bool StoreFiles() const { return !store_ || store_(); }
  bool NextFileOperationFails();  // counts one operation; true when it is the one to fail
  // Fault injection: the next memory allocation the program asks for cannot be satisfied.
  void FailNextAllocation() { fail_allocation_ = true; }
  bool NextAllocationFails();  // true once after FailNextAllocation
  // The user's data folder, $XDG_DATA_HOME/brelix (else ~/.local/share/brelix), made when it is
  // missing, becomes the current directory. False when it cannot be made (it is the current
  // directory all the same, so that a save there fails and says so) or there is no home at all
  // (the current directory stays).
  bool UseUserDataDirectory(const char* xdg_data_home, const char* home);

 private:
  std::uint8_t major_version_ = 7;
  std::optional<std::uint32_t> free_clusters_;
  std::optional<std::uint64_t> free_memory_;
  std::string executable_path_;
  std::string current_directory_;
  int fail_countdown_ = 0;
  int file_operations_ = 0;
  std::function<bool()> store_;
  bool fail_allocation_ = false;
};

}  // namespace brelix::platform
