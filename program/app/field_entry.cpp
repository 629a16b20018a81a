// The commit of the field being edited, with the error signal and the repaint that follow it.
#include "program/app/field_entry.h"

#include <string_view>

#include "model/entry/field_commit.h"
#include "program/app/menu_screen.h"
#include "program/screen/error_signal.h"
#include "program/screen/text_screen.h"

namespace brelix::app {
namespace {

constexpr std::string_view kErrorText = "   Error    ";  // covers the field, columns 44..55
constexpr int kFieldWidth = 12;

}  // namespace

void CommitEditedField(screen::Screen& s, menu::Menu& menu) {
  const std::string field = screen::ReadBack(s, menu::kValueColumn, menu.MenuRow, kFieldWidth);
  if (entry::CommitField(menu, field) == entry::CommitVerdict::kRefused) {
    screen::PutText(s, menu::kValueColumn, menu.MenuRow, kErrorText);
    screen::ErrorSignal(s, menu.BeepOn);
  }
  RefreshMenu(s, menu);
}

}  // namespace brelix::app
