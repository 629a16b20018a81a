// The DOS services on the host: version, free space, executable path, memory, and text files
// that are read line by line and written by an atomic replace.
#include "platform/dos.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <vector>

#include "base/posix_io/data_folder.h"
#include "base/posix_io/output_file.h"
#include "base/posix_io/regular_file.h"

namespace brelix::platform {

namespace {

constexpr int kCtrlZ = 0x1A;  // marks the end of a text file

// The byte count of a "Name:   123 kB" line of a /proc file; nullopt when absent. Plain reads
// rather than a stream, which would bring the streams' locale machinery into every start.
std::optional<std::uint64_t> ProcKilobytes(const char* file, const std::string& name) {
  const int fd = ::open(file, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char block[4096];
  ssize_t n = 0;
  while ((n = ::read(fd, block, sizeof block)) > 0 || (n < 0 && errno == EINTR)) {
    if (n > 0) text.append(block, static_cast<std::size_t>(n));
  }
  ::close(fd);
  const std::string key = name + ":";
  for (std::size_t line = 0; line < text.size();) {
    const std::size_t end = std::min(text.find('\n', line), text.size());
    if (text.compare(line, key.size(), key) == 0) {
      std::uint64_t kilobytes = 0;
      std::size_t i = line + key.size();
      while (i < end && (text[i] == ' ' || text[i] == '\t')) ++i;
      if (i == end || text[i] < '0' || text[i] > '9') return std::nullopt;
      for (; i < end && text[i] >= '0' && text[i] <= '9'; ++i) {
        kilobytes = kilobytes * 10 + static_cast<std::uint64_t>(text[i] - '0');
      }
      return kilobytes * 1024;
    }
    line = end + 1;
  }
  return std::nullopt;
}

// Reads the file in blocks as large as the file (within bounds), so that a text file of the
// program takes one read, and hands out its lines from the block.
class FileReader final : public TextReader {
 public:
  FileReader(Dos& dos, int fd, std::size_t block_bytes, std::uint64_t max_bytes)
      : dos_(dos), fd_(fd), block_(block_bytes), bytes_left_(max_bytes) {}
  ~FileReader() override {
    if (fd_ >= 0) ::close(fd_);
  }

  bool AtEnd() override {
    if (fd_ < 0 || ended_) return true;
    const int c = Peek();
    if (c == EOF || c == kCtrlZ) {
      ended_ = true;
      return true;
    }
    return false;
  }

  bool ReadLine(std::string& line, std::size_t max_chars) override {
    line.clear();
    if (dos_.NextFileOperationFails() || fd_ < 0) return false;
    while (!ended_) {
      if (Peek() == EOF) {
        if (read_failed_) return false;
        ended_ = true;
        break;
      }
      // The bytes of the block up to the line's end or Ctrl-Z, taken at once: a start reads
      // the whole city file this way.
      const char* const begin = block_.data() + next_;
      const char* const end = block_.data() + filled_;
      const char* stop = begin;
      while (stop != end && *stop != '\n' && *stop != '\r' && *stop != kCtrlZ) ++stop;
      const auto run = static_cast<std::size_t>(stop - begin);
      if (line.size() < max_chars) line.append(begin, std::min(run, max_chars - line.size()));
      next_ += run;
      if (stop == end) continue;
      const int c = Next();
      if (c == kCtrlZ) {
        ended_ = true;
        break;
      }
      if (c == '\r' && Peek() == '\n') Next();
      break;
    }
    return true;
  }

  bool Close() override {
    if (fd_ < 0) return false;
    const bool injected = dos_.NextFileOperationFails();
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return closed && !injected;
  }

 private:
  // The next byte without taking it; EOF at the end of the file or after a read error.
  int Peek() {
    if (next_ == filled_ && !Refill()) return EOF;
    return static_cast<unsigned char>(block_[next_]);
  }
  int Next() {
    const int c = Peek();
    if (c != EOF) ++next_;
    return c;
  }
  bool Refill() {
    if (at_file_end_ || read_failed_) return false;
    // A file that grew past the bound since it was opened is read no further.
    if (bytes_left_ == 0) {
      at_file_end_ = true;
      return false;
    }
    for (;;) {
      const std::size_t want =
          static_cast<std::size_t>(std::min<std::uint64_t>(block_.size(), bytes_left_));
      const ssize_t n = ::read(fd_, block_.data(), want);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) read_failed_ = true;
      if (n == 0) at_file_end_ = true;
      if (n <= 0) return false;
      next_ = 0;
      filled_ = static_cast<std::size_t>(n);
      bytes_left_ -= filled_;
      return true;
    }
  }

  Dos& dos_;
  int fd_;
  std::vector<char> block_;
  std::uint64_t bytes_left_;
  std::size_t next_ = 0, filled_ = 0;
  bool at_file_end_ = false;
  bool read_failed_ = false;
  bool ended_ = false;
};

// Writes the lines into the output file (a new file beside the target, renamed over it on
// Commit; or a device or a FIFO in place), with the operations a test makes fail.
class ReplacingWriter final : public TextWriter {
 public:
  ReplacingWriter(Dos& dos, std::unique_ptr<posix_io::OutputFile> file)
      : dos_(dos), file_(std::move(file)) {
    buffer_.reserve(4096);
  }

  bool WriteLine(std::string_view line) override {
    if (failed_ || dos_.NextFileOperationFails()) return Fail();
    buffer_.append(line);
    buffer_.append("\r\n");
    if (buffer_.size() >= 4096 && !Drain()) return Fail();
    return true;
  }

