// The standard input and output of `brelix calc` on a pipe: lines split at line feeds, a last
// line without one, whether a line waits, and output held until it is flushed.
#include "commands/common/calc_io.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <string>

namespace brelix::commands {
namespace {

struct Pipe {
  int fds[2] = {-1, -1};
  Pipe() { EXPECT_EQ(::pipe(fds), 0); }
  ~Pipe() {
    for (int fd : fds)
      if (fd >= 0) ::close(fd);
  }
  void Put(const std::string& text) const {
    EXPECT_EQ(::write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void CloseWriteEnd() {
    ::close(fds[1]);
    fds[1] = -1;
  }
  std::string Drain() const {
    std::string text(4096, '\0');
    const ssize_t got = ::read(fds[0], text.data(), text.size());
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
  }
};

TEST(DescriptorInput, LinesAsTheyArrive) {
  Pipe pipe;
  DescriptorInput in(pipe.fds[0]);
  EXPECT_FALSE(in.LineWaiting());  // nothing written yet: a read would wait
  pipe.Put("QF56OD QF46CV\r\n\nJO62");
  std::string line;
  EXPECT_TRUE(in.LineWaiting());
  ASSERT_TRUE(in.ReadLine(line));
  EXPECT_EQ(line, "QF56OD QF46CV\r");  // the line reader drops the carriage return
  ASSERT_TRUE(in.ReadLine(line));
  EXPECT_EQ(line, "");
  EXPECT_FALSE(in.LineWaiting());  // half a line held, the rest still to come
  pipe.Put("QM IO91WM");
  pipe.CloseWriteEnd();
  EXPECT_TRUE(in.LineWaiting());
  ASSERT_TRUE(in.ReadLine(line));
  EXPECT_EQ(line, "JO62QM IO91WM");  // the last line, without its line feed
  EXPECT_FALSE(in.ReadLine(line));
  EXPECT_TRUE(in.LineWaiting());  // the end is there: a read does not wait
}

TEST(DescriptorOutput, HeldUntilFlushed) {
  Pipe pipe;
  {
    DescriptorOutput out(pipe.fds[1]);
    out.Write("one ");
    out.Write("answer\n");
    pollfd p{pipe.fds[0], POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 0), 0);  // nothing reaches the pipe before the flush
    out.Flush();
    EXPECT_EQ(pipe.Drain(), "one answer\n");
    out.Write("the last\n");
  }  // and the rest when it goes
  EXPECT_EQ(pipe.Drain(), "the last\n");
}

}  // namespace
}  // namespace brelix::commands
