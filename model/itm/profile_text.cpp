// Reads ITM's profile text with the C++ number reader, which takes no locale.
#include "model/itm/profile_text.h"

#include <charconv>
#include <cmath>

namespace brelix::itm {

namespace {

// Splits the text into words at separators, converts each to a finite double, then reads the list
// by position: intervals, spacing, heights. The first failed check returns its reason instead of a
// profile.
bool IsSeparator(char c) {
  return c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

std::variant<ProfileData, std::string> ParseProfileText(std::string_view text) {
  std::vector<double> numbers;
  std::size_t at = 0;
  while (at < text.size()) {
    // Runs of separators count as one, so "3,,10" gives two numbers and no empty field.
    if (IsSeparator(text[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    const std::string_view word = text.substr(at, end - at);
    double value = 0.0;
    const char* first = word.data();
    // from_chars takes a minus sign but no leading plus, so the plus is stepped over.
    if (!word.empty() && word.front() == '+') ++first;
    const auto [stop, error] = std::from_chars(first, word.data() + word.size(), value);
    // "12x" converts to 12 but stops at the x; "inf" and "nan" convert fully, so only isfinite
    // rejects them.
    if (error != std::errc() || stop != word.data() + word.size() || !std::isfinite(value)) {
      return "not a number: \"" + std::string(word.substr(0, 40)) + "\"";
    }
    numbers.push_back(value);
    at = end;
  }
  if (numbers.size() < 2) return std::string("no count of intervals and spacing");
  const double intervals = numbers[0];
  // The upper bound also keeps the casts to long below in range.
  if (intervals < 1.0 || intervals != std::floor(intervals) || intervals > 1e7) {
    return "the count of intervals is not a whole number from 1: " + std::to_string(intervals);
  }
  const auto heights = numbers.size() - 2;
  // 3 intervals need 4 heights, 6 numbers in all.
  if (static_cast<double>(heights) != intervals + 1.0) {
    return "the profile says " + std::to_string(static_cast<long>(intervals)) + " intervals (so " +
           std::to_string(static_cast<long>(intervals) + 1) + " heights) but has " +
           std::to_string(heights) + " heights";
  }
  if (!(numbers[1] > 0.0)) return std::string("the spacing is not a positive number of metres");
  ProfileData data;
  data.spacing_m = numbers[1];
  data.heights_m.assign(numbers.begin() + 2, numbers.end());
  return data;
}

}  // namespace brelix::itm
