// The seconds left, written beside the mission timer's bar. Whole seconds, rounded up, so that
// the read-out shows 0 only once the time is up.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

class TimerReadout : public engine::BehaviourOf<TimerReadout> {
 public:
  // Scene data.
  const engine::Slider* Timer = nullptr;
  engine::Label* Seconds = nullptr;

  void Update() override;

  static std::string Format(float secondsLeft);
};
