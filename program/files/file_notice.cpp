// The notices of a file that could not be written or read, in the Menu and in the help viewer.
#include "program/files/file_notice.h"

#include "program/screen/error_signal.h"
#include "program/screen/text_screen.h"

namespace brelix::files {
namespace {

// The error signal counts its ticks from the last tick seen, which at start-up, before the first
// key wait, is not yet the clock's.
void Signal(screen::Screen& s, menu::Menu& menu) {
  s.LastTick = s.pc.timer.TickCountLow();
  screen::ErrorSignal(s, menu.BeepOn);
}

}  // namespace

void TellMenuFileFailure(screen::Screen& s, menu::Menu& menu, std::string_view text) {
  screen::PutText(s, kLimitsColumn, kLimitsRow, text);
  Signal(s, menu);
}

void TellHelpSaveFailure(screen::Screen& s, menu::Menu& menu) {
  s.TextAttribute = screen::attr::SavedNotice;
  screen::PutColouredText(s, 30, kLimitsRow, kHelpNotSaved);
  Signal(s, menu);
}

}  // namespace brelix::files
