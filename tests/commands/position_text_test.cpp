// Positions read from text: locators of every length, decimal degrees, and d:mm:ss with a
// hemisphere letter, with the texts that are refused.
#include "commands/common/position_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace brelix::commands {
namespace {

Real80 Dms(int degrees, int minutes, Real80 seconds) {
  return degrees + minutes / 60.0_r80 + seconds / 3600.0_r80;
}

struct ReadCase {
  std::string text;
  Real80 latitude_deg;
  Real80 longitude_deg;
};

class ReadsPosition : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadsPosition, ToTheDegree) {
  const ReadCase& c = GetParam();
  const PositionReading reading = ReadPosition(c.text);
  ASSERT_TRUE(reading.position) << c.text << ": " << reading.error;
  EXPECT_TRUE(reading.error.empty());
  // Whole seconds and the locator grid come out to the last bits of the Menu's arithmetic; a
  // hundred-millionth of a second leaves room only for the order of the divisions.
  EXPECT_NEAR(static_cast<double>(reading.position->latitude_deg),
              static_cast<double>(c.latitude_deg), 1e-12)
      << c.text;
  EXPECT_NEAR(static_cast<double>(reading.position->longitude_deg),
              static_cast<double>(c.longitude_deg), 1e-12)
      << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadsPosition,
    ::testing::Values(
        // Locators of 2, 4 and 6 characters, to the centre of what they name, either case.
        ReadCase{"QF56OD", -Dms(33, 51, 15), Dms(151, 12, 30)},
        ReadCase{"qf56od", -Dms(33, 51, 15), Dms(151, 12, 30)},
        ReadCase{"QF", -Dms(34, 58, 45), Dms(150, 2, 30)},
        ReadCase{"QF56", -Dms(33, 28, 45), Dms(151, 2, 30)},
        ReadCase{"AA00AA", -Dms(89, 58, 45), -Dms(179, 57, 30)},
        ReadCase{"RR99XX", Dms(89, 58, 45), Dms(179, 57, 30)},
        // 8: the extended square of 30" by 15"; 10: its subsquare of 1.25" by 0.625".
        ReadCase{"JO62QM37", Dms(52, 31, 52.5_r80), Dms(13, 21, 45)},
        ReadCase{"jo62qm37ax", Dms(52, 31, 59.6875_r80), Dms(13, 21, 30.625_r80)},
        ReadCase{"AA00AA00AA", -Dms(89, 59, 59.6875_r80), -Dms(179, 59, 59.375_r80)},
        ReadCase{"RR99XX99XX", Dms(89, 59, 59.6875_r80), Dms(179, 59, 59.375_r80)},
        // Decimal degrees, north and east positive.
        ReadCase{"-33.8722,151.2083", -33.8722_r80, 151.2083_r80},
        ReadCase{"+1.5,-.25", 1.5_r80, -0.25_r80}, ReadCase{"90,180", 90, 180},
        ReadCase{"-90,-180", -90, -180},
        // d:mm:ss with the letter; minutes and seconds may be left out.
        ReadCase{"33:52:20S,151:12:30E", -Dms(33, 52, 20), Dms(151, 12, 30)},
        ReadCase{"51:30:00n,0:07:30w", Dms(51, 30, 0), -Dms(0, 7, 30)},
        ReadCase{"5:3S,7E", -Dms(5, 3, 0), Dms(7, 0, 0)},
        ReadCase{"90:00:00N,180:00:00W", 90, -180},
        // Each half in either form.
        ReadCase{"33:52:20S,151.2083", -Dms(33, 52, 20), 151.2083_r80}));

TEST(ReadPosition, DmsIsTheMenusArithmetic) {
  // The same 80-bit sum the Menu makes of a typed coordinate, in its order.
  const PositionReading reading = ReadPosition("33:52:20S,151:12:30E");
  ASSERT_TRUE(reading.position);
  EXPECT_EQ(reading.position->latitude_deg, -(33 + 52 / 60.0_r80 + 20 / 3600.0_r80));
  EXPECT_EQ(reading.position->longitude_deg, 151 + 12 / 60.0_r80 + 30 / 3600.0_r80);
}

class RefusesPosition : public ::testing::TestWithParam<std::string> {};

