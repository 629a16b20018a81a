// Reading cty.dat: records of a heading line of eight fields ended by ':' and a list of prefixes
// and calls ended by ';'.
#include "model/country/country_file.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <memory>

namespace brelix::country {

namespace {

// Shown whenever one of the eight fields ends at anything but ':', so a missing field and a stray
// line break give the same message.
constexpr std::string_view kHeadingForm =
    "an entity's heading is one line of 8 fields, each ended by ':' (name: CQ zone: ITU zone: "
    "continent: latitude: longitude: UTC offset: prefix:)";

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The whole trimmed text has to be the number: "51.0" reads, "51.0N" and "" do not. The '+' is
// dropped first because std::from_chars refuses a leading one.
std::optional<double> NumberOf(std::string_view s) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return value;
}

// Stops at the first character that is not part of an int, so "14.5" leaves ".5" unread and is
// refused. A value too large for int sets ec and is refused too. A leading '+' is not accepted
// here, unlike in NumberOf.
std::optional<int> WholeNumberOf(std::string_view s) {
  s = Trim(s);
  int value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return value;
}

// The comparison is exact, so "eu" is refused; callers trim the blanks first.
bool IsContinent(std::string_view s) {
  static constexpr std::array<std::string_view, 7> kContinents = {"AF", "AN", "AS", "EU",
                                                                  "NA", "OC", "SA"};
  for (std::string_view c : kContinents) {
    if (s == c) return true;
  }
  return false;
}

constexpr char Capital(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Each byte's capital where it may be in a call (A-Z either case, 0-9, '/'), else 0.
constexpr std::array<char, 256> kCallCapitals = [] {
  std::array<char, 256> table{};
  for (int c = 0; c < 256; ++c) {
    // Where char is signed, values from 128 up become negative here; they match none of the ranges
    // below and get 0.
    const char capital = Capital(static_cast<char>(c));
    const bool in_call =
        (capital >= 'A' && capital <= 'Z') || (capital >= '0' && capital <= '9') || capital == '/';
    table[static_cast<std::size_t>(c)] = in_call ? capital : 0;
  }
  return table;
}();

char CallCapital(char c) {
  // The cast keeps the index within 0 to 255; a signed char above 0x7F would otherwise index
  // before the table.
  return kCallCapitals[static_cast<unsigned char>(c)];
}

// The zones, position, continent and offset checked against their ranges; the error names the
// first that is out of range.
std::string RangeError(std::optional<int> cq, std::optional<int> itu, std::optional<double> lat,
                       std::optional<double> lon, std::optional<double> offset) {
  // A value that is absent is passed over, so ReadAlias can hand in just the changes an alias has.
  if (cq && (*cq < 1 || *cq > 40)) return "a CQ zone outside 1 to 40";
  if (itu && (*itu < 1 || *itu > 90)) return "an ITU zone outside 1 to 90";
  // Written as a negated "inside" test because std::from_chars also reads "nan", and every
  // comparison with NaN is false: "lat < -90 || lat > 90" would let it through.
  if (lat && !(*lat >= -90 && *lat <= 90)) return "a latitude outside -90 to 90";
  if (lon && !(*lon >= -180 && *lon <= 180)) return "a longitude outside -180 to 180";
  if (offset && !(*offset >= -24 && *offset <= 24)) return "a UTC offset outside -24 to 24 hours";
  return {};
}

// One pass over the text with a single cursor, at_: Read calls ReadEntity for each record, which
// calls ReadAliases, which calls ReadAlias for each item. Each step leaves at_ just after what it
// took. A step that fails sets error_ and returns false, and the callers pass that straight up.
// Nothing is reset between reads, so a Reader serves for one Read.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  CountryFileReading Read() {
    CountryFile file;
    // About one alias in ten bytes of the file, one entity in a thousand; the texts take less
    // room than the file.
    file.aliases.reserve(text_.size() / 10);
    file.entities.reserve(text_.size() / 800);
    // On the heap and shared, so that the characters stay where they are when the CountryFile is
    // moved or copied. A std::string member could carry a short text inside itself, and the
    // aliases' views would dangle after a move.
    auto texts = std::make_shared<std::string>();
    texts->reserve(text_.size() / 2);
    texts_ = texts.get();
    for (;;) {
      SkipBlanks();
      if (at_ == text_.size()) break;
      if (!ReadEntity(file)) return {std::nullopt, error_};
    }
    if (file.entities.empty()) return {std::nullopt, "no entity in the file"};
    // The texts are in place: each alias's view, from where its text began.
    for (std::size_t i = 0; i < file.aliases.size(); ++i) {
      // text_at_ and text_size_ run parallel to file.aliases: ReadAliases pushes one item to each
      // of the three per alias, and that has to stay so for index i to match.
      file.aliases[i].text = std::string_view(*texts).substr(text_at_[i], text_size_[i]);
    }
    file.texts = std::move(texts);
    return {std::move(file), {}};
  }

