// Loads of BRELIX.CFG and CITYDATA.TXT that cannot be done: a directory in place of the file,
// a directory that holds nothing readable, a file that cannot be read, a FIFO or a device in its
// place (which must not hang the load), a file beyond the bound of its format, and a failure at
// each file operation of the load in turn. A configuration load that fails changes nothing and says
// so (a missing file is no failure); a city load keeps the places read before the failure; nothing
// ends the program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/leave.h"
#include "program/cities/city_file.h"
#include "program/files/config_file.h"
#include "tests/reliability/scratch_dir.h"
#include "tests/support/menu_checks.h"
#include "tests/support/program_setup.h"
#include "tests/support/sample_files.h"

namespace brelix {
namespace {

using testing::ScratchDir;
using testing::WriteBytes;

class LoadFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    machine_ = fuzz::MakeMachine();
    fuzz::PaintMenu(machine_->program);
    machine_->pc.dos.SetCurrentDirectory(dir_.path());
    config_ = dir_ / files::kConfigFileName;
    cities_ = dir_ / "CITYDATA.TXT";
  }
  app::Program& program() { return machine_->program; }

  // Loads BRELIX.CFG; false when a file that is there could not be read. The load never ends
  // the program.
  bool Load() {
    try {
      return files::LoadConfig(program().screen, program().menu);
    } catch (const platform::LeaveProgram& leave) {
      ADD_FAILURE() << "the load ended the program (reason " << static_cast<int>(leave.reason)
                    << ")";
    }
    return false;
  }
  void LoadCities() {
    program().cities = cities::Cities{};
    program().cities.CityFilePath = cities_;
    try {
      cities::LoadCityList(program().cities, machine_->pc.dos);
    } catch (const platform::LeaveProgram& leave) {
      ADD_FAILURE() << "the city load ended the program (reason " << static_cast<int>(leave.reason)
                    << ")";
    }
  }

  // A load that takes nothing leaves every input as it was; `told` whether it says so.
  void ExpectNoLoad(const char* what, bool told) {
    const menu::Menu before = program().menu;
    EXPECT_EQ(Load(), !told) << what;
    EXPECT_TRUE(fuzz::SameMenuData(program().menu, before)) << what;
    EXPECT_EQ(program().menu.MenuRow, 9) << what;
  }

  ScratchDir dir_;
  std::unique_ptr<fuzz::Machine> machine_;
  std::string config_, cities_;
};

TEST_F(LoadFaults, AMissingOrUnopenableConfigurationChangesNothing) {
  ExpectNoLoad("no file", false);
  ASSERT_TRUE(std::filesystem::create_directory(config_));
  ExpectNoLoad("a directory in place of BRELIX.CFG", true);
  ASSERT_TRUE(std::filesystem::remove(config_));
  ASSERT_EQ(symlink("nowhere", config_.c_str()), 0);
  ExpectNoLoad("a link that leads nowhere", true);
  machine_->pc.dos.SetCurrentDirectory("/proc");
  ExpectNoLoad("a current directory without the file", false);
}

TEST_F(LoadFaults, AConfigurationThatCannotBeReadChangesNothing) {
  WriteBytes(config_, fuzz::SampleConfigFile());
  ASSERT_EQ(chmod(config_.c_str(), 0), 0);
  if (access(config_.c_str(), R_OK) == 0) {
    GTEST_SKIP() << "file permissions do not stop this user (root): a file that cannot be read "
                    "is covered by the directory in its place and by the injected failures";
  }
  ExpectNoLoad("a file without read permission", true);
}

TEST_F(LoadFaults, ACityFileThatCannotBeOpenedGivesAnEmptyList) {
  LoadCities();
  EXPECT_LE(program().cities.CityLast, 0);
  ASSERT_TRUE(std::filesystem::create_directory(cities_));
  LoadCities();
  EXPECT_LE(program().cities.CityLast, 0) << "a directory in place of CITYDATA.TXT";
}

