// The DOS services on the host: version, free space, executable path, memory, and text files
// that are read line by line and written by an atomic replace.
#include "platform/pc/dos.h"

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
  FileReader(Dos& dos, int fd, std::size_t block_bytes) : dos_(dos), fd_(fd), block_(block_bytes) {}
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
    for (;;) {
      const ssize_t n = ::read(fd_, block_.data(), block_.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) read_failed_ = true;
      if (n == 0) at_file_end_ = true;
      if (n <= 0) return false;
      next_ = 0;
      filled_ = static_cast<std::size_t>(n);
      return true;
    }
  }

  Dos& dos_;
  int fd_;
  std::vector<char> block_;
  std::size_t next_ = 0, filled_ = 0;
  bool at_file_end_ = false;
  bool read_failed_ = false;
  bool ended_ = false;
};

// Writes beside the target into a file of its own, which becomes the target only on Commit.
class ReplacingWriter final : public TextWriter {
 public:
  ReplacingWriter(Dos& dos, int fd, std::string temp_path, std::string target_path)
      : dos_(dos), fd_(fd), temp_path_(std::move(temp_path)), target_path_(std::move(target_path)) {
    buffer_.reserve(4096);
  }
  ~ReplacingWriter() override { Abandon(); }

  bool WriteLine(std::string_view line) override {
    if (failed_ || fd_ < 0 || dos_.NextFileOperationFails()) return Fail();
    buffer_.append(line);
    buffer_.append("\r\n");
    if (buffer_.size() >= 4096 && !Drain()) return Fail();
    return true;
  }

  bool Commit() override {
    if (failed_ || fd_ < 0) return Fail();
    if (dos_.NextFileOperationFails() || !Drain() || ::fsync(fd_) != 0) return Fail();  // flush
    const bool injected_close = dos_.NextFileOperationFails();
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (injected_close || !closed) return Fail();
    if (dos_.NextFileOperationFails() ||
        std::rename(temp_path_.c_str(), target_path_.c_str()) != 0) {
      return Fail();
    }
    committed_ = true;
    SyncDirectory();
    return dos_.StoreFiles();
  }

 private:
  bool Drain() {
    std::size_t done = 0;
    while (done < buffer_.size()) {
      const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
    return true;
  }

  // The rename reaches the disk with the directory's entry.
  void SyncDirectory() {
    const auto slash = target_path_.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : target_path_.substr(0, slash + 1);
    const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir_fd >= 0) {
      ::fsync(dir_fd);
      ::close(dir_fd);
    }
  }

  bool Fail() {
    failed_ = true;
    Abandon();
    return false;
  }

  void Abandon() {
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
    if (!committed_ && !removed_) {
      ::unlink(temp_path_.c_str());
      removed_ = true;
    }
  }

  Dos& dos_;
  int fd_;
  std::string temp_path_;
  std::string target_path_;
  std::string buffer_;
  bool failed_ = false;
  bool committed_ = false;
  bool removed_ = false;
};

// The file a path finally names, following symbolic links (each relative to the directory of the
// link); the path itself when it is no link or names nothing yet. Nothing for a link that leads
// nowhere or a chain too long to be real, which a save must not turn into a new file.
std::optional<std::string> FollowLinks(std::string path) {
  constexpr int kMaxLinks = 40;  // as the kernel's own limit on a chain of links
  for (int followed = 0; followed <= kMaxLinks; ++followed) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
      if (errno == ENOENT && followed == 0) return path;
      return std::nullopt;
    }
    if (!S_ISLNK(info.st_mode)) return path;
    std::vector<char> buffer(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return std::nullopt;
    std::string next(buffer.data(), static_cast<std::size_t>(n));
    if (next.front() != '/') {
      const auto slash = path.find_last_of('/');
      if (slash != std::string::npos) next = path.substr(0, slash + 1) + next;
    }
    path = std::move(next);
  }
  return std::nullopt;
}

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
  std::vector<char> buffer(4096);
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return {};
  return std::string(buffer.data(), static_cast<std::size_t>(n));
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

std::unique_ptr<TextReader> Dos::OpenRead(const std::string& path) {
  if (NextFileOperationFails()) return nullptr;
  const std::string resolved = ResolvePath(path);
  struct stat info {};
  // A directory opens on the host but is no text file.
  if (::stat(resolved.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return nullptr;
  const int fd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // One block for the whole file, and one read more to find its end; a block of at most
  // kMaxReadBlock bytes at a time for a larger one.
  constexpr std::size_t kMinReadBlock = 512;
  constexpr std::size_t kMaxReadBlock = 64 * 1024;
  std::size_t block = kMaxReadBlock;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    block = std::clamp<std::size_t>(static_cast<std::size_t>(info.st_size) + 1, kMinReadBlock,
                                    kMaxReadBlock);
  }
  return std::make_unique<FileReader>(*this, fd, block);
}

std::unique_ptr<TextWriter> Dos::Create(const std::string& path) {
  if (NextFileOperationFails()) return nullptr;
  const std::string named = ResolvePath(path);
  if (named.empty() || named.back() == '/') return nullptr;
  // Through a symbolic link the file it leads to is replaced, and the link stays.
  const std::optional<std::string> followed = FollowLinks(named);
  if (!followed) return nullptr;
  const std::string& target = *followed;
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return nullptr;
  // A read-only file is not replaced, as DOS refuses to create over one.
  if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) return nullptr;
  const auto slash = target.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temp = dir + "." + name + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return nullptr;
  // mkstemp makes the file private; give it the target's permissions or the usual ones.
  mode_t mode = 0666;
  if (::stat(target.c_str(), &info) == 0) {
    mode = info.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  ::fchmod(fd, mode);
  return std::make_unique<ReplacingWriter>(*this, fd, std::move(temp), target);
}

}  // namespace brelix::platform
