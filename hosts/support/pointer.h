// The pointer of every host: a click, a tap or a turn of the wheel on the screen, turned into the
// keys a user would press for it there. It reads only what the screen shows (the text cells and
// the BIOS cursor), so the program meets nothing but keys: a Menu row clicked is Up or Down until
// the cursor stands there, a city clicked in the list is the arrows that take the highlight to it
// (and Enter when it is highlighted already), a key named on a key-hint line is that key.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "hosts/support/cell_decoder.h"
#include "hosts/support/key_feeder.h"
#include "platform/bios_keyboard.h"
#include "platform/video.h"

namespace brelix::platform {

enum class PointerKind {
  Press,      // a click of the main button, or a tap
  WheelUp,    // one notch of the wheel away from the user
  WheelDown,  // one notch towards the user
};

struct PointerEvent {
  PointerKind kind = PointerKind::Press;
  int column = 0;  // the text cell under the pointer, from the top left
  int row = 0;
};

// The keys for a pointer event on `screen`, whose BIOS cursor stands at (cursor_column,
// cursor_row); none where the place means nothing on that screen.
std::vector<Keystroke> KeysForPointer(const DecodedScreen& screen, int cursor_column,
                                      int cursor_row, const PointerEvent& event);
// The same for the screen the adapter shows now, with the cursor where the program placed it.
std::vector<Keystroke> KeysForPointer(const Video& video, const PointerEvent& event);

struct CellPosition {
  int column = 0;
  int row = 0;
};

// The text cell at a pixel of the screen (x_px from 0 to 639, y_px from the top of the screen
// without its border, 16 pixel lines a row in both modes); none outside the screen.
std::optional<CellPosition> CellAtScreenPixel(const Video& video, int x_px, int y_px);

// Pointer events waiting for the program: each is read from the screen only once the program
// has taken the keys of the one before and waits for a key again, so that a second click finds
// the screen that the first one's keys left (a city highlighted, then taken).
class PointerQueue {
 public:
  static constexpr std::size_t kMaxWaiting = 32;  // beyond this a burst of events is cut off

  void Add(const PointerEvent& event) {
    if (waiting_.size() < kMaxWaiting) waiting_.push_back(event);
  }
  // `program_waits`: the program has found the keyboard empty and nothing is on its way to it.
  // Then the oldest event that means something there goes to `keys` as its keys (those that
  // mean nothing are dropped on the way); true when keys went in.
  bool Feed(const Video& video, bool program_waits, KeyFeeder& keys);
  bool Empty() const { return waiting_.empty(); }

 private:
  std::deque<PointerEvent> waiting_;
};

}  // namespace brelix::platform
