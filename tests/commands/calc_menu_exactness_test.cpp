// `brelix calc --json` against the Menu itself: the same stations and inputs typed as a key
// script through the headless host, and the Menu's value column (columns 44 to 55 of rows 9 to
// 22) compared cell for cell with the "menu" texts, on a table of cases and on random ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "commands/calc/calc_command.h"
#include "commands/common/menu_numbers.h"
#include "tests/commands/calc_io_support.h"
#include "tests/support/headless_run.h"
#include "tests/support/menu_script_support.h"

namespace brelix {
namespace {

using commands::kMenuCellNames;

// A station as the Menu can hold it: a locator, or whole seconds with the hemisphere letters.
struct Station {
  std::string locator;  // empty for degrees, minutes and seconds
  int lat_d = 0, lat_m = 0, lat_s = 0;
  char lat_letter = 'N';
  int lon_d = 0, lon_m = 0, lon_s = 0;
  char lon_letter = 'E';
};

Station Locator(std::string locator) {
  return {std::move(locator)};
}
Station Dms(int lat_d, int lat_m, int lat_s, char lat_letter, int lon_d, int lon_m, int lon_s,
            char lon_letter) {
  return {"", lat_d, lat_m, lat_s, lat_letter, lon_d, lon_m, lon_s, lon_letter};
}

std::string Format(const char* format, auto... values) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}

// The position as `brelix calc` is given it.
std::string CalcText(const Station& s) {
  if (!s.locator.empty()) return s.locator;
  return Format("%d:%02d:%02d%c,%d:%02d:%02d%c", s.lat_d, s.lat_m, s.lat_s, s.lat_letter, s.lon_d,
                s.lon_m, s.lon_s, s.lon_letter);
}

// One case: a pair, or a destination (distance and azimuth typed for station A).
struct MenuCase {
  Station a, b;
  std::string distance, azimuth;  // both set for a destination
  std::string frequency = "432", gain_a = "20", gain_b = "20";
  int unit = 0;
  std::map<std::string, std::string> expected{};  // cells known from the worked examples
  bool destination() const { return !distance.empty(); }
};

// Writes the key script that types a case into the Menu, one row at a time from column 44
// (Home), each text covering the field up to its last editable column 54.
class MenuKeys {
 public:
  void Type(int row, const std::string& text) {
    while (row_ < row) keys_ += "<Down>", ++row_;
    while (row_ > row) keys_ += "<Up>", --row_;
    keys_ += "<Home>" + Padded(text, 11) + "<Enter>";
  }
  void Station(int latitude_row, const brelix::Station& s) {
    if (!s.locator.empty()) {
      Type(latitude_row + 2, s.locator);
      return;
    }
    Type(latitude_row, Format("%3d:%02d:%02d %c", s.lat_d, s.lat_m, s.lat_s, s.lat_letter));
    Type(latitude_row + 1, Format("%3d:%02d:%02d %c", s.lon_d, s.lon_m, s.lon_s, s.lon_letter));
  }
  void Case(const MenuCase& c, const std::string& snap) {
    while (unit_ != c.unit) keys_ += "<F3>", unit_ = (unit_ + 1) % 3;
    Type(17, c.frequency);
    Type(18, c.gain_a);
    Type(19, c.gain_b);
    Station(9, c.a);
    if (c.destination()) {
      Type(16, c.azimuth);
      Type(15, c.distance);
    } else {
      Station(12, c.b);
    }
    keys_ += "<snap " + snap + ">";
  }
  const std::string& keys() const { return keys_; }

