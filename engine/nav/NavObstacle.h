// A box that blocks walking (a building, a tree trunk, a lamp post). It is cut out of the navmesh
// when the scene loads: agents walk around it and never onto its top.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class NavObstacle : public Cloneable<NavObstacle> {
 public:
  NavObstacle() = default;
  NavObstacle(const glm::vec3& center, const glm::vec3& size) : center(center), size(size) {}

  // The box in the object's own space.
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

  void OnAttach() override;
};

}  // namespace engine
