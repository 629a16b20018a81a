// The command line's choice of host: the default, the three host options, and the options that
// belong to one host only.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "hosts/support/options.h"

namespace brelix::platform {
namespace {

// The vector parameter lets a test write its arguments as a braced list, as in
// Parse({"--scale=3"}). The list starts at the first option, without a program name, and its views
// point to string literals, so they stay valid while a test holds the result.
ParsedCommandLine Parse(std::vector<std::string_view> arguments) {
  return ParseCommandLine(arguments);
}

TEST(HostOptions, ChooseTheHost) {
  const struct {
    std::vector<std::string_view> arguments;
    HostKind host;
  } cases[] = {
      {{}, HostKind::Automatic},
      {{"--window"}, HostKind::Window},
      {{"--terminal"}, HostKind::Terminal},
      {{"--headless"}, HostKind::Headless},
      {{"--terminal", "--terminal"}, HostKind::Terminal},
      {{"--window", "--scale", "2"}, HostKind::Window},
      {{"--terminal", "--display", "mono"}, HostKind::Terminal},
      {{"--headless", "--keys", "k.txt", "--time", "09:05:03"}, HostKind::Headless},
  };
  for (const auto& c : cases) {
    const ParsedCommandLine parsed = Parse(c.arguments);
    // Leaves the test before the host is compared. The message is built only when the check fails,
    // so the empty error of a good row is not dereferenced.
    ASSERT_FALSE(parsed.error) << *parsed.error;
    EXPECT_EQ(parsed.command_line.host, c.host);
  }
  // A scale is accepted while the host is left automatic, though the next test refuses it after
  // --terminal. The value joined by = counts like the separate one in the table.
  EXPECT_EQ(Parse({"--scale=3"}).command_line.window_scale, 3);
  EXPECT_TRUE(Parse({"--version"}).command_line.show_version);
  EXPECT_TRUE(Parse({"--help"}).command_line.show_help);
}

TEST(HostOptions, RefuseWhatNoChosenHostTakes) {
  // Two different hosts exclude each other, whereas the same one twice passes above. Options that
  // are plain flags refuse a value, and a scale must be a number above zero.
  const std::vector<std::string_view> refused[] = {
      {"--window", "--terminal"},
      {"--headless", "--window"},
      {"--window", "--keys", "k.txt"},
      {"--terminal", "--screenshot", "s.png"},
      {"--keys", "k.txt"},  // a key script needs --headless
      {"--terminal", "--time", "12:00:00"},
      {"--terminal", "--scale", "2"},
      {"--window", "--scale", "0"},
      {"--window", "--scale", "x"},
      {"--window=yes"},
      {"--version=1"},
      {"--fullscreen"},
  };
  for (const auto& arguments : refused) {
    // The message reads the first and last argument, so a row must hold at least one.
    EXPECT_TRUE(Parse(arguments).error.has_value()) << arguments.front() << " " << arguments.back();
  }
}

TEST(HostOptions, SayWhatIsWrong) {
  const struct {
    std::vector<std::string_view> arguments;
    // Compared whole, so a new wording must be changed here too. An unknown option is named
    // without its value, and /dev/null, which exists but is no directory, gets the same message as
    // a missing path.
    std::string_view message;
  } cases[] = {
      {{"--fullscreen"}, "unknown option '--fullscreen'"},
      {{"--fullscreen=1"}, "unknown option '--fullscreen'"},
      {{"--window", "-x"}, "unknown option '-x'"},
      {{"--headless", "stray"},
       "unexpected argument 'stray': a subcommand comes first, before any option"},
      {{"--keys"}, "option '--keys' needs a value"},
      {{"--headless", "--directory", "/no/such/directory"},
       "--directory /no/such/directory: no such directory"},
      {{"--headless", "--directory=/dev/null"}, "--directory /dev/null: no such directory"},
  };
  for (const auto& c : cases) {
    const ParsedCommandLine parsed = Parse(c.arguments);
    ASSERT_TRUE(parsed.error.has_value()) << c.message;
    EXPECT_EQ(*parsed.error, c.message);
  }
  const ParsedCommandLine there = Parse({"--headless", "--directory", "/"});
  EXPECT_FALSE(there.error.has_value());
  EXPECT_EQ(there.command_line.pc.current_directory, "/");
}

TEST(HostOptions, UsageNamesEveryHostOptionAndEachSubcommandOfTheTable) {
  // The longest synopsis that shares the column is the 23 characters of "bearings FROM [options]";
  // with three blanks the summaries start 26 characters after "brelix ", so the 22 of calc get
  // four. The 38 of longer overrun that column and get two blanks.
  constexpr cli::Subcommand kTable[] = {
      {"calc", "FROM TO [options]", "the Menu's numbers on the command line", {}, nullptr},
      {"bearings", "FROM [options]", "the beam headings to every country", {}, nullptr},
      {"longer", "FROM [TO ...] -o FILE [options]", "its summary apart by two blanks", {}, nullptr},
  };
  const std::string usage = UsageText(kTable);
  for (const char* option :
       {"--window", "--terminal", "--headless", "--scale", "--version", "--help", "--keys"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
  // One line each, after the first, the summaries in one column where the synopsis leaves room.
  EXPECT_NE(usage.find("\n       brelix calc FROM TO [options]    the Menu's numbers on the "
                       "command line\n       brelix bearings FROM [options]   the beam "
                       "headings to every country\n       brelix longer FROM [TO ...] -o FILE "
                       "[options]  its summary apart by two blanks\n"),
            std::string::npos)
      << usage;
  // rfind with position 0 can match only at the very start, so 0 means that the text begins with
  // the name.
  EXPECT_EQ(VersionText().rfind("brelix ", 0), 0u);
}

}  // namespace
}  // namespace brelix::platform
