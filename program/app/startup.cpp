// The program's entry: the checks and video set-up of start-up, the run of the Menu, and the way
// every end goes through the exit handler.
#include "program/app/startup.h"

#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "platform/leave.h"
#include "platform/run_time_error.h"
#include "program/app/exit_handler.h"
#include "program/app/fault_trap.h"
#include "program/app/main_loop.h"
#include "program/cities/city_file.h"
#include "program/files/help_pages.h"
#include "program/screen/text_screen.h"

namespace brelix::app {
namespace {

using platform::LeaveProgram;

inline constexpr std::uint8_t kTextMode = 0x03;
inline constexpr std::uint8_t kGraphicsMode = 0x12;
inline constexpr std::uint8_t kFont8x16Function = 0x14;  // the text screen had at most 40 rows
inline constexpr std::uint8_t kFont8x8Function = 0x12;   // it had more
inline constexpr std::uint8_t kVgaColourDisplay = 8;
inline constexpr std::uint8_t kFirstDosWithWhatWeNeed = 4;
inline constexpr std::uint8_t kBorderBlue = 0x11;
inline constexpr std::uint8_t kOrange = 0x26;  // palette register 13
inline constexpr std::uint8_t kBlue = 0x11;    // palette register 1
inline constexpr const char* kCityFileName = "CITYDATA.TXT";

// The executable's path with its file name replaced by the city file's: the directory stays with
// its final separator. No length limit beyond the host's own. An unknown executable path gives
// no city file at all, so that one in the current directory is never taken by mistake.
std::string CityFileBeside(const std::string& executable) {
  if (executable.empty()) return {};
  const std::size_t separator = executable.find_last_of("/\\");
  const std::string directory =
      separator == std::string::npos ? std::string() : executable.substr(0, separator + 1);
  return directory + kCityFileName;
}

void StartUp(Program& p) {
  platform::Video& video = p.pc.video;
  Startup& start = p.start;

  start.SavedVideoMode = video.GetMode();
  start.SavedFontFunction = video.TextRowsMinusOne() < 40 ? kFont8x16Function : kFont8x8Function;
  const std::uint8_t display = video.DisplayCombinationCode();
  const std::uint8_t dos_major = p.pc.dos.MajorVersion();

  // A clean 80x25 text screen, on which the reports of codes 1 and 2 are shown.
  video.SelectPage(0);
  video.SetMode(kTextMode);
  video.LoadRomFont8x16();

  if (dos_major < kFirstDosWithWhatWeNeed) FatalExit(FatalCondition::kOldDos);
  if (display != kVgaColourDisplay) FatalExit(FatalCondition::kNoVgaColour);

  p.cities.CityFilePath = CityFileBeside(p.pc.dos.ExecutablePath());
  p.screen.CapturedFont = video.RomFont8x16();

  video.SetMode(kGraphicsMode);
  video.SetOverscan(kBorderBlue);
  screen::SetPalette(p.screen, 13, kOrange);
  screen::SetPalette(p.screen, 1, kBlue);

  files::BuildHelpPages(p.help);
  cities::LoadCityList(p.cities, p.pc.dos);
}

// Start-up and the Menu, up to the moment the exit handler takes over; gives back how the run
// ended (nothing for a normal end).
std::optional<LeaveProgram> RunUntilEnd(Program& p, MainLoop main_loop) {
  std::optional<LeaveProgram> end;
  std::optional<LeaveProgram> fault = RunTrappingFaults([&] {
    try {
      StartUp(p);
      main_loop(p);
    } catch (const LeaveProgram& leave) {
      end = leave;
    } catch (const std::bad_alloc&) {
      end =
          LeaveProgram{LeaveProgram::Reason::RunTimeError, platform::run_time_error::kHeapOverflow};
    } catch (const std::exception&) {
      end = LeaveProgram{LeaveProgram::Reason::RunTimeError,
                         platform::run_time_error::kUnhandledException};
    }
  });
  if (fault) end = fault;
  // A closed window or a used-up key script ends the program as Alt-X does.
  if (end && (end->reason == LeaveProgram::Reason::HostClosed ||
              end->reason == LeaveProgram::Reason::ScriptEnded)) {
    end.reset();
  }
  return end;
}

}  // namespace

void FatalExit(FatalCondition condition) {
  throw LeaveProgram{LeaveProgram::Reason::Fatal, CodeOf(condition)};
}

int RunBrelixWith(platform::Pc& pc, MainLoop main_loop) {
  // The program's state lives here, outside the frames that a floating-point trap skips.
  auto program = std::make_unique<Program>(pc);
  const std::optional<LeaveProgram> end = RunUntilEnd(*program, main_loop);
  return ExitHandler(*program, end);
}

int RunBrelix(platform::Pc& pc) {
  return RunBrelixWith(pc, &RunMainLoop);
}

}  // namespace brelix::app
