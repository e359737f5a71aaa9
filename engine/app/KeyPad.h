// The keyboard and gamepad helpers of the windowed front ends: keys held down become the pointer
// events that a finger would make on the running scene's on-screen controls.
#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <string>
#include <utility>

#include "engine/app/FrontEnd.h"

namespace engine {

class Engine;

// WASD, the arrows or a pad's left stick hold the joystick over; Q and E or the pad's shoulders
// hold the turn buttons down; 1 and 2 or the pad's face buttons press the two actions: the same
// pointer events a finger would make on the bound objects of the running scene.
class KeyPad {
 public:
  // Pointer ids of the keyboard helpers, apart from the mouse (0), fingers and the console's.
  static constexpr int kKeyStickPointer = 2000;
  static constexpr int kKeyTurnLeftPointer = 2001;
  static constexpr int kKeyTurnRightPointer = 2002;
  static constexpr int kKeyAction1Pointer = 2003;
  static constexpr int kKeyAction2Pointer = 2004;
  enum Key { kUp, kDown, kLeft, kRight, kTurnLeft, kTurnRight, kAction1, kAction2, kKeyCount };
  enum Source { kKeyboard, kGamepad, kSourceCount };
  // How far from its middle (its pivot) the thumb sits, in fractions of the joystick's width
  // and height: far enough for a full deflection in every direction.
  static constexpr float kReachX = 0.5f;
  static constexpr float kReachY = 0.67f;

  KeyPad() = default;
  explicit KeyPad(ControlBindings bindings) : bindings_(std::move(bindings)) {}
  void SetBindings(ControlBindings bindings) { bindings_ = std::move(bindings); }
  void Set(Key key, bool down, Source from = kKeyboard) { held_[from][key] = down; }
  // A pad's analog stick, each axis from -1 to 1 with y up; (0, 0) leaves the keys in charge.
  void SetAnalog(glm::vec2 deflection) { analog_ = deflection; }
  void ReleaseAll() {
    for (auto& keys : held_) keys.fill(false);
    analog_ = glm::vec2(0.0f);
  }
  // Once a frame, before the engine's frame: presses, moves and releases for what changed.
  void Feed(Engine& engine);

 private:
  bool Held(Key k) const { return held_[kKeyboard][k] || held_[kGamepad][k]; }
  void FeedStick(Engine& engine);
  void FeedButton(Engine& engine, bool want, int pointer, const std::string& name, bool& held);
  ControlBindings bindings_;
  std::array<std::array<bool, kKeyCount>, kSourceCount> held_{};
  glm::vec2 analog_{0.0f};
  bool stickHeld_ = false;
  glm::vec2 stickAt_{0.0f};
  bool turnLeftHeld_ = false;
  bool turnRightHeld_ = false;
  bool action1Held_ = false;
  bool action2Held_ = false;
};

}  // namespace engine
