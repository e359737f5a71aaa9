// Keeps the shop's dog stand framed inside the shop panel whatever the screen's shape: the camera
// keeps its angle and distance and slides so that the stand shows at the panel's middle.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"

namespace engine {
class RectTransform;
}

class StandCamera : public engine::BehaviourOf<StandCamera> {
 public:
  engine::RectTransform* Frame = nullptr;  // the panel the stand should show in
  glm::vec3 Target{0.0f, 0.45f, 0.0f};       // the point of the stand to frame
  float Distance = 4.8f;

  void Update() override;
};
