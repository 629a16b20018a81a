// The cell decoder on a full screen of text, and on the one cell a blink of the cursor changes
// (what the terminal host decodes on each blink); a full screen drawn through the write-string
// service.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/support/cell_decoder.h"
#include "platform/video.h"

namespace {

using brelix::platform::DecodeCells;
using brelix::platform::DecodeChangedCells;
using brelix::platform::DecodedScreen;
using brelix::platform::RomFont;
using brelix::platform::Video;

Video FullScreen() {
  Video video;
  video.SetMode(0x12);
  video.ScrollUpFill(1, 0, 0, 79, 29);
  for (int row = 0; row < 30; ++row) {
    std::string text;
    for (int column = 0; column < 80; ++column)
      text.push_back(static_cast<char>(33 + (row + column) % 90));
    video.WriteString(0, row, row % 2 ? 0x0F : 0x8E, text);
  }
  return video;
}

void BM_DecodeFullScreen(benchmark::State& state) {
  const Video video = FullScreen();
  for (auto _ : state) benchmark::DoNotOptimize(DecodeCells(video, RomFont()));
}
BENCHMARK(BM_DecodeFullScreen)->Unit(benchmark::kMicrosecond);

// The overwrite cursor's underline drawn by exclusive-or on one cell, then the screen brought up
// to date from the generation shown before.
void BM_DecodeOneBlink(benchmark::State& state) {
  Video video = FullScreen();
  DecodedScreen shown = DecodeCells(video, RomFont());
  std::vector<int> changed;
  for (auto _ : state) {
    const std::uint64_t since = video.Generation();
    video.WriteString(40, 9, 0x8F, "_");
    DecodeChangedCells(video, RomFont(), since, shown, &changed);
    benchmark::DoNotOptimize(shown.cells.data());
  }
}
BENCHMARK(BM_DecodeOneBlink)->Unit(benchmark::kMicrosecond);

void BM_WriteStringFullScreen(benchmark::State& state) {
  Video video;
  video.SetMode(0x12);
  const std::string text(80, 'W');
  for (auto _ : state) {
    for (int row = 0; row < 30; ++row) video.WriteString(0, row, 0x0F, text);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WriteStringFullScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