// Every file operation of a load fails in turn: the open, each line read and the close. Each
// failure takes nothing from the file and says so; one past the last, the load takes the file.
TEST_F(LoadFaults, FailingEachOperationOfAConfigurationLoadInTurn) {
  WriteBytes(config_, fuzz::SampleConfigFile());
  auto& dos = machine_->pc.dos;
  const int before = dos.FileOperations();
  ASSERT_TRUE(Load());
  const menu::Menu loaded = program().menu;
  const int operations = dos.FileOperations() - before;
  ASSERT_EQ(operations, 19) << "an open, 17 lines and a close";
  fuzz::CheckMenu(program().menu);

  for (int n = 1; n <= operations + 1; ++n) {
    SCOPED_TRACE("failing operation " + std::to_string(n));
    machine_ = fuzz::MakeMachine();
    fuzz::PaintMenu(program());
    machine_->pc.dos.SetCurrentDirectory(dir_.path());
    const menu::Menu fresh = program().menu;
    machine_->pc.dos.FailFileOperation(n);
    const bool read = Load();
    machine_->pc.dos.FailFileOperation(0);
    EXPECT_EQ(read, n > operations);
    EXPECT_TRUE(fuzz::SameMenuData(program().menu, read ? loaded : fresh));
  }
}

// What may stand where a file to read should be and is no file to read: each is refused at once
// (a FIFO without a writer would block an open that waits, /dev/zero a read that takes all).
struct NotAFile {
  const char* what;
  std::function<void(const std::string& path)> make;
};

std::vector<NotAFile> NotFiles(const std::string& dir, std::uint64_t bound) {
  return {
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
      {"a link to a FIFO",
       [dir](const std::string& path) {
         ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
         ASSERT_EQ(symlink("fifo", path.c_str()), 0);
       }},
      {"a link to /dev/zero",
       [](const std::string& path) { ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); }},
      {"a link to /dev/null",
       [](const std::string& path) { ASSERT_EQ(symlink("/dev/null", path.c_str()), 0); }},
      {"a file one byte beyond the bound",
       [bound](const std::string& path) {
         WriteBytes(path, "");
         ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(bound + 1)), 0);
       }},
  };
}

void RemoveAll(const std::string& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::filesystem::remove_all(entry.path());
  }
}

TEST_F(LoadFaults, NoFileToReadIsRefusedAtOnceAsOneThatCannotBeRead) {
  for (const NotAFile& n : NotFiles(dir_.path(), files::kConfigFileMaxBytes)) {
    n.make(config_);
    ExpectNoLoad(n.what, true);
    RemoveAll(dir_.path());
  }
  for (const NotAFile& n : NotFiles(dir_.path(), cities::kCityFileMaxBytes)) {
    n.make(cities_);
    LoadCities();
    EXPECT_EQ(program().cities.CityLast, -1) << n.what;
    RemoveAll(dir_.path());
  }
  // At the bound itself the file is read: a saved Menu followed by blanks.
  std::string config = fuzz::SampleConfigFile();
  config.resize(files::kConfigFileMaxBytes, ' ');
  WriteBytes(config_, config);
  EXPECT_TRUE(Load()) << "a BRELIX.CFG of exactly the bound";
}

TEST_F(LoadFaults, FailingEachOperationOfACityLoadInTurn) {
  WriteBytes(cities_, fuzz::SampleCityFile());
  auto& dos = machine_->pc.dos;
  const int before = dos.FileOperations();
  LoadCities();
  const int operations = dos.FileOperations() - before;
  const int entries = program().cities.CityLast;
  ASSERT_GT(entries, 100);
  const auto full = program().cities.CityList;
  for (int n = 1; n <= operations; n += (n < 10 || n > operations - 10) ? 1 : 7) {
    dos.FailFileOperation(n);
    LoadCities();
    dos.FailFileOperation(0);
    const auto& c = program().cities;
    EXPECT_LE(c.CityLast, entries) << "operation " << n;
    if (c.CityLast > 0) {
      ASSERT_GE(c.CityList.size(), static_cast<std::size_t>(c.CityLast) + 1) << "operation " << n;
      // The places read before the failure, in file order.
      for (int i = 0; i <= c.CityLast; ++i) {
        ASSERT_EQ(c.CityList[static_cast<std::size_t>(i)].text.str(),
                  full[static_cast<std::size_t>(i)].text.str())
            << "operation " << n << ", entry " << i;
      }
    }
  }
}

}  // namespace
}  // namespace brelix
