// The TimeUp marker's two moves, shared by everything that revives or finds a citizen: shown just
// above a head for a moment, then parked out of sight.
#pragma once

#include <glm/vec3.hpp>

namespace engine {
class Object;
}

namespace timeup {
inline constexpr float kHeight = 4.0f;   // just above a head
inline constexpr float kSeconds = 0.3f;  // how long it shows
// Puts the marker over a point of the street.
void ShowOver(engine::Object& marker, const glm::vec3& at);
// Back to its parking place, DataCenter.TimeUpBase.
void Park(engine::Object& marker);
}  // namespace timeup
