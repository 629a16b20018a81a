// The headless host's idle step: one tick of virtual time, the next scripted key, the end.
#include "hosts/headless/headless_host.h"

#include "hosts/support/screen_dump.h"
#include "platform/leave.h"
#include "platform/pc.h"

namespace brelix::platform::headless {

namespace {

// The steps of a script parsed whole.
class StepList final : public ScriptSteps {
 public:
  explicit StepList(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}
  std::optional<ScriptStep> Next() override {
    if (next_ == steps_.size()) return std::nullopt;
    return std::move(steps_[next_++]);
  }

 private:
  std::vector<ScriptStep> steps_;
  std::size_t next_ = 0;
};

}  // namespace

HeadlessHost::HeadlessHost(ScriptSteps& script, Options options)
    : script_(script), options_(std::move(options)) {}

HeadlessHost::HeadlessHost(std::vector<ScriptStep> script, Options options)
    : owned_script_(std::make_unique<StepList>(std::move(script))),
      script_(*owned_script_),
      options_(std::move(options)) {}

HeadlessHost::~HeadlessHost() = default;

const ScriptStep* HeadlessHost::NextStep() {
  if (!next_step_ && !script_ended_) next_step_ = script_.Next();
  return next_step_ ? &*next_step_ : nullptr;
}

void HeadlessHost::Attach(Pc& pc) {
  using Keep = Options::Keep;
  if (options_.final_screen == Keep::kNothing) return;
  pc.video.SetModeSetObserver([this](Video& before, std::uint8_t) {
    if (final_recorded_) return;  // the exit handler's mode set, after the script's end
    if (options_.final_screen == Keep::kText) {
      text_before_last_mode_set_ = TextDump(before);
    } else {
      before_last_mode_set_ = before.TakeScreen();  // taken, not copied: the mode set clears it
    }
  });
}

void HeadlessHost::RecordFinal(const Video& video) {
  if (final_recorded_) return;
  final_recorded_ = true;
  switch (options_.final_screen) {
    case Options::Keep::kPicture:
      final_screen_ = video;
      break;
    case Options::Keep::kText:
      final_text_ = TextDump(video);
      break;
    case Options::Keep::kNothing:
      break;
  }
}

void HeadlessHost::EndScript(const Video& video) {
  RecordFinal(video);
  script_ended_ = true;
  throw LeaveProgram{LeaveProgram::Reason::ScriptEnded};
}

void HeadlessHost::Idle(Pc& pc) {
  ++idle_calls_;
  if (pc.timer.ToneOn()) ++tone_ticks_;
  pc.timer.AdvanceTicks(1);
  const bool waiting_for_key = pc.keyboard.TakePolled();
  // After the end every wait ends the program again, so an exit handler that waits for a key
  // cannot hang.
  if (script_ended_) throw LeaveProgram{LeaveProgram::Reason::ScriptEnded};
  if (wait_left_ > 0) {
    --wait_left_;
    return;
  }
  if (pc.keyboard.Pending() > 0) {
    if (++idle_with_key_waiting_ >= options_.max_idle_with_key_waiting) {
      stalled_ = true;
      EndScript(pc.video);
    }
    return;
  }
  idle_with_key_waiting_ = 0;
  // Keys and the end of the script wait until the program waits for a key; a timed wait (the
  // error signal) runs its ticks first, so they find the program at rest. Snaps and waits go on
  // at any idle step. A loop that never asks for a key gets them after a while all the same.
  const bool at_rest = waiting_for_key || ++idle_without_poll_ >= kMaxTimedWaitTicks;
  if (at_rest) idle_without_poll_ = 0;
  if (!pointer_keys_.empty()) {
    if (!at_rest) return;
    pc.keyboard.Push(pointer_keys_.front());
    pointer_keys_.pop_front();
    return;
  }
  while (const ScriptStep* step = NextStep()) {
    // Keys and clicks wait for the program to be at rest; the rest is taken at once.
    if ((step->kind == ScriptStep::Kind::Key || step->kind == ScriptStep::Kind::Pointer) &&
        !at_rest) {
      return;
    }
    const ScriptStep taken = std::move(*next_step_);
    TakeStep();
    switch (taken.kind) {
      case ScriptStep::Kind::Key:
        pc.keyboard.Push(taken.key);
        return;
      case ScriptStep::Kind::Wait:
        // This idle step is the first of the wait.
        if (taken.ticks == 0) continue;
        wait_left_ = taken.ticks - 1;
        return;
      case ScriptStep::Kind::Shift:
        pc.keyboard.SetShiftStates(taken.shift);
        continue;
      case ScriptStep::Kind::HoldShiftOnce:
        pc.keyboard.HoldShiftStatesForOneRead(taken.shift);
        return;
      case ScriptStep::Kind::Pointer: {
        // Read from the screen as the program left it after the keys before.
        const std::vector<Keystroke> keys = KeysForPointer(pc.video, taken.pointer);
        if (keys.empty()) continue;
        pointer_keys_.assign(keys.begin() + 1, keys.end());
        pc.keyboard.Push(keys.front());
        return;
      }
      case ScriptStep::Kind::Snap: {
        if (!options_.keep_snaps) continue;
        if (snaps_.find(taken.name) == snaps_.end()) snap_order_.push_back(taken.name);
        snaps_.insert_or_assign(taken.name, pc.video);
        continue;
      }
    }
  }
  if (at_rest) EndScript(pc.video);
}

void HeadlessHost::Finish(Pc& pc) {
  if (final_recorded_) return;
  // The screen before the last mode set is not needed again: moved, not copied (a quarter of a
  // megabyte of video memory that a one-shot would otherwise touch once more).
  if (before_last_mode_set_) {
    final_recorded_ = true;
    final_screen_ = std::move(before_last_mode_set_);
    before_last_mode_set_.reset();
    return;
  }
  if (text_before_last_mode_set_) {
    final_recorded_ = true;
    final_text_ = std::move(text_before_last_mode_set_);
    return;
  }
  RecordFinal(pc.video);
}

std::vector<std::string> HeadlessHost::FinalDump() const {
  if (final_text_) return *final_text_;
  return final_screen_ ? TextDump(*final_screen_) : std::vector<std::string>{};
}

const Video* HeadlessHost::SnapScreen(const std::string& name) const {
  auto it = snaps_.find(name);
  return it == snaps_.end() ? nullptr : &it->second;
}

std::vector<std::string> HeadlessHost::Snap(const std::string& name) const {
  const Video* screen = SnapScreen(name);
  return screen != nullptr ? TextDump(*screen) : std::vector<std::string>{};
}

std::vector<std::string> HeadlessHost::SnapNames() const {
  return snap_order_;
}

}  // namespace brelix::platform::headless
