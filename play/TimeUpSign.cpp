/*
 * Moves the shared marker by position alone, without switching it on or off.
 */
#include "play/TimeUpSign.h"

#include "engine/core/Object.h"
#include "state/DataCenter.h"

namespace timeup {
void ShowOver(engine::Object& marker, const glm::vec3& at) {
  // The point's own y is ignored.
  marker.transform().setPosition(glm::vec3(at.x, kHeight, at.z));
}
void Park(engine::Object& marker) { marker.transform().setPosition(DataCenter.TimeUpBase); }
}  // namespace timeup
