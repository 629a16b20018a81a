// What every subcommand reads of its command line the same way: the stations, in the order
// given (typed positions, --city places, callsigns), and --unit.
#include "commands/common/command_stations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/bearings/bearings_command.h"
#include "commands/calc/calc_command.h"
#include "commands/map/map_command.h"
#include "tests/commands/calc_io_support.h"

namespace brelix::commands {
namespace {

const std::string kCountryDir = std::string(BRELIX_SOURCE_DIR) + "/data/country";
const std::string kCty = kCountryDir + "/cty.dat";

enum class Id { kCity, kUnit };
constexpr cli::OptionSpec kOptions[] = {cli::Valued("city", Id::kCity),
                                        cli::Valued("unit", Id::kUnit)};

// The stations of `arguments` read against kOptions; the options that are not stations in
// `others`.
std::vector<StationArgument> Gather(std::vector<std::string_view> arguments, bool with_city,
                                    std::vector<std::string>* others = nullptr) {
  const cli::ReadArguments read = cli::ReadOptions(arguments, kOptions);
  EXPECT_FALSE(read.error) << *read.error;
  StationGatherer gatherer(with_city ? std::optional<int>(static_cast<int>(Id::kCity))
                                     : std::nullopt);
  for (const cli::ArgumentItem& item : read.items) {
    if (!gatherer.Take(item) && others != nullptr) others->push_back(item.name);
  }
  return gatherer.Stations();
}

std::vector<std::string> Texts(const std::vector<StationArgument>& stations) {
  std::vector<std::string> texts;
  for (const StationArgument& s : stations) texts.push_back((s.is_city ? "city:" : "") + s.text);
  return texts;
}

TEST(CommandStations, GatheredInTheOrderGiven) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::vector<std::string> stations;
  };
  const Case cases[] = {
      {{"--city", "Sydney", "JO62QM", "--unit", "mi", "52,13"}, {"city:Sydney", "JO62QM", "52,13"}},
      // A position with blanks in several arguments is one station; --city ends it.
      {{"51.5074", "N,", "0.1278", "W", "--city", "Tokyo", "JO62QM"},
       {"51.5074 N, 0.1278 W", "city:Tokyo", "JO62QM"}},
      // An option between its halves splits a position: each half is a station, refused.
      {{"51.5", "--unit", "km", "0.12"}, {"51.5", "0.12"}},
      {{"JO62QM", "io91wm", "-33.87,151.21"}, {"JO62QM", "io91wm", "-33.87,151.21"}},
      {{"--unit", "km"}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Texts(Gather(c.arguments, true)), c.stations) << c.arguments.front();
  }
  // A command without --city leaves it to its own reading (which refuses it).
  std::vector<std::string> others;
  EXPECT_EQ(Texts(Gather({"JO62QM", "--city", "Tokyo"}, false, &others)),
            std::vector<std::string>{"JO62QM"});
  EXPECT_EQ(others, std::vector<std::string>{"--city"});
}

TEST(CommandStations, PlacedByCityListAndCallsign) {
  std::vector<StationArgument> stations =
      Gather({"W1AW", "--city", "Sydney", "JO62QM", "--city", "Atlantis"}, true);
  CountryData countries(CountryFileChoice{kCty, kCountryDir});
  const PlaceFinder find = [](std::string_view name, std::string& error) {
    std::optional<NamedPlace> place;
    if (name == "Sydney") {
      place = NamedPlace{"Sydney, Australia", *ReadPosition("-33.87,151.2").position};
    } else {
      error = "no place '" + std::string(name) + "'";
    }
    return place;
  };
  PlaceStations(stations, find, countries);
  ASSERT_EQ(stations.size(), 4u);
  ASSERT_TRUE(stations[0].call.has_value()) << stations[0].reading.error;
  EXPECT_EQ(stations[0].label.substr(0, 6), "W1AW (");
  EXPECT_EQ(stations[1].label, "Sydney, Australia");
  EXPECT_TRUE(stations[1].reading.position);
  EXPECT_TRUE(stations[2].reading.position);
  EXPECT_FALSE(stations[2].call.has_value());
  EXPECT_FALSE(stations[3].reading.position);
  EXPECT_EQ(stations[3].reading.error, "no place 'Atlantis'");
  // Without a city list a --city is refused with the reason, the rest placed all the same.
  std::vector<StationArgument> alone = Gather({"--city", "Sydney", "JO62QM"}, true);
  PlaceStations(alone, {}, countries);
  EXPECT_EQ(alone[0].reading.error, "no city list to look 'Sydney' up in");
  EXPECT_TRUE(alone[1].reading.position);
}

// Every command that gives distances refuses an unknown unit in the same words.
TEST(CommandStations, EveryCommandReadsUnitAlike) {
  const std::vector<std::string_view> calc = {"JO62QM", "IO91WM", "--unit", "furlong"};
  test_support::StringInput in("");
  test_support::StringOutput calc_out, calc_err, bearings_out, bearings_err;
  EXPECT_EQ(RunCalc(calc, in, calc_out, calc_err, {}, kCountryDir), 2);
  const std::vector<std::string_view> bearings = {"JO62QM", "--unit=furlong"};
  EXPECT_EQ(RunBearings(bearings, kCountryDir, bearings_out, bearings_err), 2);
  const map::MapCommandResult map_run =
      map::RunMapCommand({"JO62QM", "-o", "map.png", "--unit", "furlong"}, {});
  EXPECT_EQ(map_run.status, 2);
  const std::string message = "--unit furlong: the unit is km, mi or nmi\n";
  EXPECT_EQ(calc_err.text, "brelix calc: " + message + "Try 'brelix calc --help'.\n");
  EXPECT_EQ(bearings_err.text, "brelix bearings: " + message + "Try 'brelix bearings --help'.\n");
  EXPECT_EQ(map_run.err, "brelix map: " + message + "Try 'brelix map --help'.\n");
}

}  // namespace
}  // namespace brelix::commands
