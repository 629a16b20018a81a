// A command's input file read with plain POSIX calls, without the emulated PC: its bytes handed
// out block by block.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace brelix::commands {

// Hands the bytes of the file at `path` to `take`, a block at a time, until the file ends or
// `take` returns false. False when the file cannot be opened (a directory neither) or a read
// fails; the blocks taken before a failed read stay taken.
//
// The simplest read: this is the one place where a command opens an input file, and where a
// safer one (regular files only, no wait on a FIFO, a bound on the size) takes its place.
bool ReadFileBlocks(const std::string& path, const std::function<bool(std::string_view)>& take);

}  // namespace brelix::commands
