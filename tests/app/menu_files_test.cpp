// BRELIX.CFG through the whole program: F5 writes the file byte for byte, F7 and the start read
// it back, and a save that fails in any way leaves the old file as it was while the program goes
// on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/support/menu_script_support.h"

namespace brelix {
namespace {

using menu_e2e::Cells;
using menu_e2e::ShowsCells;

Cells Field(int row, const std::string& text) {
  return {row, 44, text};
}
Cells Limits(const std::string& text) {
  return {27, 32, text};
}

std::string FileOf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}

// What F5 writes for the Menu of a start without BRELIX.CFG.
const std::string kDefaultFile = FileOf({
    "Station A Latitude..  33:52:20 S ",
    "Station A Longitude. 151:12:30 E ",
    "Station A Maidenhead    QF56OD   ",
    "Station B Latitude..  33:07:00 S ",
    "Station B Longitude. 148:11:00 E ",
    "Station B Maidenhead    QF46CV   ",
    "Distance StnA > StnB 292.88 km   ",
    "Azimuth  StnA > StnB 285:50:05   ",
    "Frequency for calc..  432.0 MHz  ",
    "Antenna gain at StnA  20.00 dBi  ",
    "Antenna gain at StnB  20.00 dBi  ",
    "Line of sight loss    134.5 dB   ",
    "Tropo scatter loss    218.9 dB   ",
    "RX signal for 1W TX  -148.9 dBm  ",
    "Station A                        ",
    "Station B                        ",
    "0",
});

// A file saved elsewhere: other stations, a name, nautical miles.
const std::string kOtherFile = FileOf({
    "Station A Latitude..  51:30:00 N ",
    "Station A Longitude.   0:07:00 W ",
    "Station A Maidenhead    IO91WM   ",
    "Station B Latitude..  48:51:00 N ",
    "Station B Longitude.   2:21:00 E ",
    "Station B Maidenhead    JN18EU   ",
    "Distance StnA > StnB 184.00 nt.ml",
    "Azimuth  StnA > StnB 148:00:00   ",
    "Frequency for calc..   1296 MHz  ",
    "Antenna gain at StnA  10.00 dBi  ",
    "Antenna gain at StnB  30.00 dBi  ",
    "Line of sight loss    100.0 dB   ",
    "Tropo scatter loss    200.0 dB   ",
    "RX signal for 1W TX   -50.0 dBm  ",
    "Station A London                 ",
    "Station B Paris                  ",
    "2",
});

// The files in the run's directory other than those the host puts there.
std::set<std::string> FilesIn(const test_support::HeadlessRun& run) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(run.directory())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(MenuFiles, SaveWritesTheMenuByteForByte) {
  test_support::HeadlessRun run;
  const auto result = run.RunBrelix("<F5>");
  EXPECT_EQ(run.ReadFile("BRELIX.CFG"), kDefaultFile);
  EXPECT_EQ(FilesIn(run), std::set<std::string>{"BRELIX.CFG"}) << "no file is left beside it";
  EXPECT_TRUE(ShowsCells(result.screen, Limits("Saved the Menu")));
}

// F5 saves an edit as the screen shows it and leaves it pending: Enter then commits it.
TEST(MenuFiles, SaveTakesAPendingEditAndKeepsItPending) {
  test_support::HeadlessRun run;
  const auto result = run.RunBrelix("10<F5><Enter>");
  const auto file = run.ReadFile("BRELIX.CFG");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->substr(0, 35), "Station A Latitude..  10:52:20 S \r\n");
  EXPECT_TRUE(ShowsCells(result.screen, Field(11, "   QH59OD   "))) << "Enter committed the edit";
}

TEST(MenuFiles, StartLoadsTheSavedInputs) {
  test_support::HeadlessRun run;
  run.WriteFile("BRELIX.CFG", kOtherFile);
  const auto result = run.RunBrelix("");
  for (const Cells& cells :
       {Field(9, " 51:30:00 N "), Field(10, "  0:07:00 W "), Field(11, "   IO91WM   "),
        Field(12, " 48:51:00 N "), Field(13, "  2:21:00 E "), Field(17, "  1296 MHz  "),
        Field(18, " 10.00 dBi  "), Field(19, " 30.00 dBi  "), Cells{23, 33, "London"},
        Cells{24, 33, "Paris"}, Cells{15, 50, " nt.ml"}}) {
    EXPECT_TRUE(ShowsCells(result.screen, cells));
  }
}

