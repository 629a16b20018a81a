// The options of `brelix map`, apart from the command: the executable's table of subcommands
// knows them without loading the map's module, which reads them.
#pragma once

#include "base/cli/option_reader.h"

namespace brelix::map {

enum class MapOptionId {
  kHelp,
  kVersion,
  kOutput,
  kSize,
  kUnit,
  kTime,
  kGrid,
  kPaper,
  kCity,
  kCountryFile,
  kLog,
  kFrom,
  kPrint,
  kScreen,
  kLandscape,
  kLongPath,
  kPrefixes,
};

inline constexpr cli::OptionSpec kMapOptions[] = {
    cli::Flag("help", MapOptionId::kHelp, 'h'),
    cli::Flag("version", MapOptionId::kVersion),
    cli::Valued("output", MapOptionId::kOutput, 'o'),
    cli::Valued("size", MapOptionId::kSize),
    cli::Valued("unit", MapOptionId::kUnit),
    cli::Valued("time", MapOptionId::kTime),
    cli::Flag("grid", MapOptionId::kGrid),
    cli::Valued("paper", MapOptionId::kPaper),
    cli::Valued("city", MapOptionId::kCity),
    cli::Valued("cty", MapOptionId::kCountryFile),
    cli::Valued("log", MapOptionId::kLog),
    cli::Valued("from", MapOptionId::kFrom),
    cli::Flag("print", MapOptionId::kPrint),
    cli::Flag("screen-palette", MapOptionId::kScreen),
    cli::Flag("landscape", MapOptionId::kLandscape),
    cli::Valued("long-path", MapOptionId::kLongPath),
    cli::Flag("prefixes", MapOptionId::kPrefixes),
};

}  // namespace brelix::map
