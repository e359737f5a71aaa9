/*
 * Turns a sized box in local space into eight world corners, from which the axis-aligned bounds
 * are then taken.
 */
#include "engine/nav/NavGeometry.h"

#include <glm/common.hpp>
#include <glm/vec4.hpp>

namespace engine {

NavBox NavBox::FromLocal(const glm::mat4& toWorld, const glm::vec3& center, const glm::vec3& size) {
  NavBox box;
  // A negative size counts as its magnitude, so the corner order below holds.
  const glm::vec3 half = glm::abs(size) * 0.5f;
  // Corner i has bit 0 for +x, bit 1 for +y, bit 2 for +z.
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    box.corners[static_cast<size_t>(i)] = glm::vec3(toWorld * glm::vec4(center + sign * half, 1.0f));
  }
  return box;
}

glm::vec3 NavBox::min() const {
  // Taken per axis, so the result need not be a corner itself.
  glm::vec3 m = corners[0];
  for (const glm::vec3& c : corners) m = glm::min(m, c);
  return m;
}

glm::vec3 NavBox::max() const {
  glm::vec3 m = corners[0];
  for (const glm::vec3& c : corners) m = glm::max(m, c);
  return m;
}

}  // namespace engine
