// The page's program: the browser host, the emulated PC on it and BRELIX, run once.
#include <emscripten.h>
#include <emscripten/heap.h>
#include <sys/stat.h>

#include "hosts/web/web_host.h"
#include "platform/leave.h"
#include "platform/pc_settings.h"
#include "program/app/startup.h"

int main() {
  using namespace brelix;
  // The usual mask for new files: this C library starts with one that gives them no permissions,
  // which its own file system then refuses to read back for storing.
  ::umask(022);
  platform::web::WebHost host;
  platform::Pc pc(host);
  platform::PcSettings settings;
  settings.current_directory = platform::web::WebHost::kHomeDirectory;
  settings.executable_path = platform::web::WebHost::kExecutablePath;
  // The memory the page may still grow by; the process figures of a native host are not there.
  settings.free_memory_bytes = emscripten_get_heap_max() - emscripten_get_heap_size();
  platform::ApplyPcSettings(settings, pc);
  host.Attach(pc);
  int status = 0;
  try {
    status = app::RunBrelix(pc);
  } catch (const platform::LeaveProgram&) {
    status = 0;  // the program catches this itself; a stray one still ends the run in order
  }
  host.Finish(pc);
  host.ShowEnded(status);
  return status;
}
