// `brelix calc` alone in an executable, without the hosts' libraries: what the one-shot start
// costs once the window and terminal libraries are no longer loaded at start.
#include <iostream>
#include <span>
#include <string_view>
#include <vector>

#include "commands/calc_command.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return brelix::commands::RunCalc(arguments, std::cin, std::cout, std::cerr);
}
