// BRELIX.CFG: the Menu box saved as text from the screen and its inputs loaded back; and the
// save of the help pages to BRELIX.DOC, which goes the same way.
#include "program/files/config_file.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "base/real80/real80.h"
#include "model/calc/angles.h"
#include "model/entry/coord_parse.h"
#include "model/entry/decimal_number.h"
#include "model/entry/menu_calc.h"
#include "program/files/file_notice.h"
#include "program/files/help_text.h"
#include "program/screen/text_screen.h"

namespace brelix::files {
namespace {

// A save needs more than this many free allocation units on the drive.
constexpr std::uint32_t kMinFreeClusters = 10;

// A saved Menu line: the screen cells from the label's first column to the field's last.
constexpr int kLineLength = 33;
constexpr int kFirstFileRow = menu::kLatitudeA;
constexpr int kLastFileRow = menu::kUnitLine;
constexpr int kFileLines = kLastFileRow - kFirstFileRow + 1;
// Positions in a loaded line (counted from 0): the name after "Station A ", the number field.
constexpr std::size_t kNameStart = 10;
constexpr std::size_t kNameTaken = 24;
constexpr std::size_t kNumberStart = 21;
constexpr std::size_t kNumberLength = 6;

constexpr std::string_view kHelpSavedNotice = " Saved BRELIX.DOC ";

bool IsStationRow(int row) {
  return menu::IsCoordinateRow(row);
}

// The row menu.MenuRow shown afresh from the coordinate it holds; the station's locator too.
void FormatStationRow(menu::Menu& menu) {
  menu.WorkValue = menu.StationCoord[static_cast<std::size_t>(menu.MenuRow)] / calc::DegToRad;
  entry::FormatRow(menu, entry::FormatTarget::CursorRow());
}

// The Menu rows as the screen shows them, label and value, and then the distance unit.
bool WriteMenuLines(screen::Screen& s, menu::Menu& menu, platform::TextWriter& out) {
  for (int row = kFirstFileRow; row < kLastFileRow; ++row) {
    menu.EditBuffer = screen::ReadBack(s, menu::kLabelColumn, row, kLineLength);
    if (!out.WriteLine(menu.EditBuffer.view())) return false;
  }
  menu.EditBuffer = std::to_string(menu.DistanceUnit);
  return out.WriteLine(menu.EditBuffer.view());
}

bool WriteHelpLines(const Help& help, platform::TextWriter& out) {
  for (const auto& line : help.HelpPages) {
    std::string text = line.str();
    text.resize(kHelpLineChars, ' ');
    if (!out.WriteLine(text)) return false;
  }
  return true;
}

enum class ReadOutcome { Read, NoFile, Failed };

// Reads the file's lines for rows 9..25; a missing line reads as empty. A file that is there but
// cannot be opened, a line that cannot be read and a close that fails are all failures: the load
// then takes nothing from it, so that it never takes half a file.
ReadOutcome ReadConfigLines(platform::Dos& dos, std::array<std::string, kFileLines>& lines) {
  auto in = dos.OpenRead(kConfigFileName, kConfigFileMaxBytes);
  if (!in) return dos.IsMissing(kConfigFileName) ? ReadOutcome::NoFile : ReadOutcome::Failed;
  for (auto& line : lines) {
    line.clear();
    if (in->AtEnd()) continue;
    if (!in->ReadLine(line, menu::EditBufferType::kCapacity)) return ReadOutcome::Failed;
  }
  return in->Close() ? ReadOutcome::Read : ReadOutcome::Failed;
}

// One line of the file, the row named by menu.MenuRow, into the Menu.
void LoadLine(menu::Menu& menu, std::string_view line) {
  const int row = menu.MenuRow;
  menu.EditBuffer = line;
  // Sets a station coordinate, or the unit on row 25; a text that does not parse changes nothing.
  // Either way the line is left without its trailing blanks, as the name and number need it.
  entry::ParseCoordinates(menu);
  // A coordinate line that does not parse keeps the row's value; at start-up the row has not
  // been shown yet, so it is shown from that value rather than left blank.
  if (IsStationRow(row) && menu.RowText[static_cast<std::size_t>(row)].empty()) {
    FormatStationRow(menu);
  }
  const std::string_view text = menu.EditBuffer.view();
  if (row == menu::kNameA || row == menu::kNameB) {
    menu.RowText[static_cast<std::size_t>(row)] =
        text.size() > kNameStart ? text.substr(kNameStart, kNameTaken) : std::string_view{};
  }
  if (menu::IsNumberRow(row)) {
    const std::string_view field =
        text.size() > kNumberStart ? text.substr(kNumberStart, kNumberLength) : std::string_view{};
    const auto value = static_cast<double>(entry::ReadDecimalNumber(field).value_or(0.0_r80));
    const auto r = static_cast<std::size_t>(row);
    if (value > menu::FieldMin[r] && value < menu::FieldMax[r]) menu.FieldValue[r] = value;
  }
}

}  // namespace

namespace {

// The save itself: true when the new file has replaced the old one.
bool WriteFile(screen::Screen& s, menu::Menu& menu, const Help& help, FileKind kind) {
  auto& dos = s.pc.dos;
  // Nothing is written on a drive this full; the old file stays.
  if (dos.FreeClusters() <= kMinFreeClusters) return false;
  // The writer puts the lines into a new file beside the target and renames it over the old one
  // only on Commit; any failure before that leaves the old file as it was.
  const bool menu_file = kind == FileKind::Menu;
  auto out = dos.Create(menu_file ? kConfigFileName : kHelpFileName);
  if (!out) return false;
  const bool written = menu_file ? WriteMenuLines(s, menu, *out) : WriteHelpLines(help, *out);
  return written && out->Commit();
}

}  // namespace

bool SaveToFile(screen::Screen& s, menu::Menu& menu, const Help& help, FileKind kind) {
  const bool saved = WriteFile(s, menu, help, kind);
  if (kind == FileKind::HelpDocument) {
    if (saved) {
      s.TextAttribute = screen::attr::SavedNotice;
      screen::PutColouredText(s, 30, kLimitsRow, kHelpSavedNotice);
    } else {
      TellHelpSaveFailure(s, menu);
    }
  }
  return saved;
}

bool LoadConfig(screen::Screen& s, menu::Menu& menu) {
  // No tail of an old, longer name may stay visible.
  screen::ClearWindow(s, 0, menu::kNameColumn, menu::kNameA, menu::kLineEndColumn, menu::kNameB);
  std::array<std::string, kFileLines> lines;
  const ReadOutcome read = ReadConfigLines(s.pc.dos, lines);
  const bool from_file = read == ReadOutcome::Read;
  for (int row = kFirstFileRow; row <= kLastFileRow; ++row) {
    menu.MenuRow = static_cast<std::int16_t>(row);
    if (menu::IsLocatorRow(row)) continue;  // the locators follow from the coordinates
    if (from_file) {
      LoadLine(menu, lines[static_cast<std::size_t>(row - kFirstFileRow)]);
    } else if (IsStationRow(row)) {
      FormatStationRow(menu);
    }
  }
  menu.MenuRow = kFirstFileRow;
  return read != ReadOutcome::Failed;
}

}  // namespace brelix::files
