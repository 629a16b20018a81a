// Saving BRELIX.CFG from the screen, and saves that fail: each leaves the old file byte for byte,
// no stray file beside it, and a result of false.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "hosts/support/cell_decoder.h"
#include "program/app/menu_screen.h"
#include "program/files/config_file.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/temp_dir.h"

namespace brelix {
namespace {

const std::string kOldFile = "an old BRELIX.CFG\r\nwith two lines\r\n";

class ConfigSaveTest : public ::testing::Test {
 protected:
  ConfigSaveTest() {
    m.pc.dos.SetCurrentDirectory(dir.path());
    m.pc.dos.SetFreeClustersOverride(1000);
    // The Menu as the first pass of the main loop paints it, without a file to load.
    app::PaintMenuScreen(m.s);
    files::LoadConfig(m.s, m.menu);
    app::PaintMenuBox(m.s, m.menu);
    m.menu.FullRepaint = false;
    app::RefreshMenu(m.s, m.menu);
  }
  bool Save() { return files::SaveToFile(m.s, m.menu, help, files::FileKind::Menu); }
  // The old file is there, alone, as it was.
  void ExpectOldFileKept() {
    EXPECT_EQ(dir.Read("BRELIX.CFG"), kOldFile);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"BRELIX.CFG"});
  }

  test_support::TempDir dir;
  testing_menu::MenuOnPc m;
  files::Help help;
};

TEST_F(ConfigSaveTest, WritesSeventeenLinesFromTheScreen) {
  ASSERT_TRUE(Save());
  const std::string file = dir.Read("BRELIX.CFG");
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < file.size();) {
    const std::size_t end = file.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "every line ends in CR LF";
    lines.push_back(file.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 17u);
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(lines[i].size(), 33u) << "line " << i + 1;
    EXPECT_EQ(lines[i].substr(0, 20), menu::RowLabel[i + 9]) << "line " << i + 1;
  }
  EXPECT_EQ(lines[0], "Station A Latitude..  33:52:20 S ");
  EXPECT_EQ(lines[4], "Station B Longitude. 148:11:00 E ");
  EXPECT_EQ(lines[5], "Station B Maidenhead    QF46CV   ");
  EXPECT_EQ(lines[6].substr(27), " km   ");
  EXPECT_EQ(lines[14], "Station A" + std::string(24, ' '));
  EXPECT_EQ(lines[16], "0");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"BRELIX.CFG"});
}

// The save takes what the screen shows, an edit not yet committed included.
TEST_F(ConfigSaveTest, SavesAPendingEditAsShown) {
  screen::PutText(m.s, 44, 17, "  1296");
  ASSERT_TRUE(Save());
  EXPECT_NE(dir.Read("BRELIX.CFG").find("Frequency for calc..   1296 MHz  \r\n"),
            std::string::npos);
}

TEST_F(ConfigSaveTest, SavedFileLoadsBackTheSameInputs) {
  m.menu.RowText[23] = "Sydney";
  m.menu.DistanceUnit = 2;
  app::RefreshMenu(m.s, m.menu);
  ASSERT_TRUE(Save());
  const menu::Menu before = m.menu;
  m.menu = menu::Menu();
  files::LoadConfig(m.s, m.menu);
  for (int row : {9, 10, 12, 13}) {
    EXPECT_EQ(m.menu.RowText[static_cast<std::size_t>(row)],
              before.RowText[static_cast<std::size_t>(row)].view());
  }
  EXPECT_EQ(m.menu.FieldValue[17], 432.0);
  EXPECT_EQ(m.menu.RowText[23], "Sydney");
  EXPECT_EQ(m.menu.DistanceUnit, 2);
}

TEST_F(ConfigSaveTest, TenFreeClustersOrFewerWriteNothing) {
  for (std::uint32_t clusters : {0u, 10u}) {
    m.pc.dos.SetFreeClustersOverride(clusters);
    EXPECT_FALSE(Save()) << clusters;
    EXPECT_TRUE(dir.Names().empty()) << "nothing is created";
    dir.Write("BRELIX.CFG", kOldFile);
    EXPECT_FALSE(Save()) << clusters;
    ExpectOldFileKept();
    std::remove(dir.File("BRELIX.CFG").c_str());
  }
  m.pc.dos.SetFreeClustersOverride(11);
  EXPECT_TRUE(Save());
}

