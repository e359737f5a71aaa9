#include "engine/audio/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#if DOGWATCH_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include "engine/audio/ClipSynth.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;  // about 23 ms: short enough that a tap sounds at once

#if DOGWATCH_HAVE_ALSA
// ALSA prints every failed probe of a missing sound card on standard error; the one line that
// matters ("No sound device") comes from us, the rest is detail.
void AlsaToDetailLog(const char* file, int line, const char* function, int, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  DetailLog(std::string("ALSA ") + file + ":" + std::to_string(line) + " (" + function + "): " + text);
}
#endif
}  // namespace

void MixerAudio::ChunkFree::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

MixerAudio::MixerAudio() {
#if DOGWATCH_HAVE_ALSA
  snd_lib_error_set_handler(AlsaToDetailLog);
#endif
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    DebugLog(std::string("No sound device (") + SDL_GetError() + "); sound effects are silent");
    return;
  }
  subsystem_ = true;
  // No format changes allowed: SDL converts for the device, so the clips can be handed over raw.
  if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, kOutputChannels, kBufferFrames, nullptr, 0) != 0) {
    DebugLog(std::string("No sound device (") + Mix_GetError() + "); sound effects are silent");
    Close();
    return;
  }
  open_ = true;
  Mix_AllocateChannels(kChannels);
  clips_.reserve(kClipNames.size());
  for (std::string_view name : kClipNames) {
    const std::vector<float> mono = SynthesizeClip(name, kSampleRate);
    Clip clip;
    clip.name = std::string(name);
    clip.frames.resize(mono.size() * kOutputChannels);
    for (size_t i = 0; i < mono.size(); ++i) {
      const auto v = static_cast<int16_t>(std::lround(std::clamp(mono[i], -1.0f, 1.0f) * 32767.0f));
      clip.frames[i * 2] = v;
      clip.frames[i * 2 + 1] = v;
    }
    clip.chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip.frames.data()),
                                       static_cast<Uint32>(clip.frames.size() * sizeof(int16_t))));
    if (!clip.chunk) {
      DebugLog("Sound effect '" + clip.name + "' could not be prepared (" + Mix_GetError() + "); it stays silent");
      continue;
    }
    clips_.push_back(std::move(clip));
  }
}

MixerAudio::~MixerAudio() { Close(); }

void MixerAudio::Close() {
  if (open_) Mix_HaltChannel(-1);
  clips_.clear();  // the chunks go before the device
  if (open_) Mix_CloseAudio();
  open_ = false;
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

int MixerAudio::playingChannels() const { return open_ ? Mix_Playing(-1) : 0; }

void MixerAudio::Sound(std::string_view name, float volume) {
  const bool known = std::find(kClipNames.begin(), kClipNames.end(), name) != kClipNames.end();
  if (!known) {
    if (unknownLogged_.emplace(name).second) {
      DebugLog("No sound effect '" + std::string(name) + "'; the request stays silent");
    }
    return;
  }
  if (!open_) return;
  auto it = std::find_if(clips_.begin(), clips_.end(), [&](const Clip& c) { return c.name == name; });
  if (it == clips_.end()) return;
  // A free channel, so that the request overlaps what is ringing; else the oldest gives way.
  int channel = -1;
  for (int c = 0; c < kChannels && channel < 0; ++c) {
    if (!Mix_Playing(c)) channel = c;
  }
  if (channel < 0) channel = Mix_GroupOldest(-1);
  if (channel < 0) channel = 0;
  if (!(volume >= 0.0f)) volume = 0.0f;  // NaN too
  Mix_Volume(channel, static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME)));
  Mix_PlayChannel(channel, it->chunk.get(), 0);
}

}  // namespace engine
