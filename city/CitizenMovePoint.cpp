#include "city/CitizenMovePoint.h"

#include "engine/core/Random.h"
#include "engine/log/Log.h"

void CitizenMovePoint::Awake() { CMP = this; }

glm::vec3 CitizenMovePoint::Pos() {
  const int count = static_cast<int>(MovePoint.size());
  const int i = random().Int(0, count);
  if (i < count && MovePoint[static_cast<size_t>(i)]) return MovePoint[static_cast<size_t>(i)]->transform().position();
  // Broken scene data: walkers head for this object instead, which keeps them on the map.
  if (!warned_) {
    warned_ = true;
    engine::DebugLog("Move points of '" + object().name() + "' are missing; walkers head for '" +
                     object().name() + "' instead");
  }
  return object().transform().position();
}
