// A sound source on a scene object: a clip by name and a volume. Play() hands the request to the
// engine's audio device; with none provided (a test without sound) it does nothing.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Cloneable<AudioSource> {
 public:
  AudioSource() = default;
  explicit AudioSource(std::string clipName, float clipVolume = 1.0f)
      : clip(std::move(clipName)), volume(clipVolume) {}

  // Each request sounds on its own: a second Play while the first still rings overlaps it.
  void Play();

  std::string clip;
  float volume = 1.0f;  // 0 silent .. 1 full
};

}  // namespace engine
