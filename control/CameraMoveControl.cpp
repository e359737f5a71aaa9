#include "control/CameraMoveControl.h"

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "state/DataCenter.h"

namespace {
// A touch half the pad's width from its pivot is a full sideways deflection; the pad is wider
// than it is tall, so the vertical reach is scaled less.
constexpr float kHorizontalFactor = 2.0f;
constexpr float kVerticalFactor = 1.5f;
// The knob travels a third of the pad's size at full deflection.
constexpr float kKnobTravel = 3.0f;

engine::RectTransform* RectOf(const engine::Ref<engine::Image>& image) {
  return image ? image->object().GetComponent<engine::RectTransform>() : nullptr;
}
}  // namespace

void CameraMoveControl::Awake() { CMC = this; }

void CameraMoveControl::Start() {
  BGImg = object().GetComponent<engine::Image>();
  engine::Object* knob = object().child(0);
  JoystickImg = knob ? knob->GetComponent<engine::Image>() : nullptr;
  if (!RectOf(BGImg) || !RectOf(JoystickImg)) {
    engine::DebugLog("Joystick '" + object().name() +
                     "' needs a background image with a rect transform and a knob image as its first child");
  }
}

void CameraMoveControl::OnPointerDown(const engine::PointerEvent& e) {
  DataCenter.isPointOn = true;
  OnDrag(e);
}

void CameraMoveControl::OnPointerDrag(const engine::PointerEvent& e) { OnDrag(e); }

void CameraMoveControl::OnPointerUp(const engine::PointerEvent&) {
  DataCenter.isPointOn = false;
  inputVector_ = glm::vec3(0.0f);
  if (engine::RectTransform* knob = RectOf(JoystickImg)) knob->anchoredPosition = glm::vec2(0.0f);
}

void CameraMoveControl::OnDrag(const engine::PointerEvent& e) {
  engine::RectTransform* pad = RectOf(BGImg);
  if (!pad) return;
  glm::vec2 local;
  // A point off a world-space pad's plane means nothing: the stick stays where it was.
  if (!pad->ScreenPointToLocalPoint(e.position, e.camera, &local)) return;
  const glm::vec2 size = pad->size();
  if (!(size.x > 0.0f && size.y > 0.0f)) {
    if (!warned_) engine::DebugLog("Joystick '" + object().name() + "' has no area; ignoring its touches");
    warned_ = true;
    return;
  }
  local.x /= size.x;
  local.y /= size.y;
  inputVector_ = glm::vec3(local.x * kHorizontalFactor, local.y * kVerticalFactor, 0.0f);
  if (glm::length(inputVector_) > 1.0f) inputVector_ = glm::normalize(inputVector_);
  engine::RectTransform* knob = RectOf(JoystickImg);
  if (!knob) return;
  const glm::vec2 now = pad->size();
  knob->anchoredPosition = glm::vec2(inputVector_.x * now.x / kKnobTravel, inputVector_.y * now.y / kKnobTravel);
}
