// The citizen-check volume near the camera, switched on by a burst: the living citizens that it
// meets stop and turn to face the burst. It switches itself off 0.2 s after the first of them.
#pragma once

#include "engine/core/Behaviour.h"

class CitizenCheck : public engine::BehaviourOf<CitizenCheck> {
 public:
  void OnTriggerEnter(engine::Object& other) override;

  // Switches the volume off.
  void ColliderOut();
};
