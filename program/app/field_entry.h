// The commit of the field being edited as the Menu shows it: the error signal when it is refused,
// then the repaint.
#pragma once

#include "model/menu/menu_state.h"
#include "program/screen/screen.h"

namespace brelix::app {

// Reads the current row's field back from the screen and commits it; a refused text shows
// "Error" over the field with the error signal. Either way the Menu is recalculated and its
// values repainted: the row shows its stored value again, the new one or the one it kept.
void CommitEditedField(screen::Screen& s, menu::Menu& menu);

}  // namespace brelix::app
