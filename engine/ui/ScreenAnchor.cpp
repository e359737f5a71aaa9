/*
 * Turns a screen corner and an offset into a position in the parent camera's local space, and sets
 * it again on each Update so that a changed screen or field of view is followed.
 */
#include "engine/ui/ScreenAnchor.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

namespace engine {

glm::vec3 ScreenAnchor::LocalPosition(glm::vec2 screen, float fovDegrees) const {
  if (!(screen.x > 0.0f) || !(screen.y > 0.0f)) screen = {Canvas::kReferenceWidth, Canvas::kReferenceHeight};
  const float s = Canvas::ScaleFor(screen, {Canvas::kReferenceWidth, Canvas::kReferenceHeight});
  // The point in pixels, moved from the corner towards the middle.
  const glm::vec2 away(corner.x > 0.5f ? -1.0f : 1.0f, corner.y > 0.5f ? -1.0f : 1.0f);
  const glm::vec2 pixel = corner * screen + away * offset * s;
  // Half the screen's height spans depth * tan(fov / 2) at that depth.
  const float halfHeight = depth * std::tan(glm::radians(fovDegrees) * 0.5f);
  // Both axes divide by half the height, which keeps the proportions: on 1280x720, pixel (1180,
  // 670) becomes (1.5, 0.86).
  const glm::vec2 fromMiddle = (pixel - screen * 0.5f) / (screen.y * 0.5f);
  return {fromMiddle.x * halfHeight, fromMiddle.y * halfHeight, depth};
}

void ScreenAnchor::Place() {
  Object* parent = object().transform().parent() ? &object().transform().parent()->object() : nullptr;
  const Camera* camera = parent ? parent->GetComponent<Camera>() : nullptr;
  // Without a Camera on the direct parent the object stays where it is.
  if (!camera) return;
  object().transform().setLocalPosition(LocalPosition(engine().screenSize(), camera->fieldOfView));
}

}  // namespace engine
