// Dog 4's skill: a bomb that the dog touches is defused and removed, as if the player had tapped
// it, even in the moment between its burst and its going away.
#pragma once

#include "engine/core/Behaviour.h"

class DogSkill_4 : public engine::BehaviourOf<DogSkill_4> {
 public:
  void OnTriggerEnter(engine::Object& other) override;
};
