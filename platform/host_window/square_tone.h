// The PC speaker as SDL audio: a square wave at the timer's frequency while the speaker gate is
// on. Without an audio device it stays silent.
#pragma once

#include <SDL.h>

#include <atomic>

namespace brelix::platform {

class SquareTone {
 public:
  SquareTone();  // opens the default audio device if there is one
  ~SquareTone();
  SquareTone(const SquareTone&) = delete;
  SquareTone& operator=(const SquareTone&) = delete;

  // Sounds `hz` while `on`; the device is paused while silent, so silence costs nothing.
  void Set(bool on, double hz);

 private:
  static void Fill(void* self, Uint8* stream, int bytes);

  SDL_AudioDeviceID device_ = 0;
  int sample_rate_ = 0;
  std::atomic<double> hz_{0.0};
  double phase_ = 0.0;  // 0..1 of a period; only the audio thread touches it
  bool playing_ = false;
};

}  // namespace brelix::platform
