// Saves of BRELIX.CFG and BRELIX.DOC that fail part-way: at every file operation in turn, through
// the operating system's own limits, in a directory that cannot be written, where a directory
// stands in place of the file, and with the process killed while it writes. Each failure must
// leave the old file whole and report that nothing was saved. A device or a FIFO in the file's
// place (or a link to one) is written in place and never replaced by a regular file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "platform/leave.h"
#include "program/files/config_file.h"
#include "tests/reliability/scratch_dir.h"
#include "tests/support/menu_checks.h"
#include "tests/support/own_device.h"
#include "tests/support/program_setup.h"

namespace brelix {
namespace {

using files::FileKind;
using test_support::OwnDevice;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

constexpr std::string_view kOldFile = "an older file that a failed save must leave whole\r\n";

const char* FileName(FileKind kind) {
  return kind == FileKind::Menu ? files::kConfigFileName : files::kHelpFileName;
}

const char* Fault(FileKind kind, std::string_view bytes) {
  return kind == FileKind::Menu ? fuzz::SavedMenuFault(bytes) : fuzz::SavedHelpFault(bytes);
}

// The outcome of one save: its result, or the run-time error by which it ended the program.
struct SaveOutcome {
  bool saved = false;
  bool run_time_error = false;
};

SaveOutcome Save(app::Program& p, FileKind kind) {
  SaveOutcome out;
  try {
    out.saved = files::SaveToFile(p.screen, p.menu, p.help, kind);
  } catch (const platform::LeaveProgram& leave) {
    out.run_time_error = leave.reason == platform::LeaveProgram::Reason::RunTimeError;
    EXPECT_TRUE(out.run_time_error) << "a save left the program other than by a run-time error";
  }
  return out;
}

class SaveFaults : public ::testing::TestWithParam<FileKind> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    machine_ = fuzz::MakeMachine();
    machine_->host.after_last_key =
        test::AfterLastKey::kLetTimePass;  // the notice of a failed save beeps
    fuzz::PaintMenu(machine_->program);
    machine_->pc.dos.SetCurrentDirectory(dir_.path());
    target_ = dir_ / FileName(GetParam());
  }
  app::Program& program() { return machine_->program; }
  platform::Dos& dos() { return machine_->pc.dos; }

  // The old file is still there byte for byte, with nothing left beside it.
  void ExpectOldFileWhole(const std::string& what) {
    EXPECT_EQ(ReadBytes(target_), kOldFile) << what;
    EXPECT_EQ(dir_.Names(), std::set<std::string>{FileName(GetParam())}) << what;
  }

  ScratchDir dir_;
  std::unique_ptr<fuzz::Machine> machine_;
  std::string target_;
  int failed_saves_ = 0;
};

TEST_P(SaveFaults, FailingEachFileOperationInTurnKeepsTheOldFile) {
  const FileKind kind = GetParam();
  WriteBytes(target_, kOldFile);
  const int before = dos().FileOperations();
  ASSERT_TRUE(Save(program(), kind).saved);
  const int operations = dos().FileOperations() - before;
  const std::string complete = ReadBytes(target_);
  ASSERT_EQ(Fault(kind, complete), nullptr);
  ASSERT_GT(operations, 3) << "a save of many lines counts its operations";

  for (int n = 1; n <= operations; ++n) {
    WriteBytes(target_, kOldFile);
    dos().FailFileOperation(n);
    const SaveOutcome outcome = Save(program(), kind);
    dos().FailFileOperation(0);
    const std::string what =
        "operation " + std::to_string(n) + " of " + std::to_string(operations) + " failed";
    if (outcome.saved) {
      // Only an operation after the new file took its place may fail and still count as saved.
      EXPECT_EQ(ReadBytes(target_), complete) << what << ", and the save reported success";
    } else {
      ExpectOldFileWhole(what);
    }
    failed_saves_ += outcome.saved ? 0 : 1;
  }
  EXPECT_GE(failed_saves_, operations - 1) << "failed operations that went unreported";
  std::cout << FileName(kind) << ": " << operations << " faults injected, " << failed_saves_
            << " saves reported failed, old file whole after each" << std::endl;
  // One past the last operation nothing fails.
  WriteBytes(target_, kOldFile);
  dos().FailFileOperation(operations + 1);
  EXPECT_TRUE(Save(program(), kind).saved);
  dos().FailFileOperation(0);
  EXPECT_EQ(ReadBytes(target_), complete);
}

TEST_P(SaveFaults, TenFreeClustersOrFewerWriteNothing) {
  dos().SetFreeClustersOverride(10);
  EXPECT_FALSE(Save(program(), GetParam()).saved);
  EXPECT_TRUE(dir_.Names().empty()) << "a save on a full drive created a file";
  WriteBytes(target_, kOldFile);
  EXPECT_FALSE(Save(program(), GetParam()).saved);
  ExpectOldFileWhole("10 free clusters");
  dos().SetFreeClustersOverride(11);
  EXPECT_TRUE(Save(program(), GetParam()).saved);
  EXPECT_EQ(Fault(GetParam(), ReadBytes(target_)), nullptr);
}

