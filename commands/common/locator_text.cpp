// Locators of 2 to 10 characters read from a word and written for a position; the grid itself
// is calc/locator's.
#include "commands/common/locator_text.h"

#include <string>

#include "model/calc/locator.h"

namespace brelix::commands {
namespace {

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr std::string_view kNotALocator =
    "not a locator (2, 4, 6, 8 or 10 characters: A-R, 0-9, A-X, 0-9, A-X in pairs)";

}  // namespace

bool LooksLikeLocator(std::string_view word) {
  auto number_start = [](char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  };
  // The empty test has to come first, since word[0] must not be read from an empty view.
  if (word.empty() || number_start(word[0])) return false;
  const char first = Upper(word[0]);
  const bool hemisphere = first == 'N' || first == 'S' || first == 'E' || first == 'W';
  // The size test guards word[1]: a lone "N" stops there. "N51.5" is refused as the start of a
  // latitude, while "em12" passes because a letter follows its E.
  return !(hemisphere && (word.size() == 1 || number_start(word[1])));
}

PositionReading ReadLocatorWord(std::string_view word) {
  PositionReading reading;
  std::string upper;
  // Capitals are made before the lookup, so "qf56" and "QF56" give the same cell and the same
  // reported locator.
  for (char c : word) upper.push_back(Upper(c));
  const auto centre = calc::CentreOfGridLocator(upper);
  if (!centre) {
    reading.error = kNotALocator;
    return reading;
  }
  reading.locator = upper;
  reading.position = *centre;
  return reading;
}

}  // namespace brelix::commands
