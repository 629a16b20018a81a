// A command's input file read with plain POSIX calls, without the emulated PC: its bytes handed
// out block by block. Like the whole files the commands read (the country file, the
// coastlines: posix_io::ReadWholeFile), it is opened by posix_io::OpenRegularFile's rules.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace brelix::commands {

// Hands the bytes of the file at `path` to `take`, a block at a time, until the file ends or
// `take` returns false. False, with the reason in `error` when one is given, when the file
// cannot be read: it cannot be opened, or it is no regular file of at most `max_bytes` (a
// directory, a FIFO, a device: the open never waits), or a read fails; the blocks taken before
// a failed read stay taken. At most `max_bytes` are handed out, even of a file that grows.
bool ReadFileBlocks(const std::string& path, std::uint64_t max_bytes,
                    const std::function<bool(std::string_view)>& take,
                    std::string* error = nullptr);

}  // namespace brelix::commands
