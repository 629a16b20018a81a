// A subcommand of `brelix` (`brelix calc ...`) as one row of the program's table of them: the
// dispatch, `brelix --help`, the out-of-memory message and the tests all read that one table.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/cli/option_reader.h"

namespace brelix::cli {

struct Subcommand {
  std::string_view name;      // the word after `brelix`: "calc"
  std::string_view synopsis;  // what follows the name in `brelix --help`: "FROM TO [options]"
  std::string_view summary;   // what it does, in a few words, for --help and the completion
  std::span<const OptionSpec> options;  // the options its own reader reads
  // Runs it with the arguments after its name; the exit status.
  int (*run)(std::span<const std::string_view> arguments) = nullptr;
};

// The subcommand called `name`, or nullptr.
const Subcommand* FindSubcommand(std::span<const Subcommand> table, std::string_view name);

// The names apart by commas, for a message: "calc, map, bearings".
std::string SubcommandNames(std::span<const Subcommand> table);

}  // namespace brelix::cli
