// A capsule collider standing along the object's own y axis: `height` is the full length from
// cap to cap (a height below two radii gives a sphere). The object's y scale scales the height,
// the larger of its x and z scales the radius.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Cloneable<CapsuleCollider, Collider> {
 public:
  float radius = 0.5f;
  float height = 2.0f;

 private:
  glm::vec3 Figures(const glm::vec3& scale) const override;
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& figures) const override;
};

}  // namespace engine
