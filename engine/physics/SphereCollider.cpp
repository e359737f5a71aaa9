/*
 * Reduces radius and scale to one figure, from which the Bullet sphere is built.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>

namespace engine {

glm::vec3 SphereCollider::Figures(const glm::vec3& scale) const {
  // Mirrored scales count by size: (-2, 1, 1) doubles the radius.
  const glm::vec3 s = glm::abs(scale);
  return glm::vec3(SafeSize(radius * std::max({s.x, s.y, s.z})), 0.0f, 0.0f);
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const glm::vec3& figures) const {
  return std::make_unique<btSphereShape>(figures.x);
}

}  // namespace engine
