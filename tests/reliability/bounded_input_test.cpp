// Input that never ends, or that is larger than anything the program reads, given to the
// process itself: the key script of a headless run read as it is run (a FIFO fed in steps, a
// pipe of hundreds of megabytes), the lines of `brelix calc` refused past their bound with the
// filter going on, both in flat memory; and an allocation that fails under a low limit on the
// address space, told in one line with status 1, never an abort. The amounts of input are
// fixed; nothing here is timed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

#if defined(__SANITIZE_ADDRESS__)
#define BRELIX_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRELIX_TEST_ASAN 1
#endif
#endif

namespace brelix {
namespace {

// AddressSanitizer keeps freed memory in quarantine and reserves terabytes of address space:
// neither the resident size nor a limit on the address space says anything of the program then.
#ifdef BRELIX_TEST_ASAN
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

constexpr long kFlatMemoryKiB = 16 * 1024;  // the most a run of endless input may take

struct Finished {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string out, err;
};

// Runs the executable with `arguments` in `dir`, standard input from `input` (a descriptor the
// child takes; -1 for /dev/null), standard output and error into files of `dir`; `address_space`
// bytes at most when given.
class Child {
 public:
  Child(const test_support::TempDir& dir, std::vector<std::string> arguments, int input = -1,
        std::optional<rlim_t> address_space = std::nullopt)
      : dir_(dir) {
    arguments.insert(arguments.begin(), BRELIX_COMMAND);
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = dir.File("child.out"), err = dir.File("child.err");
    pid_ = fork();
    if (pid_ == 0) {  // only calls that are safe between fork and exec
      const int in = input >= 0 ? input : open("/dev/null", O_RDONLY);
      const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || o < 0 || e < 0 || dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 ||
          chdir(dir.path().c_str()) != 0) {
        _exit(126);
      }
      signal(SIGPIPE, SIG_DFL);  // the test's writers ignore it; the child does not
      if (address_space) {
        const rlimit limit{*address_space, *address_space};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
      }
      execv(argv[0], argv.data());
      _exit(127);
    }
    EXPECT_GT(pid_, 0);
    if (input >= 0) close(input);
  }

  pid_t Pid() const { return pid_; }

  Finished Wait() {
    Finished f;
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return f;
    f.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    f.out = dir_.Read("child.out");
    f.err = dir_.Read("child.err");
    return f;
  }

 private:
  const test_support::TempDir& dir_;
  pid_t pid_ = -1;
};

// The peak resident size of a running process's program, in KiB: VmHWM, which counts from its
// exec (the rusage of a forked child would count the test's own pages from before the exec).
long PeakKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return -1;
}

// A pipe whose read end goes to a child and whose write end a thread fills from `write`. With
// `reader` given, the peak size of that process is taken once all is written and before the
// pipe closes: the child has read all but what the pipe holds, and still runs.
class FedPipe {
 public:
  explicit FedPipe(std::function<void(int fd)> write, std::future<pid_t>* reader = nullptr) {
    int fds[2];
    EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
    read_end_ = fds[0];
    writer_ = std::thread([this, fd = fds[1], write = std::move(write), reader] {
      write(fd);
      if (reader != nullptr) peak_kib_ = PeakKiB(reader->get());
      close(fd);
    });
  }
  ~FedPipe() { Join(); }
  int TakeReadEnd() { return std::exchange(read_end_, -1); }
  long PeakOfReader() {  // once the writer is done
    Join();
    return peak_kib_;
  }

 private:
  void Join() {
    if (writer_.joinable()) writer_.join();
  }
  int read_end_ = -1;
  long peak_kib_ = -1;
  std::thread writer_;
};

// The peak size of the child that reads all that `write` writes, and how it ended.
std::pair<long, Finished> PeakWhileReading(const test_support::TempDir& dir,
                                           std::vector<std::string> arguments,
                                           std::function<void(int fd)> write) {
  std::promise<pid_t> reader;
  std::future<pid_t> reader_pid = reader.get_future();
  FedPipe input(std::move(write), &reader_pid);
  Child child(dir, std::move(arguments), input.TakeReadEnd());
  reader.set_value(child.Pid());
  const long peak_kib = input.PeakOfReader();
  return {peak_kib, child.Wait()};
}