TEST_P(RefusesPosition, WithAReason) {
  const PositionReading reading = ReadPosition(GetParam());
  EXPECT_FALSE(reading.position) << GetParam();
  EXPECT_FALSE(reading.error.empty()) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Texts, RefusesPosition,
                         ::testing::Values("", "Q", "QF5", "QF56O", "QF56OD1", "SF56OD", "QFA6OD",
                                           "QF56OY", "QF56OD1A", "QF56ODA1", "QF56OD11Y1",
                                           "QF56OD11AA11", "QF 56", "91,0", "-90.0001,0", "0,181",
                                           "0,-180.5", "33:60:00S,151E", "33:00:60S,151E",
                                           "33:52:20N,151:12:30N", "33E,151E", "1234N,0E",
                                           "90:00:01N,0E", "0N,180:00:01E", "abc,def", "1,2,3", ",",
                                           "1,", ",1", "1e5,0", "--1,0", "1..2,0", "33::52S,0E",
                                           "33:5:2:1S,0E", std::string(100, '1') + ",0",
                                           std::string("QF\0"
                                                       "56",
                                                       5)));

// "LAT,LON" in plain decimals is read in one pass; a blank before the comma sends the same numbers
// through the reading of every form. Both give the same position to the bit (the sign of a zero
// too), or both refuse, whatever follows.
TEST(ReadPosition, PlainDecimalsAsEveryForm) {
  std::mt19937 random(35);
  const char* const numbers[] = {"0",
                                 "-0",
                                 "+0",
                                 "90",
                                 "-90",
                                 "90.0000000000000000001",
                                 "180",
                                 "181",
                                 "1.",
                                 ".5",
                                 "-.5",
                                 "12.345678901234567890",
                                 "89.99",
                                 "1e2",
                                 "",
                                 "-",
                                 "0000000000000000000045.5",
                                 "7",
                                 "+-1",
                                 "-180",
                                 "180.0001",
                                 "33.5"};
  const char* const after[] = {"", " ", "  N", " x", " 5", "N", " -1,2", "\xB0", "E", " W1"};
  auto same_bits = [](const Real80& a, const Real80& b) {  // no NaN comes out: equal, or zeros
    return a == b && std::signbit(static_cast<double>(a)) == std::signbit(static_cast<double>(b));
  };
  for (int i = 0; i < 4000; ++i) {
    std::string lat = numbers[random() % std::size(numbers)];
    std::string lon = numbers[random() % std::size(numbers)];
    if (i % 3 == 0) {  // random decimals of every length
      auto decimal = [&random](int whole_most) {
        std::string t = random() % 2 ? "-" : "";
        t += std::to_string(random() % whole_most);
        t += '.';
        for (unsigned k = random() % 22; k > 0; --k) t += static_cast<char>('0' + random() % 10);
        return t;
      };
      lat = decimal(91);
      lon = decimal(181);
    }
    const std::string tail = after[random() % std::size(after)];
    const std::string plain = lat + "," + lon + tail;
    const std::string general = lat + " ," + lon + tail;
    std::size_t plain_end = 0, general_end = 0;
    const PositionReading a = ReadPositionAt(plain, 0, plain_end);
    const PositionReading b = ReadPositionAt(general, 0, general_end);
    ASSERT_EQ(a.position.has_value(), b.position.has_value())
        << plain << " | " << a.error << " | " << b.error;
    if (!a.position) continue;
    EXPECT_EQ(plain.substr(plain_end), general.substr(general_end)) << plain;
    EXPECT_TRUE(same_bits(a.position->latitude_deg, b.position->latitude_deg)) << plain;
    EXPECT_TRUE(same_bits(a.position->longitude_deg, b.position->longitude_deg)) << plain;
  }
}

TEST(ReadDegrees, DecimalOrDms) {
  EXPECT_EQ(ReadDegrees("285:50:05"), 285 + 50 / 60.0_r80 + 5 / 3600.0_r80);
  EXPECT_EQ(ReadDegrees("90"), 90.0_r80);
  EXPECT_EQ(ReadDegrees("285.5"), 285.5_r80);
  EXPECT_EQ(ReadDegrees("-5"), -5.0_r80);  // the caller holds it to its range
  for (const char* bad : {"", "1:2:3:4", "abc", "90:60", "90E", "1.2.3"}) {
    EXPECT_FALSE(ReadDegrees(bad)) << bad;
  }
}

}  // namespace
}  // namespace brelix::commands
