// What a host sets up in the emulated PC before the program starts: the time of day, what DOS
// and the video BIOS report, the directories, and file faults for tests. Every host takes these.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/timer.h"

namespace brelix::platform {

class Pc;

struct PcSettings {
  TimeOfDay start_time{12, 0, 0, 0};
  std::uint8_t dos_major_version = 7;
  std::uint8_t display_combination_code = 8;       // 8 VGA colour; 7 a monochrome display
  std::optional<std::uint32_t> free_clusters;      // unset: the real figure
  std::optional<std::uint64_t> free_memory_bytes;  // unset: the real figure
  int fail_file_operation = 0;                     // 0: none; n: the n-th file operation fails
  bool fail_allocation = false;                    // the city list's allocation fails
  bool user_data_directory = false;                // current directory: the user's data folder
  std::string current_directory;                   // empty: the process's own
  std::string executable_path;                     // empty: the real one
  int start_text_rows = 25;                        // the text screen the program finds: 25 or 50
};

void ApplyPcSettings(const PcSettings& settings, Pc& pc);

}  // namespace brelix::platform
