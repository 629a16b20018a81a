// Latitudes and longitudes in the forms people paste: a scanner over the text, one half at a
// time, that knows where a half ends so that blanks may stand inside a position and between two.
#include "commands/common/degrees_text.h"

#include <charconv>
#include <string>

#include "base/real80/real80.h"
#include "base/real80/short_decimal.h"

namespace brelix::commands {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
bool IsHemisphere(char c) {
  const char u = Upper(c);
  return u == 'N' || u == 'S' || u == 'E' || u == 'W';
}
bool IsLatitudeLetter(char letter) {
  return letter == 'N' || letter == 'S';
}

// The signs of degrees, minutes and seconds in their UTF-8, Latin-1 and ASCII forms.
enum class Mark { kNone, kDegree, kMinute, kSecond };
struct MarkSpelling {
  std::string_view bytes;
  Mark mark;
};
// Longer spellings first, so that '' is a second sign and not two minute signs, and UTF-8 before
// the Latin-1 byte it ends with.
constexpr MarkSpelling kMarks[] = {
    {"\xE2\x80\xB2", Mark::kMinute},  // U+2032 prime
    {"\xE2\x80\xB3", Mark::kSecond},  // U+2033 double prime
    {"\xE2\x80\x99", Mark::kMinute},  // U+2019 right single quotation mark
    {"\xE2\x80\x9D", Mark::kSecond},  // U+201D right double quotation mark
    {"\xC2\xB0", Mark::kDegree},      // U+00B0 degree sign
    {"\xC2\xBA", Mark::kDegree},      // U+00BA masculine ordinal, often typed for it
    {"\xCB\x9A", Mark::kDegree},      // U+02DA ring above
    {"\xC2\xB4", Mark::kMinute},      // U+00B4 acute accent
    {"''", Mark::kSecond},           {"\xB0", Mark::kDegree},  // Latin-1
    {"\xBA", Mark::kDegree},         {"\xB4", Mark::kMinute}, {"'", Mark::kMinute},
    {"\"", Mark::kSecond},
};

Mark MarkAt(std::string_view text, std::size_t pos, std::size_t& length) {
  for (const MarkSpelling& m : kMarks) {
    if (text.substr(pos).starts_with(m.bytes)) {
      length = m.bytes.size();
      return m.mark;
    }
  }
  length = 0;
  return Mark::kNone;
}

std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  return pos;
}

// Digits with at most one point, from pos; empty when there is no digit.
std::string_view NumberAt(std::string_view text, std::size_t pos) {
  std::size_t end = pos, digits = 0, points = 0;
  while (end < text.size() && (IsDigit(text[end]) || (text[end] == '.' && points == 0))) {
    if (text[end] == '.') {
      ++points;
    } else {
      ++digits;
    }
    ++end;
  }
  if (digits == 0) return {};
  return text.substr(pos, end - pos);
}

bool HasPoint(std::string_view number) {
  return number.find('.') != std::string_view::npos;
}

// One half of a position: its unsigned angle, the sign or letter that goes with it, and where it
// ends.
struct Half {
  std::optional<Real80> magnitude_deg;
  char letter = 0;  // N, S, E, W, or 0
  bool negative = false;
  bool colon_form = false;  // d:mm:ss, which takes a letter
  std::size_t start = 0;
  std::size_t end = 0;
  std::string error;
  // The half reads, but breaks a rule (minutes past 59): `end` is still where it ends.
  bool rule_broken = false;
};

// A letter standing for the hemisphere after blanks: a word of its own.
bool LetterStandsAlone(std::string_view text, std::size_t pos) {
  return pos + 1 >= text.size() || IsBlank(text[pos + 1]) || text[pos + 1] == ',';
}

// Degrees, minutes and seconds with their signs, from the degrees' number: the sum as the Menu
// makes it of d:mm:ss, the last part present may have a fraction.
void ReadSignedParts(std::string_view text, std::string_view degrees, std::size_t& pos,
                     Half& half) {
  std::string_view parts[3] = {degrees, {}, {}};
  for (int part = 1; part < 3; ++part) {
    const std::size_t at = SkipBlanks(text, pos);
    const std::string_view number = NumberAt(text, at);
    if (number.empty()) break;
    std::size_t length = 0;
    const Mark mark = MarkAt(text, at + number.size(), length);
    if (mark != (part == 1 ? Mark::kMinute : Mark::kSecond)) {
      // Seconds without minutes ("51°26″") are still seconds.
      if (part == 1 && mark == Mark::kSecond) {
        parts[2] = number;
        pos = at + number.size() + length;
      }
      break;
    }
    parts[part] = number;
    pos = at + number.size() + length;
  }
  for (int part = 0; part < 2; ++part) {
    for (int later = part + 1; later < 3; ++later) {
      if (HasPoint(parts[part]) && !parts[later].empty()) {
        half.error = "only the last of degrees, minutes and seconds may have a fraction";
        return;
      }
    }
  }
  Real80 value[3] = {0, 0, 0};
  for (int part = 0; part < 3; ++part) {
    if (parts[part].empty()) continue;
    const auto number = DecimalDegrees(parts[part]);
    if (!number) {
      half.error = "not a number: " + std::string(parts[part]);
      return;
    }
    value[part] = *number;
  }
  if (!(value[1] < 60) || !(value[2] < 60)) {
    half.error = "minutes and seconds are at most 59";
    half.rule_broken = true;
  }
  half.magnitude_deg = value[0] + value[1] / 60 + value[2] / 3600;
}

