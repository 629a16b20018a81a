// `brelix calc` alone in an executable, without the hosts' libraries: what the one-shot start
// costs once the window and terminal libraries are no longer loaded at start.
#include <span>
#include <string_view>
#include <vector>

#include "commands/calc_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  brelix::commands::DescriptorInput in(0);
  brelix::commands::DescriptorOutput out(1), err(2);
  return brelix::commands::RunCalc(arguments, in, out, err);
}
