// The headless host: a complete emulated PC without a display, driven by a key script in
// virtual time. Tests and automation use it; it records text dumps of the screen.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/headless/key_script.h"
#include "platform/host.h"
#include "platform/pc_settings.h"
#include "platform/video.h"

namespace brelix::platform::headless {

class HeadlessHost final : public Host {
 public:
  struct Options {
    // Idle steps with a key waiting that the program does not take, after which the run is
    // ended as if the script were used up (a program that stopped reading keys).
    std::uint64_t max_idle_with_key_waiting = 1'000'000;
    // Whether <snap NAME> keeps the screen; a process run, which writes only the final screen,
    // does not, so that a script of many names cannot fill the memory.
    bool keep_snaps = true;
    // What is kept of the final screen: a picture of the adapter (FinalScreen), only its text
    // dump (FinalDump; the adapter is never copied), or nothing, for a process run asked for no
    // dump and no screenshot.
    enum class Keep { kPicture, kText, kNothing };
    Keep final_screen = Keep::kPicture;
  };

  // The steps are taken from `script` as the run reaches them; it outlives the host.
  HeadlessHost(ScriptSteps& script, Options options);
  HeadlessHost(std::vector<ScriptStep> script, Options options);
  explicit HeadlessHost(std::vector<ScriptStep> script)
      : HeadlessHost(std::move(script), Options{}) {}
  ~HeadlessHost() override;

  // Watches the PC's mode sets, so that the final screen can be the one from before the exit
  // handler restored the mode.
  void Attach(Pc& pc) override;

  // Virtual time: each call is one tick. Puts the next key of the script into the empty
  // keyboard; when the script is used up, records the final screen and throws LeaveProgram
  // (ScriptEnded), on this and every later call.
  void Idle(Pc& pc) override;
  // Records the final screen if the program ended before the script did.
  void Finish(Pc& pc) override;

  bool ScriptEnded() const { return script_ended_; }
  bool Stalled() const { return stalled_; }  // ended because keys stayed untaken
  std::uint64_t IdleCalls() const { return idle_calls_; }
  std::uint64_t ToneTicks() const { return tone_ticks_; }  // ticks the speaker sounded

  // The final screen: at the script's end, or before the last mode set if the program ended
  // first, or the screen as Finish found it. Empty until the run has ended, and unless the
  // options keep a picture.
  const std::optional<Video>& FinalScreen() const { return final_screen_; }
  // TextDump of the final screen; empty if none was kept.
  std::vector<std::string> FinalDump() const;
  // A screen recorded by `<snap NAME>`; nullptr if the script has not reached it.
  const Video* SnapScreen(const std::string& name) const;
  std::vector<std::string> Snap(const std::string& name) const;  // its TextDump; empty if none
  std::vector<std::string> SnapNames() const;  // in the order the script recorded them

 private:
  void RecordFinal(const Video& video);
  [[noreturn]] void EndScript(const Video& video);

  // The next step, looked at and not yet taken; nothing at the end of the script.
  const ScriptStep* NextStep();
  void TakeStep() { next_step_.reset(); }

  std::unique_ptr<ScriptSteps> owned_script_;  // a list of steps given to the host
  ScriptSteps& script_;
  Options options_;
  std::optional<ScriptStep> next_step_;
  std::uint32_t wait_left_ = 0;
  std::uint64_t idle_calls_ = 0;
  std::uint64_t tone_ticks_ = 0;
  std::uint64_t idle_with_key_waiting_ = 0;
  // The longest timed wait of the program is 16 ticks; past this many idle steps without a
  // keyboard poll the script goes on anyway.
  static constexpr std::uint32_t kMaxTimedWaitTicks = 40;
  std::uint32_t idle_without_poll_ = 0;
  // The keys of the last pointer event, which go in one by one as the script's keys do.
  std::deque<Keystroke> pointer_keys_;
  bool script_ended_ = false;
  bool stalled_ = false;
  bool final_recorded_ = false;
  std::optional<Video> final_screen_;
  std::optional<Video> before_last_mode_set_;
  std::optional<std::vector<std::string>> final_text_;  // with Keep::kText
  std::optional<std::vector<std::string>> text_before_last_mode_set_;
  std::map<std::string, Video> snaps_;
  std::vector<std::string> snap_order_;
};

}  // namespace brelix::platform::headless