 private:
  static std::string Padded(std::string text, std::size_t width) {
    text.resize(std::max(text.size(), width), ' ');
    return text;
  }
  int row_ = 9;
  int unit_ = 0;
  std::string keys_;
};

// The "menu" texts of `brelix calc --json` for a case, by name; empty when it refused.
std::map<std::string, std::string> CalcMenuTexts(const MenuCase& c) {
  static constexpr const char* kUnits[] = {"km", "mi", "nmi"};
  std::vector<std::string> args = {"--json",   "--unit", kUnits[c.unit], "--freq", c.frequency,
                                   "--gain-a", c.gain_a, "--gain-b",     c.gain_b, CalcText(c.a)};
  if (c.destination()) {
    args.insert(args.end(), {"--distance", c.distance, "--azimuth", c.azimuth});
  } else {
    args.push_back(CalcText(c.b));
  }
  const std::vector<std::string_view> views(args.begin(), args.end());
  test_support::StringInput in("");
  test_support::StringOutput out, err;
  const int status = commands::RunCalc(views, in, out, err);
  std::map<std::string, std::string> texts;
  if (status != 0) return texts;
  const std::string json = out.text;
  for (std::string_view name : kMenuCellNames) {
    const std::string key = "\"" + std::string(name) + "\":\"";
    const std::size_t at = json.find(key);
    if (at == std::string::npos) continue;
    const std::size_t start = at + key.size();
    texts[std::string(name)] = json.substr(start, json.find('"', start) - start);
  }
  return texts;
}

// Columns 44..55 of rows 9..22 of a text dump, by the names of the "menu" object.
std::map<std::string, std::string> ScreenTexts(const std::vector<std::string>& screen) {
  std::map<std::string, std::string> texts;
  for (std::size_t i = 0; i < kMenuCellNames.size(); ++i) {
    const std::size_t row = 9 + i;
    if (row >= screen.size()) break;
    const std::u32string cells = menu_e2e::CodePoints(screen[row]).substr(44, 12);
    texts[std::string(kMenuCellNames[i])] = std::string(cells.begin(), cells.end());
  }
  return texts;
}

// Types every case into one run of the Menu and compares each snapshot with brelix calc.
void ExpectMenuAgrees(const std::vector<MenuCase>& cases) {
  MenuKeys keys;
  for (std::size_t i = 0; i < cases.size(); ++i) keys.Case(cases[i], "c" + std::to_string(i));
  test_support::HeadlessRun run;
  const test_support::HeadlessResult result = run.RunBrelix(keys.keys());
  ASSERT_TRUE(result.script_ended) << test_support::Rows(result.screen);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const MenuCase& c = cases[i];
    const std::string what = "case " + std::to_string(i) + ": " + CalcText(c.a) + " " +
                             (c.destination() ? c.distance + " @ " + c.azimuth : CalcText(c.b));
    const auto snap = result.snaps.find("c" + std::to_string(i));
    ASSERT_NE(snap, result.snaps.end()) << what;
    const auto calc = CalcMenuTexts(c);
    ASSERT_EQ(calc.size(), kMenuCellNames.size()) << what << ": brelix calc refused it";
    EXPECT_EQ(calc, ScreenTexts(snap->second)) << what;
    for (const auto& [name, text] : c.expected)
      EXPECT_EQ(calc.at(name), text) << what << " " << name;
  }
}

using Expected = std::map<std::string, std::string>;
MenuCase Pair(Station a, Station b, std::string frequency = "432", std::string gain_a = "20",
              std::string gain_b = "20", int unit = 0, Expected expected = {}) {
  return {std::move(a),
          std::move(b),
          "",
          "",
          std::move(frequency),
          std::move(gain_a),
          std::move(gain_b),
          unit,
          std::move(expected)};
}
MenuCase Destination(Station a, std::string distance, std::string azimuth,
                     std::string frequency = "432", std::string gain_a = "20",
                     std::string gain_b = "20", int unit = 0, Expected expected = {}) {
  return {std::move(a),         {},
          std::move(distance),  std::move(azimuth),
          std::move(frequency), std::move(gain_a),
          std::move(gain_b),    unit,
          std::move(expected)};
}

const Station kSydney = Dms(33, 52, 20, 'S', 151, 12, 30, 'E');
const Station kDefaultB = Dms(33, 7, 0, 'S', 148, 11, 0, 'E');

