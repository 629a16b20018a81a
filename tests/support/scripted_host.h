// The one host of the tests and benchmarks: keys in (a list, a function, or keys due at given
// ticks), time stepped a number of ticks at each idle step and the steps counted, the tone
// sampled, the screen readable at any point. What it does when the program waits with its keys
// used up is an option, named for what it does.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "hosts/support/cell_decoder.h"
#include "platform/bios_keyboard.h"
#include "platform/host.h"
#include "platform/leave.h"
#include "platform/pc.h"
#include "platform/video.h"
#include "tests/support/keys.h"

namespace brelix::test {

// What the host does when the program waits and no key is left to hand over.
enum class AfterLastKey {
  // Ends the program as a used-up key script does (LeaveProgram, ScriptEnded), after
  // grace_idles more idle steps, and again at every wait from then on; the screen as it stood
  // is kept in last_screen.
  kEndAtEveryWait,
  // Ends it once; each wait after that (a report asking for its key) gets Esc, and a program
  // that still waits 100000 times after the end has hung: it aborts the run.
  kEndOnceThenAnswerEsc,
  // Only lets time pass: for parts of the program that wait for ticks, not keys.
  kLetTimePass,
};

class ScriptedHost : public platform::Host {
 public:
  struct ToneSample {
    std::uint32_t tick;
    bool tone_on;
    double tone_hz;
  };

  ScriptedHost() = default;
  explicit ScriptedHost(std::vector<platform::Keystroke> list,
                        AfterLastKey after = AfterLastKey::kEndAtEveryWait)
      : after_last_key(after) {
    SetKeys(std::move(list));
  }

  // --- Options ---
  AfterLastKey after_last_key = AfterLastKey::kEndAtEveryWait;
  int grace_idles = 0;               // idle steps allowed after the last key before the end
  std::uint32_t ticks_per_idle = 1;  // 0: time stands still
  // Instead: time jumps to the tick the waiting loop asked for (Pc::WakeTick) or to the next key
  // due in keys_at, whichever comes first, as a host does that sleeps until then.
  bool sleep_to_wake_tick = false;
  // A program that waits more idle steps than this fails the test (std::runtime_error) ...
  std::optional<int> fail_after_idles;
  // ... or is ended as a used-up key script ends it.
  std::optional<int> end_after_idles;
  bool sample_tone = false;  // one ToneSample in `samples` for each idle step

  // --- Keys ---
  // One key at a time, whenever the program waits with the keyboard empty.
  std::deque<platform::Keystroke> keys;
  // Keys due at a tick: each arrives as its tick begins, so the program's pass at that tick is
  // the first to see it (a key waiting or not).
  std::map<std::uint32_t, platform::Keystroke> keys_at;
  // When set, asked for the next key instead of `keys`; nothing when they are used up.
  std::function<std::optional<platform::Keystroke>(platform::Pc&)> next_key;
  // Called just before each key is handed over, while the program waits for it.
  std::function<void(platform::Pc&)> before_key;
  // Called at each idle step, with the tick the program's pass has just seen, before time moves.
  std::function<void(platform::Pc&, std::uint32_t tick)> on_idle;

  void Type(std::initializer_list<platform::Keystroke> more) {
    keys.insert(keys.end(), more.begin(), more.end());
  }
  // A fresh list: the keys handed over and the end counted from here.
  void SetKeys(std::vector<platform::Keystroke> list) {
    keys.assign(list.begin(), list.end());
    keys_delivered_ = 0;
    ended_ = false;
    idles_after_end_ = 0;
  }

  // --- What happened ---
  int idles = 0;
  bool tone_heard = false;
  std::vector<ToneSample> samples;
  std::optional<platform::DecodedScreen> last_screen;  // as the program was ended
  std::size_t KeysDelivered() const { return keys_delivered_; }
  bool Ended() const { return ended_; }

  // The screen as it stands now on the PC, read from its video memory.
  static platform::DecodedScreen Screen(const platform::Pc& pc) {
    return platform::DecodeCells(pc.video, platform::RomFont());
  }

  void Idle(platform::Pc& pc) override {
    ++idles;
    if (fail_after_idles && idles > *fail_after_idles) {
      throw std::runtime_error("the program kept waiting");
    }
    if (end_after_idles && idles > *end_after_idles) throw ScriptEnded();
    if (on_idle) on_idle(pc, pc.timer.Ticks());
    tone_heard = tone_heard || pc.timer.ToneOn();
    pc.timer.AdvanceTicks(sleep_to_wake_tick ? TicksToSleep(pc) : ticks_per_idle);
    if (sample_tone) samples.push_back({pc.timer.Ticks(), pc.timer.ToneOn(), pc.timer.ToneHz()});
    if (const auto due = keys_at.find(pc.timer.Ticks()); due != keys_at.end()) {
      pc.keyboard.Push(due->second);
    }
    if (pc.keyboard.Pending() > 0) return;
    if (const std::optional<platform::Keystroke> key = TakeKey(pc)) {
      if (before_key) before_key(pc);
      pc.keyboard.Push(*key);
      ++keys_delivered_;
      return;
    }
    switch (after_last_key) {
      case AfterLastKey::kLetTimePass:
        return;
      case AfterLastKey::kEndAtEveryWait:
        if (grace_idles > 0) {
          --grace_idles;
          return;
        }
        last_screen = Screen(pc);
        End();
      case AfterLastKey::kEndOnceThenAnswerEsc:
        if (!ended_) End();
        if (++idles_after_end_ >= 100000) {
          std::fputs("property broken: the program still runs after its keys ran out\n", stderr);
          std::abort();
        }
        pc.keyboard.Push(key::Esc);
        return;
    }
  }

 private:
  static platform::LeaveProgram ScriptEnded() {
    return platform::LeaveProgram{platform::LeaveProgram::Reason::ScriptEnded};
  }
  std::uint32_t TicksToSleep(const platform::Pc& pc) const {
    constexpr std::uint32_t kDay = platform::Timer::kTicksPerDay;
    const std::uint32_t now = pc.timer.Ticks();
    std::uint32_t ticks = pc.WakeTick() - now;
    for (const auto& due : keys_at) {
      const std::uint32_t ahead = (due.first % kDay + kDay - now) % kDay;
      if (ahead > 0) ticks = std::min(ticks, ahead);
    }
    return ticks;
  }
  std::optional<platform::Keystroke> TakeKey(platform::Pc& pc) {
    if (next_key) return next_key(pc);
    if (keys.empty()) return std::nullopt;
    const platform::Keystroke key = keys.front();
    keys.pop_front();
    return key;
  }
  [[noreturn]] void End() {
    ended_ = true;
    throw ScriptEnded();
  }

  std::size_t keys_delivered_ = 0;
  bool ended_ = false;
  long idles_after_end_ = 0;
};

// The characters of a row of a decoded screen, as bytes of code page 437.
inline std::string ScreenRow(const platform::DecodedScreen& screen, int row) {
  std::string text;
  for (int column = 0; column < screen.columns; ++column) {
    text += static_cast<char>(screen.at(column, row).character);
  }
  return text;
}

// A fresh directory for the files of one test, removed with it.
class TempDir {
 public:
  TempDir() {
    static int count = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("brelix_test_" + std::to_string(::getpid()) + "_" + std::to_string(++count));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path path_;
};

}  // namespace brelix::test
