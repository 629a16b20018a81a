// The Host interface: what a host (headless, terminal, window) does for the emulated PC. The PC
// calls it; a host never reaches into the program.
#pragma once

namespace brelix::platform {

class Pc;

class Host {
 public:
  virtual ~Host() = default;

  // Called once by the PC built on this host with its settings (Pc(host, settings)), after they
  // are applied and before the program starts: the host takes what it needs for the run (the
  // terminal, the window, its clock) or starts watching the PC.
  virtual void Attach(Pc& /*pc*/) {}

  // Called by Pc::Idle each time the program waits (every polling loop): show what changed on
  // the screen, move the user's input into pc.keyboard, set pc.timer's ticks from the host's
  // clock and sound the tone as pc.timer says; return after the next tick or input, sleeping
  // meanwhile. A host may sleep on until pc.WakeTick(), the tick the waiting loop asked for. A host
  // that has to end the program (window closed, key script used up) throws LeaveProgram.
  virtual void Idle(Pc& pc) = 0;

  // Called once by whoever ran the program on the PC (process/main.cpp, a headless run) when
  // the program has returned or unwound, having given back the video mode it found: the host
  // gives back what it took (the terminal, the window) or records the last screen.
  virtual void Finish(Pc& /*pc*/) {}
};

}  // namespace brelix::platform
