/*
 * Gives layout and hit tests a canvas's scale, rectangle, event camera and plane matrix, each
 * worked out afresh from the mode, and lists the canvas with the scene's UiSystem from attach to
 * destroy.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float Canvas::ScaleFor(glm::vec2 screen, glm::vec2 reference) {
  if (!(reference.x > 0.0f) || !(reference.y > 0.0f)) return 1.0f;
  const float s = std::min(screen.x / reference.x, screen.y / reference.y);
  return std::isfinite(s) && s > 0.0f ? s : 1.0f;
}

float Canvas::scaleFactor() const {
  return overlay() ? ScaleFor(engine().screenSize(), referenceSize) : 1.0f;
}

Rect Canvas::rect() const {
  // A 1560x720 screen has scale min(1.21875, 1) = 1, so the canvas is 1560x720 units.
  if (overlay()) return Rect{{0.0f, 0.0f}, engine().screenSize() / scaleFactor()};
  const glm::vec2 size = glm::max(referenceSize, glm::vec2(0.0f));
  return Rect{-size * 0.5f, size};
}

const Camera* Canvas::eventCamera() const {
  if (overlay()) return nullptr;
  if (Camera* c = worldCamera.get()) return c;
  return Camera::Main(scene());
}

glm::mat4 Canvas::planeToWorld() const { return overlay() ? glm::mat4(1.0f) : object().transform().localToWorld(); }

void Canvas::OnAttach() { scene().System<UiSystem>().canvases_.push_back(this); }

// The list holds raw pointers, so a destroyed canvas must take itself out.
void Canvas::OnDestroy() {
  if (auto* ui = scene().FindSystem<UiSystem>()) std::erase(ui->canvases_, this);
}

}  // namespace engine
