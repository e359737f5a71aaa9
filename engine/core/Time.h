// Frame time: scaled and unscaled deltas, the global time scale, the fixed physics step and the
// target frame rate.
#pragma once

namespace engine {

class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  // A single frame never counts for more than this much game time (a stall, a debugger).
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
  // Physics catches up at most this much per frame, so a slow frame cannot snowball.
  static constexpr float kMaximumPhysicsCatchUp = 0.1f;

  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  float fixedDeltaTime() const { return kFixedDeltaTime; }
  // Frames per second the front end paces to; 0 or less means as fast as it can.
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  long frameCount() const { return frameCount_; }
  double unscaledTime() const { return unscaledTime_; }
  // How far game time has gone on since the last physics step, in steps (0 up to 1): what is
  // drawn blends between the last two steps by it.
  float physicsBlend() const { return static_cast<float>(physicsDebt_ / kFixedDeltaTime); }

  // Engine side: start a frame that lasted `unscaled` seconds of real time; returns the number
  // of fixed steps that fall due in it.
  int BeginFrame(float unscaled) {
    unscaledDeltaTime_ = unscaled < 0.0f ? 0.0f : unscaled;
    unscaledTime_ += unscaledDeltaTime_;
    const float clamped = unscaledDeltaTime_ > kMaximumDeltaTime ? kMaximumDeltaTime : unscaledDeltaTime_;
    deltaTime_ = clamped * timeScale_;
    ++frameCount_;
    const double feed = deltaTime_ > kMaximumPhysicsCatchUp ? kMaximumPhysicsCatchUp : deltaTime_;
    physicsDebt_ += feed;
    int steps = 0;
    // A hair of tolerance so that 1/40 s frames give steps on the exact beat.
    while (physicsDebt_ + 1e-9 >= kFixedDeltaTime) {
      physicsDebt_ -= kFixedDeltaTime;
      ++steps;
    }
    return steps;
  }

 private:
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float timeScale_ = 1.0f;
  int targetFrameRate_ = -1;
  long frameCount_ = 0;
  double unscaledTime_ = 0.0;
  double physicsDebt_ = 0.0;
};

}  // namespace engine
