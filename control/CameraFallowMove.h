// Keeps the camera over the player rig: every frame the camera's object takes the rig's x and z
// and keeps its own height. No offset, no smoothing.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class CameraFallowMove : public engine::BehaviourOf<CameraFallowMove> {
 public:
  // Scene data: the followed object, the player rig.
  engine::Ref<engine::Object> MyShip;

  void Start() override;
  void Update() override;

 private:
  glm::vec3 pos{0.0f};  // the world position written this frame
};
