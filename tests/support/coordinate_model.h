// An independent reading of the texts the program turns into coordinates: the digit groups of a
// typed or loaded angle, and the two coordinates of a city entry as the picker takes them. The
// fuzz targets compare the program's verdicts and values with these.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/menu/menu_state.h"
#include "tests/support/menu_checks.h"

namespace brelix::fuzz {

struct Groups {
  bool valid = true;  // no group of four digits, minutes and seconds below 60
  int degrees = 0, minutes = 0, seconds = 0;
  Real80 Value() const {
    return static_cast<Real80>(degrees) + minutes / 60.0_r80 + seconds / 3600.0_r80;
  }
};

// Up to three runs of at most three digits, separated by anything else.
inline Groups ReadGroups(std::string_view text) {
  Groups g;
  int values[3] = {0, 0, 0};
  std::size_t pos = 0;
  for (int group = 0; group < 3; ++group) {
    int digits = 0;
    while (pos < text.size()) {
      const char c = text[pos++];
      if (c >= '0' && c <= '9') {
        if (++digits == 4) {
          g.valid = false;
          return g;
        }
        values[group] = values[group] * 10 + (c - '0');
      } else if (digits > 0) {
        break;
      }
    }
  }
  g.degrees = values[0];
  g.minutes = values[1];
  g.seconds = values[2];
  if (g.minutes > 59 || g.seconds > 59) g.valid = false;
  return g;
}

// A station's coordinate in degrees, north and west positive, as a station row takes the text:
// nothing when it is refused.
inline std::optional<Real80> StationAngle(std::string_view text, bool latitude) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  const Groups g = ReadGroups(text);
  if (!g.valid || g.degrees > (latitude ? 89 : 179)) return std::nullopt;
  const char letter = text.empty() ? '\0' : text.back();
  return (letter == 'N' || letter == 'W') ? g.Value() : -g.Value();
}

// The locator a locator field holds once its blanks are removed and a short one is completed
// to the grid centre; empty when the Menu must refuse it.
inline std::string CompletedLocator(std::string_view field) {
  std::string s;
  for (char c : field) {
    if (c != ' ') s += c;
  }
  const std::size_t n = s.size();
  if (n < 2 || n > 6) return {};
  const std::string padding = n < 4 ? "55AA" : "55MM";
  s += padding.substr(n - 2);
  return IsLocator(s) ? s : std::string{};
}

// The city entry's coordinates as the picker takes them: the text with the blanks after the
// first digit removed (one in the last place stays), then from the first digit on, upper-cased,
// up to and with the first character that is neither a digit nor a colon, twice. Each must
// parse and end in its hemisphere's letters. Nothing when the entry has no digit (a heading) or
// its text begins with "|".
struct CityPick {
  bool heading = false;
  bool valid = false;
  Real80 latitude = 0, longitude = 0;  // degrees, north and west positive
};

inline CityPick ModelCityPick(std::string_view text) {
  CityPick pick;
  std::string work;
  std::size_t first_digit = std::string::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (first_digit == std::string::npos && c >= '0' && c <= '9') first_digit = work.size();
    if (first_digit != std::string::npos && c == ' ' && i + 1 < text.size()) continue;
    work += c;
  }
  // A trailing blank stays only when it is the last of the text's blanks.
  if (first_digit == std::string::npos || (!text.empty() && text.front() == '|')) {
    pick.heading = true;
    return pick;
  }
  std::size_t pos = first_digit;
  auto take = [&](bool latitude) -> std::optional<Real80> {
    std::string buffer;
    while (pos < work.size()) {
      char c = work[pos++];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      buffer += c;
      if (!((c >= '0' && c <= '9') || c == ':')) break;
    }
    const auto angle = StationAngle(buffer, latitude);
    std::string_view trimmed = buffer;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
    const char letter = trimmed.empty() ? '\0' : trimmed.back();
    const bool letter_ok =
        latitude ? (letter == 'N' || letter == 'S') : (letter == 'E' || letter == 'W');
    if (!angle || !letter_ok) return std::nullopt;
    return angle;
  };
  const auto latitude = take(true);
  if (!latitude) return pick;
  const auto longitude = take(false);
  if (!longitude) return pick;
  pick.valid = true;
  pick.latitude = *latitude;
  pick.longitude = *longitude;
  return pick;
}

}  // namespace brelix::fuzz
