// The joystick as the HUD lays it out: a 240x200 pad whose centre stands at (180, 160) of a
// 1280x720 overlay, with its knob as the first child, driven by a real finger.
#pragma once

#include <glm/vec2.hpp>

#include "control/CameraMoveControl.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/Harness.h"

namespace control_testing {

class StickPad {
 public:
  static constexpr glm::vec2 kSize{240.0f, 200.0f};
  static constexpr glm::vec2 kCentre{180.0f, 160.0f};

  void Build(engine::Scene& s) {
    engine::Object& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::Object& pad = s.CreateObject("Joystick", &canvas);
    pad.AddComponent<engine::RectTransform>(kSize, kCentre, glm::vec2(0, 0));
    pad.AddComponent<engine::Image>("pad");
    control = &pad.AddComponent<CameraMoveControl>();
    engine::Object& knob = s.CreateObject("Knob", &pad);
    knobRect = &knob.AddComponent<engine::RectTransform>(glm::vec2(100, 100), glm::vec2(0, 0));
    knob.AddComponent<engine::Image>("knob");
  }

  // A finger at a point of the pad given in fractions of its size from its centre; each step
  // runs one frame.
  void Down(testing_support::Harness& h, glm::vec2 fraction) {
    h.engine.input().PointerDown(kFinger, At(fraction));
    h.Frames(1);
  }
  void Move(testing_support::Harness& h, glm::vec2 fraction) {
    h.engine.input().PointerMove(kFinger, At(fraction));
    h.Frames(1);
  }
  void Up(testing_support::Harness& h, glm::vec2 fraction) {
    h.engine.input().PointerUp(kFinger, At(fraction));
    h.Frames(1);
  }
  // Touches the centre, then pulls to the point (which may lie off the pad).
  void Hold(testing_support::Harness& h, glm::vec2 fraction) {
    Down(h, {0, 0});
    Move(h, fraction);
  }

  glm::vec2 knob() const { return knobRect->anchoredPosition; }

  CameraMoveControl* control = nullptr;
  engine::RectTransform* knobRect = nullptr;

 private:
  static constexpr int kFinger = 3;
  static glm::vec2 At(glm::vec2 fraction) { return kCentre + fraction * kSize; }
};

}  // namespace control_testing
