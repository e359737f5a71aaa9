// Dog 5's skill: every time the dog comes into contact with a bad guy, the current bad guy (the
// one brought out last) takes a hit, as from a tap. Staying in contact does not hit again.
#pragma once

#include "engine/core/Behaviour.h"

class DogSkill_5 : public engine::BehaviourOf<DogSkill_5> {
 public:
  void OnTriggerEnter(engine::Object& other) override;

 private:
  bool warned_ = false;
};
