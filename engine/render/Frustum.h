// The six planes of what a camera sees, for skipping objects that lie wholly outside the view.
#pragma once

#include <array>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Frustum {
 public:
  // From a GL projection times view matrix (clip space -w..w on every axis).
  explicit Frustum(const glm::mat4& viewProjection) {
    const glm::mat4 m = glm::transpose(viewProjection);  // rows of the matrix as columns
    planes_ = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (glm::vec4& p : planes_) {
      const float length = glm::length(glm::vec3(p));
      if (length > 0.0f) p /= length;
    }
  }

  // False only when the sphere lies wholly outside one of the planes.
  bool MayContain(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& p : planes_) {
      if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
  }

 private:
  std::array<glm::vec4, 6> planes_;
};

}  // namespace engine
