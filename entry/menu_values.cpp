// Draws the Menu's values from the stored row texts: the value column, the station names, the
// distance unit and the beep's note; and the recalculation that comes before every such repaint.
#include "entry/menu_values.h"

#include <string_view>

#include "calc/great_circle.h"
#include "screen/text_screen.h"

namespace brelix::entry {
namespace {

constexpr std::string_view kBeepShown = "\x0E";  // the musical note
constexpr std::string_view kBeepHidden = " ";

}  // namespace

void RepaintValues(screen::Screen& s, Menu& menu) {
  for (int row = 9; row <= 24; ++row) {
    const auto& text = menu.RowText[static_cast<std::size_t>(row)];
    screen::PutText(s, row <= 22 ? kValueColumn : kNameColumn, row, text.view());
    if (text.empty()) screen::ClearWindow(s, kBoxColour, kNameColumn, row, kLineEndColumn, row);
    if (row == 15) screen::PutText(s, 50, 15, UnitLabel[UnitIndex(menu.DistanceUnit)]);
  }
  screen::PutText(s, 55, 8, menu.BeepOn ? kBeepShown : kBeepHidden);
  menu.EditPending = false;
}

void RefreshMenu(screen::Screen& s, Menu& menu) {
  calc::Recalculate(menu);
  RepaintValues(s, menu);
}

}  // namespace brelix::entry
