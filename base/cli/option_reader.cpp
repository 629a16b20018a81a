// Reads the arguments of `brelix` and of its subcommands as getopt_long reads them, without its
// global state and its own messages.
#include "base/cli/option_reader.h"

namespace brelix::cli {
namespace {

// Turns an argument list into items in the order given, looking options up in the caller's table
// and stopping at the first error. ReadOptions sorts an argument into operand, end mark, long
// option or group of short ones; a value comes from the same argument or, by advancing the index,
// from the next. Item values are views of the caller's arguments, which must outlive the result,
// while the option names in the items are copies. Separate helpers match a value against a list of
// choices and build the message texts.
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A negative number or "-" (standard input, or an operand of its own): no option.
bool LooksLikeOperand(std::string_view argument) {
  // The size test also keeps argument[1] below in range.
  if (!argument.starts_with('-') || argument.size() == 1) return true;
  // This is asked before the table is, so an option named by a digit is reached only inside a
  // group, as the 4 in -v4.
  return IsDigit(argument[1]) || argument[1] == '.';
}

// The option a long name names: itself, else the one option it begins; a message otherwise.
const OptionSpec* FindLong(std::string_view name, std::span<const OptionSpec> options,
                           std::string& error) {
  // Exact names get a pass of their own, so that a name which also begins a longer one is not
  // called ambiguous, wherever the two stand in the table.
  for (const OptionSpec& o : options) {
    if (!o.long_name.empty() && o.long_name == name) return &o;
  }
  std::vector<const OptionSpec*> begun;
  for (const OptionSpec& o : options) {
    // An empty name, as in "--=x", would begin every long name, so it matches none and is reported
    // as unknown.
    if (name.empty() || o.long_name.empty() || !o.long_name.starts_with(name)) continue;
    bool known = false;  // two names of one option are one option
    for (const OptionSpec* b : begun) known = known || b->id == o.id;
    if (!known) begun.push_back(&o);
  }
  if (begun.size() == 1) return begun.front();
  if (begun.empty()) {
    error = "unknown option '--" + std::string(name) + "'";
    return nullptr;
  }
  error = "option '--" + std::string(name) + "' is ambiguous:";
  for (const OptionSpec* b : begun) error += " --" + std::string(b->long_name);
  return nullptr;
}

const OptionSpec* FindShort(char name, std::span<const OptionSpec> options) {
  for (const OptionSpec& o : options) {
    if (o.short_name != 0 && o.short_name == name) return &o;
  }
  return nullptr;
}

}  // namespace

ReadArguments ReadOptions(std::span<const std::string_view> arguments,
                          std::span<const OptionSpec> options) {
  ReadArguments read;
  // Items read before the error stay in the result, so the caller has to look at `error` first.
  auto fail = [&read](std::string message) {
    read.error = std::move(message);
    return read;
  };
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (options_ended || LooksLikeOperand(argument)) {
      read.items.push_back({kOperand, argument, {}});
      continue;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    if (argument.starts_with("--")) {
      std::string_view name = argument.substr(2);
      std::optional<std::string_view> inline_value;
      // Only the first '=' splits: "--name=a=b" has the value "a=b". "--name=" has an empty value,
      // which still counts as given, so the next argument is not taken.
      if (const auto equals = name.find('='); equals != std::string_view::npos) {
        inline_value = name.substr(equals + 1);
        name = name.substr(0, equals);
      }
      std::string error;
      const OptionSpec* option = FindLong(name, options, error);
      if (option == nullptr) return fail(error);
      const std::string shown = "--" + std::string(option->long_name);
      if (option->value == OptionValue::kNone) {
        if (inline_value) return fail("option '" + shown + "' takes no value");
        read.items.push_back({option->id, {}, shown});
        continue;
      }
      if (!inline_value) {
        if (i + 1 >= arguments.size()) return fail("option '" + shown + "' needs a value");
        // The next argument is taken whatever it looks like, even "--" or another option's name,
        // and the outer loop then goes on after it.
        inline_value = arguments[++i];
      }
      read.items.push_back({option->id, *inline_value, shown});
      continue;
    }
    // One or more short options: flags, the last of which may take the rest or the next argument.
    for (std::size_t k = 1; k < argument.size(); ++k) {
      const OptionSpec* option = FindShort(argument[k], options);
      if (option == nullptr) {
        std::string message = "unknown option '-";
        message += argument[k];
        message += '\'';
        return fail(message);
      }
      const std::string shown = std::string("-") + argument[k];
      if (option->value == OptionValue::kNone) {
        read.items.push_back({option->id, {}, shown});
        continue;
      }
      // The rest of the group is the value as it stands: "-ofile" gives "file", and "-o=file"
      // gives "=file".
      std::string_view value = argument.substr(k + 1);
      if (value.empty()) {
        if (i + 1 >= arguments.size()) return fail("option '" + shown + "' needs a value");
        value = arguments[++i];
      }
      read.items.push_back({option->id, value, shown});
      // The rest of the argument has been used as the value, so its letters must not be read as
      // flags.
      break;
    }
  }
  return read;
}

std::optional<std::string_view> ChooseValue(std::string_view value,
                                            std::span<const std::string_view> choices) {
  std::optional<std::string_view> begun;
  std::size_t begun_count = 0;
  for (const std::string_view choice : choices) {
    // An exact match wins even after prefixes were counted; without one, "a" against a4 and a3
    // counts two and is refused.
    if (choice == value) return choice;
    if (!value.empty() && choice.starts_with(value)) {
      begun = choice;
      ++begun_count;
    }
  }
  if (begun_count == 1) return begun;
  return std::nullopt;
}

std::string RefusedValueText(std::string_view option, std::string_view value,
                             std::span<const std::string_view> choices, std::string refusal) {
  std::string text = "ambiguous argument '";
  text.append(value).append("' for '").append(option).append("':");
  int count = 0;
  for (const std::string_view choice : choices) {
    if (value.empty() || !choice.starts_with(value)) continue;
    text.append(" ").append(choice);
    ++count;
  }
  // With fewer than two matches nothing is ambiguous, and the text built so far is dropped.
  return count < 2 ? refusal : text;
}

std::string UsageErrorText(std::string_view command, std::string_view message) {
  return std::string(command) + ": " + std::string(message) + "\nTry '" + std::string(command) +
         " --help'.\n";
}

std::string VersionText() {
  return std::string("brelix ") + BRELIX_VERSION + "\n";
}

}  // namespace brelix::cli
