/*
 * Looks the device up afresh on each request and keeps no pointer to it.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"

namespace engine {

void AudioSource::Play() {
  if (AudioDevice* device = engine().Find<AudioDevice>()) device->Play(*this);
}

}  // namespace engine
