// The value column of a row: the first twelve characters of its text, then the unit label.
#include "model/entry/value_cells.h"

#include <algorithm>

namespace brelix::entry {

// Builds the twelve cells a Menu row shows in its value column. The forms that take a Menu hand
// its stored row text and distance unit to the forms that take a text, and all of them end in the
// last function, which rewrites the caller's text.
calc::Text ValueCells(const menu::Menu& menu, int row) {
  calc::Text cells;
  WriteValueCells(menu, row, cells);
  return cells;
}

void WriteValueCells(const menu::Menu& menu, int row, calc::Text& cells) {
  WriteValueCells(menu.RowText[static_cast<std::size_t>(row)].view(), row, menu.DistanceUnit,
                  cells);
}

calc::Text ValueCells(std::string_view text, int row, std::int16_t distance_unit) {
  calc::Text cells;
  WriteValueCells(text, row, distance_unit, cells);
  return cells;
}

void WriteValueCells(std::string_view text, int row, std::int16_t distance_unit,
                     calc::Text& cells) {
  constexpr std::size_t kUnitLabelCell = 6;  // column 50
  cells.Rewrite(kValueCells, [&](char* first) {
    const std::size_t kept = text.copy(first, kValueCells);
    // A text shorter than twelve characters leaves no cell unset.
    std::fill(first + kept, first + kValueCells, ' ');
    if (row == menu::kDistance) {
      const std::string_view label = menu::UnitLabel[menu::UnitIndex(distance_unit)];
      // Takes at most six characters, cells 6 to 11, over what the row's text had there.
      label.copy(first + kUnitLabelCell, kValueCells - kUnitLabelCell);
    }
  });
}

}  // namespace brelix::entry
