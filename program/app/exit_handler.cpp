// The exit report of fatal codes and run-time errors, and the restore of the text screen.
#include "program/app/exit_handler.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/run_time_error.h"
#include "program/app/fatal_condition.h"
#include "program/screen/key_reading.h"
#include "program/screen/text_screen.h"

namespace brelix::app {
namespace {

using platform::LeaveProgram;
using screen::RightAligned;

// The message of a fatal code, 24 characters each.
std::string_view FatalMessage(std::int16_t code) {
  switch (static_cast<FatalCondition>(code)) {
    case FatalCondition::kOldDos:
      return "Needs DOS 4.0 or later  ";
    case FatalCondition::kNoVgaColour:
      return "Needs VGA colour monitor";
    case FatalCondition::kCityFileError:
      return "CITYDATA.TXT file error ";
    case FatalCondition::kCrashed:
      return " BRELIX.EXE has crashed ";
  }
  return "";
}

// The run-time errors that have a message of their own.
std::string_view RunTimeErrorMessage(int number) {
  namespace rte = platform::run_time_error;
  switch (number) {
    case rte::kDivisionByZero:
      return "Divide by zero";
    case rte::kFloatingPointOverflow:
      return "Floating point overflow";
    case rte::kInvalidFloatingPointOperation:
      return "Invalid floating point operation";
    default:
      return "";
  }
}

void ShowRunTimeError(screen::Screen& s, int number, const LeaveProgram& where) {
  const std::string_view message = RunTimeErrorMessage(number);
  if (!message.empty()) screen::PutColouredText(s, 39, 10, message);
  screen::PutColouredText(s, 26, 10, "Error = " + RightAligned(number, 3));
  screen::PutColouredText(s, 26, 8, "Error Address =      :");
  screen::PutColouredText(s, 42, 8, RightAligned(where.segment, 3));
  screen::PutColouredText(s, 48, 8, RightAligned(where.offset, 3));
}

// The report's key: a host that ends the program meanwhile (a used-up key script, a closed
// window) ends the wait too.
void WaitForReportKey(screen::Screen& s) {
  try {
    screen::ReadKey(s);
  } catch (const LeaveProgram&) {
  }
}

}  // namespace

int ExitHandler(Program& p, const std::optional<LeaveProgram>& end) {
  Startup& start = p.start;
  const bool run_time_error = end && end->reason == LeaveProgram::Reason::RunTimeError;
  const bool fatal = end && end->reason == LeaveProgram::Reason::Fatal;
  start.FatalCode = static_cast<std::int16_t>(run_time_error || fatal ? end->code : 0);

  int exit_status = 0;
  screen::ClearScreen(p.screen);
  if (start.FatalCode != 0 || run_time_error) {
    // Written in the TextAttribute in force: the handler does not choose one.
    if (run_time_error) {
      ShowRunTimeError(p.screen, end->code, *end);
      start.FatalCode = CodeOf(FatalCondition::kCrashed);
    } else {
      screen::PutColouredText(p.screen, 26, 4, "Programme can't run...");
    }
    screen::PutColouredText(p.screen, 26, 6, FatalMessage(start.FatalCode));
    screen::PutColouredText(p.screen, 34, 12, "Press a key");
    exit_status = start.FatalCode;
    WaitForReportKey(p.screen);
  }

  p.pc.video.SetMode(start.SavedVideoMode);
  p.pc.video.ReloadTextFont(start.SavedFontFunction);
  start.FatalCode = 0;
  return exit_status;
}

}  // namespace brelix::app
