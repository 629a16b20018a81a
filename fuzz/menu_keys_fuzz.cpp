// Fuzzes the Menu with arbitrary key sequences: the main loop runs on a fresh program with a city
// list and a saved Menu present, each byte one key of the program's keys (commands, editing
// keys, digits, letters; Alt-X excepted). Before every key the Menu's state is checked; after
// every save the file is a complete Menu; the run ends only when its keys run out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "program/app/main_loop.h"
#include "program/cities/city_file.h"
#include "program/files/config_file.h"
#include "tests/support/menu_checks.h"
#include "tests/support/program_setup.h"
#include "tests/support/sample_files.h"

using brelix::fuzz::CheckMenu;
using brelix::fuzz::Require;
using brelix::platform::LeaveProgram;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string dir = brelix::fuzz::ScratchDirectory();
  static const std::string cities = dir + "/CITYDATA.TXT";
  static const std::string config = dir + "/" + brelix::files::kConfigFileName;
  static const bool written = [] {
    brelix::fuzz::WriteFile(cities, brelix::fuzz::SampleCityFile());
    return true;
  }();
  (void)written;
  brelix::fuzz::WriteFile(config, brelix::fuzz::SampleConfigFile());

  auto machine = brelix::fuzz::MakeMachine();
  auto& p = machine->program;
  p.pc.dos.SetCurrentDirectory(dir);
  p.cities.CityFilePath = cities;
  brelix::cities::LoadCityList(p.cities, p.pc.dos);

  std::vector<brelix::platform::Keystroke> keys;
  keys.reserve(size);
  for (std::size_t i = 0; i < size; ++i) keys.push_back(brelix::fuzz::KeyFromByte(data[i]));
  machine->host.SetKeys(std::move(keys));
  machine->host.before_key = [&](brelix::platform::Pc&) {
    if (p.menu.MenuRow != 0) CheckMenu(p.menu);
    const char* fault = brelix::fuzz::SavedMenuFault(brelix::fuzz::ReadFile(config));
    Require(fault == nullptr, fault ? fault : "");
  };
  try {
    brelix::fuzz::RunTrapped([&] { brelix::app::RunMainLoop(p); });
  } catch (const LeaveProgram& leave) {
    Require(leave.reason == LeaveProgram::Reason::ScriptEnded,
            "the Menu ended the program before its keys ran out");
  }
  Require(machine->host.Ended(), "the main loop returned without Alt-X");
  CheckMenu(p.menu);
  return 0;
}
