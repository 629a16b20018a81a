// The program's way out when a file operation fails under it: each file operation of a short
// session (start-up, F5, F7, the help document) fails in turn. A file that fails is told and the
// program goes on: every session ends by its Alt-X, never by a run-time error, and gives back
// the text screen it found (mode 03h with its 50 rows); the saved Menu on disk is the old one or
// a complete new one. A memory allocation that fails is a run-time error with its report.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "hosts/support/cell_decoder.h"
#include "program/app/startup.h"
#include "program/files/config_file.h"
#include "tests/reliability/scratch_dir.h"
#include "tests/support/menu_checks.h"
#include "tests/support/sample_files.h"
#include "tests/support/scripted_host.h"

namespace brelix {
namespace {

namespace key = test::key;
using platform::Scan;

std::string ScreenText(const platform::Pc& pc) {
  const auto cells = platform::DecodeCells(pc.video, pc.video.RomFont8x16());
  std::string text;
  for (const auto& cell : cells.cells) text += static_cast<char>(cell.character);
  return text;
}

struct Session {
  int status = -1;
  bool report_shown = false;
  std::uint8_t mode_after = 0;
  int rows_after = 0;
  int file_operations = 0;
};

// One run of the program from a 50-row text screen, with the n-th file operation failing.
Session RunSession(const testing::ScratchDir& dir, int failing_operation) {
  test::ScriptedHost host(
      {key::Extended(Scan::F5), key::Extended(Scan::F7), key::Extended(Scan::F1), key::CapitalS,
       key::Esc, key::Extended(Scan::F5), key::Extended(Scan::AltX), key::Esc},
      test::AfterLastKey::kEndOnceThenAnswerEsc);
  platform::Pc pc(host);
  pc.video.ReloadTextFont(0x12);  // an 80x50 text screen, as a user may have set
  pc.dos.SetExecutablePath(dir / "BRELIX.EXE");
  pc.dos.SetCurrentDirectory(dir.path());
  Session s;
  host.before_key = [&](platform::Pc& machine) {
    if (ScreenText(machine).find(" BRELIX.EXE has crashed ") != std::string::npos) {
      s.report_shown = true;
    }
  };
  pc.dos.FailFileOperation(failing_operation);
  s.status = app::RunBrelix(pc);
  s.mode_after = pc.video.GetMode();
  s.rows_after = pc.video.TextRows();
  s.file_operations = pc.dos.FileOperations();
  return s;
}

TEST(ExitHandler, EveryFailingFileOperationEndsCleanlyWithTheScreenRestored) {
  testing::ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  testing::WriteBytes(dir / "CITYDATA.TXT",
                      "{ three places\r\nAlpha 1:00 N 2:00 E\r\n"
                      "Beta 3:00 S 4:00 W\r\nGamma 5:00 N 6:00 E\r\n");
  const std::string config = dir / files::kConfigFileName;
  testing::WriteBytes(config, fuzz::SampleConfigFile());

  // The session without a fault counts the file operations.
  const Session clean = RunSession(dir, 0);
  ASSERT_EQ(clean.status, 0);
  ASSERT_EQ(fuzz::SavedMenuFault(testing::ReadBytes(config)), nullptr);
  EXPECT_EQ(clean.mode_after, 0x03);
  EXPECT_EQ(clean.rows_after, 50);

  int run_time_errors = 0;
  ASSERT_GT(clean.file_operations, 40);
  for (int n = 1; n <= clean.file_operations; ++n) {
    testing::WriteBytes(config, fuzz::SampleConfigFile());
    const Session s = RunSession(dir, n);
    const std::string what = "file operation " + std::to_string(n) + " failed";
    EXPECT_EQ(s.status, 0) << what;
    EXPECT_FALSE(s.report_shown) << what << ": a failing file operation crashed the program";
    if (s.status == 5) ++run_time_errors;
    EXPECT_EQ(s.mode_after, 0x03) << what;
    EXPECT_EQ(s.rows_after, 50) << what;
    const std::string saved = testing::ReadBytes(config);
    EXPECT_TRUE(saved == fuzz::SampleConfigFile() || fuzz::SavedMenuFault(saved) == nullptr)
        << what << ": BRELIX.CFG is neither the old file nor a complete new one";
  }
  RecordProperty("run_time_errors", run_time_errors);
  std::cout << clean.file_operations
            << " sessions, one file operation failing in each: " << run_time_errors
            << " ended by a run-time error, all with the text screen restored" << std::endl;
}

// What is really a crash keeps its report: memory for the city list that cannot be had.
TEST(ExitHandler, AnAllocationThatFailsIsARunTimeErrorWithItsReport) {
  testing::ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  testing::WriteBytes(dir / "CITYDATA.TXT", "Alpha 1:00 N 2:00 E\r\nBeta 3:00 S 4:00 W\r\n");
  test::ScriptedHost host({key::Extended(Scan::AltX), key::Esc},
                          test::AfterLastKey::kEndOnceThenAnswerEsc);
  platform::Pc pc(host);
  pc.dos.SetExecutablePath(dir / "BRELIX.EXE");
  pc.dos.SetCurrentDirectory(dir.path());
  pc.dos.FailNextAllocation();
  bool report_shown = false;
  host.before_key = [&](platform::Pc& machine) {
    report_shown =
        report_shown || ScreenText(machine).find(" BRELIX.EXE has crashed ") != std::string::npos;
  };
  EXPECT_EQ(app::RunBrelix(pc), 5);
  EXPECT_TRUE(report_shown);
  EXPECT_EQ(pc.video.GetMode(), 0x03);
}

}  // namespace
}  // namespace brelix
