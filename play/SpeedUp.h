// The speed-up item button: spends one item from the profile and drives the rig harder for 10 s,
// one boost at a time.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Label.h"

class SpeedUp : public engine::BehaviourOf<SpeedUp> {
 public:
  static constexpr float kNormalSpeed = 200.0f;
  static constexpr float kBoostSpeed = 280.0f;
  static constexpr float kBoostSeconds = 10.0f;

  // Scene data: the count shown on the button.
  engine::Label* txtItemCount = nullptr;

  void OnPointerDown(const engine::PointerEvent&) override;

 private:
  void MoveSpeedBack();
};
