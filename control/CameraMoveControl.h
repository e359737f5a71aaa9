// The on-screen joystick: a background image with the knob image as its first child. Presses
// and drags on the widget become a stick deflection of length at most 1 (x right, y up), shown by
// moving the knob; a release centres both. The rig reads the deflection while the stick is held.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

class CameraMoveControl : public engine::BehaviourOf<CameraMoveControl> {
 public:
  static inline engine::Ref<CameraMoveControl> CMC;  // the registered joystick

  void Awake() override;
  void Start() override;
  // A press holds the stick and counts as a drag at once, so a touch without movement steers.
  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnPointerDrag(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;

  const glm::vec3& inputVector() const { return inputVector_; }
  float GetHorizontalValue() const { return inputVector_.x; }
  float GetVerticalValue() const { return inputVector_.y; }

 private:
  void OnDrag(const engine::PointerEvent& e);

  engine::Ref<engine::Image> BGImg;        // on the joystick's own object
  engine::Ref<engine::Image> JoystickImg;  // the knob, on its first child
  glm::vec3 inputVector_{0.0f};
  bool warned_ = false;
};
