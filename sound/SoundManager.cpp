/*
 * Plays an effect only while On_BGM is set, skipping null sources.
 */
#include "sound/SoundManager.h"

#include "state/DataCenter.h"

void SoundManager::PlayIfOn(engine::AudioSource* source) {
  if (DataCenter.On_BGM && source) source->Play();
}
