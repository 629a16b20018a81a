// A program ready for its Menu on a fresh emulated PC, as start-up leaves it (graphics mode,
// captured font, palette, help pages), for targets that drive one part of the program; and a
// scratch directory for the files they read and write.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "model/calc/angles.h"
#include "model/entry/menu_calc.h"
#include "platform/pc.h"
#include "program/app/menu_screen.h"
#include "program/app/program.h"
#include "program/files/help_pages.h"
#include "program/screen/text_screen.h"
#include "tests/support/fuzz_keys.h"
#include "tests/support/menu_checks.h"
#include "tests/support/scripted_host.h"

namespace brelix::fuzz {

// Its host hands over a list of keys, one a wait, and ends the program once when they are used
// up; a report that asks for a key after that gets Esc.
struct Machine {
  test::ScriptedHost host{{}, test::AfterLastKey::kEndOnceThenAnswerEsc};
  platform::Pc pc{host};
  app::Program program{pc};
};

// Graphics mode 12h with the adapter's font captured and the Menu's palette, the help pages
// built; the Menu itself not yet painted.
inline std::unique_ptr<Machine> MakeMachine() {
  auto m = std::make_unique<Machine>();
  auto& p = m->program;
  p.pc.video.SetMode(0x12);
  p.pc.video.SetOverscan(0x11);
  p.screen.CapturedFont = p.pc.video.RomFont8x16();
  screen::SetPalette(p.screen, 13, 0x26);
  screen::SetPalette(p.screen, 1, 0x11);
  files::BuildHelpPages(p.help);
  return m;
}

// Paints the whole Menu and recalculates it, as the main loop's first pass does when there is
// no configuration file.
inline void PaintMenu(app::Program& p) {
  app::PaintMenuScreen(p.screen);
  app::PaintMenuBox(p.screen, p.menu);
  for (int row : {9, 10, 12, 13}) {
    p.menu.MenuRow = static_cast<std::int16_t>(row);
    p.menu.WorkValue = p.menu.StationCoord[row] / calc::DegToRad;
    entry::FormatRow(p.menu, entry::FormatTarget::CursorRow());
  }
  p.menu.MenuRow = 9;
  app::RefreshMenu(p.screen, p.menu);
}

// A directory of this process's own under the temporary directory, made once.
inline const std::string& ScratchDirectory() {
  static const std::string dir = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/brelix-fuzz-XXXXXX";
    Require(mkdtemp(pattern.data()) != nullptr, "cannot make a scratch directory");
    // Removed when the process ends normally; a crash leaves it for a look at its files.
    static std::string to_remove;
    to_remove = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(to_remove, ignored);
    });
    return pattern;
  }();
  return dir;
}

inline void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Require(static_cast<bool>(out), "cannot write a scratch file");
}

// The file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace brelix::fuzz
