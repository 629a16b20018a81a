// Parses the host options of the command line; "--name value" and "--name=value" both work.
#include "platform/host_support/options.h"

#include <charconv>
#include <filesystem>
#include <limits>
#include <system_error>

namespace brelix::platform {

namespace {

// Reads a whole decimal number in low..high, both ends included, or gives nullopt. The conversion
// takes no leading space or plus sign, and a minus sign works for signed types alone, so "-1" as a
// std::uint32_t fails in the conversion and not in the range test.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text, Number low, Number high) {
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Three ways to fail: no text, a conversion error (no digit, or a value too large for Number),
  // or characters left over. "12x" converts to 12 but leaves `end` at the x, so it is refused and
  // not cut short.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

// Splits at the first two colons and leaves each part to ParseNumber, which refuses empty parts.
// "7:05" gives 7, 5, 0; "12:30:" fails on its empty seconds; "1:2:3:4" fails because the seconds
// part is "3:4".
std::optional<TimeOfDay> ParseTime(std::string_view text) {
  // HH:MM:SS or HH:MM
  TimeOfDay time;
  const auto first = text.find(':');
  if (first == std::string_view::npos) return std::nullopt;
  const auto second = text.find(':', first + 1);
  const auto hours = ParseNumber<int>(text.substr(0, first), 0, 23);
  // The length is counted from first + 1: for "12:34:56" first is 2 and second is 5, so 5 - 2 - 1
  // = 2 characters are taken. Without a second colon the minutes run to the end of the text.
  const auto minutes = ParseNumber<int>(
      text.substr(first + 1,
                  second == std::string_view::npos ? std::string_view::npos : second - first - 1),
      0, 59);
  // Missing seconds count as 0, held in an optional so that both arms have one type and the test
  // below treats the three parts alike.
  const auto seconds = second == std::string_view::npos
                           ? std::optional<int>(0)
                           : ParseNumber<int>(text.substr(second + 1), 0, 59);
  if (!hours || !minutes || !seconds) return std::nullopt;
  time.hours = static_cast<std::uint8_t>(*hours);
  time.minutes = static_cast<std::uint8_t>(*minutes);
  time.seconds = static_cast<std::uint8_t>(*seconds);
  return time;
}

// The options that take a value ("--name value" or "--name=value").
bool TakesValue(std::string_view name) {
  // Keep this list in step with the chain of branches in ParseCommandLine. A name missing here is
  // reported as unknown before its branch is reached; a name here without a branch would have its
  // value taken and silently dropped.
  static constexpr std::string_view kNames[] = {
      "--keys",         "--screen",      "--dump",    "--screenshot",    "--png",
      "--time",         "--dos-version", "--display", "--free-clusters", "--free-memory",
      "--fail-file-op", "--directory",   "--exe",     "--scale",         "--text-rows",
  };
  for (std::string_view known : kNames) {
    if (name == known) return true;
  }
  return false;
}

}  // namespace

// Goes through the arguments once from left to right and stops at the first error. Rules that
// involve two options wait until after the loop, so the order in which options are given does not
// matter to them. A repeated value option overwrites the earlier one.
ParsedCommandLine ParseCommandLine(const std::vector<std::string_view>& arguments) {
  ParsedCommandLine parsed;
  CommandLine& line = parsed.command_line;
  // Kept apart from the time itself, so that "--time 12:00:00", which equals the default, still
  // counts as given.
  bool time_given = false;  // the window and the terminal keep the host's own time
  // Returns a copy of `parsed` with the message set; what earlier options stored stays in its
  // command line.
  auto fail = [&parsed](std::string message) {
    parsed.error = std::move(message);
    return parsed;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view name = arguments[i];
    std::optional<std::string_view> inline_value;
    // Splits at the first equals sign, so "--exe=a=b" has the value "a=b". The value must be cut
    // out before `name` is shortened. A single-dash argument is not split: "-h=1" stays whole and
    // ends as an unknown option.
    if (const auto equals = name.find('='); name.starts_with("--") && equals != name.npos) {
      inline_value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    // Returns false, leaving the target alone, when a value was attached, as in "--help=yes".
    auto flag = [&](bool& target) {
      if (inline_value) return false;
      target = true;
      return true;
    };
    // Without an inline value this takes the next argument, whatever it looks like, and moves the
    // loop's index past it. Call it at most once per option, or a further argument is swallowed.
    auto value = [&]() -> std::optional<std::string_view> {
      if (inline_value) return inline_value;
      if (i + 1 >= arguments.size()) return std::nullopt;
      return arguments[++i];
    };
    // The name without its value, as an owned string that the messages can be joined to.
    const std::string option(name);
    // Help and version do not end the parsing: a wrong option after them still gives an error.
    if (name == "--help" || name == "-h") {
      if (!flag(line.show_help)) return fail(option + " takes no value");
    } else if (name == "--version") {
      if (!flag(line.show_version)) return fail(option + " takes no value");
    } else if (name == "--user-data") {
      if (!flag(line.pc.user_data_directory)) return fail(option + " takes no value");
    } else if (name == "--fail-allocation") {
      if (!flag(line.pc.fail_allocation)) return fail(option + " takes no value");
    } else if (name == "--headless" || name == "--window" || name == "--terminal") {
      if (inline_value) return fail(option + " takes no value");
      const HostKind chosen = name == "--headless" ? HostKind::Headless
                              : name == "--window" ? HostKind::Window
                                                   : HostKind::Terminal;
      // Automatic stands for "none chosen yet", so repeating the same host is accepted and naming
      // a second, different one is not.
      if (line.host != HostKind::Automatic && line.host != chosen) {
        return fail("choose one of --window, --terminal and --headless");
      }
      line.host = chosen;
    } else {
      // Tested before the value is fetched, so a mistyped last option is called unknown and not
      // short of a value.
      if (!TakesValue(name)) return fail("unknown option " + option);
      const auto text = value();
      if (!text) return fail(option + " needs a value");
      if (name == "--keys") {
        line.keys_file = *text;
      } else if (name == "--screen" || name == "--dump") {
        line.screen_file = *text;
      } else if (name == "--screenshot" || name == "--png") {
        line.screenshot_file = *text;
      } else if (name == "--time") {
        const auto time = ParseTime(*text);
        if (!time) return fail("--time needs HH:MM:SS, not \"" + std::string(*text) + "\"");
        line.pc.start_time = *time;
        time_given = true;
      } else if (name == "--dos-version") {
        const auto major = ParseNumber<int>(*text, 1, 99);
        if (!major) return fail("--dos-version needs a major version 1..99");
        line.pc.dos_major_version = static_cast<std::uint8_t>(*major);
      } else if (name == "--display") {
        if (*text == "vga") {
          line.pc.display_combination_code = 8;
        } else if (*text == "mono") {
          // The same code that the terminal host sets on a terminal without colours.
          line.pc.display_combination_code = 7;
        } else {
          return fail("--display needs vga or mono");
        }
      } else if (name == "--free-clusters") {
        const auto clusters =
            ParseNumber<std::uint32_t>(*text, 0, std::numeric_limits<std::uint32_t>::max());
        // Tests whether a number was read, not its size: a count of 0 is valid.
        if (!clusters) return fail("--free-clusters needs a count");
        line.pc.free_clusters = *clusters;
      } else if (name == "--free-memory") {
        const auto bytes =
            ParseNumber<std::uint64_t>(*text, 0, std::numeric_limits<std::uint64_t>::max());
        if (!bytes) return fail("--free-memory needs a byte count");
        line.pc.free_memory_bytes = *bytes;
      } else if (name == "--fail-file-op") {
        const auto n = ParseNumber<int>(*text, 1, std::numeric_limits<int>::max());
        if (!n) return fail("--fail-file-op needs a count from 1");
        line.pc.fail_file_operation = *n;
      } else if (name == "--directory") {
        std::error_code error;
        // The overload with an error code reports a failed lookup as false where the other would
        // throw. A relative path is looked up from the process's own current directory.
        if (!std::filesystem::is_directory(std::filesystem::path(*text), error)) {
          return fail("--directory " + std::string(*text) + ": no such directory");
        }
        line.pc.current_directory = *text;
      } else if (name == "--exe") {
        line.pc.executable_path = *text;
      } else if (name == "--scale") {
        const auto scale = ParseNumber<int>(*text, 1, 16);
        if (!scale) return fail("--scale needs a whole factor 1..16");
        line.window_scale = *scale;
      } else if (name == "--text-rows") {
        const auto rows = ParseNumber<int>(*text, 25, 50);
        // The range lets 26..49 through, so the two permitted values are compared as well; `!rows`
        // comes first to guard the dereference.
        if (!rows || (*rows != 25 && *rows != 50)) return fail("--text-rows needs 25 or 50");
        line.pc.start_text_rows = *rows;
      }
    }
  }
  // An empty file name counts as not given.
  const bool headless_only = !line.keys_file.empty() || !line.screen_file.empty() ||
                             !line.screenshot_file.empty() || time_given;
  // Automatic is refused too: these options need --headless spelled out, before or after them.
  if (headless_only && line.host != HostKind::Headless) {
    return fail("--keys, --screen, --screenshot and --time are options of --headless");
  }
  // 0 means that no scale was given, which works because --scale accepts 1..16. Automatic passes,
  // since it may still turn out to be the window.
  if (line.window_scale != 0 && line.host != HostKind::Window && line.host != HostKind::Automatic) {
    return fail("--scale is an option of the window");
  }
  return parsed;
}

std::string VersionText() {
  return std::string("brelix ") + BRELIX_VERSION + "\n";
}

// Written by hand, so a change to the options or defaults has to be repeated here. The calc and
// map commands are listed, but ParseCommandLine does not know them: given "calc" it reports an
// unknown option.
std::string UsageText() {
  return "Usage: brelix [--window [--scale N] | --terminal | --headless [options]]\n"
         "       brelix calc FROM TO [options]   the Menu's numbers on the command line\n"
         "                                       (brelix calc --help tells more)\n"
         "       brelix map FROM [TO ...] -o FILE  the great-circle map, as PNG or SVG\n"
         "                                       (brelix map --help tells more)\n"
         "  (no host option)     the window where a display can be reached, else the terminal\n"
         "  --window             show BRELIX in a window (Alt-Enter: full screen)\n"
         "  --scale N            the window's first size: N times 640x480 (default and at\n"
         "                       most: what the desktop holds)\n"
         "  --terminal           show BRELIX in this terminal (80x24 or larger; Alt-X or\n"
         "                       Ctrl-C ends it)\n"
         "  --headless           run without a display, from a key script\n"
         "  --version            the version\n"
         "  --help               this text\n"
         "Options of --headless:\n"
         "  --keys FILE          key script (default: standard input)\n"
         "  --screen FILE        write the final screen as text (also --dump)\n"
         "  --screenshot FILE    write the final screen as PNG (also --png)\n"
         "  --time HH:MM:SS      time of day at start (default 12:00:00)\n"
         "Options of every host:\n"
         "  --dos-version N      DOS major version reported (default 7)\n"
         "  --display vga|mono   display reported (default vga)\n"
         "  --free-clusters N    free allocation units reported (default: the real figure)\n"
         "  --free-memory BYTES  free memory reported (default: the real figure)\n"
         "  --fail-file-op N     the N-th file operation fails (for tests)\n"
         "  --fail-allocation    the city list's memory cannot be had (for tests)\n"
         "  --directory DIR      current directory of the program (an existing directory)\n"
         "  --user-data          keep BRELIX.CFG and BRELIX.DOC in $XDG_DATA_HOME/brelix\n"
         "  --exe PATH           executable path the program sees\n"
         "  --text-rows 25|50    rows of the text screen found at start (default 25)\n";
}

}  // namespace brelix::platform
