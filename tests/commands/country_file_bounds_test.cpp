// What may stand in the country file's place and is no country file to read: each is refused at
// once with its reason (a FIFO without a writer would block an open that waits, /dev/zero a
// read that takes all the memory), and a file at the bound itself is read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "commands/common/country_data.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unreadable_files.h"

namespace brelix::commands {
namespace {

TEST(CountryFileBounds, NoFileToReadIsRefusedAtOnceWithTheReason) {
  test_support::TempDir dir;
  ASSERT_TRUE(dir.ok());
  for (const test_support::UnreadableFile& c :
       test_support::UnreadableFiles(kCountryFileMaxBytes)) {
    const std::string path = dir.File("cty.dat");
    c.make(path);
    CountryData countries(CountryFileChoice{path, dir.path()});
    EXPECT_EQ(countries.LoadError(), path + ": cannot read the country file: " + c.reason)
        << c.what;
    EXPECT_FALSE(countries.Resolve("DL1ABC").station) << c.what;
    std::filesystem::remove_all(path);
  }
  // At the bound itself the file is read: one entity, then blanks.
  std::string one = "Fed. Rep. of Germany: 14: 28: EU: 51.00: -10.00: -1.0: DL:\n    DA,DL;\n";
  one.resize(kCountryFileMaxBytes, ' ');
  dir.Write("cty.dat", one);
  CountryData countries(CountryFileChoice{dir.File("cty.dat"), dir.path()});
  EXPECT_EQ(countries.LoadError(), "");
  const CallStationReading call = countries.Resolve("DL1ABC");
  ASSERT_TRUE(call.station) << call.error;
  EXPECT_EQ(call.station->entity_name, "Fed. Rep. of Germany");
}

// Without a data folder the program's own copy is nowhere: a cty.dat that happens to lie in the
// current folder is not taken for it.
TEST(CountryFileBounds, NoDataFolderTakesNoFileOfTheCurrentFolder) {
  if (std::filesystem::is_regular_file(kSystemCountryFile)) {
    GTEST_SKIP() << "the system's country file " << kSystemCountryFile << " is taken first here";
  }
  test_support::TempDir dir;
  ASSERT_TRUE(dir.ok());
  dir.Write("cty.dat", "Fed. Rep. of Germany: 14: 28: EU: 51.00: -10.00: -1.0: DL:\n    DL;\n");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  CountryData countries(CountryFileChoice{"", ""});
  const std::string error = countries.LoadError();
  std::filesystem::current_path(before);
  EXPECT_EQ(error,
            "no country file: the program's data folder is unknown (give one with --cty FILE)");
  EXPECT_FALSE(countries.Resolve("DL1ABC").station);
}

}  // namespace
}  // namespace brelix::commands
