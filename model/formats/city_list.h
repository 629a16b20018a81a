// The city file's format, pure: the bytes or lines of CITYDATA.TXT in, the list's entries out,
// by the rules the Menu reads it with. The Menu gives it the lines of its DOS file; the commands
// give it the bytes they read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/menu/short_text.h"

namespace brelix::cities {

struct CityEntry {
  ShortText<55> text;
  std::int16_t order = 0;
};

inline constexpr int kCityEntryBytes = 58;         // the memory sizing rule counts in these units
inline constexpr std::size_t kCityLineChars = 58;  // what the reader takes of a line
// The largest city file read: 2001 entries of a line each, and comments; a larger "file" (a
// device, a mistake) cannot be read, as a missing one.
inline constexpr std::uint64_t kCityFileMaxBytes = 16u << 20;

struct Cities {
  std::string CityFilePath;
  std::vector<CityEntry> CityList;  // room for every entry counted, filled up to CityLast
  std::int16_t CityLast = -1;
  std::int16_t MaxCityLines = 2000;
  // The picker's state, kept for the whole run.
  std::int16_t PickerCursor = 0;
  std::int16_t PickerTop = 0;
  std::int16_t LastCell = 0;
  bool SortByName = false;
  bool CellSelected = false;
};

// One pass over a city file into the entries of a list: a line that starts with '{' is a
// comment, every other line an entry (its first 55 characters), until max_lines + 1 entries.
class CityListReader {
 public:
  explicit CityListReader(std::int16_t max_lines) : max_lines_(max_lines) {}

  // A line as a text file's reader gives it; false once the list is full.
  bool TakeLine(std::string_view line);
  // The file's next bytes: lines end at CR LF, LF or CR alone, a Ctrl-Z ends the file, a line
  // keeps its first kCityLineChars characters. False once no more bytes are wanted (the file
  // has ended or the list is full).
  bool TakeBytes(std::string_view bytes);
  // After the last bytes: a last line without its line end counts.
  void EndOfBytes();

  bool Full() const { return last_ >= max_lines_; }
  // The entries into c.CityList, counted in c.CityLast.
  void MoveInto(Cities& c);

 private:
  void EndLine();

  std::int16_t max_lines_;
  std::int16_t last_ = -1;
  std::vector<CityEntry> entries_;
  std::string line_;
  bool in_line_ = false;   // bytes of a line have come since its start
  bool after_cr_ = false;  // a CR ended the last line: an LF next belongs to it
  bool ended_ = false;
};

}  // namespace brelix::cities