 private:
  // Returns false so that callers can write "return Fail(...)".
  bool Fail(int line, std::string_view why) {
    error_ = "line " + std::to_string(line) + ": " + std::string(why);
    return false;
  }

  void SkipBlanks() {
    while (at_ < text_.size() && IsBlank(text_[at_])) Step();
  }

  // Keeps line_ in step with at_. Code that advances at_ directly does so only over characters
  // that are not '\n'; anything that may cross a line end has to go through here.
  void Step() {
    if (text_[at_] == '\n') ++line_;
    ++at_;
  }

  bool ReadEntity(CountryFile& file) {
    const int heading_line = line_;
    std::array<std::string_view, 8> fields;
    for (std::string_view& field : fields) {
      const std::size_t start = at_;
      // Stopping at '\n' and ';' as well keeps a heading that lacks a ':' from taking its next
      // field out of the following line. "Germany: 14: 28" and a line end fails at the third
      // field, with the heading's own line number.
      while (at_ < text_.size() && text_[at_] != ':' && text_[at_] != '\n' && text_[at_] != ';') {
        // Without the cast, bytes above 0x7F, as in an accented name, would be negative where char
        // is signed and count as control characters.
        if (static_cast<unsigned char>(text_[at_]) < 0x20 && text_[at_] != '\t' &&
            text_[at_] != '\r') {
          return Fail(heading_line, "a control character in an entity's heading");
        }
        ++at_;
      }
      if (at_ == text_.size() || text_[at_] != ':') return Fail(heading_line, kHeadingForm);
      field = text_.substr(start, at_ - start);
      ++at_;
    }
    Entity e;
    e.name = std::string(Trim(fields[0]));
    const std::optional<int> cq = WholeNumberOf(fields[1]);
    const std::optional<int> itu = WholeNumberOf(fields[2]);
    const std::string_view continent = Trim(fields[3]);
    const std::optional<double> lat = NumberOf(fields[4]);
    const std::optional<double> lon_west = NumberOf(fields[5]);
    const std::optional<double> offset_west = NumberOf(fields[6]);
    std::string_view prefix = Trim(fields[7]);
    if (e.name.empty()) return Fail(heading_line, "an entity without a name");
    if (!cq || !itu) return Fail(heading_line, "a zone that is not a whole number");
    if (!IsContinent(continent)) {
      return Fail(heading_line, "a continent other than AF, AN, AS, EU, NA, OC and SA");
    }
    if (!lat || !lon_west || !offset_west) {
      return Fail(heading_line, "a latitude, longitude or UTC offset that is not a number");
    }
    // Longitude and offset are still positive to the west here. Their ranges are symmetric about
    // 0, so the check holds for either sign.
    const std::string range = RangeError(cq, itu, lat, lon_west, offset_west);
    if (!range.empty()) return Fail(heading_line, range);
    if (!prefix.empty() && prefix.front() == '*') {
      e.wae_only = true;
      prefix.remove_prefix(1);
    }
    // Tested after the mark is removed, so a lone "*" is refused too.
    if (prefix.empty()) return Fail(heading_line, "an entity without a primary prefix");
    e.cq_zone = *cq;
    e.itu_zone = *itu;
    e.continent = std::string(continent);
    e.latitude_deg = *lat;
    // Turns west positive into east positive: -10.00 in the file becomes 10. Zero is handled apart
    // because negating it would give -0.0.
    e.longitude_deg = *lon_west == 0 ? 0.0 : -*lon_west;
    e.utc_offset_h = *offset_west == 0 ? 0.0 : -*offset_west;
    e.primary_prefix = std::string(prefix);
    // Stored before its list is read, since ReadAliases takes the last entity as the owner of the
    // aliases. If the list then fails, Read drops the whole file.
    file.entities.push_back(std::move(e));
    return ReadAliases(file, heading_line);
  }

