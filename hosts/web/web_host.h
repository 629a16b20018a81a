// The browser host: the emulated screen on a canvas of the page, the page's keys (its own, its
// on-screen keys and a soft keyboard's text) as PC keystrokes, its taps, clicks and wheel as the
// pointer, the tone through Web Audio, and BRELIX.CFG and BRELIX.DOC in the browser's storage.
// The idle step gives the browser its event loop back until the tick the waiting loop asked for
// or the next input (Asyncify).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/support/cell_decoder.h"
#include "hosts/support/key_feeder.h"
#include "hosts/support/pointer.h"
#include "hosts/web/canvas_painter.h"
#include "platform/host.h"

namespace brelix::platform::web {

class WebHost final : public Host {
 public:
  // Where the page keeps the files: the program's directory, whose files the page stores in the
  // browser, and the directory of the executable with CITYDATA.TXT that came with the page.
  static constexpr const char* kHomeDirectory = "/home/brelix";
  static constexpr const char* kExecutablePath = "/brelix/BRELIX.EXE";

  // Before the program starts: the directories, the clock, the shift states, and the store step
  // that puts each saved file into the browser's storage.
  void Attach(Pc& pc) override;

  void Idle(Pc& pc) override;
  // The last screen, the tone off, the files stored once more.
  void Finish(Pc& pc) override;
  // The page that says the program has ended, with its exit status, and offers to start again.
  void ShowEnded(int status);

 private:
  void Present(const Pc& pc);
  void TakeKeys();
  void TakePointer(const Video& video);

  KeyFeeder feeder_;
  PointerQueue pointer_;
  CanvasPainter painter_;
  DecodedScreen decoded_;           // what the screen shows, for its text
  std::vector<int> decoded_cells_;  // the cells decoded again at the last present
  std::string shown_text_;          // the text the page has
  std::uint64_t shown_generation_ = 0;
  bool presented_ = false;
};

}  // namespace brelix::platform::web
