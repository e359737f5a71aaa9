// A front end runs whole frames: it gathers input, runs the engine's frame, draws and paces.
#pragma once

namespace engine {

class Engine;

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
