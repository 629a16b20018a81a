// The subcommands of `brelix`, one table: what process/main.cpp dispatches, what `brelix --help`
// lists and the out-of-memory message names, and what the tests hold the docs and the shell
// completion against. A new subcommand is one row here.
#pragma once

#include <span>

#include "base/cli/subcommand.h"

namespace brelix::process {

std::span<const cli::Subcommand> Subcommands();

}  // namespace brelix::process