// The file system refuses the bytes (the file-size limit of the process, which fails writes as
// a full disk does): a child process takes the limit so that the test process keeps its own.
TEST_P(SaveFaults, AWriteThatTheFileSystemRefusesKeepsTheOldFile) {
  WriteBytes(target_, kOldFile);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    const SaveOutcome outcome = Save(program(), GetParam());
    _exit(outcome.saved ? 1 : outcome.run_time_error ? 2 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the save crashed on a refused write";
  EXPECT_NE(WEXITSTATUS(status), 1) << "a save whose bytes were refused reported success";
  ExpectOldFileWhole("a refused write");
}

TEST_P(SaveFaults, ADirectoryWhereTheFileShouldBeStaysAndTheSaveFails) {
  ASSERT_TRUE(std::filesystem::create_directory(target_));
  EXPECT_FALSE(Save(program(), GetParam()).saved);
  EXPECT_TRUE(std::filesystem::is_directory(target_));
  EXPECT_EQ(dir_.Names(), std::set<std::string>{FileName(GetParam())}) << "a temporary file stayed";
}

// A link to a device or a FIFO where the file should be: the bytes go into it, the link stays a
// link to it and the device stays a device (a null device would otherwise become a regular
// file). A device that refuses the bytes (as /dev/full does) or a FIFO without a reader (which
// would hang the Menu) fails the save. The devices are the test's own, in its folder.
TEST_P(SaveFaults, ADeviceOrAFifoIsWrittenInPlaceAndNeverReplaced) {
  const FileKind kind = GetParam();
  struct Case {
    const char* what;
    std::string link_text;  // empty: the FIFO itself in the file's place
    bool fifo;
    bool reader;  // a FIFO with a reader
    bool saved;
  };
  const Case cases[] = {
      {"a link to a null device", "null", false, false, true},
      {"a link to a device that refuses every write", "full", false, false, false},
      {"a link to a device by its absolute path", dir_ / "full", false, false, false},
      {"a FIFO with a reader", "", true, true, true},
      {"a link to a FIFO with a reader", "fifo", true, true, true},
      {"a FIFO without a reader", "", true, false, false},
  };
  const std::string no_devices = test_support::MakeOwnDevice(dir_ / "null", OwnDevice::kNull) +
                                 test_support::MakeOwnDevice(dir_ / "full", OwnDevice::kFull);
  std::set<std::string> devices;
  if (no_devices.empty()) devices = {"full", "null"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool device = !c.fifo && !c.link_text.empty();
    if (device && !no_devices.empty()) continue;
    const std::string fifo = c.link_text.empty() ? target_ : dir_ / "fifo";
    if (c.fifo) {
      ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    }
    if (!c.link_text.empty()) {
      ASSERT_EQ(symlink(c.link_text.c_str(), target_.c_str()), 0);
    }
    const int reader = c.reader ? open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    EXPECT_EQ(Save(program(), kind).saved, c.saved);
    if (c.reader) {
      std::string got(1 << 16, '\0');  // the whole file fits the FIFO's buffer
      const ssize_t n = read(reader, got.data(), got.size());
      got.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
      EXPECT_EQ(Fault(kind, got), nullptr) << "the FIFO did not get the whole file";
      close(reader);
    }
    struct stat info {};
    ASSERT_EQ(lstat(target_.c_str(), &info), 0);
    if (c.link_text.empty()) {
      EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the FIFO was replaced";
    } else {
      EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link was replaced";
      EXPECT_EQ(std::filesystem::read_symlink(target_).string(), c.link_text);
    }
    std::set<std::string> names = c.fifo && !c.link_text.empty()
                                      ? std::set<std::string>{"fifo", FileName(kind)}
                                      : std::set<std::string>{FileName(kind)};
    names.insert(devices.begin(), devices.end());
    EXPECT_EQ(dir_.Names(), names) << "a temporary file stayed";
    for (const std::string& name : names) {
      if (devices.count(name) == 0) std::filesystem::remove(dir_ / name);
    }
    struct stat device_info {};
    for (const std::string& name : devices) {
      ASSERT_EQ(lstat((dir_ / name).c_str(), &device_info), 0);
      EXPECT_TRUE(S_ISCHR(device_info.st_mode)) << name << " is no longer a device";
    }
  }
  if (!no_devices.empty()) GTEST_SKIP() << "the cases of a device, not tried: " << no_devices;
}

// A directory that cannot be written: /proc refuses new files even to root, whom file
// permissions do not stop.
TEST_P(SaveFaults, ADirectoryThatCannotBeWrittenFailsTheSave) {
  dos().SetCurrentDirectory("/proc");
  EXPECT_FALSE(Save(program(), GetParam()).saved);
  EXPECT_FALSE(std::filesystem::exists(std::string("/proc/") + FileName(GetParam())));
  if (geteuid() == 0) return;  // permissions do not stop root; /proc above stands for them
  dos().SetCurrentDirectory(dir_.path());
  WriteBytes(target_, kOldFile);
  ASSERT_EQ(chmod(dir_.path().c_str(), 0555), 0);
  EXPECT_FALSE(Save(program(), GetParam()).saved);
  chmod(dir_.path().c_str(), 0755);
  ExpectOldFileWhole("a read-only directory");
}

// A file kept elsewhere (a dotfiles folder) with a symbolic link in its place: the save replaces
// the file the link leads to, in that file's directory, keeps its permission bits, and leaves
// the link a link. A link that leads nowhere, or nowhere writable, fails the save and changes
// nothing.
TEST_P(SaveFaults, ASymbolicLinkStaysALinkAndItsFileIsReplaced) {
  const FileKind kind = GetParam();
  const std::string elsewhere = dir_ / "dotfiles";
  ASSERT_TRUE(std::filesystem::create_directory(elsewhere));
  const std::string kept = elsewhere + "/kept";
  struct Case {
    const char* what;
    std::string link_text;  // what BRELIX.CFG (or BRELIX.DOC) links to
    bool chained;           // through a second link, dotfiles/via -> kept
  };
  const Case cases[] = {
      {"a relative link", "dotfiles/kept", false},
      {"an absolute link", kept, false},
      {"a chain of two links", "dotfiles/via", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(kept, kOldFile);
    ASSERT_EQ(chmod(kept.c_str(), 0640), 0);
    if (c.chained) {
      ASSERT_EQ(symlink("kept", (elsewhere + "/via").c_str()), 0);
    }
    ASSERT_EQ(symlink(c.link_text.c_str(), target_.c_str()), 0);
    ASSERT_TRUE(Save(program(), kind).saved);
    EXPECT_TRUE(std::filesystem::is_symlink(target_));
    EXPECT_EQ(std::filesystem::read_symlink(target_).string(), c.link_text);
    EXPECT_EQ(Fault(kind, ReadBytes(kept)), nullptr) << "the file the link leads to is not new";
    struct stat info {};
    ASSERT_EQ(stat(kept.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "the permission bits changed";
    const std::set<std::string> beside =
        c.chained ? std::set<std::string>{"kept", "via"} : std::set<std::string>{"kept"};
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(elsewhere)) {
      names.insert(entry.path().filename().string());
    }
    EXPECT_EQ(names, beside) << "a temporary file stayed beside the file";
    EXPECT_EQ(dir_.Names(), (std::set<std::string>{"dotfiles", FileName(kind)}));
    std::filesystem::remove(target_);
    std::filesystem::remove(elsewhere + "/via");
  }

  const Case refused[] = {
      {"a link that leads nowhere", "dotfiles/missing", false},
      {"a link into a directory that cannot be written", "/proc/brelix-file", false},
      {"a link to itself", FileName(kind), false},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(symlink(c.link_text.c_str(), target_.c_str()), 0);
    EXPECT_FALSE(Save(program(), kind).saved);
    EXPECT_TRUE(std::filesystem::is_symlink(target_));
    EXPECT_EQ(std::filesystem::read_symlink(target_).string(), c.link_text);
    EXPECT_FALSE(std::filesystem::exists(elsewhere + "/missing"));
    EXPECT_EQ(dir_.Names(), (std::set<std::string>{"dotfiles", FileName(kind)}));
    std::filesystem::remove(target_);
  }
}

// A process killed while it saves, at moments spread over many saves: the file on disk is the
// old one or a complete new one, never a part.
TEST_P(SaveFaults, KillingTheProcessDuringSavesLeavesAWholeFile) {
  const FileKind kind = GetParam();
  ASSERT_TRUE(Save(program(), kind).saved);
  int kills = 0, unfinished = 0;
  for (int round = 0; round < 24; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) {
        // Alternate the unit, so that successive saves of the Menu differ.
        program().menu.DistanceUnit = static_cast<std::int16_t>(i % 3);
        app::RefreshMenu(program().screen, program().menu);
        Save(program(), kind);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500 + round * 397 % 5000));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    kills += WIFSIGNALED(status) ? 1 : 0;
    const char* fault = Fault(kind, ReadBytes(target_));
    ASSERT_EQ(fault, nullptr) << (fault ? fault : "") << " after kill " << round;
    // A new file the kill left unfinished beside the target shows the kill came mid-save.
    for (const std::string& name : dir_.Names()) {
      if (name == FileName(kind)) continue;
      ++unfinished;
      std::filesystem::remove(dir_ / name);
    }
  }
  EXPECT_EQ(kills, 24);
  std::cout << "kills: " << kills << ", of them during a write: " << unfinished << std::endl;
}

INSTANTIATE_TEST_SUITE_P(MenuAndHelp, SaveFaults,
                         ::testing::Values(FileKind::Menu, FileKind::HelpDocument),
                         [](const ::testing::TestParamInfo<FileKind>& param) {
                           return param.param == FileKind::Menu ? "Config" : "HelpDocument";
                         });

}  // namespace
}  // namespace brelix
