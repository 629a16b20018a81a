// `brelix log FILE`: the distance and heading of every QSO of an ADIF log (.adi, .adx), a summary
// or one row per QSO, and the log written again with the fields filled.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "base/cli/option_reader.h"
#include "commands/common/calc_io.h"

namespace brelix::commands {

// The bytes of a log by its name ("-" for standard input), or why it cannot be read.
struct LogBytes {
  std::string bytes;
  std::string error;
  bool read = false;
};
using LogReader = std::function<LogBytes(const std::string& path)>;

// The most a log may have: some hundred times the largest logs of a lifetime.
inline constexpr std::uint64_t kLogMaxBytes = 1ull << 30;

// Runs `brelix log` with the arguments after `log`: 0 when the log was read (and written),
// 1 when a record is broken or a file cannot be read or written, 2 for a usage error. `read`
// gives the log's bytes; the country file is found as `brelix calc` finds it.
int RunLog(std::span<const std::string_view> arguments, const LogReader& read,
           const std::string& data_directory, TextOutput& out, TextOutput& err);

std::span<const cli::OptionSpec> LogOptionTable();
std::string LogUsageText();

}  // namespace brelix::commands
