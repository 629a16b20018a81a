// The call-area file: the lines it refuses, the file we ship (every area of an entity the
// country file has, near that entity), and the country file's own positions and zones taking
// the place of ours.
#include "commands/bearings/call_areas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "commands/common/country_data.h"
#include "model/country/country_file.h"

namespace brelix::commands {
namespace {

const std::string kCountryDir = std::string(BRELIX_SOURCE_DIR) + "/data/country";

TEST(CallAreas, RefusesALineThatDoesNotRead) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"", "no call area"},
      {"# only a comment\n\n", "no call area"},
      {"K | W1 | 42.36 | -71.06 | Boston\n", "line 1: six fields apart by '|' are needed"},
      {"# a\nK | W1 | 42.36 | -71.06 | Boston | MA | x\n", "line 2: six fields apart by '|'"},
      {"K | W1 |  | -71.06 | Boston | MA\n", "line 1: an empty field"},
      {"K | W1 | 91 | -71.06 | Boston | MA\n", "line 1: the latitude is a number from -90 to 90"},
      {"K | W1 | 4,2 | -71.06 | Boston | MA\n", "line 1: the latitude is a number"},
      {"K | W1 | 42 | 180.5 | Boston | MA\n", "line 1: the longitude is a number from -180"},
      {"K | W1 | 42 | nan | Boston | MA\n", "line 1: the longitude is a number"},
      {"K | W1 | 42 | -71 | Boston | MA\r\nK | W1 | 40 | -74 | New York | NY\r\n",
       "line 2: the area W1 again"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CallAreaReading r = ReadCallAreas(c.text);
    EXPECT_FALSE(r.areas.has_value());
    EXPECT_EQ(r.error.substr(0, std::string(c.error).size()), c.error);
  }
  const CallAreaReading good = ReadCallAreas("K|W1|42.3601|-71.0589|Boston|CT MA\r\n");
  ASSERT_TRUE(good.areas.has_value()) << good.error;
  EXPECT_EQ(good.areas->front().place, "Boston");
  EXPECT_EQ(good.areas->front().covers, "CT MA");
  EXPECT_DOUBLE_EQ(good.areas->front().longitude_deg, -71.0589);
}

double CentralAngle(double lat1, double lon1, double lat2, double lon2) {
  const double r = M_PI / 180;
  return std::acos(
      std::clamp(std::sin(lat1 * r) * std::sin(lat2 * r) +
                     std::cos(lat1 * r) * std::cos(lat2 * r) * std::cos((lon2 - lon1) * r),
                 -1.0, 1.0));
}

TEST(CallAreas, TheShippedFileFitsTheShippedCountryFile) {
  const CallAreaReading r = LoadCallAreas(kCountryDir + "/call_areas.txt");
  ASSERT_TRUE(r.areas.has_value()) << r.error;
  EXPECT_EQ(r.areas->size(), 72u);
  CountryData countries(CountryFileChoice{kCountryDir + "/cty.dat", ""});
  const country::CountryFile* file = countries.File();
  ASSERT_NE(file, nullptr);
  std::set<std::string> entities;
  for (const CallArea& a : *r.areas) {
    SCOPED_TRACE(a.prefix);
    entities.insert(a.entity_prefix);
    const country::Entity* entity = nullptr;
    for (const country::Entity& e : file->entities) {
      if (!e.wae_only && e.primary_prefix == a.entity_prefix) entity = &e;
    }
    ASSERT_NE(entity, nullptr);
    // Within 3,500 km of the entity's centre (Yakutsk is 3,000 km from Asiatic Russia's).
    EXPECT_LT(
        CentralAngle(a.latitude_deg, a.longitude_deg, entity->latitude_deg, entity->longitude_deg) *
            6371,
        3500);
    // The area's prefix belongs to its entity in the country file.
    bool found = false;
    for (const country::Alias& alias : file->aliases) {
      if (!alias.exact_call && alias.text == a.prefix) {
        found = true;
        EXPECT_EQ(file->entities[alias.entity].primary_prefix, a.entity_prefix);
      }
    }
    if (!found) {
      // A prefix the file covers by a shorter one (VE1 by VE): that one is the entity's.
      bool covered = false;
      for (const country::Alias& alias : file->aliases) {
        if (!alias.exact_call && a.prefix.starts_with(alias.text) &&
            file->entities[alias.entity].primary_prefix == a.entity_prefix) {
          covered = true;
        }
      }
      EXPECT_TRUE(covered);
    }
  }
  EXPECT_EQ(entities,
            (std::set<std::string>{"K", "VE", "UA", "UA9", "VK", "PY", "JA", "ZL", "ZS", "BY"}));
}

TEST(CallAreas, TheCountryFilesOwnPositionAndZonesComeFirst) {
  const country::CountryFileReading reading = country::ReadCountryFile(
      "Asiatic Russia:           17:  30:  AS:   55.88:   -84.08:    -7.0:  UA9:\n"
      "    UA9,UA0(19)[33]<60.00/-100.00>,UA8;\n");
  ASSERT_TRUE(reading.file.has_value()) << reading.error;
  CallAreaReading areas = ReadCallAreas(
      "UA9 | UA9 | 55 | 73.4 | Omsk | west\nUA9 | UA0 | 62 | 129.67 | Yakutsk | east\n");
  ASSERT_TRUE(areas.areas.has_value());
  TakePositionsFromCountryFile(*reading.file, *areas.areas);
  const CallArea& west = areas.areas->at(0);
  const CallArea& east = areas.areas->at(1);
  EXPECT_DOUBLE_EQ(west.latitude_deg, 55);  // UA9 has no position of its own in the file
  EXPECT_FALSE(west.cq_zone.has_value());
  EXPECT_DOUBLE_EQ(east.latitude_deg, 60);
  EXPECT_DOUBLE_EQ(east.longitude_deg, 100);  // the file's west-positive -100
  EXPECT_EQ(east.cq_zone, 19);
  EXPECT_EQ(east.itu_zone, 33);
}

}  // namespace
}  // namespace brelix::commands