// Every file operation of a save in turn fails: the create, each line, the flush, the close and
// the rename. The program goes on with the old file as it was.
TEST_F(ConfigSaveTest, AFailureAtAnyStepKeepsTheOldFile) {
  const int before = m.pc.dos.FileOperations();
  ASSERT_TRUE(Save());
  const int operations = m.pc.dos.FileOperations() - before;
  ASSERT_GE(operations, 18) << "a create and 17 lines at least";
  for (int n = 1; n <= operations; ++n) {
    SCOPED_TRACE("failing operation " + std::to_string(n) + " of " + std::to_string(operations));
    dir.Write("BRELIX.CFG", kOldFile);
    m.pc.dos.FailFileOperation(n);
    EXPECT_FALSE(Save());
    ExpectOldFileKept();
  }
  EXPECT_TRUE(Save()) << "the next save works again";
}

// A directory nobody may write to. As root a mode of 0555 does not stop writing, so the
// directory is made immutable instead where the file system allows it.
TEST_F(ConfigSaveTest, ReadOnlyDirectoryKeepsTheOldFile) {
  dir.Write("BRELIX.CFG", kOldFile);
  bool immutable = false;
  const int fd = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  int flags = 0;
  if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
    const int with_immutable = flags | FS_IMMUTABLE_FL;
    immutable = ioctl(fd, FS_IOC_SETFLAGS, &with_immutable) == 0;
  }
  if (!immutable && geteuid() != 0) chmod(dir.path().c_str(), 0555);
  const bool read_only = immutable || geteuid() != 0;
  bool saved = false;
  if (read_only) saved = Save();
  if (immutable) ioctl(fd, FS_IOC_SETFLAGS, &flags);
  close(fd);
  chmod(dir.path().c_str(), 0755);
  if (!read_only) {
    GTEST_SKIP() << "running as root on a file system without the immutable flag: no directory "
                    "here refuses writing";
  }
  EXPECT_FALSE(saved);
  ExpectOldFileKept();
}

// A full file system: the process may not make any file larger than a few bytes, so a real
// write of the new file fails part way.
TEST_F(ConfigSaveTest, FullFileSystemKeepsTheOldFile) {
  dir.Write("BRELIX.CFG", kOldFile);
  rlimit old_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  auto* old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old_limit;
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved = Save();
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(saved);
  ExpectOldFileKept();
}

// The help document: 60 lines of 77 characters; its notice once the file is in place, and the
// notice of failure when it could not be.
TEST_F(ConfigSaveTest, HelpDocumentAndItsNotice) {
  for (std::size_t i = 0; i < help.HelpPages.size(); ++i)
    help.HelpPages[i] = "help line " + std::to_string(i);
  auto notice = [&] {
    const auto cells = platform::DecodeCells(m.pc.video, m.s.CapturedFont);
    std::string text;
    for (int column = 30; column < 48; ++column)
      text += static_cast<char>(cells.at(column, 27).character);
    return text;
  };
  m.pc.dos.FailFileOperation(5);
  EXPECT_FALSE(files::SaveToFile(m.s, m.menu, help, files::FileKind::HelpDocument));
  EXPECT_FALSE(dir.Exists("BRELIX.DOC"));
  EXPECT_EQ(notice(), " Failed BRELIX.DOC");

  ASSERT_TRUE(files::SaveToFile(m.s, m.menu, help, files::FileKind::HelpDocument));
  std::string expected;
  for (std::size_t i = 0; i < 60; ++i) {
    std::string line = "help line " + std::to_string(i);
    line.resize(77, ' ');
    expected += line + "\r\n";
  }
  EXPECT_EQ(dir.Read("BRELIX.DOC"), expected);
  EXPECT_EQ(notice(), " Saved BRELIX.DOC ");
  const auto cell = platform::DecodeCells(m.pc.video, m.s.CapturedFont).at(31, 27);
  EXPECT_EQ(cell.foreground, 15);
  EXPECT_EQ(cell.background, 2);
}

}  // namespace
}  // namespace brelix
