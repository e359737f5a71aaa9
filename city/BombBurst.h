// The blast of a bomb (the bomb's child 1): every living citizen that it meets dies where it
// stands.
#pragma once

#include "engine/core/Behaviour.h"

class BombBurst : public engine::BehaviourOf<BombBurst> {
 public:
  void OnTriggerEnter(engine::Object& other) override;
};