// Saved in one run, loaded by the next: the same inputs at the precision shown.
TEST(MenuFiles, SaveAndStartAgainGivesTheSameMenu) {
  test_support::HeadlessRun run;
  const auto first = run.RunBrelix(
      "<A-F11>Sydney<Enter><F3>"
      "<Up><Up><Up>500<Enter><F5>");
  const auto second = run.RunBrelix("");
  for (int row = 8; row <= 25; ++row) EXPECT_EQ(second.screen[row], first.screen[row]) << row;
}

TEST(MenuFiles, ReloadTakesTheFileAgain) {
  test_support::HeadlessRun run;
  run.WriteFile("BRELIX.CFG", kOtherFile);
  const auto result = run.RunBrelix("10<Enter><A-F12><F7>");
  EXPECT_TRUE(ShowsCells(result.screen, Field(9, " 51:30:00 N ")));
  EXPECT_TRUE(ShowsCells(result.screen, Cells{24, 33, "Paris"}));
}

TEST(MenuFiles, ReloadWithoutAFileChangesNoInput) {
  test_support::HeadlessRun run;
  const auto result = run.RunBrelix("10<Enter><A-F11>Sydney<Enter><F7>");
  EXPECT_TRUE(ShowsCells(result.screen, Field(9, " 10:52:20 S ")));
  EXPECT_TRUE(ShowsCells(result.screen, Cells{23, 33, "Sydney"}));
  EXPECT_FALSE(run.ReadFile("BRELIX.CFG"));
}

// Whatever bytes a name holds, the Menu shows their code page 437 glyphs; a file of junk starts
// the Menu all the same.
TEST(MenuFiles, NamesShowTheirGlyphsAndJunkLoadsHarmlessly) {
  test_support::HeadlessRun run;
  std::string junk = kOtherFile.substr(0, kOtherFile.find("Station A London"));
  junk += "Station A \x01\x02\xB0\xFB\x03\r\n";
  junk += std::string(5000, '\xFF') + "\r\n\x00\x1B\x7F\n\n\r12:34";
  run.WriteFile("BRELIX.CFG", junk);
  const auto result = run.RunBrelix("");
  ASSERT_TRUE(result.script_ended);
  EXPECT_TRUE(ShowsCells(result.screen, Cells{23, 33, "☺☻░√♥"}));
  EXPECT_TRUE(ShowsCells(result.screen, Field(9, " 51:30:00 N ")));
  EXPECT_TRUE(ShowsCells(result.screen, Cells{25, 21, "╚═══════════════════════════════════╝"}));
}

// Started as the desktop entry starts it (--user-data), BRELIX keeps BRELIX.CFG and BRELIX.DOC in
// $XDG_DATA_HOME/brelix, made on first use; started from a shell, in the current directory.
TEST(MenuFiles, TheDesktopEntryKeepsTheFilesInTheUserDataFolder) {
  test_support::HeadlessRun run;
  const std::string data_home = run.PathOf("data");
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string saved = old != nullptr ? old : "";
  setenv("XDG_DATA_HOME", data_home.c_str(), 1);
  run.settings().current_directory.clear();
  run.settings().user_data_directory = true;
  const auto result = run.RunBrelix("<F5><F1>S");
  if (old != nullptr) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  EXPECT_EQ(run.ReadFile("data/brelix/BRELIX.CFG"), kDefaultFile);
  EXPECT_TRUE(run.ReadFile("data/brelix/BRELIX.DOC"));
  EXPECT_TRUE(ShowsCells(result.screen, Cells{27, 30, " Saved BRELIX.DOC "}));
}

// F11 and F12 with a city list: the pick goes into the station, the Menu is painted again and
// the cursor stands where it stood.
struct CityCase {
  const char* name;
  std::string city_file;
  std::string script;
  std::vector<Cells> expected;
};

