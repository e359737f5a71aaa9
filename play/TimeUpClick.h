// The time bonus item: offered once in some missions when the time is nearly up; a press gives
// 15 s back.
#pragma once

#include "engine/core/Behaviour.h"

class TimeUpClick : public engine::BehaviourOf<TimeUpClick> {
 public:
  static constexpr int kCheers = 3;  // the revive sound, played this many times at once

  void OnPointerDown(const engine::PointerEvent&) override;
};
