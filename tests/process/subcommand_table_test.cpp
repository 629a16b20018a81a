// The table of subcommands against docs/command_line.md, whose tables of options are the whole
// list for the shell completion and for a new subcommand to follow.
#include "process/subcommand_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "commands/bearings/bearings_command.h"
#include "commands/calc/calc_options.h"
#include "commands/log/log_command.h"
#include "commands/map/map_command.h"
#include "commands/profile/profile_options.h"
#include "hosts/support/options.h"

namespace brelix::process {
namespace {

// A file that cannot be opened gives an empty string, so the caller has to check for that.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The options of the table under the line "`brelix NAME`": the names in backticks of its first
// column ("-h", "--help").
std::set<std::string> DocumentedOptions(const std::string& doc, const std::string& name) {
  std::set<std::string> options;
  // The newlines on both sides make the heading a line of its own; the same words inside a
  // sentence do not match.
  const std::string heading = "\n`brelix " + name + "`\n";
  std::size_t at = doc.find(heading);
  if (at == std::string::npos) return options;
  std::istringstream lines(doc.substr(at + heading.size()));
  std::string line;
  bool in_table = false;
  while (std::getline(lines, line)) {
    // Blank lines between the heading and the table are passed over; the first one after a row
    // ends the table.
    if (line.empty()) {
      if (in_table) break;
      continue;
    }
    // Any other text ends the search, even before a row was seen, so a subcommand without a table
    // cannot pick up the next one's.
    if (!line.starts_with('|')) break;
    in_table = true;
    // From "| `-h`, `--help` | Shows help |" this takes " `-h`, `--help` ", the text between the
    // first two bars.
    const std::string first = line.substr(1, line.find('|', 1) - 1);
    // The closing backtick must follow the name directly, so an option written with its value
    // inside the backticks is not found. The header and the dashed row give no match.
    static const std::regex kOption("`(--?[a-z][-a-z0-9]*)`");
    for (std::sregex_iterator it(first.begin(), first.end(), kOption), end; it != end; ++it) {
      options.insert((*it)[1]);
    }
  }
  return options;
}

// The dashes are added here so that the names are spelled as in the docs and the two sets can be
// compared directly. A short name of 0 means there is none.
std::set<std::string> TableOptions(const cli::Subcommand& subcommand) {
  std::set<std::string> options;
  for (const cli::OptionSpec& o : subcommand.options) {
    if (!o.long_name.empty()) options.insert("--" + std::string(o.long_name));
    if (o.short_name != 0) options.insert(std::string("-") + o.short_name);
  }
  return options;
}

TEST(SubcommandTable, EachRowIsWholeAndNamedOnce) {
  std::set<std::string_view> names;
  for (const cli::Subcommand& subcommand : Subcommands()) {
    EXPECT_TRUE(names.insert(subcommand.name).second) << subcommand.name;
    EXPECT_FALSE(subcommand.synopsis.empty()) << subcommand.name;
    EXPECT_FALSE(subcommand.summary.empty()) << subcommand.name;
    EXPECT_FALSE(subcommand.options.empty()) << subcommand.name;
    EXPECT_NE(subcommand.run, nullptr) << subcommand.name;
    // The addresses are compared, so the lookup must return the row itself and not an equal copy.
    EXPECT_EQ(cli::FindSubcommand(Subcommands(), subcommand.name), &subcommand);
  }
  EXPECT_EQ(cli::FindSubcommand(Subcommands(), "foo"), nullptr);
  // The order counts here: a row added or moved in the table changes this text.
  EXPECT_EQ(cli::SubcommandNames(Subcommands()), "calc, map, bearings, log, profile, beam");
}

TEST(SubcommandTable, TheDocsListTheOptionsOfEachSubcommand) {
  const std::string doc = ReadFile(BRELIX_SOURCE_DIR "/docs/command_line.md");
  // Without this stop an unreadable file would show up as a mismatch for every subcommand.
  ASSERT_FALSE(doc.empty());
  for (const cli::Subcommand& subcommand : Subcommands()) {
    const std::string name(subcommand.name);
    // The sets must be equal, so an option missing on either side fails.
    EXPECT_EQ(DocumentedOptions(doc, name), TableOptions(subcommand))
        << "the table of `brelix " << name << "` in docs/command_line.md";
  }
}

// Every --help fits a terminal of 80 columns (counted in characters, not bytes), and the
// program's own lists every subcommand with its synopsis.
TEST(SubcommandTable, EveryHelpFitsEightyColumnsAndNamesEverySubcommand) {
  const std::string program = platform::UsageText(Subcommands());
  const std::pair<std::string_view, std::string> texts[] = {
      {"brelix", program},
      {"calc", commands::CalcUsageText()},
      {"bearings", commands::BearingsUsageText()},
      {"map", map::MapUsageText()},
      {"log", commands::LogUsageText()},
      {"profile", profile::ProfileUsageText()}};
  for (const auto& [name, text] : texts) {
    std::istringstream lines(text);
    std::size_t number = 0;
    for (std::string line; std::getline(lines, line);) {
      ++number;
      std::size_t columns = 0;
      // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: "é" is C3 A9
      // and adds one column, not two.
      for (const char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      EXPECT_LE(columns, 80u) << name << " --help, line " << number << ": " << line;
    }
  }
  for (const cli::Subcommand& subcommand : Subcommands()) {
    EXPECT_NE(program.find("brelix " + std::string(subcommand.name) + " " +
                           std::string(subcommand.synopsis)),
              std::string::npos)
        << subcommand.name;
  }
  EXPECT_NE(program.find("PNG, SVG or PDF"), std::string::npos);
}

}  // namespace
}  // namespace brelix::process