Half ReadHalf(std::string_view text, std::size_t pos) {
  Half half;
  half.start = pos;
  if (pos < text.size() && IsHemisphere(text[pos]) && pos + 1 < text.size() &&
      !IsAsciiLetter(text[pos + 1])) {
    half.letter = Upper(text[pos]);
    pos = SkipBlanks(text, pos + 1);
  }
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
    if (half.letter != 0) {
      half.error = "a sign and a hemisphere letter";
      return half;
    }
    half.negative = text[pos] == '-';
    ++pos;
  }
  const std::string_view number = NumberAt(text, pos);
  if (number.empty()) {
    half.error = "no number of degrees";
    return half;
  }
  const std::size_t number_start = pos;
  pos += number.size();
  std::size_t length = 0;
  const Mark mark = MarkAt(text, pos, length);
  if (pos < text.size() && text[pos] == ':') {
    // d:mm:ss, read by the Menu's own reader of typed degrees.
    std::size_t end = pos;
    while (end < text.size() && (IsDigit(text[end]) || text[end] == ':')) ++end;
    const std::string_view dms = text.substr(number_start, end - number_start);
    half.magnitude_deg = IsDmsForm(dms) ? MenuDegreesOfText(dms) : std::nullopt;
    if (!half.magnitude_deg) {
      if (!IsDmsForm(dms)) {
        half.error = "not degrees[:mm[:ss]]";
        return half;
      }
      // Digits in the d:mm:ss form that the Menu refuses: minutes or seconds past 59.
      half.error = "minutes and seconds are at most 59";
      half.rule_broken = true;
    }
    half.colon_form = true;
    pos = end;
  } else if (mark == Mark::kDegree) {
    pos += length;
    ReadSignedParts(text, number, pos, half);
    if (!half.error.empty() && !half.rule_broken) return half;
  } else if (mark != Mark::kNone) {
    half.error = "minutes or seconds without degrees";
    return half;
  } else {
    half.magnitude_deg = DecimalDegrees(number);
    if (!half.magnitude_deg) {
      half.error = "not a number: " + std::string(number);
      return half;
    }
  }
  if (half.letter == 0) {
    // The letter after: straight after the number, or a word of its own after blanks.
    if (pos < text.size() && IsHemisphere(text[pos]) &&
        (pos + 1 >= text.size() || !IsAsciiLetter(text[pos + 1]))) {
      half.letter = Upper(text[pos++]);
    } else {
      const std::size_t at = SkipBlanks(text, pos);
      if (at > pos && at < text.size() && IsHemisphere(text[at]) && LetterStandsAlone(text, at)) {
        half.letter = Upper(text[at]);
        pos = at + 1;
      }
    }
    if (half.letter != 0 && half.negative) {
      half.error = "a sign and a hemisphere letter";
      half.rule_broken = false;
      return half;
    }
  }
  half.end = pos;
  if (half.rule_broken) {
    half.error = std::string(text.substr(half.start, pos - half.start)) + ": " + half.error;
  }
  return half;
}

// The angle of a half with north and east positive, held to its limit; past it, the half's
// text and the rule: "181: a longitude is at most 180".
std::optional<Real80> Signed(std::string_view text, const Half& half, bool latitude,
                             std::string& error, bool& rule_broken) {
  const char* const what = latitude ? "latitude" : "longitude";
  if (half.colon_form && half.letter == 0) {
    error = std::string("the ") + what + " in d:mm:ss needs its letter (" +
            (latitude ? "N or S" : "E or W") + ")";
    return std::nullopt;
  }
  const Real80 limit_deg = latitude ? 90 : 180;
  if (!(*half.magnitude_deg <= limit_deg)) {
    error = std::string(text.substr(half.start, half.end - half.start)) + ": a " + what +
            " is at most " + (latitude ? "90" : "180");
    rule_broken = true;
    return std::nullopt;
  }
  const bool negative = half.negative || half.letter == 'S' || half.letter == 'W';
  return negative ? -*half.magnitude_deg : *half.magnitude_deg;
}

// The plainest form, "LAT,LON" in signed decimal degrees with no letter, the form programs
// write: read in one pass, as the general reading below reads it. Anything else (a blank before
// the comma, a mark, a letter, a number it refuses or past its limit) is left to that reading,
// which gives the same position or says why there is none.
struct PlainNumber {
  Real80 value = 0;
  std::size_t end = 0;
};

std::optional<PlainNumber> PlainSignedDegrees(std::string_view text, std::size_t pos,
                                              const Real80& limit_deg);