  // The list after a heading: aliases separated by ',' and blanks, ended by ';'.
  bool ReadAliases(CountryFile& file, int heading_line) {
    const std::size_t entity = file.entities.size() - 1;
    for (;;) {
      SkipBlanks();
      if (at_ == text_.size()) {
        return Fail(heading_line, "the prefixes of \"" + file.entities[entity].name +
                                      "\" end without ';' (is the file cut short?)");
      }
      const int alias_line = line_;
      Alias a;
      a.entity = entity;
      // Most aliases change nothing: the changes are cleared only after one that had some.
      AliasChanges& changes = changes_;
      if (changes_dirty_) changes = AliasChanges{};
      changes_dirty_ = false;
      const std::size_t text_at = texts_->size();
      // Called even when the next character is ';' or ',', which ReadAlias refuses as an empty
      // prefix. A record therefore needs at least one alias, and "DL,;" fails.
      if (!ReadAlias(a, changes, alias_line)) return false;
      // Zones lie within 1 to 90, checked already.
      a.cq_zone = static_cast<std::uint8_t>(changes.cq_zone.value_or(0));
      a.itu_zone = static_cast<std::uint8_t>(changes.itu_zone.value_or(0));
      // The zones now live in the alias, so they are cleared from what may be stored apart.
      // "AB1(5)<40.0/75.0>" gives cq_zone 5 and an entry with latitude 40 and longitude -75;
      // "AB1(5)" alone adds no entry.
      changes.cq_zone.reset();
      changes.itu_zone.reset();
      if (changes.latitude_deg || changes.longitude_deg || changes.continent ||
          changes.utc_offset_h) {
        a.changes = static_cast<std::uint32_t>(file.changes.size());
        file.changes.push_back(changes);
      }
      text_at_.push_back(text_at);
      // Fits in eight bits because ReadAlias refuses texts over 20 characters; raising that limit
      // past 255 would need a wider type here.
      text_size_.push_back(static_cast<std::uint8_t>(texts_->size() - text_at));
      file.aliases.push_back(a);
      SkipBlanks();
      if (at_ == text_.size()) continue;  // reported above, with the heading's line
      if (text_[at_] == ';') {
        ++at_;
        return true;
      }
      if (text_[at_] != ',') return Fail(line_, "a prefix list's items are separated by ','");
      ++at_;
    }
  }

  // Expects at_ on a character that is not blank and inside the text. It appends the alias's
  // capitals to texts_ and leaves a.text unset, as texts_ may still reallocate.
  bool ReadAlias(Alias& a, AliasChanges& changes, int line) {
    if (text_[at_] == '=') {
      a.exact_call = true;
      ++at_;
    }
    const std::size_t start = texts_->size();
    const std::size_t first = at_;
    while (at_ < text_.size() && CallCapital(text_[at_]) != 0) ++at_;
    texts_->append(text_.substr(first, at_ - first));
    for (std::size_t i = start; i < texts_->size(); ++i) (*texts_)[i] = CallCapital((*texts_)[i]);
    // Valid to the end of this call, as nothing more is appended to texts_ before it returns.
    const std::string_view text = std::string_view(*texts_).substr(start);
    if (text.empty()) {
      return Fail(line, "an empty prefix, or one with a character other than A-Z, 0-9 and /");
    }
    if (text.size() > 20) return Fail(line, "a prefix or call longer than 20 characters");
    // Its changes to the entity, in any order: (CQ) [ITU] <lat/lon> {continent} ~offset~.
    while (at_ < text_.size()) {
      const char open = text_[at_];
      char close = 0;
      switch (open) {
        case '(':
          close = ')';
          break;
        case '[':
          close = ']';
          break;
        case '<':
          close = '>';
          break;
        case '{':
          close = '}';
          break;
        case '~':
          close = '~';
          break;
        default:
          break;
      }
      // Any other character ends the alias and is left for ReadAliases, which accepts blanks, ','
      // or ';'.
      if (close == 0) break;
      // Its end on the same line.
      std::size_t end = at_ + 1;
      while (end < text_.size() && text_[end] != close && text_[end] != '\n') ++end;
      if (end == text_.size() || text_[end] != close) {
        return Fail(line, std::string("a '") + open + "' without its '" + close + "'");
      }
      const std::string_view inside = text_.substr(at_ + 1, end - at_ - 1);
      at_ = end + 1;
      // Set before the change is read, so that ReadAliases clears changes_ ahead of the next alias
      // and nothing carries over to it.
      changes_dirty_ = true;
      if (!ReadOverride(changes, open, inside)) {
        return Fail(line, "a change of " + std::string(text) + " that does not read: " + open +
                              std::string(inside) + close);
      }
    }
    // Checked once after all the changes, where a repeated one has replaced the earlier:
    // "(14)(15)" leaves 15. ReadAliases relies on this when it narrows the zones to eight bits and
    // takes 0 to mean no change.
    const std::string range = RangeError(changes.cq_zone, changes.itu_zone, changes.latitude_deg,
                                         changes.longitude_deg, changes.utc_offset_h);
    if (!range.empty()) return Fail(line, range + " for " + std::string(text));
    return true;
  }

