// The process's writes to standard output and error, with stdio: the process starts without the
// streams' locale machinery, which would cost every run, headless or not, half a megabyte and
// its time.
#pragma once

#include <cstdio>
#include <string>

namespace brelix::process {

// Writes all of `text`, which may be binary (a map's PNG) and hold zero bytes.
void Say(std::FILE* to, const std::string& text);

// Writes what a run gives for standard output (a help text, the map command's), checked as
// coreutils check it: a failed write or close is told on standard error (`failure`, then why)
// with status 1, a closed pipe ends quietly with the status of a writer that SIGPIPE ended;
// else `status`.
int PutOnStandardOutput(const std::string& text, const std::string& failure, int status);

}  // namespace brelix::process