const std::string kCities =
    "|Test places\r\n"
    "Hobart, Tasmania               42:53:00 S 147:19:00 E\r\n"
    "Perth, Western Australia       31:57:00 S 115:51:00 E\r\n";

TEST(MenuCities, PicksIntoTheStationAndKeepsTheCursor) {
  const CityCase cases[] = {
      {"StationA",
       kCities,
       "<Down><Right><F11><Down><Enter>0",
       {Field(9, " 42:53:00 S "), Field(10, "140:19:00 E "), {23, 33, "Hobart, Tasmania"}}},
      {"StationB",
       kCities,
       "<Down><Right><F12><Down><Down><Enter>0",
       {Field(12, " 31:57:00 S "),
        Field(10, "150:12:30 E "),
        {24, 33, "Perth, Western Australi "}}},
      {"EscPicksNothing",
       kCities,
       "<Down><Right><F11><Esc>0",
       {Field(9, " 33:52:20 S "), Field(10, "150:12:30 E "), {23, 23, "Station A "}}},
      {"OneEntryOpensNoPicker",
       "Hobart, Tasmania               42:53:00 S 147:19:00 E\r\n",
       "<F11>0",
       {Field(9, " 03:52:20 S ")}},
  };
  for (const CityCase& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::HeadlessRun run;
    run.WriteFile("CITYDATA.TXT", c.city_file);
    const auto result = run.RunBrelix(c.script);
    for (const Cells& cells : c.expected) EXPECT_TRUE(ShowsCells(result.screen, cells));
  }
}

// A save that cannot be made says so in the limits line, with the error beep; the old file stays
// byte for byte and the program goes on.
void ExpectSaveRefused(test_support::HeadlessRun& run, const test_support::HeadlessResult& result) {
  EXPECT_TRUE(result.script_ended);
  EXPECT_TRUE(ShowsCells(result.screen, Limits("Menu not saved")));
  EXPECT_GT(result.tone_ticks, 0u) << "no error beep";
  EXPECT_TRUE(ShowsCells(result.screen, Field(9, " 71:30:00 N "))) << "keys still work";
  EXPECT_EQ(run.ReadFile("BRELIX.CFG"), kOtherFile);
  EXPECT_EQ(FilesIn(run), std::set<std::string>{"BRELIX.CFG"});
}

TEST(MenuFailingSave, TenFreeClusters) {
  test_support::HeadlessRun run;
  run.WriteFile("BRELIX.CFG", kOtherFile);
  run.settings().free_clusters = 10;
  const auto result = run.RunBrelix("<F5>7");
  ExpectSaveRefused(run, result);
}

TEST(MenuFailingSave, ElevenFreeClustersSave) {
  test_support::HeadlessRun run;
  run.settings().free_clusters = 11;
  const auto result = run.RunBrelix("<F5>");
  EXPECT_TRUE(ShowsCells(result.screen, Limits("Saved the Menu")));
  EXPECT_EQ(run.ReadFile("BRELIX.CFG"), kDefaultFile);
}

// As root a mode of 0555 does not stop writing, so the directory is made immutable instead,
// where the file system allows it.
TEST(MenuFailingSave, ReadOnlyDirectory) {
  test_support::HeadlessRun run;
  run.WriteFile("BRELIX.CFG", kOtherFile);
  const int fd = open(run.directory().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  int flags = 0;
  bool immutable = false;
  if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
    const int with_immutable = flags | FS_IMMUTABLE_FL;
    immutable = ioctl(fd, FS_IOC_SETFLAGS, &with_immutable) == 0;
  }
  if (!immutable && geteuid() != 0) chmod(run.directory().c_str(), 0555);
  const bool read_only = immutable || geteuid() != 0;
  test_support::HeadlessResult result;
  if (read_only) result = run.RunBrelix("<F5>7");
  if (immutable) ioctl(fd, FS_IOC_SETFLAGS, &flags);
  close(fd);
  chmod(run.directory().c_str(), 0755);
  if (!read_only) {
    GTEST_SKIP() << "running as root on a file system without the immutable flag: no directory "
                    "here refuses writing";
  }
  ExpectSaveRefused(run, result);
}

