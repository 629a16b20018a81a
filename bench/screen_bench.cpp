// Cost of drawing a whole 80x30 screen of text with the plain glyph copy, which the value column,
// the help pages and the city picker lean on.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/pc.h"
#include "program/screen/screen.h"
#include "program/screen/text_screen.h"
#include "tests/support/scripted_host.h"

namespace brelix {
namespace {

void BM_PutTextFullScreen(benchmark::State& state) {
  test::ScriptedHost host;  // drawing never waits: the host is never asked
  platform::Pc pc(host);
  pc.video.SetMode(static_cast<std::uint8_t>(platform::VideoMode::Graphics640x480));
  screen::Screen s(pc);
  s.CapturedFont = pc.video.RomFont8x16();
  std::string line;
  for (int i = 0; i < screen::kColumns; ++i) line.push_back(static_cast<char>(0x20 + i));
  for (auto _ : state) {
    for (int row = 0; row < screen::kRows; ++row) screen::PutText(s, 0, row, line);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PutTextFullScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brelix
