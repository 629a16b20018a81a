// The one option reader of `brelix` and its subcommands, with getopt_long's conventions: `-oFILE`
// and `-o FILE`, `--name=value` and `--name value`, a long name shortened to any prefix that names
// one option, short flags grouped (`-hv`), options and operands in any order, `--` ending the
// options. It keeps no state between calls and prints nothing: the caller says the error.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brelix::cli {

enum class OptionValue { kNone, kRequired };

struct OptionSpec {
  std::string_view long_name;  // without the dashes; empty for a short option alone
  char short_name = 0;         // 0 for a long option alone
  OptionValue value = OptionValue::kNone;
  int id = 0;  // what the caller tells the options apart by; never kOperand
};

// An option without a value and one that takes one, told apart by the caller's own enumeration.
template <typename Id>
constexpr OptionSpec Flag(std::string_view name, Id id, char short_name = 0) {
  return {name, short_name, OptionValue::kNone, static_cast<int>(id)};
}
template <typename Id>
constexpr OptionSpec Valued(std::string_view name, Id id, char short_name = 0) {
  return {name, short_name, OptionValue::kRequired, static_cast<int>(id)};
}

// The id of an operand (an argument that is no option).
inline constexpr int kOperand = -1;

struct ArgumentItem {
  int id = kOperand;       // the option's id, or kOperand
  std::string_view value;  // the option's value (empty for a flag) or the operand
  std::string name;        // the option as the table names it: "--freq", "-o"; empty for operands
};

struct ReadArguments {
  std::vector<ArgumentItem> items;   // options and operands in the order given
  std::optional<std::string> error;  // what is wrong, in one line without a newline
};

// Reads `arguments` (those after the program's or the subcommand's name) against `options`. An
// argument that starts with '-' and a digit or a point ("-33.87,151.2") is an operand, a negative
// number, as is "-" alone. Stops at the first error.
ReadArguments ReadOptions(std::span<const std::string_view> arguments,
                          std::span<const OptionSpec> options);

// The one of `choices` that an option's `value` names: itself, else the only one it begins, as
// GNU tools take `ls --sort=t`; empty for no choice or for a prefix of two.
std::optional<std::string_view> ChooseValue(std::string_view value,
                                            std::span<const std::string_view> choices);

// What to say of a `value` of `option` that ChooseValue refused: where it begins two or more
// choices, "ambiguous argument 'a' for '--paper': a4 a3" (the choices it begins, as getopt names
// an ambiguous option's); else `refusal`, the option's own rule.
std::string RefusedValueText(std::string_view option, std::string_view value,
                             std::span<const std::string_view> choices, std::string refusal);

// The two lines of a usage error on standard error: "brelix calc: MESSAGE" and
// "Try 'brelix calc --help'."; `command` is "brelix" or "brelix SUBCOMMAND".
std::string UsageErrorText(std::string_view command, std::string_view message);

// "brelix VERSION\n", what --version writes everywhere.
std::string VersionText();

}  // namespace brelix::cli
