#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>

namespace engine {
namespace {
// Bullet keeps a collision margin inside a box; on thin boxes it must stay below the half extent
// or the box turns inside out.
constexpr float kBoxMargin = 0.04f;
}  // namespace

glm::vec3 BoxCollider::Figures(const glm::vec3& scale) const {
  const glm::vec3 full = size * glm::abs(scale);
  return 0.5f * glm::vec3(SafeSize(full.x), SafeSize(full.y), SafeSize(full.z));
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const glm::vec3& half) const {
  auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
  box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
  return box;
}

}  // namespace engine
