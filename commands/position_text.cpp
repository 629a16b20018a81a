// Positions from text: locators of 2 to 10 characters, decimal degrees, and degrees, minutes
// and seconds with a hemisphere letter.
#include "commands/position_text.h"

#include <charconv>
#include <cmath>

#include "real80/real80.h"
#include "real80/short_decimal.h"

namespace brelix::commands {
namespace {

constexpr std::size_t kLongestText = 40;  // far beyond any position; longer ones are refused

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Decimal degrees: an optional sign, digits with an optional point and at least one digit.
std::optional<Real80> DecimalDegrees(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  std::size_t digits = 0, points = 0;
  for (std::size_t k = i; k < text.size(); ++k) {
    if (IsDigit(text[k])) {
      ++digits;
    } else if (text[k] == '.') {
      ++points;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0 || points > 1) return std::nullopt;
  if (text[0] == '+') text.remove_prefix(1);  // from_chars takes no plus sign
#if BRELIX_REAL80_IS_LONG_DOUBLE
  const bool negative = text[0] == '-';
  if (const auto quick = real80::ShortDecimal(negative ? text.substr(1) : text)) {
    return negative ? -*quick : *quick;
  }
  Real80 value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
#else
  // Read as from_chars reads it: correctly rounded, and out of range (past the largest, or a
  // nonzero value below the smallest normal) no number.
  const Real80 value = real80::FromDecimal(std::string(text).c_str());
  if (!real80::IsFinite(value)) return std::nullopt;
  if (value != 0 && real80::Fabs(value) < real80::FromDecimal("3.36210314311209350626e-4932")) {
    return std::nullopt;
  }
  return value;
#endif
}

// degrees[:mm[:ss]]: one to three digits of degrees, one or two of minutes and of seconds.
bool IsDmsForm(std::string_view text) {
  int group = 0;
  std::size_t length = 0;
  for (char c : text) {
    if (IsDigit(c)) {
      if (++length > (group == 0 ? 3u : 2u)) return false;
    } else if (c == ':' && length > 0 && group < 2) {
      ++group;
      length = 0;
    } else {
      return false;
    }
  }
  return length > 0;
}

// One half of "LAT,LON": the angle with north and east positive, or the reason.
struct Half {
  std::optional<Real80> value_deg;
  std::string error;
};

Half ReadHalf(std::string_view text, bool latitude) {
  const char* const what = latitude ? "latitude" : "longitude";
  const Real80 limit_deg = latitude ? 90 : 180;
  Half half;
  if (text.empty()) {
    half.error = std::string("no ") + what;
    return half;
  }
  const char last = Upper(text.back());
  if (last == 'N' || last == 'S' || last == 'E' || last == 'W') {
    if ((last == 'N' || last == 'S') != latitude) {
      half.error = std::string("the ") + what + " has the letter " + last;
      return half;
    }
    const std::string_view number = text.substr(0, text.size() - 1);
    const auto degrees = IsDmsForm(number) ? MenuDegreesOfText(number) : std::nullopt;
    if (!degrees) {
      half.error =
          std::string("the ") + what + " is not degrees[:mm[:ss]] (minutes and seconds 0 to 59)";
      return half;
    }
    if (*degrees > limit_deg) {
      half.error = std::string("the ") + what + " is past " + (latitude ? "90" : "180");
      return half;
    }
    half.value_deg = last == 'N' || last == 'E' ? *degrees : -*degrees;
    return half;
  }
  const auto degrees = DecimalDegrees(text);
  if (!degrees) {
    half.error =
        std::string("the ") + what + " is not a number of degrees or d:mm:ss with a letter";
    return half;
  }
  if (!(real80::Fabs(*degrees) <= limit_deg)) {
    half.error = std::string("the ") + what + " is past " + (latitude ? "90" : "180");
    return half;
  }
  half.value_deg = *degrees;
  return half;
}

PositionReading ReadLatitudeLongitude(std::string_view text, std::size_t comma) {
  PositionReading reading;
  const Half latitude = ReadHalf(text.substr(0, comma), true);
  if (!latitude.value_deg) {
    reading.error = latitude.error;
    return reading;
  }
  const Half longitude = ReadHalf(text.substr(comma + 1), false);
  if (!longitude.value_deg) {
    reading.error = longitude.error;
    return reading;
  }
  reading.position = Position{*latitude.value_deg, *longitude.value_deg};
  return reading;
}

// Characters 7 to 10 of a locator refine the subsquare: a digit of 10 steps, then a letter of
// 24 steps, in units of 1/5760 degree of longitude and 1/11520 of latitude (0.625" and 0.3125").
PositionReading ReadLocator(std::string_view text) {
  PositionReading reading;
  const std::size_t n = text.size();
  std::string upper;
  for (char c : text) upper.push_back(Upper(c));
  auto in = [](char c, char first, char last) { return c >= first && c <= last; };
  bool ok = n == 2 || n == 4 || n == 6 || n == 8 || n == 10;
  for (std::size_t i = 0; ok && i < n; ++i) {
    const char c = upper[i];
    switch (i / 2) {
      case 0:
        ok = in(c, 'A', 'R');
        break;
      case 1:
      case 3:
        ok = in(c, '0', '9');
        break;
      default:
        ok = in(c, 'A', 'X');
        break;
    }
  }
  if (!ok) {
    reading.error = "not a locator (2, 4, 6, 8 or 10 characters: A-R, 0-9, A-X, 0-9, A-X in pairs)";
    return reading;
  }
  if (n <= 6) {
    reading.position = MenuLocatorCentre(upper);
    if (!reading.position) reading.error = "not a locator";
    return reading;
  }
  const int f1 = upper[0] - 'A', f2 = upper[1] - 'A', d3 = upper[2] - '0', d4 = upper[3] - '0';
  const int s5 = upper[4] - 'A', s6 = upper[5] - 'A', e7 = upper[6] - '0', e8 = upper[7] - '0';
  // East of 180 W and north of 90 S, to the centre of the cell named.
  long east = 115200L * f1 + 11520L * d3 + 480L * s5 + 48L * e7;
  long north = 115200L * f2 + 11520L * d4 + 480L * s6 + 48L * e8;
  if (n == 8) {
    east += 24;
    north += 24;
  } else {
    east += 2L * (upper[8] - 'A') + 1;
    north += 2L * (upper[9] - 'A') + 1;
  }
  reading.position = Position{static_cast<Real80>(north - 90L * 11520) / 11520,
                              static_cast<Real80>(east - 180L * 5760) / 5760};
  return reading;
}

}  // namespace

PositionReading ReadPosition(std::string_view text) {
  if (text.size() > kLongestText) return {std::nullopt, "too long for a position"};
  if (text.empty()) return {std::nullopt, "no position"};
  const std::size_t comma = text.find(',');
  if (comma != std::string_view::npos) return ReadLatitudeLongitude(text, comma);
  return ReadLocator(text);
}

std::optional<Real80> ReadDegrees(std::string_view text) {
  if (text.size() > kLongestText) return std::nullopt;
  if (IsDmsForm(text)) return MenuDegreesOfText(text);
  return DecimalDegrees(text);
}

}  // namespace brelix::commands
