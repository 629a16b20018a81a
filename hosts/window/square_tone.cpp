// Generates the square wave in SDL's audio callback, with the device open only around tones.
#include "hosts/window/square_tone.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

namespace brelix::platform {
namespace {

constexpr std::int16_t kAmplitude = 6000;  // well below full scale: a beep, not a blast
constexpr std::uint64_t kCloseAfterSilenceMs = 2000;
constexpr double kHighestTone = 20000.0;  // above hearing a tone would only alias into a false one

}  // namespace

SquareTone::SquareTone() = default;

SquareTone::~SquareTone() {
  Close();
  if (audio_up_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SquareTone::Open() {
  // Audio starts with the first tone: until then no sound server is talked to, and the window
  // costs none of the sound libraries' memory.
  if (!audio_tried_) {
    audio_tried_ = true;
    // Without a sound card ALSA can only fail, and alsa-lib says so in many lines on standard
    // error: leave SDL the sound servers then, unless the user chose a driver.
    struct stat sound_devices {};
    if (std::getenv("SDL_AUDIODRIVER") == nullptr && ::stat("/dev/snd", &sound_devices) != 0) {
      SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio");
    }
    audio_up_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  if (!audio_up_) return;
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
    // A sound card that does not open: said once, then silent from now on.
    std::fprintf(stderr, "brelix: the beep cannot sound: %s\n", SDL_GetError());
    audio_up_ = false;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  sample_rate_ = have.freq;
}

void SquareTone::Close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  playing_ = false;
}

void SquareTone::Set(bool on, double hz) {
  if (audio_tried_ && !audio_up_) return;
  if (hz <= 0.0 || hz > kHighestTone) on = false;
  hz_.store(on ? hz : 0.0);
  const std::uint64_t now = SDL_GetTicks64();
  if (on && device_ == 0) Open();
  if (device_ == 0) return;
  if (on != playing_) {
    playing_ = on;
    SDL_PauseAudioDevice(device_, on ? 0 : 1);
    if (!on) silent_since_ms_ = now;
  }
  if (!on && now - silent_since_ms_ > kCloseAfterSilenceMs) Close();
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
