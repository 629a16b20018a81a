// The row FormatRow writes: the row the cursor is on, a row a few above it, or a row named
// itself. The rule that turns the choice into a row, with the cursor where it is, lives here
// alone.
#pragma once

#include <cstdint>

#include "model/menu/menu_rows.h"

namespace brelix::entry {

class FormatTarget {
 public:
  // The row MenuRow names.
  static constexpr FormatTarget CursorRow() { return FormatTarget(Kind::kAboveCursor, 0); }
  // The row that many rows above MenuRow: a locator row's longitude (1) and latitude (2).
  static constexpr FormatTarget RowsAboveCursor(std::int16_t rows) {
    return FormatTarget(Kind::kAboveCursor, rows);
  }
  // The row itself, wherever the cursor is.
  static constexpr FormatTarget Row(menu::Row row) { return FormatTarget(Kind::kItself, row); }

  // The row selected while the cursor is on menu_row.
  constexpr int RowFor(std::int16_t menu_row) const {
    return kind_ == Kind::kItself ? number_ : menu_row - number_;
  }

 private:
  enum class Kind : std::uint8_t { kAboveCursor, kItself };
  constexpr FormatTarget(Kind kind, std::int16_t number) : kind_(kind), number_(number) {}

  Kind kind_;
  std::int16_t number_;
};

}  // namespace brelix::entry
