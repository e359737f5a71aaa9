/*
 * Reduces a scaled capsule to the radius and cap-centre distance from which Bullet's shape is
 * built.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>

namespace engine {

glm::vec3 CapsuleCollider::Figures(const glm::vec3& scale) const {
  const glm::vec3 s = glm::abs(scale);
  const float r = SafeSize(radius * std::max(s.x, s.z));
  const float full = SafeSize(height * s.y);
  // Height 2 and radius 0.5 leave 1 between the centres; height 0.8 is clamped to 0.
  return glm::vec3(r, std::max(0.0f, full - 2.0f * r), 0.0f);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const glm::vec3& figures) const {
  return std::make_unique<btCapsuleShape>(figures.x, figures.y);  // Bullet's capsule stands along y
}

}  // namespace engine