// Writes all of `bytes`; false when the reader has gone.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The pipes' writers must see a gone reader as a failed write, not as the end of the test.
class BoundedInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    old_pipe_ = std::signal(SIGPIPE, SIG_IGN);
  }
  void TearDown() override { std::signal(SIGPIPE, old_pipe_); }
  test_support::TempDir dir_;
  void (*old_pipe_)(int) = SIG_DFL;
};

// Waits, without a timed poll as the means, until `name` stands in `dir`: inotify tells of each
// file made there. False after a minute without it.
bool AwaitFile(const std::string& dir, const std::string& name) {
  const int watch = inotify_init1(IN_CLOEXEC);
  if (watch < 0) return false;
  inotify_add_watch(watch, dir.c_str(), IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE);
  bool there = access((dir + "/" + name).c_str(), F_OK) == 0;
  while (!there) {
    pollfd p{watch, POLLIN, 0};
    if (poll(&p, 1, 60'000) <= 0) break;  // a guard against a hang, not a clock of the test
    char events[4096];
    if (read(watch, events, sizeof events) <= 0) break;
    there = access((dir + "/" + name).c_str(), F_OK) == 0;
  }
  close(watch);
  return there;
}

// A FIFO fed in steps: the program takes the first keys (F5 saves the Menu) while the writer
// still holds the rest, which follow only once the save is there.
TEST_F(BoundedInput, AKeyScriptFromAFifoIsRunWhileItIsWritten) {
  const std::string fifo = dir_.File("keys");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Child child(dir_, {"--headless", "--keys", fifo, "--screen", dir_.File("screen.txt")});
  const int writer = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);  // waits for the child's open
  ASSERT_GE(writer, 0);
  EXPECT_TRUE(WriteAll(writer, "<F5>"));
  EXPECT_TRUE(AwaitFile(dir_.path(), "BRELIX.CFG"))
      << "the first keys were not run while the script went on";
  EXPECT_TRUE(WriteAll(writer, "\r\n<F3>"));
  close(writer);
  const Finished f = child.Wait();
  EXPECT_EQ(f.status, 0) << f.err;
  EXPECT_NE(dir_.Read("screen.txt").find("miles"), std::string::npos);
}

// A malformed item in a script from a pipe ends the run when it is reached, with the message a
// file's script gets and status 2; a device of zeros is refused before the program starts.
TEST_F(BoundedInput, AScriptReadAsItIsRunIsRefusedWithThePosition) {
  struct Case {
    std::vector<std::string> arguments;
    std::string piped;
    std::string err;
  } cases[] = {
      {{}, "<F3>\r\n <Entr>", "brelix: key script -, line 2, column 2: unknown key <Entr>\n"},
      {{"--keys", "-"}, "a\xC3\xA9", "brelix: key script -, line 1, column 2: no key types"},
      {{"--keys", "/dev/zero"},
       "",
       "brelix: key script /dev/zero, line 1, column 1: a control character (U+0000) is not "
       "typed; write a key as <Name>\n"},
  };
  for (Case& c : cases) {
    FedPipe input([&c](int fd) { WriteAll(fd, c.piped); });
    c.arguments.insert(c.arguments.begin(), {"--headless", "--screen", dir_.File("screen.txt")});
    const Finished f = Child(dir_, c.arguments, input.TakeReadEnd()).Wait();
    EXPECT_EQ(f.status, 2) << c.err;
    EXPECT_EQ(f.err.substr(0, c.err.size()), c.err);
    EXPECT_FALSE(dir_.Exists("screen.txt")) << "a refused run wrote its screen: " << c.err;
  }
}

// 200 MB of script, in line ends with a key now and then, from a pipe: the run holds no more
// than a piece of it. A run that read the script whole first would hold all 200 MB.
TEST_F(BoundedInput, AKeyScriptOfHundredsOfMegabytesRunsInFlatMemory) {
  const auto [peak_kib, f] =
      PeakWhileReading(dir_, {"--headless", "--screen", dir_.File("screen.txt")}, [](int fd) {
        std::string piece(64 * 1024, '\n');
        piece[0] = '1';
        for (int i = 0; i < 3200 && WriteAll(fd, piece); ++i) {
        }
        WriteAll(fd, "<F3>");
      });
  EXPECT_EQ(f.status, 0) << f.err;
  EXPECT_NE(dir_.Read("screen.txt").find("miles"), std::string::npos);
  EXPECT_GT(peak_kib, 0);
  if (!kSanitized) {
    EXPECT_LT(peak_kib, kFlatMemoryKiB);
  }
}

// The filter's input: 100 MB of zeros without a line end, a line to answer, and 100 MB more
// that never end. Each long line is refused with its number as soon as it passes the bound,
// the next is answered, and the memory stays that of a line.
TEST_F(BoundedInput, EndlessFilterLinesAreRefusedAndTheFilterGoesOn) {
  const auto [peak_kib, f] = PeakWhileReading(dir_, {"calc", "--tsv"}, [](int fd) {
    const std::string zeros(1 << 20, '\0');
    bool open = true;
    for (int i = 0; i < 100 && open; ++i) open = WriteAll(fd, zeros);
    open = open && WriteAll(fd, "\nJO62QM IO91WM\n");
    for (int i = 0; i < 100 && open; ++i) open = WriteAll(fd, zeros);
  });
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.err,
            "brelix calc: line 1: longer than 65536 bytes\n"
            "brelix calc: line 3: longer than 65536 bytes\n");
  std::vector<std::string> rows;
  std::istringstream lines(f.out);
  for (std::string row; std::getline(lines, row);) rows.push_back(row.substr(0, row.find('\t')));
  EXPECT_EQ(rows, (std::vector<std::string>{"line", "1", "2", "3"}));
  EXPECT_GT(peak_kib, 0);
  if (!kSanitized) {
    EXPECT_LT(peak_kib, kFlatMemoryKiB);
  }
}

