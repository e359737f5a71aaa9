// A headless engine for tests: build a scene from a lambda, step frames of exactly 1/40 s.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace testing_support {

class Harness {
 public:
  static constexpr float kFrame = 1.0f / 40.0f;
  explicit Harness(uint32_t seed = 7) : engine(seed) {}

  // Registers `build` as scene `name` and makes it the running scene at once.
  engine::Scene& Load(const std::function<void(engine::Scene&)>& build, const std::string& name = "Test") {
    engine.scenes().Register(name, build);
    engine.scenes().LoadNow(name);
    return scene();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  // Steps whole frames until at least `seconds` of frame time have passed.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
  engine::Scene& scene() { return *engine.activeScene(); }

  // A finger down on the object itself in one frame and up in the next, as the console's `tap`.
  static constexpr int kTapFinger = 900;
  void Tap(engine::Object& o) {
    engine.input().PointerDownOn(kTapFinger, o);
    Frames(1);
    engine.input().PointerUpOn(kTapFinger);
    Frames(1);
  }

  engine::Engine engine;
};

}  // namespace testing_support
