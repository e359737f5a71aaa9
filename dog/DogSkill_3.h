// Dog 3's skill: a dead citizen that the dog touches gets up again, just as if the player had
// tapped it, and gives the grade's time back. The marker shows over the dog.
#pragma once

#include "engine/core/Behaviour.h"

class DogSkill_3 : public engine::BehaviourOf<DogSkill_3> {
 public:
  // Scene data: the marker that all revives share.
  engine::Object* TimeUp = nullptr;

  void OnTriggerEnter(engine::Object& other) override;

 private:
  void ShowOK();
  void TimeUpOut();
};
