#include "control/CameraMove.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace {
// Half the side of the square around the city's centre where a mission may start.
constexpr float kStartRange = 40.0f;
}  // namespace

void CameraMove::Awake() { CM = this; }

void CameraMove::PlaceAtStart() {
  // Two statements: x is drawn before z.
  const float x = random().Real(-kStartRange, kStartRange);
  const float z = random().Real(-kStartRange, kStartRange);
  engine::Transform& t = object().transform();
  t.setPosition(glm::vec3(x, t.position().y, z));
}