// The bound itself: 65536 bytes are a line (with its CR too), one byte more is not; the line
// numbers go on across the refused line.
TEST_F(BoundedInput, AFilterLineOfTheBoundIsReadAndOneByteMoreIsRefused) {
  const std::string pair = "JO62QM IO91WM";
  const auto padded = [&pair](std::size_t bytes) {
    return pair + std::string(bytes - pair.size(), ' ');
  };
  dir_.Write("lines.txt", padded(65536) + "\n" + padded(65537) + "\n" + padded(65536) + "\r\n" +
                              padded(65537) + "\r\n" + pair + "\n" + padded(65537));
  const Finished f =
      Child(dir_, {"calc", "--json"}, open(dir_.File("lines.txt").c_str(), O_RDONLY)).Wait();
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.err,
            "brelix calc: line 2: longer than 65536 bytes\n"
            "brelix calc: line 4: longer than 65536 bytes\n"
            "brelix calc: line 6: longer than 65536 bytes\n");
  std::istringstream lines(f.out);
  std::vector<std::string> answers;
  for (std::string row; std::getline(lines, row);) {
    answers.push_back(row.substr(0, row.find(',')) +
                      (row.find("\"error\":") != std::string::npos ? " refused" : " answered"));
  }
  EXPECT_EQ(answers, (std::vector<std::string>{"{\"line\":1 answered", "{\"line\":2 refused",
                                               "{\"line\":3 answered", "{\"line\":4 refused",
                                               "{\"line\":5 answered", "{\"line\":6 refused"}));
}

// A country file near its bound, read under a limit on the address space that leaves too
// little for its index: the command says so and ends with status 1.
TEST_F(BoundedInput, AnAllocationThatFailsIsToldWithStatusOne) {
  if (kSanitized) GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit";
  std::ifstream real(BRELIX_SOURCE_DIR "/data/country/cty.dat", std::ios::binary);
  const std::string entities{std::istreambuf_iterator<char>(real), {}};
  ASSERT_GT(entities.size(), 100'000u);
  std::string big;
  while (big.size() + entities.size() < (16u << 20)) big += entities;
  dir_.Write("big.dat", big);
  constexpr rlim_t kLimit = 64u << 20;
  const std::string cty = dir_.File("big.dat");
  dir_.Write("calls.txt", "JO62QM IO91WM\nDL1ABC W1AW\n");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"calc", "--cty", cty, "DL1ABC", "W1AW"},
        std::vector<std::string>{"calc", "--cty", cty},  // the filter, from calls.txt
        std::vector<std::string>{"bearings", "--cty", cty, "JO62QM"}}) {
    const Finished f =
        Child(dir_, arguments, open(dir_.File("calls.txt").c_str(), O_RDONLY), kLimit).Wait();
    EXPECT_EQ(f.status, 1) << arguments.size() << ": " << f.err;
    EXPECT_EQ(f.err, "brelix " + arguments[0] + ": out of memory\n");
  }
}

}  // namespace
}  // namespace brelix
