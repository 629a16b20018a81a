// The PC speaker as SDL audio: a square wave at the timer's frequency while the speaker gate is
// on. Without an audio device it stays silent.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>

namespace brelix::platform {

class SquareTone {
 public:
  SquareTone();
  ~SquareTone();
  SquareTone(const SquareTone&) = delete;
  SquareTone& operator=(const SquareTone&) = delete;

  // Sounds `hz` while `on`. The audio device is opened for a tone and closed again after a
  // while of silence: an open device wakes its thread every few milliseconds even when quiet.
  void Set(bool on, double hz);
  // Whether the device is open: Set must then be called at every tick, to close it in time.
  bool DeviceOpen() const { return device_ != 0; }

 private:
  static void Fill(void* self, Uint8* stream, int bytes);
  void Open();
  void Close();

  bool audio_tried_ = false;  // the audio subsystem was started, or found missing
  bool audio_up_ = false;
  SDL_AudioDeviceID device_ = 0;
  int sample_rate_ = 0;
  std::atomic<double> hz_{0.0};
  double phase_ = 0.0;  // 0..1 of a period; only the audio thread touches it
  bool playing_ = false;
  std::uint64_t silent_since_ms_ = 0;
};

}  // namespace brelix::platform
