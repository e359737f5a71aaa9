/*
 * Turns held keys and an analog direction into pointers on the game's on-screen joystick and
 * buttons. Feed works one stick pointer and four button pointers, each with a held flag carried
 * from call to call, so a press is sent once and its release once. The flags are checked against
 * the input, which can drop a pointer by itself.
 */
#include "engine/app/KeyPad.h"

#include <glm/common.hpp>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void KeyPad::Feed(Engine& engine) {
  FeedStick(engine);
  // Both turn keys together press neither button.
  FeedButton(engine, Held(kTurnLeft) && !Held(kTurnRight), kKeyTurnLeftPointer, bindings_.turnLeft, turnLeftHeld_);
  FeedButton(engine, Held(kTurnRight) && !Held(kTurnLeft), kKeyTurnRightPointer, bindings_.turnRight, turnRightHeld_);
  FeedButton(engine, Held(kAction1), kKeyAction1Pointer, bindings_.action1, action1Held_);
  FeedButton(engine, Held(kAction2), kKeyAction2Pointer, bindings_.action2, action2Held_);
}

void KeyPad::FeedStick(Engine& engine) {
  Input& input = engine.input();
  // A thumb whose joystick went (with its scene) was freed by the input: press afresh.
  if (stickHeld_ && !input.Find(kKeyStickPointer)) stickHeld_ = false;
  glm::vec2 dir(static_cast<float>(Held(kRight)) - static_cast<float>(Held(kLeft)),
                static_cast<float>(Held(kUp)) - static_cast<float>(Held(kDown)));
  // An analog direction replaces the keys instead of adding to them.
  if (analog_ != glm::vec2(0.0f)) dir = glm::clamp(analog_, glm::vec2(-1.0f), glm::vec2(1.0f));
  if (dir == glm::vec2(0.0f) && !stickHeld_) return;  // nothing to look up
  Scene* scene = engine.activeScene();
  Object* stick = scene && !bindings_.joystick.empty() ? scene->Find(bindings_.joystick) : nullptr;
  const RectTransform* rt = stick ? stick->GetComponent<RectTransform>() : nullptr;
  std::optional<glm::vec2> point;
  if (rt && dir != glm::vec2(0.0f)) {
    const glm::vec2 size = rt->size();
    // A direction of 1 lands kReachX or kReachY of the widget's size away from its local origin.
    point = rt->LocalPointToScreenPoint({dir.x * size.x * kReachX, dir.y * size.y * kReachY});
  }
  if (!point) {
    // The stick was let go or has vanished: lift at the last point sent, as there is no new one.
    if (stickHeld_) input.PointerUp(kKeyStickPointer, stickAt_);
    stickHeld_ = false;
    return;
  }
  if (!stickHeld_) {
    // Down at the point, and on the joystick itself, as the console's thumb does.
    input.PointerDown(kKeyStickPointer, *point);
    input.PointerDownOn(kKeyStickPointer, *stick);
    stickHeld_ = true;
  } else if (*point != stickAt_) {
    input.PointerMove(kKeyStickPointer, *point);
  }
  stickAt_ = *point;
}

void KeyPad::FeedButton(Engine& engine, bool want, int pointer, const std::string& name, bool& held) {
  if (!want && !held) return;
  Input& input = engine.input();
  // Clearing the flag lets the press below go out again in this same call if the key is still
  // down.
  if (held && !input.Find(pointer)) held = false;  // its button went with its scene
  Scene* scene = engine.activeScene();
  Object* button = scene && !name.empty() ? scene->Find(name) : nullptr;
  if (want && button && !held) {
    input.PointerDownOn(pointer, *button);
    held = true;
  } else if ((!want || !button) && held) {
    input.PointerUpOn(pointer);
    held = false;
  }
}

// --- Window ----------------------------------------------------------------------------------

}  // namespace engine