TEST(CalcMenuExactness, TableOfCases) {
  const std::vector<MenuCase> cases = {
      // The default stations and inputs: the worked example of the path loss too.
      Pair(kSydney, kDefaultB, "432", "20", "20", 0,
           {{"distance", "292.88 km   "},
            {"azimuth", "285:50:05   "},
            {"locator_a", "   QF56OD   "},
            {"locator_b", "   QF46CV   "},
            {"frequency", " 432.0 MHz  "},
            {"los_loss", " 134.5 dB   "},
            {"tropo_loss", " 218.9 dB   "},
            {"rx_signal", "-148.9 dBm  "}}),
      // The same in miles and nautical miles.
      Pair(kSydney, kDefaultB, "432", "20", "20", 1),
      Pair(kSydney, kDefaultB, "432", "20", "20", 2),
      // 500 km due north of the default A, as before any azimuth was committed.
      Destination(kSydney, "500", "0:00:00", "432", "20", "20", 0,
                  {{"latitude_b", " 29:22:36 S "}, {"longitude_b", "151:12:30 E "}}),
      Destination(kSydney, "292.88", "90:00:00"),
      // Over the date line: the longitude passes 180 and is folded back.
      Destination(Dms(0, 0, 0, 'N', 179, 0, 0, 'E'), "222.44478722", "90:00:00", "432", "20", "20",
                  0, {{"longitude_b", "179:00:00 W "}}),
      Pair(Dms(10, 0, 0, 'N', 179, 59, 59, 'E'), Dms(10, 0, 0, 'N', 179, 59, 59, 'W')),
      Pair(Dms(0, 0, 0, 'N', 179, 59, 30, 'W'), Dms(0, 0, 30, 'S', 179, 59, 30, 'E')),
      // Locators: short ones to the centre of their square, the grid's corners, either case.
      Pair(Locator("QF56"), Locator("QF")),
      Pair(Locator("AA00AA"), Locator("RR99XX")),
      Pair(Locator("JO62QM"), Locator("IO91WM"), "1296", "30", "35.5"),
      Pair(Locator("qf56od"), Locator("QF46cv")),
      // Near the poles, and across one.
      Pair(Dms(89, 59, 59, 'N', 0, 0, 0, 'E'), Dms(89, 59, 59, 'N', 179, 59, 59, 'W')),
      Pair(Dms(89, 59, 59, 'S', 10, 0, 0, 'W'), Dms(89, 0, 0, 'S', 170, 0, 0, 'E')),
      Pair(Dms(89, 59, 59, 'N', 0, 0, 0, 'E'), Dms(89, 59, 59, 'S', 0, 0, 0, 'E')),
      Destination(Dms(80, 0, 0, 'N', 0, 0, 0, 'E'), "1500", "0:00:00"),
      // Coincident and antipodal stations: " *******  " on rows 15 to 22.
      Pair(kSydney, kSydney, "432", "20", "20", 0,
           {{"distance", " ***** km   "},
            {"azimuth", " *******    "},
            {"frequency", " *******    "}}),
      Pair(kSydney, Dms(33, 52, 20, 'N', 28, 47, 30, 'W')),
      Pair(Dms(0, 0, 0, 'N', 0, 0, 0, 'E'), Dms(0, 0, 0, 'S', 179, 59, 59, 'W')),
      Pair(kSydney, Dms(33, 52, 21, 'S', 151, 12, 30, 'E')),
      // The N/A bounds of the troposcatter range and of the minimum Rayleigh distance.
      Destination(kSydney, "49", "45:00:00"),
      Destination(kSydney, "49.9999", "45:00:00"),
      Destination(kSydney, "50", "45:00:00", "30", "60", "60"),
      Destination(kSydney, "1200", "300:00:00"),
      Destination(kSydney, "1201", "300:00:00"),
      Destination(kSydney, "0.001", "180:00:00"),
      Destination(kSydney, "20020", "10:00:00"),
      Destination(kSydney, "12439.851", "200:00:00", "432", "20", "20", 1),
      // Frequencies and gains at the decimal rule's edges and the Menu's limits.
      Pair(kSydney, kDefaultB, "1234.56", "6", "9.99996", 0,
           {{"frequency", "  1235 MHz  "}, {"gain_a", " 6.000 dBi  "}, {"gain_b", " 10.00 dBi  "}}),
      Pair(kSydney, kDefaultB, "100000", "60", "9.99994", 0,
           {{"frequency", "100000 MHz  "}, {"gain_b", "10.000 dBi  "}}),
      Pair(kSydney, kDefaultB, "30", "59.999", "6.001"),
      Pair(kSydney, kDefaultB, "4.32E2", "20", "20"),
  };
  ExpectMenuAgrees(cases);
}

// Random stations, inputs and destinations from a fixed seed.
TEST(CalcMenuExactness, RandomCases) {
  std::mt19937 random(14);
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto station = [&]() {
    if (pick(3) == 0) {
      std::string locator = {static_cast<char>('A' + pick(18)), static_cast<char>('A' + pick(18)),
                             static_cast<char>('0' + pick(10)), static_cast<char>('0' + pick(10)),
                             static_cast<char>('A' + pick(24)), static_cast<char>('A' + pick(24))};
      return Locator(locator);
    }
    return Dms(pick(90), pick(60), pick(60), pick(2) ? 'N' : 'S', pick(180), pick(60), pick(60),
               pick(2) ? 'E' : 'W');
  };
  const char* frequencies[] = {"432", "1296", "30", "50.5", "144.3", "10368", "100000", "5760.1"};
  const char* gains[] = {"6", "20", "60", "9.99996", "35.5", "13"};
  std::vector<MenuCase> cases;
  for (int i = 0; i < 48; ++i) {
    MenuCase c;
    c.a = station();
    c.b = station();
    c.frequency = frequencies[pick(8)];
    c.gain_a = gains[pick(6)];
    c.gain_b = gains[pick(6)];
    c.unit = pick(3);
    if (i % 3 == 2) {
      // A destination inside the range of every unit, along a whole-second azimuth.
      c.b = {};
      c.distance = Format("%d.%03d", 1 + pick(10000), pick(1000));
      c.azimuth = Format("%d:%02d:%02d", pick(360), pick(60), pick(60));
      if (c.a.locator.empty() && c.a.lat_d > 80) c.a.lat_d = 80;  // clear of the poles
    }
    cases.push_back(c);
  }
  ExpectMenuAgrees(cases);
}

}  // namespace
}  // namespace brelix
