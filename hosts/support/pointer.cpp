// Reads the screen the way a user looks at it (which screen this is, where its cursor or
// highlight stands, which key a hint line names under the pointer) and answers with keys.
#include "hosts/support/pointer.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "hosts/support/bios_keys.h"

namespace brelix::platform {
namespace {

// The Menu: its cursor rows, the inside of its box and the value column the cursor edits in.
constexpr int kFirstMenuRow = 9;
constexpr int kLastMenuRow = 19;
constexpr int kBoxFirstColumn = 22;
constexpr int kBoxLastColumn = 56;
constexpr int kValueFirstColumn = 44;
constexpr int kValueLastColumn = 54;

// The list of places: 4 columns of 25 cells of 19 characters, from column 1 and row 4, a column
// 20 characters after the one before; the highlighted cell in light magenta.
constexpr int kListCells = 100;
constexpr int kListRowsPerColumn = 25;
constexpr int kListColumns = 4;
constexpr int kListFirstRow = 4;
constexpr int kListFirstColumn = 1;
constexpr int kListColumnStep = 20;
constexpr int kListCellWidth = 19;
constexpr std::uint8_t kHighlightColour = 13;

enum class Screen { Other, Menu, CityList, Help };

Keystroke Key(HostKey key, Modifiers mods = {}) {
  return BiosKeystroke(key, mods).value_or(Keystroke{});
}
Keystroke Character(char c) {
  return BiosKeystrokeForCharacter(static_cast<std::uint8_t>(c));
}

// A key named on a hint line by a label of its own.
struct HintKey {
  std::string_view label;
  Keystroke key;
};

// The code page 437 arrows, as the hint lines show them.
constexpr std::string_view kArrowLeft = "\x1B";
constexpr std::string_view kArrowUp = "\x18";
constexpr std::string_view kArrowDown = "\x19";
constexpr std::string_view kArrowRight = "\x1A";

// A hint line of a screen: its row, the text that tells the screen, and its labels from the left.
struct HintLine {
  int row;
  std::vector<HintKey> keys;
};

std::string RowText(const DecodedScreen& screen, int row) {
  std::string text;
  if (row < 0 || row >= screen.rows) return text;
  text.reserve(static_cast<std::size_t>(screen.columns));
  for (int column = 0; column < screen.columns; ++column) {
    text.push_back(static_cast<char>(screen.at(column, row).character));
  }
  return text;
}

bool RowHas(const DecodedScreen& screen, int row, std::string_view text) {
  return RowText(screen, row).find(text) != std::string::npos;
}

Screen ScreenOf(const DecodedScreen& screen) {
  if (screen.text_mode || screen.rows < Video::kGraphicsRows) return Screen::Other;
  if (RowHas(screen, 5, "F1 Help/info")) return Screen::Menu;
  if (RowHas(screen, 0, "Select a City")) return Screen::CityList;
  if (RowHas(screen, 28, "Use Page Up/Down")) return Screen::Help;
  return Screen::Other;
}

std::vector<HintLine> HintLinesOf(Screen screen) {
  const Keystroke left = Key(HostKey::Left), up = Key(HostKey::Up), down = Key(HostKey::Down),
                  right = Key(HostKey::Right), enter = Key(HostKey::Enter),
                  home = Key(HostKey::Home), end = Key(HostKey::End);
  switch (screen) {
    case Screen::Menu:
      return {{5,
               {{"F1 Help/info", Key(HostKey::F1)},
                {"F3 Change unit", Key(HostKey::F3)},
                {"F5 Save..", Key(HostKey::F5)},
                {"F7 Load .CFG", Key(HostKey::F7)}}},
              {29,
               {{"Tab", Key(HostKey::Tab)},
                {kArrowLeft, left},
                {kArrowUp, up},
                {kArrowDown, down},
                {kArrowRight, right},
                {"<Enter>", enter},
                {"Alt X to end", BiosAltKeystroke('x').value_or(Keystroke{})}}}};
    case Screen::CityList:
      return {{2,
               {{kArrowLeft, left},
                {kArrowUp, up},
                {kArrowDown, down},
                {kArrowRight, right},
                {"Home", home},
                {"End", end},
                {"<Enter>", enter},
                {"(S)ort", Character('S')},
                {"Esc", Key(HostKey::Esc)}}}};
    case Screen::Help:
      return {{28,
               {{"Page Up", Key(HostKey::PgUp)},
                {"Down", Key(HostKey::PgDn)},  // "Page Up/Down"
                {"Home", home},
                {"End", end},
                {kArrowUp, up},
                {kArrowDown, down},
                {"Space Bar", Character(' ')},
                {"other key to exit", Key(HostKey::Esc)}}}};
    case Screen::Other:
      break;
  }
  return {};
}

// The key whose label on a hint line lies under the pointer. Each label is looked for after the
// one before it, so that a word seen twice on a line is the one at its place.
std::optional<Keystroke> HintKeyAt(const DecodedScreen& screen, Screen kind, int column, int row) {
  for (const HintLine& line : HintLinesOf(kind)) {
    if (line.row != row) continue;
    const std::string text = RowText(screen, row);
    std::size_t from = 0;
    for (const HintKey& hint : line.keys) {
      const std::size_t at = text.find(hint.label, from);
      if (at == std::string::npos) continue;
      from = at + hint.label.size();
      if (column >= static_cast<int>(at) && column < static_cast<int>(from)) return hint.key;
    }
  }
  return std::nullopt;
}

void Repeat(std::vector<Keystroke>& keys, Keystroke key, int times) {
  for (int i = 0; i < times; ++i) keys.push_back(key);
}

// Up or Down to the clicked row, then Left or Right to the clicked column of the value; the row
// keys commit an edit as they do when typed.
std::vector<Keystroke> MenuKeys(int cursor_column, int cursor_row, int column, int row) {
  std::vector<Keystroke> keys;
  if (cursor_row < kFirstMenuRow || cursor_row > kLastMenuRow) return keys;  // a name edited
  if (row < kFirstMenuRow || row > kLastMenuRow) return keys;
  if (column < kBoxFirstColumn || column > kBoxLastColumn) return keys;
  Repeat(keys, Key(row > cursor_row ? HostKey::Down : HostKey::Up), std::abs(row - cursor_row));
  if (column >= kValueFirstColumn && column <= kValueLastColumn) {
    Repeat(keys, Key(column > cursor_column ? HostKey::Right : HostKey::Left),
           std::abs(column - cursor_column));
  }
  return keys;
}

std::optional<int> ListCellAt(int column, int row) {
  if (row < kListFirstRow || row >= kListFirstRow + kListRowsPerColumn) return std::nullopt;
  if (column < kListFirstColumn) return std::nullopt;
  const int list_column = (column - kListFirstColumn) / kListColumnStep;
  if (list_column >= kListColumns) return std::nullopt;
  if ((column - kListFirstColumn) % kListColumnStep >= kListCellWidth) return std::nullopt;
  return list_column * kListRowsPerColumn + (row - kListFirstRow);
}

// What a list cell shows: whether it holds a place at all (cells past the list's end are
// blank) and whether it is the highlighted one.
struct ListCell {
  bool shown = false;
  bool highlighted = false;
};

ListCell ReadListCell(const DecodedScreen& screen, int cell) {
  ListCell result;
  const int first = kListFirstColumn + cell / kListRowsPerColumn * kListColumnStep;
  const int row = kListFirstRow + cell % kListRowsPerColumn;
  for (int column = first; column < first + kListCellWidth; ++column) {
    const DecodedCell& c = screen.at(column, row);
    if (c.character == ' ' || c.character == 0) continue;
    result.shown = true;
    if (c.foreground == kHighlightColour) result.highlighted = true;
  }
  return result;
}

// The arrows that take the highlight from cell `from` to cell `to` without paging the list:
// Left and Right step a column of 25, Up and Down a cell. The move passes through the lower of
// the two corner cells, which is never past the list's last cell when `to` is not.
std::vector<Keystroke> ListMove(int from, int to) {
  std::vector<Keystroke> keys;
  const int from_column = from / kListRowsPerColumn, from_row = from % kListRowsPerColumn;
  const int to_column = to / kListRowsPerColumn, to_row = to % kListRowsPerColumn;
  const auto columns = [&] {
    Repeat(keys, Key(to_column > from_column ? HostKey::Right : HostKey::Left),
           std::abs(to_column - from_column));
  };
  const auto rows = [&] {
    Repeat(keys, Key(to_row > from_row ? HostKey::Down : HostKey::Up), std::abs(to_row - from_row));
  };
  if (to_row < from_row) {  // up in the column first: the corner (from_column, to_row) is lower
    rows();
    columns();
  } else {
    columns();
    rows();
  }
  return keys;
}

std::vector<Keystroke> CityListKeys(const DecodedScreen& screen, int column, int row) {
  const std::optional<int> target = ListCellAt(column, row);
  if (!target || !ReadListCell(screen, *target).shown) return {};
  for (int cell = 0; cell < kListCells; ++cell) {
    if (!ReadListCell(screen, cell).highlighted) continue;
    if (cell == *target) return {Key(HostKey::Enter)};
    return ListMove(cell, *target);
  }
  return {};
}

}  // namespace

std::vector<Keystroke> KeysForPointer(const DecodedScreen& screen, int cursor_column,
                                      int cursor_row, const PointerEvent& event) {
  if (event.column < 0 || event.column >= screen.columns || event.row < 0 ||
      event.row >= screen.rows) {
    return {};
  }
  const Screen kind = ScreenOf(screen);
  if (event.kind != PointerKind::Press) {
    const bool up = event.kind == PointerKind::WheelUp;
    switch (kind) {
      case Screen::Menu:
        if (cursor_row < kFirstMenuRow || cursor_row > kLastMenuRow) return {};
        return {Key(up ? HostKey::Up : HostKey::Down)};
      case Screen::CityList:
        return {Key(up ? HostKey::Up : HostKey::Down)};
      case Screen::Help:
        return {Key(up ? HostKey::PgUp : HostKey::PgDn)};
      case Screen::Other:
        return {};
    }
    return {};
  }
  if (const std::optional<Keystroke> hint = HintKeyAt(screen, kind, event.column, event.row)) {
    return {*hint};
  }
  switch (kind) {
    case Screen::Menu:
      return MenuKeys(cursor_column, cursor_row, event.column, event.row);
    case Screen::CityList:
      return CityListKeys(screen, event.column, event.row);
    case Screen::Help:
    case Screen::Other:
      return {};
  }
  return {};
}

std::vector<Keystroke> KeysForPointer(const Video& video, const PointerEvent& event) {
  const DecodedScreen screen = DecodeCells(video, video.RomFont8x16());
  return KeysForPointer(screen, video.PlacedCursorColumn(), video.PlacedCursorRow(), event);
}

std::optional<CellPosition> CellAtScreenPixel(const Video& video, int x_px, int y_px) {
  const int rows = video.IsGraphicsMode() ? Video::kGraphicsRows : video.TextRows();
  // 50 text rows take every second line of the 8x16 glyphs: 400 lines either way.
  const int height_px = video.IsGraphicsMode() ? Video::kScreenHeight : Video::kTextRows * 16;
  if (x_px < 0 || y_px < 0 || x_px >= Video::kScreenWidth || y_px >= height_px) return std::nullopt;
  return CellPosition{x_px / 8, y_px * rows / height_px};
}

bool PointerQueue::Feed(const Video& video, bool program_waits, KeyFeeder& keys) {
  if (!program_waits) return false;
  // An event that means nothing on this screen leaves it as it is for the next one.
  while (!waiting_.empty()) {
    const PointerEvent event = waiting_.front();
    waiting_.pop_front();
    const std::vector<Keystroke> pressed = KeysForPointer(video, event);
    for (const Keystroke& key : pressed) keys.Add(key);
    if (!pressed.empty()) return true;
  }
  return false;
}

}  // namespace brelix::platform
