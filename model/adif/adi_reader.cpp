// The tagged form of ADIF. A tag is '<', a name of letters, digits and '_', and for a field ':'
// with the value's length in bytes and perhaps ':' with a type; the value is the bytes after
// '>', however many '<' it holds. Text between fields is passed over, as the format wants.
#include <cstdint>
#include <string>

#include "model/adif/adif_log.h"

namespace brelix::adif {
namespace {

bool IsNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string Capitals(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// A length of digits only, no more than `most`; empty otherwise.
std::optional<std::size_t> ReadLength(std::string_view text, std::size_t most) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > most) return std::nullopt;
  }
  return static_cast<std::size_t>(value);
}

struct Tag {
  std::string_view name, length, type;
  bool has_length = false;
  std::size_t end = 0;  // past '>'
};

// The tag whose '<' is at text[at], or none where the bytes there are no tag (a '<' in the
// header's free text, say).
std::optional<Tag> TagAt(std::string_view text, std::size_t at) {
  std::size_t i = at + 1;
  const std::size_t name_start = i;
  while (i < text.size() && IsNameChar(text[i])) ++i;
  if (i == name_start || i >= text.size()) return std::nullopt;
  Tag tag;
  tag.name = text.substr(name_start, i - name_start);
  if (text[i] == ':') {
    const std::size_t close = text.find('>', i);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view inside = text.substr(i + 1, close - i - 1);
    const std::size_t colon = inside.find(':');
    tag.has_length = true;
    tag.length = inside.substr(0, colon);
    if (colon != std::string_view::npos) tag.type = inside.substr(colon + 1);
    tag.end = close + 1;
    return tag;
  }
  if (text[i] != '>') return std::nullopt;
  tag.end = i + 1;
  return tag;
}

class AdiReader {
 public:
  explicit AdiReader(std::string_view text) : text_(text) {}

  LogReading Read() {
    std::string_view start = text_;
    if (start.starts_with("\xEF\xBB\xBF")) start.remove_prefix(3);
    reading_.has_header = !start.empty() && start.front() != '<';
    in_header_ = reading_.has_header;
    std::size_t at = 0;
    while ((at = text_.find('<', at)) != std::string_view::npos) {
      const std::optional<Tag> tag = TagAt(text_, at);
      if (!tag) {
        ++at;
        continue;
      }
      if (!tag->has_length) {
        EndMark(Capitals(tag->name), at);
        at = tag->end;
        continue;
      }
      if (!Field(*tag, at)) return Finish();
      at = next_;
    }
    return Finish();
  }

 private:
  // <EOH>, <EOR>, or another tag without a length, which is passed over.
  void EndMark(const std::string& name, std::size_t at) {
    if (name == "EOH") {
      // A file that begins with '<' has no header by the format, but some writers give one
      // anyway: the fields before the first record's end are the header's then.
      if (!in_header_ && reading_.records.empty() && current_.problem.empty()) {
        reading_.has_header = true;
        reading_.header_fields = std::move(current_.fields);
        current_ = Record{};
        started_ = false;
      }
      in_header_ = false;
    } else if (name == "EOR" && !in_header_) {
      current_.close = at;
      EndRecord();
    }
  }

  // Reads the field whose tag is `tag`; false where the file ends inside it.
  bool Field(const Tag& tag, std::size_t at) {
    const std::size_t room = text_.size() - tag.end;
    const std::optional<std::size_t> length = ReadLength(tag.length, text_.size());
    if (!length) {
      Problem("field " + Capitals(tag.name) + ": the length \"" + std::string(tag.length) +
              "\" is not a number of bytes");
      next_ = tag.end;
      return true;
    }
    if (*length > room) {
      Problem("field " + Capitals(tag.name) + ": cut short, " + std::to_string(*length) +
              " bytes given and " + std::to_string(room) + " left in the file");
      return false;
    }
    adif::Field field;
    const std::string capitals = Capitals(tag.name);
    field.name = capitals == tag.name ? tag.name : reading_.Keep(capitals);
    field.type = tag.type;
    field.value = text_.substr(tag.end, *length);
    field.begin = at;
    field.end = tag.end + *length;
    next_ = field.end;
    (in_header_ ? reading_.header_fields : current_.fields).push_back(std::move(field));
    started_ = started_ || !in_header_;
    return true;
  }

  void Problem(const std::string& what) {
    if (in_header_) {
      reading_.problems.push_back("header: " + what);
      return;
    }
    started_ = true;
    if (current_.problem.empty()) {
      current_.problem = "record " + std::to_string(reading_.records.size() + 1) + ": " + what;
    }
  }

  void EndRecord() {
    if (started_) {
      current_.number = reading_.records.size() + 1;
      reading_.records.push_back(std::move(current_));
    }
    current_ = Record{};
    started_ = false;
  }

  LogReading Finish() {
    if (started_) {
      if (current_.problem.empty()) Problem("cut short: no <EOR> after its last field");
      current_.close = text_.size();
      EndRecord();
    }
    return std::move(reading_);
  }

  std::string_view text_;
  LogReading reading_;
  Record current_;
  bool in_header_ = false;
  bool started_ = false;  // the current record has a field or a problem
  std::size_t next_ = 0;
};

}  // namespace

LogReading ReadAdi(std::string_view text) {
  return AdiReader(text).Read();
}

}  // namespace brelix::adif
