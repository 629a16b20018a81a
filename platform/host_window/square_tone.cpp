// Generates the square wave in SDL's audio callback.
#include "platform/host_window/square_tone.h"

#include <cstdint>

namespace brelix::platform {
namespace {

constexpr std::int16_t kAmplitude = 6000;  // well below full scale: a beep, not a blast

}  // namespace

SquareTone::SquareTone() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &SquareTone::Fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  sample_rate_ = have.freq;
}

SquareTone::~SquareTone() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SquareTone::Set(bool on, double hz) {
  if (device_ == 0) return;
  // A tone above hearing would only alias into a false one at this sample rate.
  if (hz <= 0.0 || hz > 20000.0) on = false;
  hz_.store(on ? hz : 0.0);
  if (on != playing_) {
    playing_ = on;
    SDL_PauseAudioDevice(device_, on ? 0 : 1);
  }
}

void SquareTone::Fill(void* userdata, Uint8* stream, int bytes) {
  auto* self = static_cast<SquareTone*>(userdata);
  auto* samples = reinterpret_cast<std::int16_t*>(stream);
  const int count = bytes / static_cast<int>(sizeof(std::int16_t));
  const double hz = self->hz_.load();
  const double step = self->sample_rate_ > 0 ? hz / self->sample_rate_ : 0.0;
  for (int i = 0; i < count; ++i) {
    if (hz <= 0.0) {
      samples[i] = 0;
      continue;
    }
    samples[i] = self->phase_ < 0.5 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
    self->phase_ += step;
    if (self->phase_ >= 1.0) self->phase_ -= static_cast<double>(static_cast<int>(self->phase_));
  }
}

}  // namespace brelix::platform
