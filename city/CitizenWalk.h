// Keeps a walking citizen's legs moving: a citizen on its way whose figure shows a standing pose
// (a citizen revived while walking, say) runs again. It never touches a citizen that has
// arrived, is stopped, or lies dead, so the poses of the crowd stay as the crowd set them.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Animator;
class NavAgent;
}  // namespace engine

class CitizenWalk : public engine::BehaviourOf<CitizenWalk> {
 public:
  void Start() override;
  void Update() override;

 private:
  engine::NavAgent* agent_ = nullptr;
  engine::Animator* animator_ = nullptr;
};
