// Places found by name in the shipped CITYDATA.TXT (code page 437, names asked and given in
// UTF-8), at the position the city picker gives them.
#include "commands/common/city_lookup.h"

#include <gtest/gtest.h>

#include "commands/common/city_list_file.h"
#include "tests/support/temp_dir.h"

namespace brelix::commands {
namespace {

class ShippedCityList : public testing::Test {
 protected:
  void SetUp() override {
    const auto list = ReadCityListFile(std::string(BRELIX_SOURCE_DIR) + "/data/CITYDATA.TXT");
    ASSERT_TRUE(list.has_value());
    list_ = *list;
    ASSERT_GT(list_.CityLast, 100);
  }
  cities::Cities list_;
};

TEST_F(ShippedCityList, FindsAPlaceByItsNameWholeOrUpToTheComma) {
  struct Case {
    const char* asked;
    const char* name;
    double lat_deg, lon_deg;
  };
  // Sydney is 33:52:00 S 151:13:00 E in the file, Abidjan 5:19:00 N 4:02:00 W.
  const Case cases[] = {
      {"Sydney", "Sydney, Australia", -(33 + 52 / 60.0), 151 + 13 / 60.0},
      {"sydney, australia", "Sydney, Australia", -(33 + 52 / 60.0), 151 + 13 / 60.0},
      {"ABIDJAN ", "Abidjan, C\u00F4te d'Ivoire", 5 + 19 / 60.0, -(4 + 2 / 60.0)},
      {"Abidjan, C\u00F4te d'Ivoire", "Abidjan, C\u00F4te d'Ivoire", 5 + 19 / 60.0,
       -(4 + 2 / 60.0)},
  };
  for (const Case& c : cases) {
    const std::optional<CityPlace> place = FindCity(list_, c.asked);
    ASSERT_TRUE(place.has_value()) << c.asked;
    EXPECT_EQ(place->name, c.name);
    EXPECT_NEAR(static_cast<double>(place->where.latitude_deg), c.lat_deg, 1e-9) << c.asked;
    EXPECT_NEAR(static_cast<double>(place->where.longitude_deg), c.lon_deg, 1e-9) << c.asked;
  }
}

TEST_F(ShippedCityList, NoPlaceForAnUnknownNameOrAHeading) {
  for (const char* asked :
       {"Atlantis", "", "Africa", "|Africa", "Syd", "Sydney\xFF", "\u4E1C\u4EAC"}) {
    EXPECT_FALSE(FindCity(list_, asked).has_value()) << asked;
  }
}

// The file as `brelix map --city` reads it: no list from a file that cannot be read or holds no
// entry; a list of one entry is a list (its place is found).
TEST(CityListFile, ReadsWhatTheFileHolds) {
  test_support::TempDir dir;
  ASSERT_TRUE(dir.ok());
  EXPECT_FALSE(ReadCityListFile(dir.File("missing.txt")).has_value());
  EXPECT_FALSE(ReadCityListFile(dir.path()).has_value()) << "a directory";
  dir.Write("empty.txt", "");
  EXPECT_FALSE(ReadCityListFile(dir.File("empty.txt")).has_value());
  dir.Write("comments.txt", "{ only\r\n{ comments\r\n");
  EXPECT_FALSE(ReadCityListFile(dir.File("comments.txt")).has_value());

  dir.Write("one.txt", "{ one place\r\nTown 12:34:56 N 123:45:06 W");
  const auto one = ReadCityListFile(dir.File("one.txt"));
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(one->CityLast, 0);
  const std::optional<CityPlace> town = FindCity(*one, "town");
  ASSERT_TRUE(town.has_value());
  EXPECT_EQ(town->name, "Town");
  EXPECT_NEAR(static_cast<double>(town->where.latitude_deg), 12 + 34 / 60.0 + 56 / 3600.0, 1e-9);
  EXPECT_NEAR(static_cast<double>(town->where.longitude_deg), -(123 + 45 / 60.0 + 6 / 3600.0),
              1e-9);
}

}  // namespace
}  // namespace brelix::commands
