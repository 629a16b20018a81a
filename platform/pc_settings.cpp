// Applies the host's settings to a fresh emulated PC.
#include "platform/pc_settings.h"

#include <cstdlib>

#include "platform/pc.h"

namespace brelix::platform {

void ApplyPcSettings(const PcSettings& settings, Pc& pc) {
  pc.timer.SetTicks(Timer::TicksAt(settings.start_time.hours, settings.start_time.minutes,
                                   settings.start_time.seconds));
  pc.dos.SetMajorVersion(settings.dos_major_version);
  pc.video.SetDisplayCombinationCode(settings.display_combination_code);
  pc.dos.SetFreeClustersOverride(settings.free_clusters);
  pc.dos.SetFreeMemoryOverride(settings.free_memory_bytes);
  if (settings.fail_file_operation > 0) pc.dos.FailFileOperation(settings.fail_file_operation);
  if (settings.fail_allocation) pc.dos.FailNextAllocation();
  if (settings.user_data_directory) {
    pc.dos.UseUserDataDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  }
  if (!settings.current_directory.empty()) pc.dos.SetCurrentDirectory(settings.current_directory);
  if (!settings.executable_path.empty()) pc.dos.SetExecutablePath(settings.executable_path);
  // A 50-row text screen is the 8x8 font loaded over mode 03h.
  if (settings.start_text_rows == Video::kMaxTextRows) pc.video.ReloadTextFont(0x12);
}

}  // namespace brelix::platform
