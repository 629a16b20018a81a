// Looks subcommands up in the program's table.
#include "base/cli/subcommand.h"

namespace brelix::cli {

// Scans the caller's table in order for an exact name, with no shortening, so the first of two
// equal names wins; the pointer returned is into that table.
const Subcommand* FindSubcommand(std::span<const Subcommand> table, std::string_view name) {
  for (const Subcommand& subcommand : table) {
    if (subcommand.name == name) return &subcommand;
  }
  return nullptr;
}

std::string SubcommandNames(std::span<const Subcommand> table) {
  std::string names;
  for (const Subcommand& subcommand : table) {
    if (!names.empty()) names += ", ";
    names += subcommand.name;
  }
  return names;
}

}  // namespace brelix::cli
