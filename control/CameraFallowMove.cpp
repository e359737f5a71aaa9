/*
 * Update builds the position in pos, reading the height back from its own transform; without a
 * target nothing is written.
 */
#include "control/CameraFallowMove.h"

void CameraFallowMove::Start() { pos = glm::vec3(0.0f); }

void CameraFallowMove::Update() {
  if (!MyShip) return;
  engine::Transform& t = object().transform();
  const glm::vec3 ship = MyShip->transform().position();
  pos.x = ship.x;
  pos.y = t.position().y;
  pos.z = ship.z;
  t.setPosition(pos);
}
