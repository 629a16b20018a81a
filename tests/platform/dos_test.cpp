// The DOS services: text files read line by line, saves that replace a file atomically, file
// fault injection, and the figures DOS reports.
#include "platform/dos.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/support/temp_dir.h"

namespace brelix::platform {
namespace {

constexpr std::uint64_t kAnySize = 1u << 20;  // a bound none of these small files comes near

class DosFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp.ok());
    dos.SetCurrentDirectory(dir);
  }

  void Put(const std::string& name, const std::string& bytes) { temp.Write(name, bytes); }
  std::string Get(const std::string& name) { return temp.Read(name); }
  std::vector<std::string> Names() { return temp.Names(); }
  std::vector<std::string> ReadAll(const std::string& name, std::size_t max_chars = 58) {
    std::vector<std::string> lines;
    auto reader = dos.OpenRead(name, kAnySize);
    if (!reader) return {"<not opened>"};
    std::string line;
    while (!reader->AtEnd()) {
      if (!reader->ReadLine(line, max_chars)) return {"<read error>"};
      lines.push_back(line);
    }
    EXPECT_TRUE(reader->Close());
    return lines;
  }
  // A save of three lines: create, three writes, then flush, close and rename in Commit.
  bool SaveThreeLines(const std::string& name) {
    auto writer = dos.Create(name);
    if (!writer) return false;
    for (const char* line : {"one", "two", "three"}) {
      if (!writer->WriteLine(line)) return false;
    }
    return writer->Commit();
  }

  test_support::TempDir temp;
  const std::string& dir = temp.path();
  Dos dos;
};

