// Reads from a memory-mapped tile that another program may cut short while it is mapped: a read
// past the file's new end raises SIGBUS, which the guard turns into a failed read instead of the
// end of the process.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brelix::terrain {

// Installs the SIGBUS handler once for the process (the action found before it keeps every
// fault that is not a guarded read). Called before the first tile is mapped.
void GuardMappedReads();

// Copies the big-endian 16-bit samples at `indices` (in samples from `base`) into `out`; false
// when a page of them is gone (the file was cut short). Thread-safe; reads nothing else.
bool ReadMappedSamples(const unsigned char* base, const std::size_t* indices, int count,
                       std::int16_t* out);

}  // namespace brelix::terrain
