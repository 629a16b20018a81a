// The Host interface: what a host (headless, terminal, window) does for the emulated PC. The PC
// calls it; a host never reaches into the program.
#pragma once

namespace brelix::platform {

class Pc;

class Host {
 public:
  virtual ~Host() = default;

  // Called by Pc::Idle each time the program waits (every polling loop): show what changed on
  // the screen, move the user's input into pc.keyboard, set pc.timer's ticks from the host's
  // clock and sound the tone as pc.timer says; return after the next tick or input, sleeping
  // meanwhile. A host that has to end the program (window closed, key script used up) throws
  // LeaveProgram.
  virtual void Idle(Pc& pc) = 0;

  // Called once as the process ends, after the program has given back the video mode it found.
  virtual void Finish(Pc& /*pc*/) {}
};

}  // namespace brelix::platform
