// What the two turn buttons share: a press turns the view about the vertical axis by a small
// step, every frame of holding by a larger one, and the new view direction is published for the
// rig's drive. The buttons differ only in their signed steps.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

class TurnButton : public engine::Behaviour {
 public:
  TurnButton(float pressStep, float dragStep) : pressStep_(pressStep), dragStep_(dragStep) {}

  // Scene data: the object whose rotation is the view.
  engine::Ref<engine::Object> CameraObject;

  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnPointerDrag(const engine::PointerEvent& e) override;

 private:
  void Turn(float step);

  float pressStep_;
  float dragStep_;
};
