// The move points of the city: the places that citizens and the bad guy walk to.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class CitizenMovePoint : public engine::BehaviourOf<CitizenMovePoint> {
 public:
  static inline engine::Ref<CitizenMovePoint> CMP;  // the registered instance

  // Scene data.
  std::vector<engine::Object*> MovePoint;

  void Awake() override;

  // The world position of a move point drawn at random.
  glm::vec3 Pos();

 private:
  bool warned_ = false;
};