// Every file operation of a run fails in turn, from the loads at start to the save's rename. A
// load that fails takes nothing and says "CFG not loaded"; a save that fails says "Menu not
// saved" and leaves the old file byte for byte; each with the error beep; a failure that is not
// told has not happened (what was to be loaded is loaded, what was to be saved is saved); never
// is a file left beside the target.
TEST(MenuFailingFiles, AFailureAtEveryFileOperationOfLoadAndSave) {
  std::string resaved;  // what F5 writes after the start loaded kOtherFile
  {
    test_support::HeadlessRun run;
    run.WriteFile("BRELIX.CFG", kOtherFile);
    run.RunBrelix("<F5>");
    resaved = run.ReadFile("BRELIX.CFG").value_or("");
  }
  int loads_refused = 0, saves_refused = 0;
  for (int n = 1; n <= 60; ++n) {
    SCOPED_TRACE("failing file operation " + std::to_string(n));
    test_support::HeadlessRun run;
    run.WriteFile("BRELIX.CFG", kOtherFile);
    run.settings().fail_file_operation = n;
    const auto result = run.RunBrelix("<snap start><F5>7");
    ASSERT_TRUE(result.script_ended);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(FilesIn(run), std::set<std::string>{"BRELIX.CFG"});
    const auto& start = result.snaps.at("start");
    const bool load_refused = ShowsCells(start, Limits("CFG not loaded"));
    if (load_refused) {
      ++loads_refused;
      EXPECT_TRUE(ShowsCells(start, Field(9, " 33:52:20 S "))) << "a refused load took a line";
    } else {
      EXPECT_TRUE(ShowsCells(start, Limits(" 0 to 89:59:59")));
      EXPECT_TRUE(ShowsCells(start, Field(9, " 51:30:00 N ")));
    }
    const bool save_refused = ShowsCells(result.screen, Limits("Menu not saved"));
    if (save_refused) {
      ++saves_refused;
      EXPECT_EQ(run.ReadFile("BRELIX.CFG"), kOtherFile);
    } else {
      EXPECT_TRUE(ShowsCells(result.screen, Limits("Saved the Menu")));
      EXPECT_EQ(run.ReadFile("BRELIX.CFG"), load_refused ? kDefaultFile : resaved);
    }
    EXPECT_FALSE(load_refused && save_refused) << "one failing operation, two failures told";
    EXPECT_EQ(result.tone_ticks > 0, load_refused || save_refused) << "beep and message disagree";
  }
  EXPECT_EQ(loads_refused, 19) << "the open, each of the 17 lines, the close";
  EXPECT_EQ(saves_refused, 21)
      << "the create, each of the 17 lines, the flush, the close, the rename";
}

// The help viewer's S, with every file operation of the run failing in turn: " Failed
// BRELIX.DOC" with the beep where " Saved BRELIX.DOC " would stand, and the old document whole.
TEST(MenuFailingFiles, AFailureAtEveryFileOperationOfTheHelpExport) {
  const std::string old_document = "an older BRELIX.DOC\r\n";
  int refused = 0;
  for (int n = 1; n <= 90; ++n) {
    SCOPED_TRACE("failing file operation " + std::to_string(n));
    test_support::HeadlessRun run;
    run.WriteFile("BRELIX.DOC", old_document);
    run.settings().fail_file_operation = n;
    const auto result = run.RunBrelix("<F1>S");
    ASSERT_TRUE(result.script_ended);
    EXPECT_EQ(FilesIn(run), std::set<std::string>{"BRELIX.DOC"});
    if (ShowsCells(result.screen, Cells{27, 30, " Failed BRELIX.DOC"})) {
      ++refused;
      EXPECT_GT(result.tone_ticks, 0u) << "no error beep";
      EXPECT_EQ(run.ReadFile("BRELIX.DOC"), old_document);
    } else {
      EXPECT_TRUE(ShowsCells(result.screen, Cells{27, 30, " Saved BRELIX.DOC "}));
      EXPECT_EQ(result.tone_ticks, 0u);
      EXPECT_EQ(run.ReadFile("BRELIX.DOC").value_or("").size(), 60u * 79u);
    }
  }
  EXPECT_EQ(refused, 64) << "the create, each of the 60 lines, the flush, the close, the rename";
}

