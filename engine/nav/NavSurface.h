// A walkable box (the ground, the streets, a plaza): its top face becomes navmesh when the scene
// loads. Scene builders add it next to the object's collider; it knows nothing of physics.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class NavSurface : public Cloneable<NavSurface> {
 public:
  NavSurface() = default;
  NavSurface(const glm::vec3& center, const glm::vec3& size) : center(center), size(size) {}

  // The box in the object's own space (its transform places, turns and scales it).
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

  // Makes sure the scene has a navigation world, so the bake runs when the scene loads.
  void OnAttach() override;
};

}  // namespace engine
