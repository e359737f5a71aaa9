// Shakes its object while the shared shake time is above zero (a bomb burst sets it to 1). Each
// frame nudges the object from where the last nudge left it, so the shake is a short random walk
// that ends wherever it ends; the shake time runs down with frame time.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"

class CameraShake : public engine::BehaviourOf<CameraShake> {
 public:
  CameraShake();

  void Update() override;

 private:
  float shake = 0.0f;           // the shared shake time as this frame found it
  float shakeAmount;            // radius of one frame's nudge, in world units
  float decreaseFactor;         // shake time lost per second of frame time
  glm::vec3 originalPos{0.0f};  // the local position before this frame's nudge
};
