// The option reader as getopt_long reads: values joined or apart, long names shortened, short
// flags grouped, operands anywhere, negative numbers as operands, "--" ending the options; and
// the one-line messages of what it refuses.
#include "base/cli/option_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brelix::cli {
namespace {

enum Id { kHelp, kJson, kOutput, kGainA, kGainB, kSize, kDump };
constexpr OptionSpec kOptions[] = {
    {"help", 'h', OptionValue::kNone, kHelp},         {"json", 'j', OptionValue::kNone, kJson},
    {"output", 'o', OptionValue::kRequired, kOutput}, {"gain-a", 0, OptionValue::kRequired, kGainA},
    {"gain-b", 0, OptionValue::kRequired, kGainB},    {"size", 0, OptionValue::kRequired, kSize},
    {"screen", 0, OptionValue::kRequired, kDump},     {"dump", 0, OptionValue::kRequired, kDump},
};

// The items as "id=value" words, operands as "@value".
std::string Read(std::vector<std::string_view> arguments) {
  const ReadArguments read = ReadOptions(arguments, kOptions);
  if (read.error) return "error: " + *read.error;
  std::string words;
  for (const ArgumentItem& item : read.items) {
    if (!words.empty()) words += ' ';
    if (item.id == kOperand) {
      words += '@';
    } else {
      words += std::to_string(item.id);
      words += '=';
    }
    words.append(item.value);
  }
  return words;
}

TEST(OptionReader, ReadsGetoptLongsForms) {
  const struct {
    std::vector<std::string_view> arguments;
    const char* items;
  } cases[] = {
      {{"-ox.png"}, "2=x.png"},
      {{"-o", "x.png"}, "2=x.png"},
      {{"--output=x.png"}, "2=x.png"},
      {{"--output", "x.png"}, "2=x.png"},
      {{"--output="}, "2="},            // an empty value joined
      {{"--out", "x.png"}, "2=x.png"},  // a prefix that names one option
      {{"--gain-a=5"}, "3=5"},          // a name beginning another is itself
      {{"--du", "d.txt"}, "6=d.txt"},   // a second name of one option
      {{"--scr", "d.txt"}, "6=d.txt"},
      {{"-hjox"}, "0= 1= 2=x"},            // grouped flags, the last taking the rest
      {{"-jo", "-"}, "1= 2=-"},            // a value may begin with a dash
      {{"A", "--json", "B"}, "@A 1= @B"},  // operands anywhere, in their order
      {{"-33.87,151.2", "-.5", "-"}, "@-33.87,151.2 @-.5 @-"},
      {{"--", "--json", "-h"}, "@--json @-h"},  // "--" ends the options
      {{"--size", "--json"}, "5=--json"},       // a required value is the next argument
      {{}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Read(c.arguments), c.items) << c.arguments.size();
  }
}

TEST(OptionReader, SaysWhatIsWrongInOneLine) {
  const struct {
    std::vector<std::string_view> arguments;
    const char* message;
  } cases[] = {
      {{"--frobnicate"}, "error: unknown option '--frobnicate'"},
      {{"--frobnicate=1"}, "error: unknown option '--frobnicate'"},
      {{"-x"}, "error: unknown option '-x'"},
      {{"-hx"}, "error: unknown option '-x'"},
      {{"--gain", "3"}, "error: option '--gain' is ambiguous: --gain-a --gain-b"},
      {{"--json=yes"}, "error: option '--json' takes no value"},
      {{"--output"}, "error: option '--output' needs a value"},
      {{"-o"}, "error: option '-o' needs a value"},
      {{"--"
        "=x"},
       "error: unknown option '--'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Read(c.arguments), c.message);
  }
}

// A value of a list as GNU tools take it: itself, or the one choice it begins.
TEST(OptionReader, AValueIsItsChoiceOrAUniqueBeginningOfOne) {
  static constexpr std::string_view kChoices[] = {"prefix",   "name", "heading",
                                                  "distance", "mi",   "mile"};
  const std::pair<std::string_view, std::optional<std::string_view>> cases[] = {
      {"distance", "distance"},
      {"dist", "distance"},
      {"d", "distance"},
      {"p", "prefix"},
      {"mi", "mi"},  // a choice is itself even where it begins another
      {"mil", "mile"},
      {"m", std::nullopt},
      {"", std::nullopt},
      {"distances", std::nullopt},
      {"x", std::nullopt},
      {"Dist", std::nullopt},
  };
  for (const auto& [value, chosen] : cases)
    EXPECT_EQ(ChooseValue(value, kChoices), chosen) << value;
}

// A refused value begun by several choices is called ambiguous, with those choices named; any
// other keeps the option's own rule.
TEST(OptionReader, ARefusedValueIsAmbiguousOnlyWhereItBeginsSeveralChoices) {
  static constexpr std::string_view kPapers[] = {"a4", "a3", "letter"};
  const std::string rule = "--paper x: the paper is a4, a3 or letter";
  EXPECT_EQ(RefusedValueText("--paper", "a", kPapers, rule),
            "ambiguous argument 'a' for '--paper': a4 a3");
  for (const std::string_view value : {"x", "", "a5", "letters"})
    EXPECT_EQ(RefusedValueText("--paper", value, kPapers, rule), rule) << value;
}

TEST(OptionReader, UsageErrorAndVersionTexts) {
  EXPECT_EQ(UsageErrorText("brelix calc", "more than two positions"),
            "brelix calc: more than two positions\nTry 'brelix calc --help'.\n");
  EXPECT_EQ(VersionText().rfind("brelix ", 0), 0u);
  EXPECT_TRUE(VersionText().ends_with("\n"));
}

}  // namespace
}  // namespace brelix::cli
