// The engine-wide sound output that audio sources call. Every device records each request in the
// source's scene (the console's `sounds` reads it), then sounds it: MixerAudio through SDL_mixer,
// WebAudio through the browser's Web Audio, RecordingAudio not at all (headless runs).
#pragma once

#include <string_view>

#include "engine/core/Engine.h"

namespace engine {

class AudioSource;

class AudioDevice : public EngineService {
 public:
  void Play(const AudioSource& source);

 protected:
  virtual void Sound(std::string_view clip, float volume) = 0;
};

}  // namespace engine