TEST_F(DosFiles, LinesEndAtCrLfLfOrCrAndTheFileAtCtrlZ) {
  using Lines = std::vector<std::string>;
  struct Case {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},  // an empty line, a last line without its end
      {"a\n\rb", {"a", "", "b"}},      // LF then CR are two line ends
      {"a\r\nb\x1A"
       "c\r\nd\r\n",
       {"a", "b"}},
      {"\x1A"
       "a\r\n",
       {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    Put("T.TXT", c.bytes);
    EXPECT_EQ(ReadAll("T.TXT"), c.lines) << testing::PrintToString(c.bytes);
  }
}

TEST_F(DosFiles, LongLinesAreCutAndTheirRestSkipped) {
  Put("T.TXT", std::string(70, 'x') + "\r\nnext\r\n");
  EXPECT_EQ(ReadAll("T.TXT", 58), (std::vector<std::string>{std::string(58, 'x'), "next"}));
}

// A file larger than one read block: lines and a CR LF pair that straddle the blocks' seams.
TEST_F(DosFiles, LinesAcrossTheReadBlocksOfALargeFile) {
  std::string seam(65535, 'x');  // the CR ends the first block of 64 KiB, its LF starts the next
  Put("T.TXT", seam + "\r\nnext\r\n");
  EXPECT_EQ(ReadAll("T.TXT", 58), (std::vector<std::string>{std::string(58, 'x'), "next"}));

  std::string bytes;
  std::vector<std::string> lines;
  for (int i = 0; bytes.size() < 200000; ++i) {
    lines.push_back("Place " + std::to_string(i) +
                    std::string(static_cast<std::size_t>(i % 41), '.'));
    bytes += lines.back() + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
  }
  Put("T.TXT", bytes);
  EXPECT_EQ(ReadAll("T.TXT", 58), lines);
}

TEST_F(DosFiles, MissingFilesAndDirectoriesDoNotOpen) {
  EXPECT_EQ(dos.OpenRead("NONE.TXT", kAnySize), nullptr);
  std::filesystem::create_directory(dir + "/SUB");
  EXPECT_EQ(dos.OpenRead("SUB", kAnySize), nullptr);
  EXPECT_EQ(dos.Create("SUB"), nullptr);
  EXPECT_EQ(dos.Create("MISSING/NEW.TXT"), nullptr);
}

TEST_F(DosFiles, CommitReplacesTheTargetWithCrLfLinesAndLeavesNoOtherFile) {
  Put("BRELIX.CFG", "old contents\r\n");
  ASSERT_TRUE(SaveThreeLines("BRELIX.CFG"));
  EXPECT_EQ(Get("BRELIX.CFG"), "one\r\ntwo\r\nthree\r\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"BRELIX.CFG"});
}

TEST_F(DosFiles, AWriterDroppedBeforeCommitChangesNothing) {
  Put("BRELIX.CFG", "old\r\n");
  {
    auto writer = dos.Create("BRELIX.CFG");
    ASSERT_NE(writer, nullptr);
    EXPECT_TRUE(writer->WriteLine("new"));
  }
  EXPECT_EQ(Get("BRELIX.CFG"), "old\r\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"BRELIX.CFG"});
}

TEST_F(DosFiles, AFailureAtAnyStepOfASaveKeepsTheOldFileByteForByte) {
  const std::string old_bytes = "old line 1\r\nold line 2\r\n\x1A";
  // Create, three line writes, flush, close, rename: seven operations.
  for (int n = 1; n <= 7; ++n) {
    Put("BRELIX.CFG", old_bytes);
    dos.FailFileOperation(n);
    EXPECT_FALSE(SaveThreeLines("BRELIX.CFG")) << "operation " << n;
    EXPECT_EQ(Get("BRELIX.CFG"), old_bytes) << "operation " << n;
    EXPECT_EQ(Names(), std::vector<std::string>{"BRELIX.CFG"}) << "operation " << n;
  }
  dos.FailFileOperation(8);  // past the save: it succeeds
  EXPECT_TRUE(SaveThreeLines("BRELIX.CFG"));
  EXPECT_EQ(Get("BRELIX.CFG"), "one\r\ntwo\r\nthree\r\n");
}

TEST_F(DosFiles, FaultsInjectedIntoReadingFailOpenLineOrClose) {
  Put("T.TXT", "a\r\nb\r\n");
  dos.FailFileOperation(1);
  EXPECT_EQ(dos.OpenRead("T.TXT", kAnySize), nullptr);
  dos.FailFileOperation(3);  // open, first line, second line
  auto reader = dos.OpenRead("T.TXT", kAnySize);
  ASSERT_NE(reader, nullptr);
  std::string line;
  EXPECT_TRUE(reader->ReadLine(line, 58));
  EXPECT_FALSE(reader->ReadLine(line, 58));
  dos.FailFileOperation(1);
  EXPECT_FALSE(reader->Close());
  EXPECT_GT(dos.FileOperations(), 4);
}

TEST_F(DosFiles, AReadOnlyDirectoryRefusesTheSaveAndKeepsTheFile) {
  Put("BRELIX.CFG", "old\r\n");
  if (::geteuid() == 0) {
    // Root writes into any directory with write bits cleared; /proc takes no new files at all.
    Dos proc;
    proc.SetCurrentDirectory("/proc");
    EXPECT_EQ(proc.Create("BRELIX.CFG"), nullptr);
    return;
  }
  ::chmod(dir.c_str(), 0555);
  EXPECT_EQ(dos.Create("BRELIX.CFG"), nullptr);
  ::chmod(dir.c_str(), 0755);
  EXPECT_EQ(Get("BRELIX.CFG"), "old\r\n");
}

TEST_F(DosFiles, ASavedFileKeepsThePermissionsOfTheOneItReplaces) {
  Put("BRELIX.CFG", "old\r\n");
  ::chmod((dir + "/BRELIX.CFG").c_str(), 0640);
  ASSERT_TRUE(SaveThreeLines("BRELIX.CFG"));
  struct stat info {};
  ASSERT_EQ(::stat((dir + "/BRELIX.CFG").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(DosFiles, ReportsTheFiguresOfTheHost) {
  EXPECT_EQ(dos.MajorVersion(), 7);
  EXPECT_GT(dos.FreeClusters(), 0u);
  dos.SetFreeClustersOverride(10);
  EXPECT_EQ(dos.FreeClusters(), 10u);
  EXPECT_TRUE(std::filesystem::exists(dos.ExecutablePath()));
  dos.SetExecutablePath("/x/BRELIX.EXE");
  EXPECT_EQ(dos.ExecutablePath(), "/x/BRELIX.EXE");
  EXPECT_GT(dos.FreeMemory(), 0u);
  dos.SetFreeMemoryOverride(1000);
  EXPECT_EQ(dos.FreeMemory(), 1000u);
  EXPECT_EQ(dos.ResolvePath("A.TXT"), dir + "/A.TXT");
  EXPECT_EQ(dos.ResolvePath("/abs/A.TXT"), "/abs/A.TXT");
}

// The user's data folder, where the desktop entry keeps BRELIX.CFG and BRELIX.DOC: under
// $XDG_DATA_HOME when that is an absolute path, else under ~/.local/share, made on first use
// with the folders above it; without a home the current directory stays.
TEST_F(DosFiles, TheUserDataFolderIsMadeOnFirstUse) {
  const std::string home = dir + "/home";
  const std::string data = dir + "/not/yet/data";
  struct Case {
    const char* what;
    const char* xdg_data_home;
    const char* home;
    std::string expected;  // empty: the current directory stays
  };
  const Case cases[] = {
      {"XDG_DATA_HOME", data.c_str(), home.c_str(), data + "/brelix"},
      {"no XDG_DATA_HOME", nullptr, home.c_str(), home + "/.local/share/brelix"},
      {"a relative XDG_DATA_HOME", "relative", home.c_str(), home + "/.local/share/brelix"},
      {"an empty XDG_DATA_HOME", "", home.c_str(), home + "/.local/share/brelix"},
      {"no home at all", nullptr, nullptr, ""},
  };
  ASSERT_TRUE(std::filesystem::create_directory(home));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dos.SetCurrentDirectory(dir);
    const bool made = dos.UseUserDataDirectory(c.xdg_data_home, c.home);
    EXPECT_EQ(made, !c.expected.empty());
    EXPECT_EQ(dos.CurrentDirectory(), c.expected.empty() ? dir : c.expected);
    if (c.expected.empty()) continue;
    EXPECT_TRUE(std::filesystem::is_directory(c.expected));
    EXPECT_TRUE(dos.UseUserDataDirectory(c.xdg_data_home, c.home)) << "a second use";
    auto out = dos.Create("BRELIX.CFG");
    ASSERT_TRUE(out);
    ASSERT_TRUE(out->WriteLine("saved"));
    ASSERT_TRUE(out->Commit());
    EXPECT_TRUE(std::filesystem::exists(c.expected + "/BRELIX.CFG"));
  }
  // A folder that cannot be made: it is the current directory all the same, so a save fails.
  dos.SetCurrentDirectory(dir);
  EXPECT_FALSE(dos.UseUserDataDirectory("/proc/no-such-data", home.c_str()));
  EXPECT_EQ(dos.CurrentDirectory(), "/proc/no-such-data/brelix");
  EXPECT_FALSE(dos.Create("BRELIX.CFG"));
}

}  // namespace
}  // namespace brelix::platform
