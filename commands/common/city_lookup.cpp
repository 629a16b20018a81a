// Finding a place by name in the loaded city list. The coordinates are read with the Menu's
// degrees, minutes and seconds, as a pick with F11 takes them, so the map shows the place where
// the Menu would put it.
#include "commands/common/city_lookup.h"

#include <cctype>
#include <memory>
#include <vector>

#include "base/textmode/cp437.h"
#include "commands/common/city_list_file.h"
#include "commands/common/position_text.h"

namespace brelix::commands {
namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// A name typed in UTF-8 in the file's code page 437; nothing when a character has no code there.
std::optional<std::string> InCodePage437(std::string_view utf8) {
  std::string codes;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::optional<char32_t> character = textmode::NextUtf8(utf8, pos);
    if (!character) return std::nullopt;
    const std::optional<std::uint8_t> code = textmode::UnicodeToCp437(*character);
    if (!code) return std::nullopt;
    codes += static_cast<char>(*code);
  }
  return codes;
}

std::string_view TrimmedRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The entry's coordinates, "33:52:00 S 151:12:30 E", as two texts "33:52:00S" and "151:12:30E".
std::vector<std::string> CoordinateTexts(std::string_view rest) {
  std::vector<std::string> texts(1);
  for (const char ch : rest) {
    if (ch == ' ') continue;
    texts.back() += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (!std::isdigit(static_cast<unsigned char>(ch)) && ch != ':') texts.emplace_back();
  }
  if (texts.back().empty()) texts.pop_back();
  return texts;
}

std::optional<Position> ReadCoordinates(std::string_view rest) {
  const std::vector<std::string> texts = CoordinateTexts(rest);
  if (texts.size() < 2) return std::nullopt;
  const PositionReading reading = ReadPosition(texts[0] + "," + texts[1]);
  return reading.position;
}

}  // namespace

std::optional<CityPlace> FindCity(const cities::Cities& list, std::string_view name) {
  const std::optional<std::string> wanted_codes = InCodePage437(TrimmedRight(name));
  if (!wanted_codes || wanted_codes->empty() || list.CityLast < 0) return std::nullopt;
  const std::string_view wanted = *wanted_codes;
  for (const cities::CityEntry& entry : list.CityList) {
    const std::string_view text = entry.text.view();
    if (text.empty() || text[0] == '|') continue;  // a heading
    const std::size_t digit = text.find_first_of("0123456789");
    if (digit == std::string_view::npos) continue;
    const std::string_view full = TrimmedRight(text.substr(0, digit));
    const std::string_view before_comma = full.substr(0, full.find(','));
    if (!SameLetters(full, wanted) && !SameLetters(before_comma, wanted)) continue;
    if (const std::optional<Position> where = ReadCoordinates(text.substr(digit))) {
      return CityPlace{textmode::Cp437ToUtf8(full), *where};
    }
  }
  return std::nullopt;
}

PlaceFinder CityFinder(const std::string& city_path) {
  // Read at the first name; a file that cannot be read is tried again at the next.
  auto list = std::make_shared<std::optional<cities::Cities>>();
  return [list, city_path](std::string_view name, std::string& error) -> std::optional<NamedPlace> {
    std::string why;
    if (!*list) *list = ReadCityListFile(city_path, &why);
    if (!*list) {
      error = "cannot read the city list " + city_path + ": " + why;
      return std::nullopt;
    }
    const std::optional<CityPlace> place = FindCity(**list, name);
    if (!place) {
      error = "no place named '" + std::string(name) + "' in CITYDATA.TXT";
      return std::nullopt;
    }
    return NamedPlace{place->name, place->where};
  };
}

}  // namespace brelix::commands
