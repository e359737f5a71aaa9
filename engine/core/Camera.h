// A camera: where the scene is seen from. The world is laid out as +x right, +y up and +z
// forward; a camera looks along its object's +z. Screen points are in pixels from the
// bottom-left corner of the window.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Scene;

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

class Camera : public Cloneable<Camera> {
 public:
  float fieldOfView = 50.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  int depth = 0;              // cameras draw in rising depth; the highest live one is the main camera
  glm::vec3 background{0.53f, 0.78f, 0.95f};
  bool clearColour = true;    // false: draws over what lower cameras drew (clears depth only)

  // World to view space, in the usual GL convention (the camera looks down view -z).
  glm::mat4 view() const;
  glm::mat4 projection(float aspect) const;

  Ray ScreenPointToRay(const glm::vec2& screen, const glm::vec2& screenSize) const;
  // Nullopt for a point behind the camera.
  std::optional<glm::vec2> WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screenSize) const;
  // The same for many points seen from one place: the matrix once, then each point through it.
  glm::mat4 viewProjection(const glm::vec2& screenSize) const;
  static std::optional<glm::vec2> ToScreen(const glm::mat4& viewProjection, const glm::vec3& world,
                                           const glm::vec2& screenSize);

  // The live camera of highest depth in the scene (the first one found on a tie), or nullptr.
  static Camera* Main(const Scene& scene);

  void OnAttach() override;   // the scene keeps a list of its cameras, so Main need not walk it
  void OnDestroy() override;
};

}  // namespace engine
