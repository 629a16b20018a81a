// Positions from text: a word that begins with two letters is a locator, anything else a
// latitude and a longitude. (A further kind of word, such as a callsign, is read where the
// locator is.)
#include "commands/common/position_text.h"

#include "commands/common/degrees_text.h"
#include "commands/common/locator_text.h"

namespace brelix::commands {
namespace {

constexpr std::size_t kLongestText = 100;  // far beyond any position; longer ones are refused

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  return pos;
}

std::size_t WordEnd(std::string_view text, std::size_t pos) {
  while (pos < text.size() && !IsBlank(text[pos])) ++pos;
  return pos;
}

// 'text', built by appending (GCC 12 warns wrongly of an overlap in "'" + text).
std::string Quoted(std::string_view text) {
  std::string quoted(1, '\'');
  quoted.append(text);
  quoted += '\'';
  return quoted;
}

PositionReading Refused(std::string error) {
  PositionReading reading;
  reading.error = std::move(error);
  return reading;
}

}  // namespace

std::string_view AcceptedPositionForms() {
  return "a position is a locator (JO62QM) or a latitude and a longitude: -33.87,151.21 or "
         "33.87S 151.21E or S33.87 E151.21 or 33:52:20S,151:12:30E or 33°52′20″S 151°12′30″E";
}

PositionReading ReadPositionAt(std::string_view text, std::size_t start, std::size_t& end) {
  start = SkipBlanks(text, start);
  end = start;
  if (start >= text.size()) return Refused("no position");
  const std::size_t word_end = WordEnd(text, start);
  const std::string_view word = text.substr(start, word_end - start);
  if (LooksLikeLocator(word)) {
    end = word_end;  // what a message names, when it is no locator
    return ReadLocatorWord(word);
  }
  std::size_t taken = start;
  PositionReading reading = ReadLatitudeLongitudeAt(text, start, taken);
  if (reading.position && taken < text.size() && !IsBlank(text[taken])) {
    reading =
        Refused(Quoted(text.substr(taken, WordEnd(text, taken) - taken)) + " after the position");
  }
  if (reading.rule_broken) {
    end = taken;  // the position's own text, refused for its number
    return reading;
  }
  if (!reading.position) {
    reading.error += "; " + std::string(AcceptedPositionForms());
    return reading;
  }
  end = taken;
  return reading;
}

PositionReading ReadPosition(std::string_view text) {
  if (text.size() > kLongestText) return Refused("too long for a position");
  std::size_t end = 0;
  PositionReading reading = ReadPositionAt(text, 0, end);
  if (reading.position && SkipBlanks(text, end) != text.size()) {
    const std::size_t rest = SkipBlanks(text, end);
    return Refused(Quoted(text.substr(rest)) + " after the position; " +
                   std::string(AcceptedPositionForms()));
  }
  return reading;
}

std::vector<PositionPiece> ReadPositions(std::string_view text) {
  std::vector<PositionPiece> pieces;
  std::size_t pos = SkipBlanks(text, 0);
  while (pos < text.size()) {
    std::size_t end = pos;
    PositionReading reading = ReadPositionAt(text, pos, end);
    if (!reading.position && end == pos) {
      std::string_view rest = text.substr(pos);
      while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
      pieces.push_back({std::string(rest), std::move(reading), pos, true});
      return pieces;
    }
    pieces.push_back({std::string(text.substr(pos, end - pos)), std::move(reading), pos, false});
    pos = SkipBlanks(text, end);
  }
  return pieces;
}

std::optional<Real80> ReadDegrees(std::string_view text) {
  if (text.size() > kLongestText) return std::nullopt;
  if (IsDmsForm(text)) return MenuDegreesOfText(text);
  return DecimalDegrees(text);
}

}  // namespace brelix::commands