  // Stores one change and reports whether it could be read; ranges are left to ReadAlias.
  static bool ReadOverride(AliasChanges& a, char open, std::string_view inside) {
    switch (open) {
      case '(':
        a.cq_zone = WholeNumberOf(inside);
        return a.cq_zone.has_value();
      case '[':
        a.itu_zone = WholeNumberOf(inside);
        return a.itu_zone.has_value();
      case '<': {
        const std::size_t slash = inside.find('/');
        if (slash == std::string_view::npos) return false;
        const std::optional<double> lat = NumberOf(inside.substr(0, slash));
        // Takes all that follows the first '/', so a second '/' makes the number unreadable and
        // the change is refused.
        const std::optional<double> lon_west = NumberOf(inside.substr(slash + 1));
        if (!lat || !lon_west) return false;
        a.latitude_deg = *lat;
        a.longitude_deg = *lon_west == 0 ? 0.0 : -*lon_west;
        return true;
      }
      case '{':
        if (!IsContinent(Trim(inside))) return false;
        a.continent = std::string(Trim(inside));
        return true;
      case '~': {
        const std::optional<double> offset_west = NumberOf(inside);
        if (!offset_west) return false;
        a.utc_offset_h = *offset_west == 0 ? 0.0 : -*offset_west;
        return true;
      }
      default:
        return false;
    }
  }

  // The caller's bytes, needed only while Read runs: names, continents and alias texts are all
  // copied into the result.
  std::string_view text_;
  std::string* texts_ = nullptr;  // the aliases' texts so far
  AliasChanges changes_;          // the alias's being read
  bool changes_dirty_ = false;    // some of changes_ set
  // Where each alias's text begins in texts_ and its length: the views are made at the end,
  // once texts_ no longer moves.
  std::vector<std::size_t> text_at_;
  std::vector<std::uint8_t> text_size_;
  std::size_t at_ = 0;
  int line_ = 1;
  std::string error_;
};

}  // namespace

AliasChanges CountryFile::ChangesOf(const Alias& alias) const {
  // The index is only meaningful in the file the alias came from. The stored entry has no zones,
  // so the two lines below put the alias's own back.
  AliasChanges all = alias.changes == Alias::kNoChanges ? AliasChanges{} : changes[alias.changes];
  if (alias.cq_zone != 0) all.cq_zone = alias.cq_zone;
  if (alias.itu_zone != 0) all.itu_zone = alias.itu_zone;
  return all;
}

CountryFileReading ReadCountryFile(std::string_view text) {
  return Reader(text).Read();
}

void AddAdifNumbers(std::string_view csv_text, CountryFile& file) {
  while (!csv_text.empty()) {
    const std::size_t end = csv_text.find('\n');
    std::string_view line = csv_text.substr(0, end);
    // A last line without '\n' gives npos; the rest is then set empty, which ends the loop.
    csv_text = end == std::string_view::npos ? std::string_view() : csv_text.substr(end + 1);
    const std::size_t first = line.find(',');
    if (first == std::string_view::npos) continue;
    const std::size_t second = line.find(',', first + 1);
    if (second == std::string_view::npos) continue;
    const std::size_t third = line.find(',', second + 1);
    if (third == std::string_view::npos) continue;
    std::string_view prefix = line.substr(0, first);
    // The third field, between the second and third commas: "DL,Fed. Rep. of Germany,230,EU" gives
    // 230. A line without a third comma has been skipped by now.
    const std::optional<int> adif = WholeNumberOf(line.substr(second + 1, third - second - 1));
    if (!adif || *adif < 0) continue;
    const bool wae = !prefix.empty() && prefix.front() == '*';
    if (wae) prefix.remove_prefix(1);
    for (Entity& e : file.entities) {
      // ReadEntity keeps the '*' as wae_only and not in the prefix, so both are compared; a WAE
      // entity and a DXCC one with the same prefix stay apart. The first match takes the number,
      // and a later line for the same entity replaces it.
      if (e.primary_prefix == prefix && e.wae_only == wae) {
        e.adif = *adif;
        break;
      }
    }
  }
}

}  // namespace brelix::country