  bool Commit() override {
    if (failed_) return Fail();
    if (dos_.NextFileOperationFails() || !Drain()) return Fail();  // the flush
    if (dos_.NextFileOperationFails()) return Fail();              // the close
    if (dos_.NextFileOperationFails()) return Fail();              // the rename
    if (!file_->Finish()) return Fail();
    return dos_.StoreFiles();
  }

 private:
  bool Drain() {
    const bool written = file_->Write(buffer_);
    buffer_.clear();
    return written;
  }

  bool Fail() {
    failed_ = true;
    file_.reset();  // an unfinished file leaves the target as it was and removes the new one
    return false;
  }

  Dos& dos_;
  std::unique_ptr<posix_io::OutputFile> file_;
  std::string buffer_;
  bool failed_ = false;
};

// Makes a directory, and the directories above it, unless they are there; true when it is there
// afterwards.
bool MakeDirectories(const std::string& dir, mode_t mode) {
  for (std::size_t slash = dir.find('/', 1); slash != std::string::npos;
       slash = dir.find('/', slash + 1)) {
    ::mkdir(dir.substr(0, slash).c_str(), mode);  // one that is there already stays as it is
  }
  if (::mkdir(dir.c_str(), mode) == 0) return true;
  struct stat info {};
  return errno == EEXIST && ::stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

Dos::Dos() = default;
Dos::~Dos() = default;

std::uint32_t Dos::FreeClusters() const {
  if (free_clusters_) return *free_clusters_;
  const std::string dir = current_directory_.empty() ? "." : current_directory_;
  struct statvfs info {};
  if (::statvfs(dir.c_str(), &info) != 0) return 0;
  // Blocks free to an ordinary user, which is what a save may use.
  const auto blocks = static_cast<std::uint64_t>(info.f_bavail);
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(blocks, std::numeric_limits<std::uint32_t>::max()));
}

std::string Dos::ExecutablePath() const {
  if (!executable_path_.empty()) return executable_path_;
  const std::string executable = posix_io::ExecutablePath();
  const std::size_t slash = executable.find_last_of('/');
  if (slash == std::string::npos) return {};
  return posix_io::PathIn(posix_io::DataFolder(), std::string_view(executable).substr(slash + 1));
}

std::uint64_t Dos::FreeMemory() const {
  if (free_memory_) return *free_memory_;
  std::uint64_t free = ProcKilobytes("/proc/meminfo", "MemAvailable").value_or(0);
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    const std::uint64_t used = ProcKilobytes("/proc/self/status", "VmSize").value_or(0);
    const auto cap = static_cast<std::uint64_t>(limit.rlim_cur);
    free = std::min(free, cap > used ? cap - used : 0);
  }
  return free;
}

std::string Dos::ResolvePath(const std::string& path) const {
  if (current_directory_.empty() || (!path.empty() && path.front() == '/')) return path;
  std::string resolved = current_directory_;
  if (resolved.back() != '/') resolved.push_back('/');
  return resolved + path;
}

bool Dos::IsMissing(const std::string& path) const {
  struct stat info {};
  return ::lstat(ResolvePath(path).c_str(), &info) != 0 && errno == ENOENT;
}

bool Dos::NextAllocationFails() {
  const bool fails = fail_allocation_;
  fail_allocation_ = false;
  return fails;
}

bool Dos::UseUserDataDirectory(const char* xdg_data_home, const char* home) {
  // The base directory is used only when it is an absolute path, as the XDG rules ask.
  std::string base;
  if (xdg_data_home != nullptr && xdg_data_home[0] == '/') {
    base = xdg_data_home;
  } else if (home != nullptr && home[0] == '/') {
    base = std::string(home) + "/.local/share";
  } else {
    return false;  // no home to keep anything in: the current directory stays
  }
  // A base directory that the user's system has not made yet is private to the user, as the
  // XDG rules ask.
  const bool made = MakeDirectories(base, 0700);
  current_directory_ = base + "/brelix";
  return made && MakeDirectories(current_directory_, 0755);
}

bool Dos::NextFileOperationFails() {
  ++file_operations_;
  if (fail_countdown_ <= 0) return false;
  return --fail_countdown_ == 0;
}

std::unique_ptr<TextReader> Dos::OpenRead(const std::string& path, std::uint64_t max_bytes) {
  if (NextFileOperationFails()) return nullptr;
  // Never blocks (a FIFO, a device), and only a regular file within the bound opens: anything
  // else cannot be read, as a file that is not there.
  const posix_io::OpenedFile opened = posix_io::OpenRegularFile(ResolvePath(path), max_bytes);
  if (opened.fd < 0) return nullptr;
  // One block for the whole file, and one read more to find its end; a block of at most
  // kMaxReadBlock bytes at a time for a larger one.
  constexpr std::size_t kMinReadBlock = 512;
  constexpr std::size_t kMaxReadBlock = 64 * 1024;
  const std::size_t block = static_cast<std::size_t>(
      std::clamp<std::uint64_t>(opened.size_bytes + 1, kMinReadBlock, kMaxReadBlock));
  return std::make_unique<FileReader>(*this, opened.fd, block, max_bytes);
}

std::unique_ptr<TextWriter> Dos::Create(const std::string& path) {
  if (NextFileOperationFails()) return nullptr;
  // Through a symbolic link the file it leads to is replaced, and the link stays; a link to
  // nothing is refused. A device or a FIFO is written in place; a FIFO without a reader fails
  // the save rather than hang the Menu. A read-only file is not replaced, as DOS refuses to
  // create over one, nor another user's in a folder that everyone may write to.
  auto file = std::make_unique<posix_io::OutputFile>(
      ResolvePath(path), posix_io::OutputFileRules{posix_io::DanglingLink::kRefuse, false});
  if (!file->Opened()) return nullptr;
  return std::make_unique<ReplacingWriter>(*this, std::move(file));
}

}  // namespace brelix::platform
