// A sphere collider. The largest axis of the object's world scale scales the radius.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Cloneable<SphereCollider, Collider> {
 public:
  float radius = 0.5f;

 private:
  glm::vec3 Figures(const glm::vec3& scale) const override;
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& figures) const override;
};

}  // namespace engine
