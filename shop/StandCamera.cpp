/*
 * Moves the camera on each update so that Target projects onto the centre of Frame, leaving its
 * rotation alone.
 */
#include "shop/StandCamera.h"

#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

void StandCamera::Update() {
  auto* camera = object().GetComponent<engine::Camera>();
  if (!Frame || !camera) return;
  const glm::vec2 screen = engine().screenSize();
  if (screen.x <= 0 || screen.y <= 0) return;
  // Maps the panel's centre to -1 to 1 on each axis: three quarters across gives 0.75 * 2 - 1 =
  // 0.5, halfway from the middle to the edge.
  const glm::vec2 ndc = Frame->screenRect().centre() / screen * 2.0f - 1.0f;
  const float tanHalf = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
  const engine::Transform& t = object().transform();
  // Seen from `Distance` along the view axis, the target must sit at the panel's middle.
  const glm::vec3 offset = t.forward() * Distance + t.right() * (ndc.x * tanHalf * (screen.x / screen.y) * Distance) +
                           t.up() * (ndc.y * tanHalf * Distance);
  object().transform().setPosition(Target - offset);
}
