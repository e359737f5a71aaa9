// The TimeUp marker's two moves, shared by everything that revives or finds a citizen: shown just
// above a head for a moment, then parked out of sight.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace timeup {
inline constexpr float kHeight = 4.0f;   // just above a head
inline constexpr float kSeconds = 0.3f;  // how long it shows
// Puts the marker over a point of the street.
void ShowOver(engine::Object& marker, const glm::vec3& at);
// Back to its parking place, DataCenter.TimeUpBase.
void Park(engine::Object& marker);

// A behaviour that shows the marker on a success: ShowOK puts it over the behaviour's own object,
// and TimeUpOut, a moment later, parks it again.
template <class Derived>
class ShowsTimeUp : public engine::BehaviourOf<Derived> {
 public:
  // Scene data: the marker that every revive and find shares.
  engine::Object* TimeUp = nullptr;

 protected:
  void ShowOK() {
    if (!TimeUp) return;
    ShowOver(*TimeUp, this->object().transform().position());
    this->Invoke("TimeUpOut", kSeconds, [this] { TimeUpOut(); });
  }
  void TimeUpOut() {
    if (TimeUp) Park(*TimeUp);
  }
};
}  // namespace timeup
