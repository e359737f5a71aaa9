// The sound effects of a scene: one source per effect, one operation per effect, all silent
// while the player has switched sound off in the menu.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class SoundManager : public engine::BehaviourOf<SoundManager> {
 public:
  static inline engine::Ref<SoundManager> instance;  // this scene's effects

  // Scene data: the seven sources, each wired with its clip.
  engine::AudioSource* ReviveCitizen = nullptr;
  engine::AudioSource* RemoveBomb = nullptr;
  engine::AudioSource* AttackBadGuy = nullptr;
  engine::AudioSource* RemoveBadGuy = nullptr;
  engine::AudioSource* FindCitizen = nullptr;
  engine::AudioSource* Dog = nullptr;
  engine::AudioSource* BombBurst = nullptr;

  void Awake() override { instance = this; }

  void Remove_Citizen() { PlayIfOn(ReviveCitizen); }  // a citizen is revived
  void Remove_Bomb() { PlayIfOn(RemoveBomb); }
  void Attack_BadGuy() { PlayIfOn(AttackBadGuy); }
  void Remove_BadGuy() { PlayIfOn(RemoveBadGuy); }
  void Find_Citizen() { PlayIfOn(FindCitizen); }
  void Dog_Shout() { PlayIfOn(Dog); }
  void Bomb_Burst() { PlayIfOn(BombBurst); }

  // Calls an effect on the registered instance, if there is one (scenes without effects).
  template <class Effect>
  static void Play(Effect effect) {
    if (SoundManager* s = instance.get()) (s->*effect)();
  }

 private:
  static void PlayIfOn(engine::AudioSource* source);
};
