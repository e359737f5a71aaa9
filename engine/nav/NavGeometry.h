// What the bake reads: the scene's static boxes in world space, copied on the main thread so the
// bake can run on a worker without touching the scene.
#pragma once

#include <array>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

// A box as its eight world-space corners (a turned or scaled object makes it a parallelepiped).
struct NavBox {
  std::array<glm::vec3, 8> corners{};

  // The box `center` +- `size`/2 in a space that `toWorld` maps to the world.
  static NavBox FromLocal(const glm::mat4& toWorld, const glm::vec3& center, const glm::vec3& size);
  glm::vec3 min() const;
  glm::vec3 max() const;
};

struct NavGeometry {
  std::vector<NavBox> surfaces;   // walkable on top
  std::vector<NavBox> obstacles;  // never walkable
};

}  // namespace engine
