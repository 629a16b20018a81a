// The Menu's azimuth row found by its label and its value read back.
#include "hosts/support/screen_azimuth.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace brelix::platform {
namespace {

constexpr std::string_view kLabel = "Azimuth  StnA > StnB";

// The row as text, every cell that is not plain ASCII a blank (the frame, the note sign).
std::string RowText(const DecodedScreen& screen, int row) {
  std::string text;
  for (int column = 0; column < screen.columns; ++column) {
    const std::uint8_t c = screen.at(column, row).character;
    text += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : ' ';
  }
  return text;
}

// Whole digits from `text` at `at`, advancing it; -1 for none.
long Digits(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  long value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 6) {
    value = value * 10 + (text[at] - '0');
    ++at;
  }
  return at == start ? -1 : value;
}

// "285:50:05" or "285.8347": the degrees; none for anything else.
std::optional<double> Degrees(std::string_view text) {
  std::size_t at = 0;
  const long whole = Digits(text, at);
  if (whole < 0) return std::nullopt;
  double degrees = static_cast<double>(whole);
  if (at < text.size() && text[at] == ':') {
    ++at;
    const long minutes = Digits(text, at);
    if (minutes < 0 || minutes > 59 || at >= text.size() || text[at] != ':') return std::nullopt;
    ++at;
    const long seconds = Digits(text, at);
    if (seconds < 0 || seconds > 59) return std::nullopt;
    degrees += static_cast<double>(minutes) / 60 + static_cast<double>(seconds) / 3600;
  } else if (at < text.size() && text[at] == '.') {
    ++at;
    if (Digits(text, at) < 0) return std::nullopt;
    degrees = std::strtod(std::string(text.substr(0, at)).c_str(), nullptr);
  }
  if (at != text.size() || degrees > 360) return std::nullopt;
  return degrees >= 360 ? 0.0 : degrees;  // the Menu may show a whole turn as 360:00:00
}

}  // namespace

std::optional<double> MenuAzimuthShown(const DecodedScreen& screen) {
  for (int row = 0; row < screen.rows; ++row) {
    const std::string text = RowText(screen, row);
    const std::size_t label = text.find(kLabel);
    if (label == std::string::npos) continue;
    std::string_view value = std::string_view(text).substr(label + kLabel.size());
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    const std::size_t end = value.find(' ');
    return Degrees(value.substr(0, end));
  }
  return std::nullopt;
}

}  // namespace brelix::platform
