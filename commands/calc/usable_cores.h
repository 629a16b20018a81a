// How many processors this process may run on: the affinity mask's count, which `taskset`,
// cgroups' cpusets and container limits narrow, rather than the machine's.
#pragma once

namespace brelix::commands {

// At least 1.
unsigned UsableCores();

}  // namespace brelix::commands
