// The value column of a Menu row as the repaint leaves it on a cleared box: columns 44 to 55,
// the row's text and blanks after it, the distance row with its unit label over columns 50..55.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/calc/text.h"
#include "model/menu/menu_state.h"

namespace brelix::entry {

inline constexpr std::size_t kValueCells = 12;  // columns 44..55

// The twelve cells of row 9..22.
calc::Text ValueCells(const menu::Menu& menu, int row);
// The same for a text shown on `row`, the distance in the unit of index `distance_unit`.
calc::Text ValueCells(std::string_view text, int row, std::int16_t distance_unit);
// Each written into `cells` where they are to be kept, rather than copied there.
void WriteValueCells(const menu::Menu& menu, int row, calc::Text& cells);
void WriteValueCells(std::string_view text, int row, std::int16_t distance_unit, calc::Text& cells);

}  // namespace brelix::entry
