/*
 * Builds the sound manager object and wires each of its effect fields to an audio source on a
 * child object.
 */
#include "scenes/SoundRig.h"

#include "engine/core/Scene.h"
#include "sound/SoundManager.h"

SoundManager& BuildSoundManager(engine::Scene& scene) {
  engine::Object& root = scene.CreateObject("SoundManager");
  SoundManager& sm = root.AddComponent<SoundManager>();
  struct Slot {
    const char* name;
    engine::AudioSource* SoundManager::*field;
  } slots[] = {
      {"ReviveCitizen", &SoundManager::ReviveCitizen}, {"RemoveBomb", &SoundManager::RemoveBomb},
      {"AttackBadGuy", &SoundManager::AttackBadGuy},   {"RemoveBadGuy", &SoundManager::RemoveBadGuy},
      {"FindCitizen", &SoundManager::FindCitizen},     {"Dog", &SoundManager::Dog},
      {"BombBurst", &SoundManager::BombBurst},
  };
  for (const Slot& s : slots) {
    // One string names both the child and its source, so a lookup by object name can meet these
    // children too.
    sm.*s.field = &scene.CreateObject(s.name, &root).AddComponent<engine::AudioSource>(s.name);
  }
  return sm;
}
