// A box collider: `size` is the full edge length along each of the object's own axes.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Cloneable<BoxCollider, Collider> {
 public:
  glm::vec3 size{1.0f};

 private:
  glm::vec3 Figures(const glm::vec3& scale) const override;
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& figures) const override;
};

}  // namespace engine
