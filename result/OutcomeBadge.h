// The big outcome word on the result screen: green for a success, red for a failure, so the
// player reads the outcome before the numbers.
#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

class OutcomeBadge : public engine::BehaviourOf<OutcomeBadge> {
 public:
  // Scene data.
  engine::Label* Outcome = nullptr;  // the label the settlement writes
  engine::Image* Badge = nullptr;    // the plate behind it

  glm::vec4 successColour{0.26f, 0.74f, 0.38f, 1.0f};
  glm::vec4 failColour{0.9f, 0.27f, 0.24f, 1.0f};
  glm::vec4 otherColour{0.55f, 0.57f, 0.62f, 1.0f};  // no outcome recorded

  // Every frame, so that it follows the label whatever order the scene starts in.
  void Update() override;
};
