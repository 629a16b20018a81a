// Places found by name in the shipped CITYDATA.TXT (code page 437, names asked and given in
// UTF-8), at the position the city picker gives them.
#include "map/city_lookup.h"

#include <gtest/gtest.h>

#include "cities/city_file.h"
#include "platform/pc/dos.h"

namespace brelix::map {
namespace {

class ShippedCityList : public testing::Test {
 protected:
  void SetUp() override {
    list_.CityFilePath = std::string(BRELIX_SOURCE_DIR) + "/data/CITYDATA.TXT";
    platform::Dos dos;
    cities::LoadCityList(list_, dos);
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
    EXPECT_NEAR(place->where.lat_deg, c.lat_deg, 1e-9) << c.asked;
    EXPECT_NEAR(place->where.lon_deg, c.lon_deg, 1e-9) << c.asked;
  }
}

TEST_F(ShippedCityList, NoPlaceForAnUnknownNameOrAHeading) {
  for (const char* asked :
       {"Atlantis", "", "Africa", "|Africa", "Syd", "Sydney\xFF", "\u4E1C\u4EAC"}) {
    EXPECT_FALSE(FindCity(list_, asked).has_value()) << asked;
  }
}

}  // namespace
}  // namespace brelix::map
