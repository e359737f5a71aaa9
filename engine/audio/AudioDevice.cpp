/*
 * Puts the request in the scene's log before sounding it, so one that stays silent still counts.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundLog.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

void AudioDevice::Play(const AudioSource& source) {
  source.scene().System<SoundLog>().Record(source.object());
  Sound(source.clip, source.volume);
}

}  // namespace engine
