// The commit of an edited Menu field: checked by the rules of its row, stored and recalculated,
// or refused. It paints nothing: the caller shows the error and repaints.
#pragma once

#include <string_view>

#include "model/menu/menu_state.h"

namespace brelix::entry {

enum class CommitVerdict { kStored, kRefused };

// Commits field_text, the field of the current row (MenuRow) as the screen shows it. A stored
// value clears the name of the station it moves; a refused one stores nothing (only a refused
// azimuth is kept, for a later distance commit), and the row shows its value again when repainted.
CommitVerdict CommitField(menu::Menu& menu, std::string_view field_text);

}  // namespace brelix::entry