std::optional<Position> PlainLatitudeLongitude(std::string_view text, std::size_t start,
                                               std::size_t& end) {
  const auto latitude = PlainSignedDegrees(text, start, 90);
  if (!latitude || latitude->end >= text.size() || text[latitude->end] != ',') return std::nullopt;
  const auto longitude = PlainSignedDegrees(text, SkipBlanks(text, latitude->end + 1), 180);
  if (!longitude) return std::nullopt;
  // What follows is the end or blanks, and after them no hemisphere letter, which would belong
  // to the longitude.
  const std::size_t after = longitude->end;
  if (after < text.size()) {
    if (!IsBlank(text[after])) return std::nullopt;
    const std::size_t next = SkipBlanks(text, after);
    if (next < text.size() && IsHemisphere(text[next])) return std::nullopt;
  }
  end = after;
  return Position{latitude->value, longitude->value};
}

}  // namespace

std::optional<Real80> DecimalDegrees(std::string_view text) {
  const bool signed_text = !text.empty() && (text[0] == '-' || text[0] == '+');
  const bool negative = signed_text && text[0] == '-';
  const std::string_view unsigned_text = signed_text ? text.substr(1) : text;
  // Most numbers are short: read and checked in one pass. The others (and whatever is not a
  // number at all) are checked here first.
  if (const auto quick = real80::ShortDecimal(unsigned_text, real80::DecimalExponent::kRefused)) {
    return negative ? -*quick : *quick;
  }
  std::size_t digits = 0, points = 0;
  for (const char c : unsigned_text) {
    if (IsDigit(c)) {
      ++digits;
    } else if (c == '.') {
      ++points;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0 || points > 1) return std::nullopt;
  if (text[0] == '+') text.remove_prefix(1);  // from_chars takes no plus sign
#if BRELIX_REAL80_IS_LONG_DOUBLE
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

namespace {
std::optional<PlainNumber> PlainSignedDegrees(std::string_view text, std::size_t pos,
                                              const Real80& limit_deg) {
  const bool negative = pos < text.size() && text[pos] == '-';
  if (pos < text.size() && (negative || text[pos] == '+')) ++pos;
  const std::string_view number = NumberAt(text, pos);
  if (number.empty()) return std::nullopt;
  const auto magnitude = DecimalDegrees(number);
  if (!magnitude || !(*magnitude <= limit_deg)) return std::nullopt;
  return PlainNumber{negative ? -*magnitude : *magnitude, pos + number.size()};
}

}  // namespace

PositionReading ReadLatitudeLongitudeAt(std::string_view text, std::size_t start,
                                        std::size_t& end) {
  PositionReading reading;
  end = start;
  if (const auto plain = PlainLatitudeLongitude(text, start, end)) {
    reading.position = *plain;
    return reading;
  }
  Half first = ReadHalf(text, start);
  if (!first.error.empty() && !first.rule_broken) {
    reading.error = first.error;
    return reading;
  }
  std::size_t pos = SkipBlanks(text, first.end);
  if (pos < text.size() && text[pos] == ',') pos = SkipBlanks(text, pos + 1);
  if (pos >= text.size()) {
    reading.error = first.rule_broken ? first.error : "no longitude: a latitude alone";
    reading.rule_broken = first.rule_broken;
    end = first.end;
    return reading;
  }
  Half second = ReadHalf(text, pos);
  // A half that breaks a rule is refused with the position it is part of, which ends where the
  // other half ends when that one reads.
  if (first.rule_broken || second.rule_broken) {
    const bool second_read = second.error.empty() || second.rule_broken;
    reading.error = first.rule_broken ? first.error : second.error;
    reading.rule_broken = first.rule_broken || second_read;
    if (reading.rule_broken) end = first.rule_broken && !second_read ? first.end : second.end;
    return reading;
  }
  if (!second.error.empty()) {
    reading.error = second.error;
    return reading;
  }
  // The letters say which is which; without them the latitude comes first.
  const bool first_is_latitude = first.letter == 0 || IsLatitudeLetter(first.letter);
  const bool second_is_latitude = second.letter != 0 && IsLatitudeLetter(second.letter);
  if (first.letter != 0 && second.letter != 0 && first_is_latitude == second_is_latitude) {
    reading.error = first_is_latitude ? "two latitudes (N or S) and no longitude"
                                      : "two longitudes (E or W) and no latitude";
    return reading;
  }
  const bool swapped = !first_is_latitude || second_is_latitude;
  if (swapped && (first.letter == 0 || second.letter == 0)) {
    reading.error = "ambiguous: which is the latitude? Give the latitude first, or both letters";
    return reading;
  }
  const Half& latitude = swapped ? second : first;
  const Half& longitude = swapped ? first : second;
  const auto latitude_deg = Signed(text, latitude, true, reading.error, reading.rule_broken);
  const auto longitude_deg =
      latitude_deg ? Signed(text, longitude, false, reading.error, reading.rule_broken)
                   : std::nullopt;
  if (!latitude_deg || !longitude_deg) {
    if (reading.rule_broken) end = second.end;
    return reading;
  }
  reading.position = Position{*latitude_deg, *longitude_deg};
  end = second.end;
  return reading;
}

}  // namespace brelix::commands
