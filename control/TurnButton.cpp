#include "control/TurnButton.h"

#include "engine/core/Transform.h"
#include "state/DataCenter.h"

void TurnButton::OnPointerDown(const engine::PointerEvent&) { Turn(pressStep_); }
void TurnButton::OnPointerDrag(const engine::PointerEvent&) { Turn(dragStep_); }

void TurnButton::Turn(float step) {
  if (!CameraObject) return;
  engine::Transform& view = CameraObject->transform();
  // The whole rotation is rebuilt from the shared angles, so the view always has the game's pitch
  // and no roll, whatever the scene gave it.
  view.setEulerAngles(glm::vec3(DataCenter.CameraAngle, DataCenter.MoveVector.y + step, 0.0f));
  // Read back so the stored yaw is the engine's, within [0, 360).
  DataCenter.MoveVector = glm::vec3(DataCenter.CameraAngle, view.eulerAngles().y, 0.0f);
}