// A BRELIX.CFG that is there but cannot be read (a directory in its place) is told at the start
// and again on F7, and the limits line comes back with the next move; a missing file is silent.
TEST(MenuFailingFiles, AnUnreadableConfigurationIsToldAtStartAndOnReload) {
  test_support::HeadlessRun run;
  std::filesystem::create_directory(run.PathOf("BRELIX.CFG"));
  const auto result = run.RunBrelix("<snap start><Down><snap moved><F7>");
  EXPECT_TRUE(ShowsCells(result.snaps.at("start"), Limits("CFG not loaded")));
  EXPECT_TRUE(ShowsCells(result.snaps.at("moved"), Limits("0 to 179:59:59")));
  EXPECT_TRUE(ShowsCells(result.screen, Limits("CFG not loaded")));
  EXPECT_GT(result.tone_ticks, 0u);

  test_support::HeadlessRun missing;
  const auto silent = missing.RunBrelix("<F7>");
  EXPECT_TRUE(ShowsCells(silent.screen, Limits(" 0 to 89:59:59")));
  EXPECT_EQ(silent.tone_ticks, 0u);
}

// A FIFO, a device or a file beyond its format's bound in place of BRELIX.CFG or CITYDATA.TXT:
// the program starts at once (a FIFO would otherwise hang it before the Menu is shown) and tells
// of each as of a file that cannot be read: "CFG not loaded" at the start, and on F11 "No cities
// read", each with the error beep; a missing city file or one of a single entry says the same on
// F11.
TEST(MenuFailingFiles, NoFileToReadIsToldAsOneThatCannotBeRead) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> make;
  };
  const Case cases[] = {
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
      {"a link to /dev/zero",
       [](const std::string& path) { ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); }},
      {"a file of a megabyte",
       [](const std::string& path) {
         ASSERT_EQ(close(open(path.c_str(), O_CREAT | O_WRONLY, 0644)), 0);
         ASSERT_EQ(truncate(path.c_str(), 1 << 20), 0);
       }},
  };
  for (const Case& c : cases) {
    test_support::HeadlessRun config;
    c.make(config.PathOf("BRELIX.CFG"));
    const auto start = config.RunBrelix("<snap start>");
    EXPECT_TRUE(ShowsCells(start.snaps.at("start"), Limits("CFG not loaded"))) << c.what;
    EXPECT_GT(start.tone_ticks, 0u) << c.what;
  }
  // The city list: the same, and a file with no list in it.
  std::vector<Case> city_cases(std::begin(cases), std::end(cases) - 1);
  city_cases.push_back({"no file", [](const std::string&) {}});
  city_cases.push_back({"one entry only", [](const std::string& path) {
                          const std::string one = "Sample City  5:04:03 s  7:08:09 e\r\n";
                          const int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0644);
                          ASSERT_EQ(write(fd, one.data(), one.size()),
                                    static_cast<ssize_t>(one.size()));
                          close(fd);
                        }});
  for (const Case& c : city_cases) {
    test_support::HeadlessRun cities;
    c.make(cities.PathOf("CITYDATA.TXT"));
    const auto start = cities.RunBrelix("<snap start><F11><snap picked>");
    EXPECT_TRUE(ShowsCells(start.snaps.at("start"), Limits(" 0 to 89:59:59"))) << c.what;
    EXPECT_TRUE(ShowsCells(start.snaps.at("picked"), Limits("No cities read"))) << c.what;
    EXPECT_GT(start.tone_ticks, 0u) << c.what;
    test_support::HeadlessRun quiet;
    c.make(quiet.PathOf("CITYDATA.TXT"));
    EXPECT_EQ(quiet.RunBrelix("<F9><F12>").tone_ticks, 0u) << c.what << ", with the beep off";
  }
}

// F9 switches the beep off for these notices as for a refused field.
TEST(MenuFailingFiles, TheNoticeBeepsOnlyWithTheBeepOn) {
  test_support::HeadlessRun run;
  run.settings().free_clusters = 10;
  const auto result = run.RunBrelix("<F9><F5>");
  EXPECT_TRUE(ShowsCells(result.screen, Limits("Menu not saved")));
  EXPECT_EQ(result.tone_ticks, 0u);
}

}  // namespace
}  // namespace brelix
