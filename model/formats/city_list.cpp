// The city file's lines into entries, and its bytes into lines as the DOS text reader splits
// them.
#include "model/formats/city_list.h"

#include <utility>

namespace brelix::cities {
namespace {

constexpr char kCtrlZ = 0x1A;  // marks the end of a text file

}  // namespace

bool CityListReader::TakeLine(std::string_view line) {
  if (Full()) return false;
  if (!line.empty() && line[0] == '{') return true;  // a comment
  CityEntry& entry = entries_.emplace_back();
  entry.text = line;
  last_ = static_cast<std::int16_t>(last_ + 1);
  entry.order = last_;
  return !Full();
}

bool CityListReader::TakeBytes(std::string_view bytes) {
  for (const char ch : bytes) {
    if (ended_ || Full()) return false;
    if (after_cr_) {
      after_cr_ = false;
      if (ch == '\n') continue;
    }
    if (ch == kCtrlZ) {
      if (in_line_) EndLine();
      ended_ = true;
    } else if (ch == '\n' || ch == '\r') {
      EndLine();
      after_cr_ = ch == '\r';
    } else {
      in_line_ = true;
      if (line_.size() < kCityLineChars) line_.push_back(ch);
    }
  }
  return !ended_ && !Full();
}

void CityListReader::EndOfBytes() {
  if (!ended_ && in_line_) EndLine();
  ended_ = true;
}

void CityListReader::EndLine() {
  TakeLine(line_);
  line_.clear();
  in_line_ = false;
}

void CityListReader::MoveInto(Cities& c) {
  c.CityList = std::move(entries_);
  c.CityLast = last_;
  entries_.clear();
  last_ = -1;
}

}  // namespace brelix::cities
