// A front end runs whole frames: it gathers input, runs the engine's frame, draws and paces.
#pragma once

#include <string>

namespace engine {

class Engine;

// The on-screen controls that keys and gamepads work, by object name in the running scene; the
// game hands them in (an empty name: nothing to work).
struct ControlBindings {
  std::string joystick;   // the stick's background widget
  std::string turnLeft;   // held down while turning
  std::string turnRight;
  std::string action1;    // pressed by a pad's south face button (and the keyboard's 1)
  std::string action2;    // pressed by a pad's east face button (and the keyboard's 2)
};

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  virtual void RunFrame() = 0;
  // The player closed the window (or the process was asked to stop).
  virtual bool closed() const { return false; }
};

// No window, no GPU, no sound device: exactly 1/40 s a frame, as fast as the machine runs.
class HeadlessFrontEnd : public FrontEnd {
 public:
  static constexpr float kFrameTime = 1.0f / 40.0f;
  explicit HeadlessFrontEnd(Engine& engine) : engine_(engine) {}
  void RunFrame() override;

 private:
  Engine& engine_;
};

}  // namespace engine
