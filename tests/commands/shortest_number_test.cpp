// The shortest number texts against the C++ library's to_chars, which they must equal byte for
// byte: the choice between the fixed and the scientific form at every length, the signs, the
// edges of the format, and doubles of every exponent from a fixed seed.
#include "commands/common/shortest_number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace brelix::commands {
namespace {

std::string Shortest(double x) {
  char buffer[kShortestTextRoom];
  return std::string(buffer, ShortestText(x, buffer));
}

std::string ToChars(double x) {
  char buffer[64];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, x).ptr);
}

TEST(ShortestNumber, LaidOutAsToChars) {
  std::vector<double> cases = {0.0,
                               -0.0,
                               1.0,
                               -1.0,
                               0.1,
                               100000.0,  // "1e+05", shorter than its fixed form
                               10000.0,   // "10000", as long as "1e+04": fixed on the tie
                               123456789012345680.0,
                               0.0001,  // "1e-04"
                               0.00012,
                               0.001,
                               1e22,
                               1e23,
                               5e-324,
                               std::numeric_limits<double>::min(),
                               std::numeric_limits<double>::max(),
                               -std::numeric_limits<double>::max(),
                               10355.50575495339,
                               237.94618565275664,
                               -54.449068,
                               1e100,
                               1.5e-100,
                               9007199254740993.0};
  for (int p = -30; p <= 30; ++p) {
    for (const double m : {1.0, 2.0, 5.0, 12.0, 125.0, 1.25, 99.5})
      cases.push_back(m * std::pow(10.0, p));
  }
  for (const double x : cases) {
    EXPECT_EQ(Shortest(x), ToChars(x)) << ToChars(x);
    EXPECT_EQ(Shortest(-x), ToChars(-x)) << ToChars(-x);
  }
}

TEST(ShortestNumber, EveryExponentFromAFixedSeed) {
  std::mt19937_64 random(20261226);
  for (int i = 0; i < 400000; ++i) {
    std::uint64_t bits = random();
    double x;
    std::memcpy(&x, &bits, sizeof x);
    if (!std::isfinite(x)) continue;
    ASSERT_EQ(Shortest(x), ToChars(x)) << ToChars(x);
    // Numbers as the program writes them: coordinates and distances with few decimals.
    const double short_decimal =
        static_cast<double>(random() % 100000000) / std::pow(10.0, static_cast<int>(random() % 9));
    ASSERT_EQ(Shortest(short_decimal), ToChars(short_decimal)) << ToChars(short_decimal);
  }
}

}  // namespace
}  // namespace brelix::commands
