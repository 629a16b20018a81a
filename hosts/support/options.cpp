// Parses the host options of the command line with the option reader that every subcommand uses.
#include "hosts/support/options.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>
#include <system_error>

#include "base/cli/option_reader.h"
#include "base/rotator/rotator_choice.h"
namespace brelix::platform {

namespace {

// Reads a whole decimal number between low and high, both included, or gives nothing. from_chars
// takes no leading blank and no plus sign, and takes a minus sign for signed types only, so "-1"
// fails for the unsigned counts. The callers below turn the empty result into a message of their
// own.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text, Number low, Number high) {
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops quietly at the first character that is not a digit, so the end pointer must
  // be compared too: "12x" would otherwise pass as 12. A number too large for the type arrives
  // here as an error code, not as a wrapped value.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

// Splits at the first two colons and checks each part by itself. "12:34:56" has its colons at 2
// and 5, which gives "12", "34" and "56"; "9:05" gives 9 hours, 5 minutes and 0 seconds. Single
// digits pass.
std::optional<TimeOfDay> ParseTime(std::string_view text) {
  // HH:MM:SS or HH:MM
  TimeOfDay time;
  const auto first = text.find(':');
  if (first == std::string_view::npos) return std::nullopt;
  const auto second = text.find(':', first + 1);
  const auto hours = ParseNumber<int>(text.substr(0, first), 0, 23);
  // With a second colon the minutes are the second - first - 1 characters between the two, 5 - 2 -
  // 1 = 2 for "12:34:56"; without one they run to the end.
  const auto minutes = ParseNumber<int>(
      text.substr(first + 1,
                  second == std::string_view::npos ? std::string_view::npos : second - first - 1),
      0, 59);
  // No second colon means 0 seconds, but "12:30:" is refused because the text after its second
  // colon is empty. In "1:2:3:4" the seconds would be "3:4", which is refused as well.
  const auto seconds = second == std::string_view::npos
                           ? std::optional<int>(0)
                           : ParseNumber<int>(text.substr(second + 1), 0, 59);
  if (!hours || !minutes || !seconds) return std::nullopt;
  // The ranges above end at 23 and 59, so the narrowing to 8 bits loses nothing.
  time.hours = static_cast<std::uint8_t>(*hours);
  time.minutes = static_cast<std::uint8_t>(*minutes);
  time.seconds = static_cast<std::uint8_t>(*seconds);
  return time;
}

// Ties a row of kOptions to its case in ParseCommandLine. Two spellings may share a value, as
// --screen and --dump do. A new option needs a value here, a row and a case: the switch has no
// default, so an option without a case would be accepted and do nothing.
enum class Id {
  kHelp,
  kHelpTesting,
  kVersion,
  kWindow,
  kTerminal,
  kHeadless,
  kScale,
  kKeys,
  kScreen,
  kScreenshot,
  kTime,
  kDirectory,
  kUserData,
  kDosVersion,
  kDisplay,
  kFreeClusters,
  kFreeMemory,
  kFailFileOp,
  kFailAllocation,
  kExe,
  kTextRows,
  kRotator,
  kRotatorModel,
  kRotatorDevice,
};

using cli::Flag;
using cli::Valued;

// Every option of `brelix` without a subcommand; --help and --help-testing say which are whose.
constexpr cli::OptionSpec kOptions[] = {
    Flag("help", Id::kHelp, 'h'),
    Flag("help-testing", Id::kHelpTesting),
    Flag("version", Id::kVersion),
    Flag("window", Id::kWindow),
    Flag("terminal", Id::kTerminal),
    Flag("headless", Id::kHeadless),
    Valued("scale", Id::kScale),
    Valued("keys", Id::kKeys),
    Valued("screen", Id::kScreen),
    Valued("dump", Id::kScreen),
    Valued("screenshot", Id::kScreenshot),
    Valued("png", Id::kScreenshot),
    Valued("time", Id::kTime),
    Valued("directory", Id::kDirectory),
    Flag("user-data", Id::kUserData),
    Valued("dos-version", Id::kDosVersion),
    Valued("display", Id::kDisplay),
    Valued("free-clusters", Id::kFreeClusters),
    Valued("free-memory", Id::kFreeMemory),
    Valued("fail-file-op", Id::kFailFileOp),
    Flag("fail-allocation", Id::kFailAllocation),
    Valued("exe", Id::kExe),
    Valued("text-rows", Id::kTextRows),
    Valued("rotator", Id::kRotator),
    Valued("rotator-model", Id::kRotatorModel),
    Valued("rotator-device", Id::kRotatorDevice),
};

}  // namespace

// Works in two passes: the loop stores each option and checks its value alone, then the tests
// after it judge combinations, so the order of options on the line does not matter. The first
// problem found ends the parse. An option with a value that comes twice keeps the later one.
// --help and --version only set flags here, so a faulty combination beside them is still an error.
ParsedCommandLine ParseCommandLine(const std::vector<std::string_view>& arguments) {
  ParsedCommandLine parsed;
  CommandLine& line = parsed.command_line;
  // The stored time cannot show whether --time was given, as the user may name the very time that
  // is the default.
  bool time_given = false;  // the window and the terminal keep the host's own time
  // Kept aside until the loop is over, since which of the three may stand together can be judged
  // only when all have been seen.
  std::optional<std::string_view> rotator_address, rotator_model, rotator_device;
  // Returns a copy of the result with the error set. Settings stored before the fault stay in it,
  // so a caller has to look at the error before using the command line.
  auto fail = [&parsed](std::string message) {
    parsed.error = std::move(message);
    return parsed;
  };
  const cli::ReadArguments read = cli::ReadOptions(arguments, kOptions);
  if (read.error) return fail(*read.error);
  for (const cli::ArgumentItem& item : read.items) {
    // Tested before the cast to Id, so that an operand never reaches the switch.
    if (item.id == cli::kOperand) {
      return fail("unexpected argument '" + std::string(item.value) +
                  "': a subcommand comes first, before any option");
    }
    const std::string_view text = item.value;
    const std::string shown = item.name + " " + std::string(text);
    switch (static_cast<Id>(item.id)) {
      case Id::kHelp:
        line.show_help = true;
        break;
      case Id::kHelpTesting:
        line.show_help_testing = true;
        break;
      case Id::kVersion:
        line.show_version = true;
        break;
      case Id::kUserData:
        line.pc.user_data_directory = true;
        break;
      case Id::kFailAllocation:
        line.pc.fail_allocation = true;
        break;
      case Id::kWindow:
      case Id::kTerminal:
      case Id::kHeadless: {
        const HostKind chosen = item.id == static_cast<int>(Id::kHeadless) ? HostKind::Headless
                                : item.id == static_cast<int>(Id::kWindow) ? HostKind::Window
                                                                           : HostKind::Terminal;
        // Automatic stands for "none chosen yet". Naming the same host twice is accepted; --window
        // followed by --terminal is not.
        if (line.host != HostKind::Automatic && line.host != chosen) {
          return fail("choose one of --window, --terminal and --headless");
        }
        line.host = chosen;
        break;
      }
      case Id::kKeys:
        line.keys_file = text;
        break;
      case Id::kScreen:
        line.screen_file = text;
        break;
      case Id::kScreenshot:
        line.screenshot_file = text;
        break;
      case Id::kTime: {
        const auto time = ParseTime(text);
        if (!time) return fail("--time needs HH:MM:SS, not \"" + std::string(text) + "\"");
        line.pc.start_time = *time;
        time_given = true;
        break;
      }
      case Id::kDosVersion: {
        const auto major = ParseNumber<int>(text, 1, 99);
        if (!major) return fail("--dos-version needs a major version 1..99");
        line.pc.dos_major_version = static_cast<std::uint8_t>(*major);
        break;
      }
      case Id::kDisplay:
        // The names are compared exactly, so "VGA" is refused.
        if (text == "vga") {
          line.pc.display_combination_code = 8;
        } else if (text == "mono") {
          line.pc.display_combination_code = 7;
        } else {
          return fail("--display needs vga or mono");
        }
        break;
      case Id::kFreeClusters: {
        // The range spans the whole type, so 0 is a valid count and only the parse itself can
        // refuse: 4294967295 passes, 4294967296 overflows and fails. The byte count of
        // --free-memory works the same way in 64 bits.
        const auto clusters =
            ParseNumber<std::uint32_t>(text, 0, std::numeric_limits<std::uint32_t>::max());
        if (!clusters) return fail("--free-clusters needs a count");
        line.pc.free_clusters = *clusters;
        break;
      }
      case Id::kFreeMemory: {
        const auto bytes =
            ParseNumber<std::uint64_t>(text, 0, std::numeric_limits<std::uint64_t>::max());
        if (!bytes) return fail("--free-memory needs a byte count");
        line.pc.free_memory_bytes = *bytes;
        break;
      }
      case Id::kFailFileOp: {
        const auto n = ParseNumber<int>(text, 1, std::numeric_limits<int>::max());
        if (!n) return fail("--fail-file-op needs a count from 1");
        line.pc.fail_file_operation = *n;
        break;
      }
      case Id::kDirectory: {
        std::error_code error;
        // The overload with an error code does not throw for a path that cannot be examined; it
        // returns false, so a missing path, a plain file and an unreadable place all end in the
        // same message.
        if (!std::filesystem::is_directory(std::filesystem::path(text), error)) {
          return fail(shown + ": no such directory");
        }
        line.pc.current_directory = text;
        break;
      }
      case Id::kExe:
        line.pc.executable_path = text;
        break;
      case Id::kScale: {
        // Starting at 1 keeps 0 free to mean that no scale was given, which the check after the
        // loop relies on.
        const auto scale = ParseNumber<int>(text, 1, 16);
        if (!scale) return fail("--scale needs a whole factor 1..16");
        line.window_scale = *scale;
        break;
      }
      case Id::kRotator:
        rotator_address = text;
        break;
      case Id::kRotatorModel:
        rotator_model = text;
        break;
      case Id::kRotatorDevice:
        rotator_device = text;
        break;
      case Id::kTextRows: {
        const auto rows = ParseNumber<int>(text, 25, 50);
        // The range alone would let 30 through, so the two accepted values are tested by name; the
        // empty result is tested first because the others read it.
        if (!rows || (*rows != 25 && *rows != 50)) return fail("--text-rows needs 25 or 50");
        line.pc.start_text_rows = *rows;
        break;
      }
    }
  }
  // A file option counts as given when its name is not empty. The host must be Headless outright:
  // with none named it is still Automatic, and --keys alone is refused.
  const bool headless_only = !line.keys_file.empty() || !line.screen_file.empty() ||
                             !line.screenshot_file.empty() || time_given;
  if (headless_only && line.host != HostKind::Headless) {
    return fail("--keys, --screen, --screenshot and --time are options of --headless");
  }
  // Automatic passes because it may still turn out to be the window.
  if (line.window_scale != 0 && line.host != HostKind::Window && line.host != HostKind::Automatic) {
    return fail("--scale is an option of the window");
  }
  if (rotator_address || rotator_model || rotator_device) {
    if (line.host == HostKind::Headless) {
      return fail("--rotator and --rotator-model are options of the window and the terminal");
    }
    if (rotator_address && rotator_model) {
      return fail("--rotator and --rotator-model exclude each other");
    }
    // This also refuses a device given beside --rotator. Once past it, either an address or a
    // model is present, which the dereference of rotator_model below depends on.
    if (rotator_device && !rotator_model) {
      return fail("--rotator-device goes with --rotator-model");
    }
    std::string error;
    // The chosen function reports a failure by an empty result and its reason in error, which
    // becomes the message of the parse. A model without a device is passed an empty device name.
    line.rotator = rotator_address
                       ? rotator::NetworkRotator(*rotator_address, error)
                       : rotator::DirectRotator(*rotator_model, rotator_device.value_or(""), error);
    if (!line.rotator) return fail(error);
  }
  return parsed;
}

// The cli qualifier is needed: without it the call would find this function itself and recurse
// without end.
std::string VersionText() {
  return cli::VersionText();
}

// Puts one line for each subcommand, in the order given, between the usage line and the fixed
// text.
std::string UsageText(std::span<const cli::Subcommand> subcommands) {
  std::string text = "Usage: brelix [--window [--scale N] | --terminal | --headless] [options]\n";
  // "       brelix calc FROM TO [options]    the Menu's numbers on the command line"
  constexpr std::size_t kSummaryColumn = 40;
  for (const cli::Subcommand& subcommand : subcommands) {
    std::string line =
        "       brelix " + std::string(subcommand.name) + " " + std::string(subcommand.synopsis);
    // Pads with blanks to column 40, or by two where the line is too long for that. The calc line
    // above is 36 characters, so it grows to 40; one of 45 grows to 47 and its summary starts
    // further right.
    line.resize(std::max(line.size() + 2, kSummaryColumn), ' ');
    text += line + std::string(subcommand.summary) + "\n";
  }
  // Nothing ties this text to kOptions or to the limits in the parser, so a change to an option,
  // its range or its default has to be repeated here by hand.
  return text +
         "BRELIX, the radio amateur's calculator of distance, azimuth and path loss, on\n"
         "one screen (the Menu). 'brelix SUBCOMMAND --help' tells more of each\n"
         "subcommand.\n"
         "\n"
         "Hosts (none given: a window where a display can be reached, else the terminal):\n"
         "  --window             show BRELIX in a window (Alt-Enter: full screen)\n"
         "  --scale N            the window's first size: N times 640x480 (default and at\n"
         "                       most: what the desktop holds)\n"
         "  --terminal           show BRELIX in this terminal (80x24 or larger; Alt-X or\n"
         "                       Ctrl-C ends it)\n"
         "  --headless           run without a display, from a key script\n"
         "Options of the window and the terminal:\n"
         "  --rotator HOST[:PORT] Alt-R turns the antenna to the Menu's azimuth, through a\n"
         "                       running rotctld (hamlib; port 4533 unless given)\n"
         "  --rotator-model N    the same through a hamlib rotator model driven directly,\n"
         "  --rotator-device DEV on its device (without a rotator Alt-R is the program's)\n"
         "Options of --headless:\n"
         "  --keys FILE          key script (default: standard input)\n"
         "  --screen FILE        write the final screen as text (also --dump)\n"
         "  --screenshot FILE    write the final screen as PNG (also --png)\n"
         "  --time HH:MM:SS      time of day at start (default 12:00:00)\n"
         "Options of every host:\n"
         "  --directory DIR      current directory of the program (an existing directory)\n"
         "  --user-data          keep BRELIX.CFG and BRELIX.DOC in $XDG_DATA_HOME/brelix\n"
         "  -h, --help           this text\n"
         "  --help-testing       the options that tests use to stage the PC's faults\n"
         "  --version            the version\n";
}

// These options go through the same parser as the user's and are not checked against the host, so
// they work with each of them. Like UsageText, this is written by hand and must follow kOptions.
std::string TestingUsageText() {
  return "Options of every host for tests (docs/testing.md tells more):\n"
         "  --dos-version N      DOS major version reported (default 7; below 4 the\n"
         "                       program refuses to start)\n"
         "  --display vga|mono   display reported (default vga; mono: the program's refusal\n"
         "                       of a display without colour)\n"
         "  --free-clusters N    free allocation units reported (default: the real figure;\n"
         "                       10 or fewer: a save writes nothing)\n"
         "  --free-memory BYTES  free memory reported (default: the real figure)\n"
         "  --fail-file-op N     the N-th file operation fails\n"
         "  --fail-allocation    the city list's memory cannot be had\n"
         "  --exe PATH           executable path the program sees\n"
         "  --text-rows 25|50    rows of the text screen found at start (default 25)\n";
}

}  // namespace brelix::platform
