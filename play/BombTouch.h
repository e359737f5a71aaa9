// A tap on a bomb defuses it: its countdown stops, it leaves the street and counts as removed.
#pragma once

#include "engine/core/Behaviour.h"

class BombTouch : public engine::BehaviourOf<BombTouch> {
 public:
  void OnPointerUp(const engine::PointerEvent&) override;
};
