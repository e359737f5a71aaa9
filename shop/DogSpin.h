// Turns a dog on its stand in the shop, so the player sees it from every side.
#pragma once

#include "engine/core/Behaviour.h"

class DogSpin : public engine::BehaviourOf<DogSpin> {
 public:
  static constexpr float kDegreesPerSecond = 45.0f;
  void Update() override;
};
