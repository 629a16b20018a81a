// Loads of BRELIX.CFG and CITYDATA.TXT that cannot be done: a directory in place of the file,
// a directory that holds nothing readable, a file that cannot be read, and a failure at each
// file operation of the load in turn. A load that cannot open its file changes nothing; one that
// fails part-way either ends the program by a run-time error or keeps the Menu within its
// limits; nothing crashes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "cities/city_file.h"
#include "files/config_file.h"
#include "platform/pc/leave.h"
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

  // Loads BRELIX.CFG; true when the load ended the program by a run-time error.
  bool Load() {
    try {
      files::LoadConfig(program().screen, program().menu);
    } catch (const platform::LeaveProgram& leave) {
      EXPECT_EQ(leave.reason, platform::LeaveProgram::Reason::RunTimeError);
      return true;
    }
    return false;
  }
  bool LoadCities() {
    program().cities = cities::Cities{};
    program().cities.CityFilePath = cities_;
    try {
      cities::LoadCityList(program().cities, machine_->pc.dos);
    } catch (const platform::LeaveProgram& leave) {
      EXPECT_EQ(leave.reason, platform::LeaveProgram::Reason::RunTimeError);
      return true;
    }
    return false;
  }

  // A load that cannot open its file leaves every input as it was.
  void ExpectNoLoad(const char* what) {
    const menu::Menu before = program().menu;
    EXPECT_FALSE(Load()) << what;
    EXPECT_TRUE(fuzz::SameMenuData(program().menu, before)) << what;
    EXPECT_EQ(program().menu.MenuRow, 9) << what;
  }

  ScratchDir dir_;
  std::unique_ptr<fuzz::Machine> machine_;
  std::string config_, cities_;
};

TEST_F(LoadFaults, AMissingOrUnopenableConfigurationChangesNothing) {
  ExpectNoLoad("no file");
  ASSERT_TRUE(std::filesystem::create_directory(config_));
  ExpectNoLoad("a directory in place of BRELIX.CFG");
  machine_->pc.dos.SetCurrentDirectory("/proc");
  ExpectNoLoad("a current directory without the file");
}

TEST_F(LoadFaults, AConfigurationThatCannotBeReadChangesNothing) {
  WriteBytes(config_, fuzz::SampleConfigFile());
  ASSERT_EQ(chmod(config_.c_str(), 0), 0);
  if (access(config_.c_str(), R_OK) == 0) {
    GTEST_SKIP() << "file permissions do not stop this user (root): a file that cannot be read "
                    "is covered by the directory in its place and by the injected failures";
  }
  ExpectNoLoad("a file without read permission");
}

TEST_F(LoadFaults, ACityFileThatCannotBeOpenedGivesAnEmptyList) {
  EXPECT_FALSE(LoadCities());
  EXPECT_LE(program().cities.CityLast, 0);
  ASSERT_TRUE(std::filesystem::create_directory(cities_));
  EXPECT_FALSE(LoadCities()) << "a directory in place of CITYDATA.TXT";
  EXPECT_LE(program().cities.CityLast, 0) << "a directory in place of CITYDATA.TXT";
}

// Every file operation of a load fails in turn: the open (nothing read, nothing changed), a line
// read or the close (a run-time error, or a load that keeps the Menu within its limits).
TEST_F(LoadFaults, FailingEachOperationOfAConfigurationLoadInTurn) {
  WriteBytes(config_, fuzz::SampleConfigFile());
  auto& dos = machine_->pc.dos;
  const int before = dos.FileOperations();
  ASSERT_FALSE(Load());
  const int operations = dos.FileOperations() - before;
  ASSERT_GE(operations, 18) << "an open, 17 lines and a close";
  fuzz::CheckMenu(program().menu);

  for (int n = 1; n <= operations; ++n) {
    machine_ = fuzz::MakeMachine();
    fuzz::PaintMenu(program());
    machine_->pc.dos.SetCurrentDirectory(dir_.path());
    const menu::Menu fresh = program().menu;
    machine_->pc.dos.FailFileOperation(n);
    const bool ended = Load();
    machine_->pc.dos.FailFileOperation(0);
    if (n == 1) {
      EXPECT_FALSE(ended) << "a configuration that cannot be opened ended the program";
      EXPECT_TRUE(fuzz::SameMenuData(program().menu, fresh));
    }
    if (!ended) fuzz::CheckMenu(program().menu);
  }
}

TEST_F(LoadFaults, FailingEachOperationOfACityLoadInTurn) {
  WriteBytes(cities_, fuzz::SampleCityFile());
  auto& dos = machine_->pc.dos;
  const int before = dos.FileOperations();
  ASSERT_FALSE(LoadCities());
  const int operations = dos.FileOperations() - before;
  const int entries = program().cities.CityLast;
  ASSERT_GT(entries, 100);
  for (int n = 1; n <= operations; n += (n < 10 || n > operations - 10) ? 1 : 7) {
    dos.FailFileOperation(n);
    const bool ended = LoadCities();
    dos.FailFileOperation(0);
    if (ended) continue;
    const auto& c = program().cities;
    EXPECT_LE(c.CityLast, entries) << "operation " << n;
    if (c.CityLast > 0) {
      ASSERT_GE(c.CityList.size(), static_cast<std::size_t>(c.CityLast) + 1) << "operation " << n;
    }
  }
}

}  // namespace
}  // namespace brelix
